// Message-map entries of the window messages: each calls the class's handler of the usual
// name with the message's parameters unpacked (ON_WM_SIZE calls OnSize(type, cx, cy)).
#pragma once
#include "framework/wnd/gdi.h"
#include "framework/wnd/msg_map.h"
#include "framework/wnd/wnd.h"

#define FW_WM_ENTRY(message, call) {(UINT)(message), 0, 0, 0, nullptr, FW_HANDLER(call)},
#define FW_WPARAM fwArgs.wParam
#define FW_LPARAM fwArgs.lParam
#define FW_POINT CPoint(GET_X_LPARAM(FW_LPARAM), GET_Y_LPARAM(FW_LPARAM))
#define FW_WND(h) CWnd::FromHandle((HWND)(h))

#define ON_WM_CREATE() \
  FW_WM_ENTRY(WM_CREATE, fwArgs.result = FW_SELF->OnCreate((LPCREATESTRUCTA)FW_LPARAM))
#define ON_WM_DESTROY() FW_WM_ENTRY(WM_DESTROY, FW_SELF->OnDestroy())
#define ON_WM_CLOSE() FW_WM_ENTRY(WM_CLOSE, FW_SELF->OnClose())
#define ON_WM_DROPFILES() FW_WM_ENTRY(WM_DROPFILES, FW_SELF->OnDropFiles((HDROP)FW_WPARAM))
#define ON_WM_SIZE() \
  FW_WM_ENTRY(WM_SIZE, FW_SELF->OnSize((UINT)FW_WPARAM, LOWORD(FW_LPARAM), HIWORD(FW_LPARAM)))
#define ON_WM_MOVE() \
  FW_WM_ENTRY(WM_MOVE, FW_SELF->OnMove(GET_X_LPARAM(FW_LPARAM), GET_Y_LPARAM(FW_LPARAM)))
#define ON_WM_PAINT() FW_WM_ENTRY(WM_PAINT, FW_SELF->OnPaint())
#define ON_WM_ERASEBKGND()   \
  FW_WM_ENTRY(WM_ERASEBKGND, \
      fwArgs.result = FW_SELF->OnEraseBkgnd(CDC::FromHandle((HDC)FW_WPARAM)))
#define ON_WM_SETFOCUS() FW_WM_ENTRY(WM_SETFOCUS, FW_SELF->OnSetFocus(FW_WND(FW_WPARAM)))
#define ON_WM_KILLFOCUS() FW_WM_ENTRY(WM_KILLFOCUS, FW_SELF->OnKillFocus(FW_WND(FW_WPARAM)))
#define ON_WM_ACTIVATE()                                                                 \
  FW_WM_ENTRY(WM_ACTIVATE,                                                               \
              FW_SELF->OnActivate(LOWORD(FW_WPARAM), FW_WND(FW_LPARAM), HIWORD(FW_WPARAM)))
#define ON_WM_ACTIVATEAPP() \
  FW_WM_ENTRY(WM_ACTIVATEAPP, FW_SELF->OnActivateApp((BOOL)FW_WPARAM, (DWORD)FW_LPARAM))
#define ON_WM_NCACTIVATE() \
  FW_WM_ENTRY(WM_NCACTIVATE, fwArgs.result = FW_SELF->OnNcActivate((BOOL)FW_WPARAM))
#define ON_WM_SHOWWINDOW() \
  FW_WM_ENTRY(WM_SHOWWINDOW, FW_SELF->OnShowWindow((BOOL)FW_WPARAM, (UINT)FW_LPARAM))
#define ON_WM_MOUSEACTIVATE()                                                          \
  FW_WM_ENTRY(WM_MOUSEACTIVATE,                                                        \
              fwArgs.result = FW_SELF->OnMouseActivate(FW_WND(FW_WPARAM), LOWORD(FW_LPARAM), \
                                                       HIWORD(FW_LPARAM)))
#define ON_WM_SETCURSOR()                                                          \
  FW_WM_ENTRY(WM_SETCURSOR,                                                        \
              fwArgs.result = FW_SELF->OnSetCursor(FW_WND(FW_WPARAM), LOWORD(FW_LPARAM), \
                                                   HIWORD(FW_LPARAM)))
#define ON_WM_TIMER() FW_WM_ENTRY(WM_TIMER, FW_SELF->OnTimer((UINT_PTR)FW_WPARAM))
#define ON_WM_LBUTTONDOWN() \
  FW_WM_ENTRY(WM_LBUTTONDOWN, FW_SELF->OnLButtonDown((UINT)FW_WPARAM, FW_POINT))
#define ON_WM_LBUTTONUP() FW_WM_ENTRY(WM_LBUTTONUP, FW_SELF->OnLButtonUp((UINT)FW_WPARAM, FW_POINT))
#define ON_WM_LBUTTONDBLCLK() \
  FW_WM_ENTRY(WM_LBUTTONDBLCLK, FW_SELF->OnLButtonDblClk((UINT)FW_WPARAM, FW_POINT))
