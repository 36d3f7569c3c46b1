// Window helpers of the user interface: centring windows on the screen or on another window,
// a dialog item's rectangle, pop-up menus, and the number of colours the screen shows.
#pragma once
#include "platform/gdi/gdi_types.h"

// Centres the window on the screen, its top left never beyond (-SM_CXBORDER, -SM_CYBORDER);
// size and Z order stay and it is not activated.
void WndCenterOnScreen(HWND window);
// WndCenterOnWindow with the window's parent (its owner for a pop-up).
void WndCenterOnParent(HWND window);
// Centres the window on `other` and keeps it on the screen within one border; on the screen
// when there is no other window or it is minimised.
void WndCenterOnWindow(HWND window, HWND other);

// The item's window rectangle in the dialog's client coordinates; nothing for a missing item.
void DlgGetItemRect(HWND dialog, int id, RECT* rectOut);

// TrackPopupMenu, unchanged.
BOOL UiTrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND window,
                      LPCRECT rect);

// 2 to the bits of a screen pixel; the palette's size for fewer than 15 bits on a palette
// screen; 16777216 above 24 bits; 0 without a screen context.
int ScreenColorCount();
