#include "tools/brushes/edge_fill.h"

#include <algorithm>

#include "color/color_rec.h"
#include "raster/image.h"
#include "raster/painting/paint_region.h"
#include "raster/pixel.h"

namespace {

// The strip (x, y, w, h) of the work image in the colour of its pixel (fromX, fromY).
void PaintStrip(ImageHeader* work, int32_t x, int32_t y, int32_t w, int32_t h, int32_t fromX,
                int32_t fromY) {
  if (w < 1 || h < 1) return;
  ColorRec colour;
  if (!ImgGetPixel(&colour, work, fromX, fromY)) return;
  ImgPaintRegion(nullptr, work, x, y, w, h, nullptr, nullptr, nullptr, nullptr, &colour, 0);
}

}  // namespace

int StrokeEdgeFill(ImageHeader* work, const RectL& rect, int32_t width, int32_t height) {
  const int32_t w = work->width, h = work->height;
  // The inside part in work pixels.
  const int32_t x0 = std::max(0, -rect.x0), x1 = std::min(w - 1, width - 1 - rect.x0);
  const int32_t y0 = std::max(0, -rect.bottom), y1 = std::min(h - 1, height - 1 - rect.bottom);
  if (x0 > x1 || y0 > y1) return 0;
  for (int32_t y = y0; y <= y1; ++y) {
    PaintStrip(work, 0, y, x0, 1, x0, y);
    PaintStrip(work, x1 + 1, y, w - 1 - x1, 1, x1, y);
  }
  for (int32_t x = 0; x < w; ++x) {
    PaintStrip(work, x, 0, 1, y0, x, y0);
    PaintStrip(work, x, y1 + 1, 1, h - 1 - y1, x, y1);
  }
  return 1;
}
