// The pop-up grid of the New Image dialog's paper drop-down over the greys, as the headless and
// the X11 runs of the program both show it (golden color_combo_popup): the headless run checks
// where entry 5 stands from the pop-up window's top left, the X11 run clicks there.
#pragma once

inline constexpr int COMBO_POPUP_KIND = 7;
inline constexpr int COMBO_POPUP_ENTRY_5_X = 12;
inline constexpr int COMBO_POPUP_ENTRY_5_Y = 27;
