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

// While it lives, the calling thread's next window of `className` (a name or an atom) that
// reaches the framework is attached to `wnd` on its first message; the hook of an outer
// creation is put back afterwards.
class FwCreationHook {
 public:
  FwCreationHook(CWnd* wnd, LPCSTR className);
  ~FwCreationHook();
  FwCreationHook(const FwCreationHook&) = delete;
  FwCreationHook& operator=(const FwCreationHook&) = delete;
  // The window's first message has taken the object.
  bool Attached() const;

 private:
  CWnd* m_wnd;
  CWnd* m_outerWnd;
  std::string m_outerClass;
};
// Routes one message to `wnd`: the message is kept for Default, exceptions from handlers are
// handled, and after WM_NCDESTROY the object lets go of the window.
LRESULT FwCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
