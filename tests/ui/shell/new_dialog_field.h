// Where the up arrow of the new-image dialog's width field and the button of its paper drop-down
// stand, from the dialog window's top left, as the headless and the X11 runs of the program both
// show it: the headless run checks the places, the X11 runs click there.
#pragma once

inline constexpr int NEW_DIALOG_WIDTH_UP_X = 197;
inline constexpr int NEW_DIALOG_WIDTH_UP_Y = 38;
inline constexpr int NEW_DIALOG_PAPER_BUTTON_X = 519;
inline constexpr int NEW_DIALOG_PAPER_BUTTON_Y = 108;
