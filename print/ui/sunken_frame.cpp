/*
 * Builds a sunken frame from overlapping fills, and wraps a paint cycle whose drawing goes through
 * a buffer.
 */
#include "print/ui/sunken_frame.h"

#include "foundation/ui/buffered_paint.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

void DrawSunkenFrame(HDC dc, const RECT* rect) {
  RECT r = *rect;
  const auto fill = [&](int brush) { FillRect(dc, &r, HBRUSH(GetStockObject(brush))); };
  fill(WHITE_BRUSH);
  // Shrinking before the next fill leaves an edge of the last one: white shows at right and
  // bottom, then grey at left and top.
  --r.right, --r.bottom;
  fill(GRAY_BRUSH);
  ++r.left, ++r.top;
  fill(LTGRAY_BRUSH);
  --r.right, --r.bottom;
  fill(BLACK_BRUSH);
  ++r.left, ++r.top;
  fill(GRAY_BRUSH);
}

void PaintBuffered(HWND window, const std::function<void(HDC, const RECT&)>& draw) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  if (draw) UiPaintBuffered(dc, client, draw);
  EndPaint(window, &ps);
}
