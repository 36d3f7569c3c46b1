/*
 * Helpers that control window procedures call while handling messages. They keep no state of their
 * own: the tracking flag, font and text come from the caller. Notifications and colour requests
 * reach the parent through SendMessageA, so its handler runs before the helper returns, and a
 * caller must check that the control still exists before using its state after a notification.
 */
#include "platform/controls/control_util.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"

void ControlTrackPress(HWND control, bool* tracking) {
  *tracking = true;
  SetCapture(control);
}

void ControlTrackEnd(UINT message, bool* tracking) {
  // Read before the flag is cleared. The flag is cleared before ReleaseCapture because that sends
  // WM_CAPTURECHANGED, which comes back here and then finds nothing to release.
  const bool release = message == WM_LBUTTONUP && *tracking;
  *tracking = false;
  if (release) ReleaseCapture();
}

void ControlNotify(HWND control, UINT code) {
  const HWND parent = GetParent(control);
  if (parent == 0) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM((WORD)GetWindowLongA(control, GWL_ID), (WORD)code),
               (LPARAM)control);
}

HBRUSH ControlColors(HWND control, HDC dc, UINT message) {
  const HWND parent = GetParent(control);
  HBRUSH brush = parent ? (HBRUSH)SendMessageA(parent, message, (WPARAM)dc, (LPARAM)control) : 0;
  // Reached with no parent as well as when the parent answers 0.
  if (brush == 0) brush = (HBRUSH)DefWindowProcA(control, message, (WPARAM)dc, (LPARAM)control);
  return brush;
}

void ControlRedraw(HWND control, bool erase) {
  InvalidateRect(control, nullptr, erase);
  UpdateWindow(control);
}

HFONT ControlFont(HFONT font) { return font ? font : (HFONT)GetStockObject(SYSTEM_FONT); }

void DrawControlText(HDC dc, LPCSTR text, RECT rect, UINT format, bool enabled) {
  if (enabled) {
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text, -1, &rect, format);
    return;
  }
  const int mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  RECT shifted = rect;
  OffsetRect(&shifted, 1, 1);
  DrawTextA(dc, text, -1, &shifted, format);
  SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  DrawTextA(dc, text, -1, &rect, format);
  SetTextColor(dc, old);
  SetBkMode(dc, mode);
}

int FontHeight(HFONT font) {
  const HDC dc = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(dc, ControlFont(font));
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  // The caller's font must leave the context before the context is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  return tm.tmHeight;
}
