// Where the Effects menu opens, from the main window's top left, as the headless and the X11
// runs of the program both show it: the headless run checks the place, the X11 run reads the
// menu back from there.
#pragma once

inline constexpr int EFFECTS_MENU_X = 153;
inline constexpr int EFFECTS_MENU_Y = 42;
inline constexpr int EFFECTS_MENU_WIDTH = 201;
inline constexpr int EFFECTS_MENU_HEIGHT = 346;