#define ON_WM_RBUTTONDOWN() \
  FW_WM_ENTRY(WM_RBUTTONDOWN, FW_SELF->OnRButtonDown((UINT)FW_WPARAM, FW_POINT))
#define ON_WM_RBUTTONUP() FW_WM_ENTRY(WM_RBUTTONUP, FW_SELF->OnRButtonUp((UINT)FW_WPARAM, FW_POINT))
#define ON_WM_MOUSEMOVE() FW_WM_ENTRY(WM_MOUSEMOVE, FW_SELF->OnMouseMove((UINT)FW_WPARAM, FW_POINT))
#define ON_WM_KEYDOWN() \
  FW_WM_ENTRY(WM_KEYDOWN, FW_SELF->OnKeyDown((UINT)FW_WPARAM, LOWORD(FW_LPARAM), HIWORD(FW_LPARAM)))
#define ON_WM_KEYUP() \
  FW_WM_ENTRY(WM_KEYUP, FW_SELF->OnKeyUp((UINT)FW_WPARAM, LOWORD(FW_LPARAM), HIWORD(FW_LPARAM)))
#define ON_WM_CHAR() \
  FW_WM_ENTRY(WM_CHAR, FW_SELF->OnChar((UINT)FW_WPARAM, LOWORD(FW_LPARAM), HIWORD(FW_LPARAM)))
#define ON_WM_SYSCOMMAND() \
  FW_WM_ENTRY(WM_SYSCOMMAND, FW_SELF->OnSysCommand((UINT)FW_WPARAM, FW_LPARAM))
#define ON_WM_CONTEXTMENU() \
  FW_WM_ENTRY(WM_CONTEXTMENU, FW_SELF->OnContextMenu(FW_WND(FW_WPARAM), FW_POINT))
#define ON_WM_INITMENU() FW_WM_ENTRY(WM_INITMENU, FW_SELF->OnInitMenu((HMENU)FW_WPARAM))
#define ON_WM_INITMENUPOPUP()                                                           \
  FW_WM_ENTRY(WM_INITMENUPOPUP, FW_SELF->OnInitMenuPopup((HMENU)FW_WPARAM, LOWORD(FW_LPARAM), \
                                                         HIWORD(FW_LPARAM)))
#define ON_WM_MENUSELECT()                                                                \
  FW_WM_ENTRY(WM_MENUSELECT, FW_SELF->OnMenuSelect(LOWORD(FW_WPARAM), HIWORD(FW_WPARAM), \
                                                   (HMENU)FW_LPARAM))
#define ON_WM_GETMINMAXINFO() \
  FW_WM_ENTRY(WM_GETMINMAXINFO, FW_SELF->OnGetMinMaxInfo((MINMAXINFO*)FW_LPARAM))
#define ON_WM_WINDOWPOSCHANGING() \
  FW_WM_ENTRY(WM_WINDOWPOSCHANGING, FW_SELF->OnWindowPosChanging((WINDOWPOS*)FW_LPARAM))
#define ON_WM_WINDOWPOSCHANGED() \
  FW_WM_ENTRY(WM_WINDOWPOSCHANGED, FW_SELF->OnWindowPosChanged((WINDOWPOS*)FW_LPARAM))
#define ON_WM_HSCROLL()                                                          \
  FW_WM_ENTRY(WM_HSCROLL, FW_SELF->OnHScroll(LOWORD(FW_WPARAM), (SHORT)HIWORD(FW_WPARAM), \
                                                 FW_WND(FW_LPARAM)))
#define ON_WM_VSCROLL()                                                          \
  FW_WM_ENTRY(WM_VSCROLL, FW_SELF->OnVScroll(LOWORD(FW_WPARAM), (SHORT)HIWORD(FW_WPARAM), \
                                                 FW_WND(FW_LPARAM)))
// A scroll message reflected to the control that sent it: void HScroll(UINT code, UINT pos).
#define ON_WM_HSCROLL_REFLECT() \
  FW_WM_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, FW_SELF->HScroll(LOWORD(FW_WPARAM), HIWORD(FW_WPARAM)))
#define ON_WM_VSCROLL_REFLECT() \
  FW_WM_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, FW_SELF->VScroll(LOWORD(FW_WPARAM), HIWORD(FW_WPARAM)))
#define ON_WM_ENABLE() FW_WM_ENTRY(WM_ENABLE, FW_SELF->OnEnable((BOOL)FW_WPARAM))
#define ON_WM_CANCELMODE() FW_WM_ENTRY(WM_CANCELMODE, FW_SELF->OnCancelMode())
#define ON_WM_SYSCOLORCHANGE() FW_WM_ENTRY(WM_SYSCOLORCHANGE, FW_SELF->OnSysColorChange())
#define ON_WM_PARENTNOTIFY() \
  FW_WM_ENTRY(WM_PARENTNOTIFY, FW_SELF->OnParentNotify(LOWORD(FW_WPARAM), FW_LPARAM))
