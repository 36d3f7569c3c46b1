/*
 * Draws a colour gradient inside a sunken frame on a subclassed control. RampStripSubclass
 * installs RampStripWndProc, which sends paint messages to Paint; that asks the parent for two end
 * colours and fills one line per pixel with what RampLineColor returns. The colours are not
 * cached, so the parent has to invalidate the strip when they change. ChannelRampColors shares no
 * state with the window code.
 */
#include "ui/options/ramp_strip.h"

#include <utility>

#include "color/hue.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"

namespace {

// Components lie in blue, green, red order: comp[0] is blue and comp[2] red, and Paint reads them
// back that way.
ColorRec Rgb(int r, int g, int b) { return ClrPlain(CLR_RGB, b, g, r, 0); }

bool IsBlack(const ColorRec& c) { return c.comp[0] == 0 && c.comp[1] == 0 && c.comp[2] == 0; }

void Edge(HDC dc, int left, int top, int right, int bottom, int colour) {
  const RECT r = {left, top, right, bottom};
  FillRect(dc, &r, GetSysColorBrush(colour));
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  // Two blacks stand when the parent fills nothing in, and they give the hue circle. The pair can
  // live on the stack because SendMessageA waits for the parent's answer.
  ColorRec pair[2] = {Rgb(0, 0, 0), Rgb(0, 0, 0)};
  SendMessageA(GetParent(window), RAMP_MSG_COLORS, 0, LPARAM(pair));
  RECT client;
  GetClientRect(window, &client);
  const int cw = client.right, ch = client.bottom;
  DrawSunkenFrame(dc, cw, ch);
  // Inside the frame; a strip of 4 pixels or less has no inside.
  const int w = cw - 4, h = ch - 4;
  if (w > 0 && h > 0) {
    const bool vertical = w < h;
    const int length = vertical ? h : w;
    for (int i = 0; i < length; ++i) {
      const ColorRec c = RampLineColor(pair[0], pair[1], i, length);
      const HBRUSH brush = CreateSolidBrush(RGB(c.comp[2], c.comp[1], c.comp[0]));
      const RECT line = vertical ? RECT{2, 2 + h - 1 - i, 2 + w, 2 + h - i}
                                 : RECT{2 + i, 2, 3 + i, 2 + h};
      FillRect(dc, &line, brush);
      DeleteObject(brush);
    }
  }
  EndPaint(window, &ps);
}

}  // namespace

void DrawSunkenFrame(HDC dc, int cw, int ch) {
  Edge(dc, 0, 0, cw, 1, COLOR_BTNSHADOW);
  Edge(dc, 0, 0, 1, ch, COLOR_BTNSHADOW);
  Edge(dc, 0, ch - 1, cw, ch, COLOR_BTNHIGHLIGHT);
  Edge(dc, cw - 1, 0, cw, ch, COLOR_BTNHIGHLIGHT);
  Edge(dc, 1, 1, cw - 1, 2, COLOR_3DDKSHADOW);
  Edge(dc, 1, 1, 2, ch - 1, COLOR_3DDKSHADOW);
  Edge(dc, 1, ch - 2, cw - 1, ch - 1, COLOR_3DLIGHT);
  Edge(dc, cw - 2, 1, cw - 1, ch - 1, COLOR_3DLIGHT);
}

ColorRec RampLineColor(const ColorRec& start, const ColorRec& end, int i, int length) {
  if (IsBlack(start) && IsBlack(end)) {
    int16_t r, g, b;
    // Dividing by length keeps the hue below 360, so the first hue is not repeated: the last of
    // 180 lines has 179 * 360 / 180 = 358.
    ClrHsbToRgbValues(&r, &g, &b, length > 0 ? i * 360 / length : 0, 255, 255);
    return Rgb(r, g, b);
  }
  const int span = length > 1 ? length - 1 : 1;
  ColorRec out = Rgb(0, 0, 0);
  for (int k = 0; k < 3; ++k)
    out.comp[k] = uint8_t(start.comp[k] + i * (end.comp[k] - start.comp[k]) / span);
  return out;
}

void ChannelRampColors(ColorRec* pair, int32_t type, int channel, bool swap) {
  const ColorRec black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
  switch (type) {
    case IMG_RGB24:
    case IMG_PALETTED: {
      pair[0] = black;
      const ColorRec ends[] = {white, Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)};
      if (channel >= 0 && channel <= 3) pair[1] = ends[channel];
      break;
    }
    case IMG_CMYK32: {
      pair[0] = white;
      const ColorRec ends[] = {black, Rgb(0, 255, 255), Rgb(255, 0, 255), Rgb(255, 255, 0),
                               black};
      if (channel >= 0 && channel <= 4) pair[1] = ends[channel];
      break;
    }
    case IMG_LAB24: {
      const ColorRec starts[] = {black, Rgb(0, 255, 0), Rgb(0, 0, 255)};
      const ColorRec ends[] = {white, Rgb(255, 0, 0), Rgb(255, 255, 0)};
      if (channel >= 0 && channel <= 2) {
        pair[0] = starts[channel];
        pair[1] = ends[channel];
      }
      break;
    }
    case IMG_GRAY8:
    case IMG_MASK8:
      pair[0] = black;
      pair[1] = white;
      break;
    default:
      break;
  }
  if (swap) std::swap(pair[0], pair[1]);
}

LRESULT RampStripWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The control's own procedure is kept in its user-data word.
  const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_PAINT) {
    Paint(window);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  if (!previous) return DefWindowProcA(window, message, wParam, lParam);
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

bool RampStripSubclass(HWND window) {
  // A second install would store RampStripWndProc as its own predecessor, and CallWindowProcA
  // would then recurse without end.
  if (!window || GetWindowLongPtrA(window, GWLP_USERDATA)) return false;
  // Stored before the swap, so the new procedure finds it from its first message.
  SetWindowLongPtrA(window, GWLP_USERDATA, GetWindowLongPtrA(window, GWLP_WNDPROC));
  SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(&RampStripWndProc));
  return true;
}
