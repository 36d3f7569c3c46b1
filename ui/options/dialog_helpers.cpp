/*
 * Places a dialog by rules tried in turn, a later one replacing the position an earlier one gave,
 * and wraps two small dialog calls.
 */
#include "ui/options/dialog_helpers.h"

#include <algorithm>
#include <cstdio>

#include "framework/thread/thread.h"
#include "framework/wnd/wnd.h"
#include "platform/user/dialog.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "ui/options/app_globals.h"

INT_PTR RunDialogPlain(int templateId, HWND parent, DLGPROC proc) {
  return RunDialog(templateId, parent, proc, 0);
}

void CenterWindowOnParent(HWND window) {
  RECT own;
  if (!window || !::GetWindowRect(window, &own)) return;
  const int w = own.right - own.left, h = own.bottom - own.top;
  const int screenW = ::GetSystemMetrics(SM_CXSCREEN), screenH = ::GetSystemMetrics(SM_CYSCREEN);
  const HWND parent = ::GetParent(window);
  RECT host = {0, 0, screenW, screenH};
  if (parent) ::GetWindowRect(parent, &host);
  // Dialog units of the window: 8 and 16 of them across and down.
  RECT units = {0, 0, 16, 8};
  // Fails for a window that is no dialog; the system font's base units then stand in, 4 dialog
  // units to a base width and 8 to a base height. A base of 8 by 16 pixels gives 32 by 16.
  if (!::MapDialogRect(window, &units)) {
    const LONG base = ::GetDialogBaseUnits();
    units = {0, 0, 16 * LOWORD(base) / 4, 8 * HIWORD(base) / 8};
  }
  const int hostW = host.right - host.left, hostH = host.bottom - host.top;
  int x = host.left + (hostW - w) / 2, y = host.top + (hostH - h) / 2;
  const CWnd* frame = AfxGetMainWnd();
  if (parent && frame && frame->m_hWnd == parent) {
    y = host.top + units.bottom + 2 * ::GetSystemMetrics(SM_CYCAPTION);
  } else if (parent && (hostW < w || hostH < h)) {
    x = host.left + units.right;
    y = host.top + 2 * units.bottom;
  }
  // Both axes are centred again even if one alone overflows: a window 600 wide at x 1532 on a
  // screen 1920 wide goes to x 660. The clamp to 0 below keeps the top left corner in view when
  // the window is larger than the screen.
  if (x + w > screenW || y + h > screenH) {
    x = (screenW - w) / 2;
    y = (screenH - h) / 2;
  }
  ::SetWindowPos(window, 0, std::max(x, 0), std::max(y, 0), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DlgSetItemNumber(HWND dialog, int id, int64_t value, int flag) {
  char text[32];
  std::snprintf(text, sizeof text, flag == 1 ? "%lld K" : "%lld KB", (long long)value);
  ::SetDlgItemTextA(dialog, id, text);
}
