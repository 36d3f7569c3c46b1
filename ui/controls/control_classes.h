// The window classes of the library's controls that start-up registers: the item-list window
// and the grid, whose controls are still to come (each counts its users and until its control
// comes does what the default window procedure does); the names of the scroll panel's class
// (scroll_panel.h) and of the owner-drawn item list's (item_list.h). GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr char ITEM_WND_CLASS[] = "LimnerItemWnd";
inline constexpr char SCROLL_PANEL_CLASS[] = "LimnerScrollPanel";
inline constexpr char ITEM_LIST_CLASS[] = "LimnerItemList";
inline constexpr char GRID_CLASS[] = "LimnerGrid";

BOOL ItemWndRegisterClass();
BOOL GridRegisterClass();
