/*
 * Measures a text, shows it in a bordered window near the pointer and takes the mouse capture so
 * that the next click reaches that window and destroys it. The window's own text carries the
 * string from creation to painting. The thread's current pop-up is kept in one thread-local
 * handle, which the window procedure clears on destruction, however the window came to close.
 */
#include "platform/help/help_popup.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/help/help.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"

namespace {

constexpr char POPUP_CLASS[] = "LimnerHelpPopup";
constexpr int TEXT_WIDTH = 280;  // pixels a line may take before it wraps
constexpr int MARGIN = 5;
constexpr UINT TEXT_FORMAT = DT_WORDBREAK | DT_NOPREFIX;

thread_local HWND t_popup = 0;

HGDIOBJ PopupFont() { return GetStockObject(ANSI_VAR_FONT); }

// Font, margin and format match those of PopupRect, so lines wrap where they were measured. The
// old font goes back before EndPaint gives up the context.
void Paint(HWND window) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  char text[1024];
  GetWindowTextA(window, text, sizeof text);
  RECT r;
  GetClientRect(window, &r);
  InflateRect(&r, -MARGIN, -MARGIN);
  const HGDIOBJ old = SelectObject(dc, PopupFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  DrawTextA(dc, text, -1, &r, TEXT_FORMAT);
  SelectObject(dc, old);
  EndPaint(window, &ps);
}

LRESULT PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_CANCELMODE: DestroyWindow(window); return 0;
    case WM_CAPTURECHANGED:
      // Without the capture, clicks elsewhere would no longer arrive to close the pop-up.
      if ((HWND)lParam != window) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      if (t_popup == window) t_popup = 0;
      return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

// The pop-up's class, a system class made on first use.
void RegisterPopupClass() {
  static const ATOM atom = [] {
    WNDCLASSA wc = {};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopupProc;
    // A system colour given as a class brush is its index plus one, which keeps index 0 apart from
    // a null brush.
    wc.hbrBackground = (HBRUSH)(COLOR_INFOBK + 1);
    wc.lpszClassName = POPUP_CLASS;
    return UserRegisterSystemClass(&wc);
  }();
  (void)atom;
}

// The window rectangle that shows the text: its wrapped extent with the margins and the
// border, below and right of the pointer, kept on the screen.
RECT PopupRect(const std::string& text) {
  RECT r = {0, 0, TEXT_WIDTH, 0};
  const HDC dc = GetDC(0);
  const HGDIOBJ old = SelectObject(dc, PopupFont());
  DrawTextA(dc, text.c_str(), -1, &r, TEXT_FORMAT | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  InflateRect(&r, MARGIN, MARGIN);
  AdjustWindowRect(&r, WS_POPUP | WS_BORDER, FALSE);
  POINT at;
  GetCursorPos(&at);
  const int cx = r.right - r.left, cy = r.bottom - r.top;
  const int sx = GetSystemMetrics(SM_CXSCREEN), sy = GetSystemMetrics(SM_CYSCREEN);
  int x = at.x, y = at.y + GetSystemMetrics(SM_CYCURSOR) / 2;
  // On a 1920-pixel screen a 130-pixel pop-up at x 1850 would end at 1980, so it moves to 1790.
  // Vertically it flips above the pointer instead. The zero limits come last, keeping the top left
  // corner visible when the pop-up is larger than the space.
  if (x + cx > sx) x = sx - cx;
  if (y + cy > sy) y = at.y - cy;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  return {x, y, x + cx, y + cy};
}

}  // namespace

void HelpPopupShow(const std::string& text) {
  HelpPopupClose();
  RegisterPopupClass();
  const RECT r = PopupRect(text);
  t_popup = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, POPUP_CLASS, text.c_str(),
                            WS_POPUP | WS_BORDER, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, 0, 0, 0, nullptr);
  if (t_popup == 0) return;
  // Shown without activation, so the keyboard focus stays where the user was working.
  ShowWindow(t_popup, SW_SHOWNOACTIVATE);
  UpdateWindow(t_popup);
  SetCapture(t_popup);
}

void HelpPopupClose() {
  if (t_popup != 0) DestroyWindow(t_popup);
  t_popup = 0;
}

HWND HelpPopupWindow() { return t_popup; }
