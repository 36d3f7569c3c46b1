/*
 * Draws one-pixel lines from the context's current point, or through a list of points, by mapping
 * device points to image space and handing each pair to the stroker that fits the quality mode.
 * The current point is held in whole image pixels, while quality 2 maps and draws in 1/256 pixel
 * between CtxBeginSubpixelView and CtxEndSubpixelView. Once that view has begun, every way out has
 * to end it, failed lines included.
 */
#include "raster/shapes/lines.h"

#include <algorithm>
#include <cstdint>

#include "color/color_rec.h"
#include "foundation/memory/memory.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/painting/segment.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/line_aa.h"
#include "raster/shapes/line_dab.h"
#include "raster/shapes/stamps.h"
#include "raster/shapes/subpixel_view.h"
#include "raster/view_map.h"

namespace {

bool Ready(const DrawContext* ctx, const ImageHeader* image) {
  return ctx && image && image->tileRows;
}

// The centre of an image pixel in 1/256 pixel, held to 32 bits.
LONG SubpixelOf(LONG v) {
  // Pixel 3 becomes 3 x 256 + 128 = 896, and 896 >> 8 is 3 again. From pixel 8388608 on the result
  // would pass 32 bits and stays at INT32_MAX.
  return LONG(std::clamp<int64_t>(int64_t{v} * 256 + 128, INT32_MIN, INT32_MAX));
}
POINT Subpixel(const POINT& p) { return {SubpixelOf(p.x), SubpixelOf(p.y)}; }

}  // namespace

int ImgDrawLine(DrawContext* ctx, ImageHeader* image, const POINT* p1, const POINT* p2) {
  if (!Ready(ctx, image) || !p1 || !p2) return 0;
  CtxSetCurrentPoint(ctx, p1);
  return ImgLineTo(ctx, image, p2);
}

int ImgLineTo(DrawContext* ctx, ImageHeader* image, const POINT* point) {
  if (!Ready(ctx, image) || !point) return 0;
  const ColorRec color = ShapeForeColor(ctx, image);
  const POINT start = ctx->currentPoint;
  int ok;
  if (ctx->qualityMode == QUALITY_COVERAGE) {
    DrawContext view;
    if (!CtxBeginSubpixelView(&view, ctx)) return 0;
    POINT end;
    CtxDeviceToImage(&end, ctx, point);
    // The current point is in whole pixels, so it is scaled here; end has come through the 1/256
    // view and needs no scaling.
    const POINT from = Subpixel(start);
    ok = ImgDrawLineAA(ctx, image, &from, &end, 0, 0, &color, nullptr);
    CtxEndSubpixelView(ctx, &view);
  } else {
    POINT end;
    CtxDeviceToImage(&end, ctx, point);
    ok = ctx->qualityMode == QUALITY_ANTIALIAS
             ? ImgDrawLineDab(ctx, image, &start, &end, 0, 0, &color, nullptr)
             : ImgDrawSegment(ctx, image, &start, &end, 0, 0, &color);
  }
  // The 1/256 view has ended by now, so the device point is read under the caller's own view.
  if (ok) CtxSetCurrentPoint(ctx, point);
  return ok;
}

int ImgDrawPolyline(DrawContext* ctx, ImageHeader* image, const POINT* points, int n) {
  if (!Ready(ctx, image) || !points || n < 2) return 0;
  const int quality = ctx->qualityMode;
  DrawContext view;
  if (quality == QUALITY_COVERAGE && !CtxBeginSubpixelView(&view, ctx)) return 0;
  uint8_t* table = nullptr;
  // One table serves all segments; plain quality needs none and leaves it null. A failed copy
  // skips the loop but still reaches the clean-up below.
  int ok = quality == QUALITY_PLAIN || ImgDiscTableCopy(&table, 1);
  POINT previous;
  CtxDeviceToImage(&previous, ctx, &points[0]);
  ctx->currentPoint = quality == QUALITY_COVERAGE
                          ? POINT{LONG(previous.x >> 8), LONG(previous.y >> 8)}
                          : previous;
  const ColorRec color = ShapeForeColor(ctx, image);
  for (int i = 1; ok && i < n; ++i) {
    POINT next;
    CtxDeviceToImage(&next, ctx, &points[i]);
    switch (quality) {
      case QUALITY_ANTIALIAS:
        ok = ImgDrawLineDab(ctx, image, &previous, &next, 0, 1, &color, table);
        break;
      case QUALITY_COVERAGE:
        ok = ImgDrawLineAA(ctx, image, &previous, &next, 0, 0, &color, table);
        break;
      default:
        ok = ImgDrawSegment(ctx, image, &previous, &next, 0, 1, &color);
        break;
    }
    previous = next;
  }
  MemFree(table);
  if (quality == QUALITY_COVERAGE) CtxEndSubpixelView(ctx, &view);
  return ok;
}
