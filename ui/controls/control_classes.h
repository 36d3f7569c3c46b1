// The window classes of the library's controls that start-up registers whose controls are still
// to come: the item-list window, the scroll panel, the owner-drawn item list and the grid. Each
// counts its users; until its control comes the class does what the default window procedure
// does. GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr char ITEM_WND_CLASS[] = "LimnerItemWnd";
inline constexpr char SCROLL_PANEL_CLASS[] = "LimnerScrollPanel";
inline constexpr char ITEM_LIST_CLASS[] = "LimnerItemList";
inline constexpr char GRID_CLASS[] = "LimnerGrid";

BOOL ItemWndRegisterClass();
BOOL ScrollPanelRegister();
BOOL ItemListRegister();
void ItemListUnregister();
BOOL GridRegisterClass();
