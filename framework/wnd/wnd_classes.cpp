// The framework's window classes, registered for the instance handle with the framework's
// window procedure.
#include <cstdio>
#include <mutex>

#include "framework/core/module_state.h"
#include "framework/wnd/wnd.h"
#include "platform/user/cursor.h"
#include "platform/user/metrics.h"

namespace {

// Registers `name` once for the instance; an existing class of that name counts.
bool RegisterOnce(LPCSTR name, UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
  const HINSTANCE instance = AfxGetInstanceHandle();
  WNDCLASSA wc = {};
  if (GetClassInfoA(instance, name, &wc) && wc.hInstance == instance) return true;
  wc = {};
  wc.style = style;
  wc.lpfnWndProc = FwWndProc;
  wc.hInstance = instance;
  wc.hIcon = icon;
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return RegisterClassA(&wc) != 0 || GetClassInfoA(instance, name, &wc);
}

std::mutex g_classLock;

}  // namespace

BOOL FwRegisterStandardClasses() {
  std::lock_guard<std::mutex> guard(g_classLock);
  const HCURSOR arrow = LoadCursorA(0, IDC_ARROW);
  return RegisterOnce(FW_WND_CLASS, CS_DBLCLKS, arrow, 0, 0) &&
         RegisterOnce(FW_FRAME_CLASS, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, arrow,
                      (HBRUSH)(COLOR_WINDOW + 1), 0) &&
         RegisterOnce(FW_BAR_CLASS, CS_DBLCLKS, arrow, (HBRUSH)(COLOR_BTNFACE + 1), 0);
}

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  // The name says what the class is, so that equal requests share one class.
  static thread_local char name[64];
  std::snprintf(name, sizeof name, "Fw:%x:%x:%x:%x", classStyle, cursor, background, icon);
  std::lock_guard<std::mutex> guard(g_classLock);
  return RegisterOnce(name, classStyle, cursor, background, icon) ? name : nullptr;
}
