#include "document/mask_transforms.h"

#include <algorithm>

#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/transform_steps.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/masks/mask_region_utils.h"
#include "raster/shapes/quad_distort.h"
#include "raster/transforms/four_corner.h"

namespace {

constexpr int32_t SMOOTH_MARGIN = 2;

int Failed(const DocRecord* record) {
  if (!DocCheckCancel(record)) DocNoMemory();
  return 0;
}

// A new cleared image like the source of w x h holding the source's (x, y) block; null on
// failure (not reported).
ImageHeader* WorkCopy(DrawContext* ctx, ImageHeader* source, int32_t x, int32_t y, int32_t w,
                      int32_t h) {
  ImageHeader* work = ImageNewFilled(source->type, w, h, 0);
  if (work && !ImgComposite(ctx, work, 0, 0, w, h, nullptr, source, x, y, w, h, nullptr,
                            COMP_PLAIN)) {
    ImgFree(work);
    return nullptr;
  }
  return work;
}

// The work image into the mask with its lower-left pixel at (x, y), the mask's edges clipping.
int PutBack(DrawContext* ctx, ImageHeader* mask, ImageHeader* work, int32_t x, int32_t y) {
  return ImgComposite(ctx, mask, x, y, work->width, work->height, nullptr, work, 0, 0,
                      work->width, work->height, nullptr, COMP_PLAIN);
}

void Clear(ImageHeader* mask, const RectL& area) {
  ImgMaskFillRect(mask, area.x0, area.bottom, RectWidth(area), RectHeight(area), 0);
}

// The context of a mask transform: progress in one phase of 100 percent.
DrawContext* MaskContext(DocRecord* record, int smoothing) {
  DrawContext* ctx = DocTransformContext(record, smoothing);
  if (ctx) DocSetProgressSpan(record, 100);
  return ctx;
}

// The transform of the bounds by a matrix about a point, the mapped corners' box giving the
// target; corners mapped past 32 bits fail as memory does when there are bounds to transform.
int TransformBoundsBy(DocRecord* record, const Matrix2D& m, int smoothing) {
  DocMaskTransformBlock block = {record, m, 0, 0, smoothing, nullptr, {}};
  RectL box;
  if (!MapRectCorners(&box, &m, record->maskBounds)) {
    return RectIsEmpty(&record->maskBounds) ? 0 : Failed(record);
  }
  block.targetX = box.x0;
  block.targetY = box.bottom;
  return DocTransformMask(&block);
}

// Where a transform puts the source rect: the rect with the smoothing margin, the box its pixel
// edges map to with the mapped first corner, and the pixels of the mapped image at the target.
struct MaskPlacement {
  RectL area;
  RectL mapped;
  double firstX, firstY;
  RectL placed;
};

// False when the margin, the mapping or the placement would take a rect past 32 bits.
bool PlaceTransform(MaskPlacement* p, const DocMaskTransformBlock* block, const RectL& original) {
  const int64_t margin = block->smoothing ? SMOOTH_MARGIN : 0;
  const Matrix2D& m = block->matrix;
  if (!BoxInRange(&p->area, original.x0 - margin, original.bottom - margin,
                  RectWidth(original) + 2 * margin, RectHeight(original) + 2 * margin) ||
      !MapRectEdges(&p->mapped, &m, p->area, 0, 0, &p->firstX, &p->firstY))
    return false;
  // The mapped image is the edge extent, without the pixel the object transforms add.
  const int64_t w = std::max<int64_t>(1, int64_t{p->mapped.x1} - p->mapped.x0);
  const int64_t h = std::max<int64_t>(1, int64_t{p->mapped.top} - p->mapped.bottom);
  // The mapped area's box placed at the target, a smoothing margin around it, as the object
  // transforms place a padded object.
  const int64_t dx = -int64_t{original.x0}, dy = -int64_t{original.bottom};
  RectL edges, anchor;
  return MapRectEdges(&edges, &m, p->area, dx, dy) && MapRectEdges(&anchor, &m, original, dx, dy) &&
         BoxInRange(&p->placed, int64_t{edges.x0} + block->targetX - anchor.x0,
                    int64_t{edges.bottom} + block->targetY - anchor.bottom, w, h);
}

}  // namespace

