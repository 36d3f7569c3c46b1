// Where the up arrow of the new-image dialog's width field stands, from the dialog window's top
// left, as the headless and the X11 runs of the program both show it: the headless run checks
// the place, the X11 run clicks there.
#pragma once

inline constexpr int NEW_DIALOG_WIDTH_UP_X = 204;
inline constexpr int NEW_DIALOG_WIDTH_UP_Y = 38;
