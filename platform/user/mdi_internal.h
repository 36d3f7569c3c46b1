// What the MDI client keeps: its children in the order of their numbers, the active one, the
// first child id, the frame, the window menu with the list of children it holds, and the items
// a maximised child puts in the frame's menu bar. Not for callers outside platform/user.
#pragma once
#include <vector>

#include "platform/user/messages.h"

struct MdiClientState {
  HWND frame = 0;
  HMENU windowMenu = 0;
  UINT idFirst = 0;
  std::vector<HWND> children;  // child i has the id idFirst + i
  HWND active = 0;
  // The window list: the menu it stands in, its items, the separator put before them.
  HMENU listMenu = 0;
  int listed = 0;
  bool separator = false;
  // The maximised child's items in the frame's menu bar: the bar, the child, the pop-up that
  // copies its system menu (first in the bar; its buttons stand at the bar's right end).
  HMENU barMenu = 0;
  HWND barChild = 0;
  HMENU barPopup = 0;
  bool closing = false;  // the client is being destroyed: its children go without activations
  // The scroll bars the client may show (WS_HSCROLL, WS_VSCROLL of its creation style), and
  // whether their ranges are being set (or the children moved) now, and are to be set again.
  DWORD scrollBars = 0;
  bool settingScroll = false;
  bool scrollAgain = false;
};

// The state of an MDI client window; null for another window.
MdiClientState* MdiStateOf(HWND client);

// The menus after a change of the children: the window list again, with the active child
// checked, and the maximised child's items in the frame's bar while the active child is
// maximised (mdi_menu.cpp).
void MdiMenuChanged(MdiClientState* s);
// The scroll bars after a change of the children's places or the client's size: each shows
// while the children (but a maximised one) reach beyond the client area on its axis, its
// range spanning the area and the children, its position the area's start (mdi_scroll.cpp).
void MdiScrollChanged(HWND client, MdiClientState* s);
// WM_HSCROLL, WM_VSCROLL: the children move by lines or half the area, or to the thumb's
// place when it is dropped.
void MdiScroll(HWND client, MdiClientState* s, UINT message, WPARAM wParam);
// A child was minimised: when it was the active one, the next child in Z order that is not
// minimised becomes active (the minimised one stays active when there is none).
void MdiChildMinimized(HWND client, MdiClientState* s, HWND child);
// The client goes: the window list and the maximised child's items leave the menus, which
// stay their owners'.
void MdiMenuRelease(MdiClientState* s);
// WM_MDISETMENU: the frame's menu bar and the window menu (each kept when 0); the bar before.
HMENU MdiSetMenu(MdiClientState* s, HMENU frameMenu, HMENU windowMenu);
