// What the framework keeps per thread for its windows: the window map, the object of the
// window being made, and the message being handled. Not for callers outside framework/.
#pragma once
#include <string>

#include "framework/wnd/handle_map.h"
#include "framework/wnd/wnd.h"

struct FwWndState {
  CHandleMap<CWnd, HWND, &CWnd::m_hWnd> windows;
  // The object of the window CreateEx is making and the window's class name; the window's
  // first message through FwWndProc attaches it.
  CWnd* pWndInit = nullptr;
  std::string initClass;
  MSG current = {};
};

FwWndState& FwThisWndState();

// Takes the object waiting for `hwnd` when the window is of the class it waits for, for the
// caller to attach; null when there is none.
CWnd* FwTakePending(HWND hwnd);
// Routes one message to `wnd`: the message is kept for Default, exceptions from handlers are
// handled, and after WM_NCDESTROY the object lets go of the window.
LRESULT FwCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
