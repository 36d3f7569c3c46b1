#include "raster/shapes/span_rows.h"

#include <algorithm>

#include "raster/cache/tile.h"
#include "raster/cache/tile_iter.h"
#include "raster/composite/region_walk.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_region.h"
#include "raster/painting/painter.h"
#include "raster/painting/solid_span.h"
#include "raster/runs/mask_rec.h"
#include "raster/shapes/crossings.h"

namespace {

// The painter, the spans of every row and the row the painter stands on.
struct SpanFill {
  Painter painter;
  CrossingRow* rows;
  int32_t rowOrigin;
  int32_t cursor;
};

// Calls paint(from, to) for the parts of the spans of `row` that fall in columns a .. b. Spans
// left behind by every column up to a are passed for good: the tiles and walker runs of a row
// come left to right.
template <class Paint>
void ForSpans(CrossingRow* row, int32_t a, int32_t b, Paint paint) {
  int32_t i = row->next;
  while (i < row->count && row->items[i].winding < a) ++i;
  row->next = i;
  for (; i < row->count && row->items[i].x <= b; ++i) {
    paint(std::max(row->items[i].x, a), std::min(row->items[i].winding, b));
  }
}

// Paints the spans of `row` that fall in columns a .. b of image row y, where the painter's row
// stands; `coverage` (null: full) holds the coverage of column a.
void PaintSpans(SpanFill* f, CrossingRow* row, int32_t a, int32_t b, int32_t y,
                const KernelCoverage* coverage) {
  ForSpans(row, a, b, [&](int32_t from, int32_t to) {
    if (!coverage) {
      ImgPainterRow(&f->painter, from, y, to - from + 1, nullptr);
      return;
    }
    const int32_t skip = from - a;
    const KernelCoverage part = {coverage->row0 ? coverage->row0 + skip : nullptr,
                                 coverage->row1 ? coverage->row1 + skip : nullptr,
                                 coverage->constant};
    ImgPainterRow(&f->painter, from, y, to - from + 1, &part);
  });
}

// Region-walker callbacks, with the SpanFill as their context.
int SpanRowStart(void* context, const RectL* rect) {
  auto* f = static_cast<SpanFill*>(context);
  f->painter.pixelRow = TileRowAddress(f->painter.tile, rect->bottom);
  f->cursor = rect->bottom - f->rowOrigin;
  return 1;
}

void SpanRowAdvance(void* context) {
  auto* f = static_cast<SpanFill*>(context);
  f->painter.pixelRow += f->painter.tile->rowBytes;
  ++f->cursor;
}

int SpanRowRun(void* context, int32_t x, int32_t y, int32_t count,
               const KernelCoverage* coverage) {
  auto* f = static_cast<SpanFill*>(context);
  PaintSpans(f, &f->rows[f->cursor], x, x + count - 1, y, coverage);
  return 1;
}

// The rows tile by tile: straight into the tiles, or through the region walker over the items
// that take part. 1, or 0 when a tile cannot be locked.
int FillTiles(DrawContext* ctx, ImageHeader* image, SpanFill* f, const RectL& rect,
              const MaskRec* record, ImageHeader* mask, bool walker) {
  const RegionOps ops = {f, SpanRowStart, SpanRowAdvance, SpanRowRun, nullptr};
  SolidSpan span;
  const bool solid = !walker && ImgSolidSpanOf(f->painter, &span);
  TileIter walk;
  int ok = 1;
  for (TileRec* tile = TileIterFirst(&walk, image, &rect, 0); ok && tile;
       tile = TileIterNext(&walk)) {
    f->painter.tile = tile;
    const RectL& r = walk.currentRect;
    if (walker) {
      ok = ImgWalkRegion(ctx, &ops, &r, nullptr, record, &image->transparencyRect, mask,
                         &image->maskRect, nullptr, nullptr, nullptr, nullptr);
      continue;
    }
    if (solid) {
      const int64_t pixelBytes = f->painter.pixelBytes;
      for (int32_t y = r.bottom; y <= r.top; ++y) {
        uint8_t* pixels = TileRowAddress(tile, y);
        ForSpans(&f->rows[y - f->rowOrigin], r.x0, r.x1, [&](int32_t from, int32_t to) {
          ImgSolidSpanFill(span, pixels + (from - tile->rect.x0) * pixelBytes, to - from + 1);
        });
      }
      continue;
    }
    for (int32_t y = r.bottom; y <= r.top; ++y) {
      f->painter.pixelRow = TileRowAddress(tile, y);
      PaintSpans(f, &f->rows[y - f->rowOrigin], r.x0, r.x1, y, nullptr);
    }
  }
  if (!TileIterEnd(&walk)) ok = 0;
  return ok;
}

}  // namespace

int ImgPaintSpanRows(DrawContext* ctx, ImageHeader* image, const ColorRec& color,
                     CrossingRow* rows, int32_t rowOrigin, const RectL& rect) {
  if (rect.top < rect.bottom || rect.x1 < rect.x0) return 1;
  const uint32_t flags = uint32_t(CtxGetMergeMode(ctx));
  const int opacity = CtxGetOpacity(ctx);
  const MaskRec* record = image->transparency && image->transparency->runs &&
                                  !(flags & PAINT_IGNORE_TRANSPARENCY)
                              ? image->transparency
                              : nullptr;
  ImageHeader* mask = !(flags & PAINT_IGNORE_MASK) ? image->mask : nullptr;
  SpanFill f = {};
  f.painter.needsCoverage = mask || opacity != 255;
  int noOp = 0;
  int ok = ImgPainterSetup(&f.painter, image, &color, flags, &noOp);
  if (ok && !noOp) {
    ImgPainterSetOpacity(&f.painter, opacity);
    f.rows = rows;
    f.rowOrigin = rowOrigin;
    ok = ImgPainterAllocBuffer(&f.painter, RectWidth(rect)) &&
         FillTiles(ctx, image, &f, rect, record, mask, record || mask || opacity != 255);
  }
  ImgPainterFreeBuffers(&f.painter);
  return ok;
}
