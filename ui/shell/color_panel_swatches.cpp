// The colour panel's swatch control: the paper swatch with the paint swatch over it, the reset
// icon below them and the swap arrow above; the current swatch is framed twice.
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "color/ui/color_swatch.h"
#include "ui/shell/color_panel.h"
#include "ui/shell/image_app.h"

namespace {

void Frame(HDC dc, RECT r, int times) {
  const HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
  for (int i = 0; i < times; ++i) {
    FrameRect(dc, &r, black);
    InflateRect(&r, -1, -1);
  }
}

// White over black squares, the colours they reset to.
void DrawReset(HDC dc, const RECT& r) {
  const int w = (r.right - r.left) / 2, h = (r.bottom - r.top) / 2;
  RECT black = {r.left + w / 2, r.top + h / 2, r.left + w / 2 + w, r.top + h / 2 + h};
  FillRect(dc, &black, HBRUSH(GetStockObject(BLACK_BRUSH)));
  RECT white = {r.left, r.top, r.left + w, r.top + h};
  FillRect(dc, &white, HBRUSH(GetStockObject(WHITE_BRUSH)));
  Frame(dc, white, 1);
}

// A bent arrow with a head at each end.
void DrawSwap(HDC dc, const RECT& r) {
  const int l = r.left + 1, t = r.top + 2, rt = r.right - 3, b = r.bottom - 2;
  MoveToEx(dc, l + 2, t, nullptr);
  LineTo(dc, rt, t);
  LineTo(dc, rt, b);
  MoveToEx(dc, l + 2, t, nullptr);
  LineTo(dc, l + 5, t - 2);
  MoveToEx(dc, l + 2, t, nullptr);
  LineTo(dc, l + 5, t + 3);
  MoveToEx(dc, rt, b, nullptr);
  LineTo(dc, rt - 3, b - 3);
  MoveToEx(dc, rt, b, nullptr);
  LineTo(dc, rt + 3, b - 3);
}

void Paint(HWND window, const ColorPanelState* state) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT parts[4];
  ColorSwatchParts(client.right, client.bottom, parts);
  for (int which = 0; which < 2; ++which) {
    RECT r = parts[which];
    ColorSwatchDraw(g_colorContext, dc, &r, &state->colours[which]);
    Frame(dc, r, state->current == which ? 2 : 1);
  }
  DrawReset(dc, parts[2]);
  DrawSwap(dc, parts[3]);
  EndPaint(window, &ps);
}

}  // namespace

void ColorSwatchParts(int w, int h, RECT parts[4]) {
  parts[0] = {2, h / 7 - 2, 4 * w / 7 + 2, 4 * h / 7 - 2};
  parts[1] = {3 * w / 7 - 3, 3 * h / 7, w - 3, 6 * h / 7};
  parts[2] = {0, 4 * h / 7 - 1, 2 * w / 7 + 2, 6 * h / 7 + 5};
  parts[3] = {5 * w / 7 - 2, 0, w - 1, 3 * h / 7};
}

int ColorSwatchHit(int w, int h, int x, int y) {
  RECT parts[4];
  ColorSwatchParts(w, h, parts);
  const POINT p = {x, y};
  // The paint swatch lies over the paper swatch.
  constexpr int ORDER[4][2] = {{1, SWATCH_HIT_PAINT}, {0, SWATCH_HIT_PAPER}, {2, SWATCH_HIT_RESET},
                               {3, SWATCH_HIT_SWAP}};
  for (const auto& o : ORDER)
    if (PtInRect(&parts[o[0]], p)) return o[1];
  return SWATCH_HIT_NONE;
}

LRESULT CALLBACK ColorSwatchWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND panel = GetParent(window);
  const ColorPanelState* state = ColorPanelFromWindow(panel);
  switch (message) {
    case WM_NCHITTEST: return HTCLIENT;
    case WM_PAINT:
      if (!state) break;
      Paint(window, state);
      return 0;
    case WM_LBUTTONDOWN: {
      RECT client;
      GetClientRect(window, &client);
      const int hit = ColorSwatchHit(client.right, client.bottom, short(LOWORD(lParam)),
                                     short(HIWORD(lParam)));
      if (hit != SWATCH_HIT_NONE)
        SendMessageA(panel, WM_COMMAND, MAKEWPARAM(CPANEL_SWATCHES, hit), LPARAM(window));
      return 0;
    }
    default: break;
  }
  // The static control's own procedure, kept in its user word when the panel subclassed it.
  const auto previous = WNDPROC(GetWindowLongPtrA(window, GWL_USERDATA));
  return previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                  : DefWindowProcA(window, message, wParam, lParam);
}