int DocMoveMask(DocRecord* record, int32_t dx, int32_t dy) {
  if (!record || !record->mask || (dx == 0 && dy == 0)) return 0;
  const RectL area = record->maskBounds;
  const int32_t w = RectWidth(area), h = RectHeight(area);
  if (w <= 0 || h <= 0) return 0;
  RectL moved;
  if (!BoxInRange(&moved, int64_t{area.x0} + dx, int64_t{area.bottom} + dy, w, h)) {
    return Failed(record);
  }
  DrawContext* ctx = MaskContext(record, 0);
  if (!ctx) return 0;
  CtxUseToolSmoothing(ctx);
  ImageHeader* work = WorkCopy(ctx, record->mask, area.x0, area.bottom, w, h);
  int ok = work != nullptr;
  if (ok) {
    Clear(record->mask, area);
    ok = PutBack(ctx, record->mask, work, moved.x0, moved.bottom);
  }
  ImgFree(work);
  CtxFree(ctx);
  if (!ok) return Failed(record);
  record->maskBounds = moved;
  DocSetModified(record, 1);
  return 1;
}

int DocMirrorMask(DocRecord* record, int horizontal, int vertical) {
  if (!record || !record->mask || (!horizontal && !vertical)) return 0;
  const RectL area = record->maskBounds;
  const int32_t w = RectWidth(area), h = RectHeight(area);
  if (w <= 1 || h <= 1) return 0;
  DrawContext* ctx = MaskContext(record, 0);
  if (!ctx) return 0;
  CtxUseToolSmoothing(ctx);
  ImageHeader* work = WorkCopy(ctx, record->mask, area.x0, area.bottom, w, h);
  int ok = work && ImgMirrorFlipPair(ctx, work, nullptr, horizontal, vertical);
  if (ok) {
    Clear(record->mask, area);
    ok = PutBack(ctx, record->mask, work, area.x0, area.bottom);
  }
  DocAdvanceProgress(record, 100);
  ImgFree(work);
  CtxFree(ctx);
  if (!ok) return Failed(record);
  DocSetModified(record, 1);
  return 1;
}

int DocScaleMask(DocRecord* record, int32_t cx, int32_t cy, double sx, double sy) {
  if (!record || !record->mask || (sx == 1 && sy == 1)) return 0;
  DocMaskTransformBlock block = {record, {}, cx, cy, 0, nullptr, {}};
  MtxIdentity(&block.matrix);
  MtxScaleAbout(&block.matrix, sx, sy, cx, cy);
  return DocTransformMask(&block);
}

int DocRotateMask(DocRecord* record, int32_t cx, int32_t cy, int32_t angle, int smoothing) {
  if (!record || !record->mask || angle == 0) return 0;
  Matrix2D m;
  MtxIdentity(&m);
  MtxRotateAbout(&m, AngleTenthsToMillionths(angle), cx, cy);
  return TransformBoundsBy(record, m, smoothing);
}

int DocSkewMask(DocRecord* record, int32_t ax, int32_t ay, int smoothing) {
  if (!record || !record->mask || (ax == 0 && ay == 0)) return 0;
  Matrix2D m;
  MtxIdentity(&m);
  MtxSkewAbout(&m, AngleTenthsToMillionths(ax), AngleTenthsToMillionths(ay),
               record->maskBounds.x0, record->maskBounds.bottom);
  return TransformBoundsBy(record, m, smoothing);
}

