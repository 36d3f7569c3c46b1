// Multiple-document windows: the MDI client, the child of an MDI frame's client area that
// holds the document windows (MDI children) and makes, activates, cycles, maximises, restores
// and arranges them, and with WS_HSCROLL and WS_VSCROLL scrolls to the children that reach
// out of its area; the default procedures of the frame (DefFrameProc) and of the children
// (DefMDIChildProc); and TranslateMDISysAccel, which makes Ctrl+F6 or Ctrl+Tab the next child
// (with Shift the previous one) and Ctrl+F4 close the active one. Children are numbered from
// the client's first child id in the order they were made, and renumbered when one goes.
#pragma once
#include "platform/user/messages.h"

#define MDICLIENT_CLASS "MDIClient"

#define WS_EX_MDICHILD 0x00000040L
#define MDIS_ALLCHILDSTYLES 0x0001  // client style: children get no caption or frame of their own

#define WM_CHILDACTIVATE 0x0022
#define WM_MDICREATE 0x0220   // lParam: MDICREATESTRUCTA*; answers the child
#define WM_MDIDESTROY 0x0221  // wParam: the child
#define WM_MDIACTIVATE \
  0x0222                      // to the client, wParam: the child; to children, wParam:
                              // the one deactivated, lParam: the one activated
#define WM_MDIRESTORE 0x0223  // wParam: the child
#define WM_MDINEXT \
  0x0224                       // wParam: the child (0: the active one), lParam: nonzero for
                               // the previous one
#define WM_MDIMAXIMIZE 0x0225  // wParam: the child
#define WM_MDITILE 0x0226      // wParam: MDITILE_ flags
#define WM_MDICASCADE 0x0227
#define WM_MDIICONARRANGE 0x0228
#define WM_MDIGETACTIVE 0x0229  // lParam: BOOL* that gets whether it is maximised
#define WM_MDISETMENU 0x0230    // wParam: the frame's menu, lParam: the window menu
#define WM_MDIREFRESHMENU 0x0234

#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002

#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050

// The client's creation parameter.
struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu;  // where the list of children goes
  UINT idFirstChild;
};

// WM_MDICREATE; the child's creation parameter points to it.
struct MDICREATESTRUCTA {
  LPCSTR szClass;
  LPCSTR szTitle;
  HANDLE hOwner;  // the module the class is registered for
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;
};

// Registers the client's class for every module (once).
BOOL MdiClientRegisterClass();

LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE when `msg` was such a key, which then went to the active child.
BOOL TranslateMDISysAccel(HWND client, LPMSG msg);
