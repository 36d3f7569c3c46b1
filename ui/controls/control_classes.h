// The window classes of the library's controls that start-up registers: the value field, the
// item-list window, the scroll panel, the owner-drawn item list and the grid. Each counts its
// users. Their controls are still to come: until then the classes do what the default window
// procedure does. GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr char VALUE_FIELD_CLASS[] = "LimnerValueField";
inline constexpr char ITEM_WND_CLASS[] = "LimnerItemWnd";
inline constexpr char SCROLL_PANEL_CLASS[] = "LimnerScrollPanel";
inline constexpr char ITEM_LIST_CLASS[] = "LimnerItemList";
inline constexpr char GRID_CLASS[] = "LimnerGrid";

BOOL VfRegisterClass();
void VfUnregisterClass();
BOOL ItemWndRegisterClass();
BOOL ScrollPanelRegister();
BOOL ItemListRegister();
void ItemListUnregister();
BOOL GridRegisterClass();
