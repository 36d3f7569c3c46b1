#include "print/ui/sunken_frame.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

void DrawSunkenFrame(HDC dc, const RECT* rect) {
  RECT r = *rect;
  const auto fill = [&](int brush) { FillRect(dc, &r, HBRUSH(GetStockObject(brush))); };
  fill(WHITE_BRUSH);
  --r.right, --r.bottom;
  fill(GRAY_BRUSH);
  ++r.left, ++r.top;
  fill(LTGRAY_BRUSH);
  --r.right, --r.bottom;
  fill(BLACK_BRUSH);
  ++r.left, ++r.top;
  fill(GRAY_BRUSH);
}
