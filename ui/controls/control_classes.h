// The window classes of the library's controls that start-up registers: the item-list window's
// (item_wnd.h: a plain default window until ItemWndAttach makes it one) and the grid's (a plain
// default window until CGridWnd::SubclassItem, grid_wnd.h, takes it over); the names of the
// scroll panel's class (scroll_panel.h) and of the owner-drawn item list's (item_list.h). GUI
// thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr char ITEM_WND_CLASS[] = "LimnerItemWnd";
inline constexpr char SCROLL_PANEL_CLASS[] = "LimnerScrollPanel";
inline constexpr char ITEM_LIST_CLASS[] = "LimnerItemList";
inline constexpr char GRID_CLASS[] = "LimnerGrid";

// 1 when the class is registered for both modules, or already was as this one.
BOOL ItemWndRegisterClass();
// The result of the program module's registration (the resource module's comes first).
BOOL GridRegisterClass();
