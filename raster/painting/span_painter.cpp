/*
 * Does the costly painter setup once and reuses it for span after span. Creation fixes the record,
 * mask, opacity and kernel table; each run then clips its span, cuts it into pieces and passes
 * them to the tile walker with WalkSpan as the callback, which sends each part through
 * ImgWalkRegion with the stored table.
 */
#include "raster/painting/span_painter.h"

#include <algorithm>

#include "foundation/memory/memory.h"
#include "raster/composite/region_walk.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_region.h"
#include "raster/painting/painter.h"

// The image, record and mask are borrowed: freeing the span painter leaves them alone, and they
// must outlive it. The image's rects are read afresh on each run.
struct SpanPainter {
  RegionOps ops;
  Painter painter;
  ImageHeader* image;
  const MaskRec* record;  // the image's items kept at creation
  ImageHeader* mask;
  int32_t noOp;
};

SpanPainter* ImgSpanPainterCreate(DrawContext* ctx, ImageHeader* image, int32_t longest,
                                  const ColorRec* color, uint32_t flags) {
  if (!image || !color) return nullptr;
  auto* span = static_cast<SpanPainter*>(MemAlloc(sizeof(SpanPainter)));
  if (!span) return nullptr;
  *span = {};
  span->image = image;
  span->record = flags & PAINT_IGNORE_TRANSPARENCY ? nullptr : image->transparency;
  span->mask = flags & PAINT_IGNORE_MASK ? nullptr : image->mask;
  Painter& p = span->painter;
  p.needsCoverage = span->mask || CtxGetOpacity(ctx) != 255;
  int noOp;
  if (!ImgPainterSetup(&p, image, color, flags, &noOp)) {
    MemFree(span);
    return nullptr;
  }
  span->noOp = noOp;
  // A no-op painter returns with no working line and an empty ops table, so a run must test noOp
  // before touching either.
  if (noOp) return span;
  if (!ImgPainterAllocBuffer(&p, longest)) {
    MemFree(span);
    return nullptr;
  }
  ImgPainterSetOpacity(&p, CtxGetOpacity(ctx));
  ImgPainterInstall(&p, &span->ops, span->record != nullptr);
  return span;
}

namespace {

struct SpanWalk {
  SpanPainter* span;
  DrawContext* ctx;
};

int WalkSpan(void* context, const RectL& part) {
  const auto* w = static_cast<const SpanWalk*>(context);
  const SpanPainter* span = w->span;
  const ImageHeader* image = span->image;
  return ImgWalkRegion(w->ctx, &span->ops, &part, nullptr, span->record,
                       &image->transparencyRect, span->mask, &image->maskRect, nullptr, nullptr,
                       nullptr, nullptr);
}

}  // namespace

int ImgSpanPainterRun(SpanPainter* span, DrawContext* ctx, int32_t x, int32_t y, int32_t length) {
  if (!span || span->noOp || length < 1) return 1;
  const RectL& clip = span->image->clipRect;
  if (y < clip.bottom || y > clip.top) return 1;
  const int32_t x0 = std::max(x, clip.x0);
  // Summed in 64 bits: x = 2147483000 with length 1000 would overflow 32 before the clip could cut
  // it.
  const int32_t x1 = int32_t(std::min<int64_t>(int64_t{x} + length - 1, clip.x1));
  // A converting painter's working line holds a bounded number of pixels: longer spans go in
  // pieces.
  const int64_t piece = span->painter.buffer ? span->painter.bufferBytes / 4 : int64_t{x1} - x0 + 1;
  SpanWalk walk = {span, ctx};
  for (int64_t from = x0; from <= x1; from += piece) {
    const RectL rect = {int32_t(from), y, int32_t(std::min<int64_t>(from + piece - 1, x1)), y};
    // Stopping here leaves the earlier pieces painted.
    if (!ImgPainterWalkTiles(ctx, &span->painter, rect, nullptr, WalkSpan, &walk)) return 0;
  }
  return 1;
}

void ImgSpanPainterFree(SpanPainter* span) {
  if (!span) return;
  ImgPainterFreeBuffers(&span->painter);
  MemFree(span);
}