int DocTransformMask(const DocMaskTransformBlock* block) {
  DocRecord* record = block->record;
  if (!record || !record->mask) return 0;
  ImageHeader* source = block->source ? block->source : record->mask;
  const RectL original = block->source ? block->sourceRect : record->maskBounds;
  const int32_t w = RectWidth(original), h = RectHeight(original);
  if (w <= 0 || h <= 0) return 0;
  // A mapping past 32 bits fails as memory does, before anything is made or changed.
  MaskPlacement p;
  if (!PlaceTransform(&p, block, original)) return Failed(record);
  DrawContext* ctx = MaskContext(record, block->smoothing);
  if (!ctx) return 0;
  const Matrix2D& m = block->matrix;
  ImageHeader* work = WorkCopy(ctx, source, original.x0, original.bottom, w, h);
  if (work && block->smoothing) {
    // A margin into which the smoothed edge can spread.
    ImageHeader* padded = ImageNewFilled(work->type, RectWidth(p.area), RectHeight(p.area), 0);
    if (padded && !PutBack(ctx, padded, work, SMOOTH_MARGIN, SMOOTH_MARGIN)) {
      ImgFree(padded);
      padded = nullptr;
    }
    ImgFree(work);
    work = padded;
  }
  ImageHeader* mapped =
      work ? ImageNewFilled(work->type, RectWidth(p.placed), RectHeight(p.placed), 0) : nullptr;
  int ok = mapped && ImgTransformEdges(ctx, work, mapped, m, p.firstX - p.mapped.x0,
                                       p.firstY - p.mapped.bottom);
  DocAdvanceProgress(record, 100);
  ImgFree(work);
  if (ok) {
    Clear(record->mask, block->source ? record->maskBounds : original);
    // The bounds are the pixels the mapped area covers, as every other mask bounds are: a box
    // of pixel edges read back as pixels would grow by one each way with every transform, and
    // the centre of the next turn would move with it. The margin of a smoothed transform grows
    // them likewise: they shrink to the pixels it left set.
    const RectL whole = {0, mapped->height - 1, mapped->width - 1, 0};
    const ColorRec clear = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
    RectL covered = whole;
    if (block->smoothing &&
        !ImgFindBounds(mapped, &covered, 0, 0, mapped->width, mapped->height, &clear, &clear))
      covered = whole;
    RectOffset(&covered, p.placed.x0, p.placed.bottom);
    record->maskBounds = covered;
    ok = PutBack(ctx, record->mask, mapped, p.placed.x0, p.placed.bottom);
  }
  ImgFree(mapped);
  CtxFree(ctx);
  if (!ok) return Failed(record);
  DocSetModified(record, 1);
  return 1;
}

int DocDistortMask(DocRecord* record, POINT* points, int envelope, int smoothing,
                   ImageHeader* source, const RectL* sourceRect) {
  if (!record || !record->mask) return 0;
  ImageHeader* from = source ? source : record->mask;
  const RectL area = source && sourceRect ? *sourceRect : record->maskBounds;
  const int32_t w = RectWidth(area), h = RectHeight(area);
  if (w <= 1 || h <= 1) return 0;
  DrawContext* ctx = MaskContext(record, smoothing);
  if (!ctx) return 0;
  const ColorRec none = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  CtxSetBackColor(nullptr, ctx, &none);
  ImageHeader* work = WorkCopy(ctx, from, area.x0, area.bottom, w, h);
  RectL b;
  RectBoundPoints(&b, points, 4);
  for (int i = 0; i < 4; ++i) points[i] = {points[i].x - b.x0, points[i].y - b.bottom};
  ImageHeader* mapped = nullptr;
  if (work) {
    const RectL whole = {0, h - 1, w - 1, 0};
    mapped = envelope ? ImgDistortToQuad(ctx, nullptr, work, &whole, points)
                      : ImgPerspective(ctx, nullptr, work, &whole, points);
  }
  DocAdvanceProgress(record, 100);
  int ok = mapped != nullptr;
  if (ok) {
    Clear(record->mask, source ? record->maskBounds : area);
    record->maskBounds = b;
    ok = ImgComposite(ctx, record->mask, b.x0, b.bottom, RectWidth(b), RectHeight(b), nullptr,
                      mapped, 0, 0, RectWidth(b), RectHeight(b), nullptr, COMP_PLAIN);
  }
  ImgFree(work);
  ImgFree(mapped);
  for (int i = 0; i < 4; ++i) points[i] = {points[i].x + b.x0, points[i].y + b.bottom};
  CtxFree(ctx);
  if (!ok) return Failed(record);
  DocSetModified(record, 1);
  return 1;
}
