// A reduced view on a screen that point samples it shows one image pixel at each device pixel:
// the work image is made of those pixels alone, each shown node sampled at them and composited
// one to one, and drawn one to one. Compositing, the checker and the tint are the same at every
// pixel whatever lies beside it, so the screen gets exactly the pixels the work image of the
// whole box would give it, from a work image of the view's size instead of the image's.
#include <algorithm>
#include <cstring>

#include "document/doc_record.h"
#include "document/edit_modes.h"
#include "document/object_node.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/screen/blit_geometry.h"
#include "raster/screen/display_draw.h"
#include "raster/screen/display_sample.h"
#include "raster/screen/display_sampled.h"
#include "raster/screen/display_transfer.h"
#include "ui/shell/image_view.h"
#include "ui/shell/view_paint.h"
#include "ui/shell/view_paint_work.h"

namespace {

// The indices of a table whose entries lie in [low, high]: first and count.
void Span(const std::vector<int32_t>& table, int32_t low, int32_t high, int32_t* first,
          int32_t* count) {
  const auto from = std::lower_bound(table.begin(), table.end(), low);
  const auto to = std::upper_bound(from, table.end(), high);
  *first = int32_t(from - table.begin());
  *count = int32_t(to - from);
}

// The block of the work image whose points fall in the image rect `area` (left, bottom, width
// and height in x0, bottom and the sizes); false when none does.
bool Block(const PaintPoints& points, const RectL& area, int32_t* x, int32_t* y, int32_t* w,
           int32_t* h) {
  if (RectIsEmpty(&area)) return false;
  Span(points.columns, area.x0, area.x1, x, w);
  Span(points.rows, area.bottom, area.top, y, h);
  return *w > 0 && *h > 0;
}

bool Samplable(const ImageHeader* image) {
  const int32_t bits = image ? image->bitsPerPixel : 0;
  return image == nullptr || ((bits == 8 || bits == 24 || bits == 32) && image->tileRows);
}

// The pixels a node's composite reads, in the image's coordinates: its bitmap's clip, and for
// an object no more than its rect's size and its mask's extent.
RectL SourceArea(const ObjectNode* node, bool base) {
  RectL area = node->bitmap->clipRect;
  if (!base) {
    const RectL box = {0, RectHeight(node->rect) - 1, RectWidth(node->rect) - 1, 0};
    RectIntersect(&area, &area, &box);
    if (const ImageHeader* mask = node->nodeMask) {
      const RectL extent = {0, mask->height - 1, mask->width - 1, 0};
      RectIntersect(&area, &area, &extent);
    }
  }
  RectOffset(&area, node->rect.x0, node->rect.bottom);
  return area;
}

// The node's pixels at the points of the block (x, y, w, h) into a new strip of its type.
ImageHeader* Sample(ImageHeader* image, const ObjectNode* node, const PaintPoints& points,
                    int32_t x, int32_t y, int32_t w, int32_t h) {
  ImageHeader* sample = ImgCreateScratchLike(image, w, h);
  if (sample && DisplaySampleTables(sample, 0, 0, w, h, image, &points.columns[x],
                                    &points.rows[y], node->rect.x0, node->rect.bottom) != 1) {
    ImgFree(sample);
    sample = nullptr;
  }
  return sample;
}

// The shown nodes from the base up, each sampled at the points it covers and composited there.
// The base goes straight into the work image when that is what its composite would do.
int ComposeSampled(DrawContext* ctx, ObjectNode* base, ImageHeader* work, ImageHeader* coverage,
                   const PaintPoints& points) {
  for (ObjectNode* node = base; node; node = node->next) {
    if (!node->visible || !node->bitmap) continue;
    const bool isBase = node == base;
    int32_t x, y, w, h;
    if (!Block(points, SourceArea(node, isBase), &x, &y, &w, &h)) continue;
    ImageHeader* bitmap = node->bitmap;
    if (isBase && bitmap->type == work->type && bitmap->palette == work->palette &&
        CtxGetOpacity(ctx) == 255) {
      ++g_paintComposites;
      if (PaintFails("composite") ||
          DisplaySampleTables(work, x, y, w, h, bitmap, &points.columns[x], &points.rows[y],
                              node->rect.x0, node->rect.bottom) != 1)
        return 0;
      continue;
    }
    ImageHeader* sample = Sample(bitmap, node, points, x, y, w, h);
    ImageHeader* mask =
        sample && !isBase && node->nodeMask ? Sample(node->nodeMask, node, points, x, y, w, h)
                                            : nullptr;
    const int ok = sample && (isBase || !node->nodeMask || mask) &&
                   CompositeNode(ctx, work, coverage, node, isBase, sample, mask, x, y, 0, 0, w, h);
    ImgFree(sample);
    ImgFree(mask);
    if (!ok) return 0;
  }
  return 1;
}

}  // namespace

const ImageHeader* SampledLevels(PaintScratch& scratch, const ImageHeader* source, int32_t ox,
                                 int32_t oy, const PaintPoints& points) {
  const int32_t w = int32_t(points.columns.size()), h = int32_t(points.rows.size());
  scratch.levels = ImgCreateScratchLike(source, w, h);
  if (scratch.levels == nullptr) return nullptr;
  std::memset(ImgPixelAddress(scratch.levels, 0, 0), 255, size_t(scratch.levels->totalBytes));
  const RectL area = {ox, oy + source->height - 1, ox + source->width - 1, oy};
  int32_t x, y, bw, bh;
  if (Block(points, area, &x, &y, &bw, &bh) &&
      DisplaySampleTables(scratch.levels, x, y, bw, bh, const_cast<ImageHeader*>(source),
                          &points.columns[x], &points.rows[y], ox, oy) != 1)
    return nullptr;
  return scratch.levels;
}

int PaintSampled(PaintScratch& scratch, CImageView* view, DrawContext* ctx, HDC dc, int32_t x,
                 int32_t y, int32_t w, int32_t h, const BlitGeometry* geometry, int32_t ix,
                 int32_t iy, int32_t iw, int32_t ih, bool band) {
  DocRecord* record = view->GetRecord();
  DisplayContext* display = scratch.display;
  ObjectNode* base = record->objects;
  // The floating object is drawn over the work image of the whole box.
  if (base->bitmap == nullptr || record->floating) return PAINT_DECLINED;
  for (const ObjectNode* node = base; node; node = node->next)
    if (node->visible && (!Samplable(node->bitmap) || !Samplable(node->nodeMask)))
      return PAINT_DECLINED;
  BlitPlan plan;
  if (!ImgBlitCompute(&plan, display, geometry, x, y, w, h, base->bitmap, nullptr))
    return PAINT_DECLINED;
  const RectL& visible = plan.visibleDeviceRect;
  PaintPoints points;
  points.columns.resize(size_t(RectWidth(visible)));
  points.rows.resize(size_t(RectHeight(visible)));
  // The work image is of the base's type, or RGB over a grey or mask base: the transfer takes
  // both alike.
  if (!ImgDisplaySampleTables(display, ctx, &plan, base->bitmap, points.columns.data(),
                              points.rows.data()))
    return PAINT_DECLINED;

  const int32_t vw = RectWidth(visible), vh = RectHeight(visible);
  scratch.work = NewWorkImage(record, base->bitmap, vw, vh, true);
  if (scratch.work == nullptr) return PAINT_FAILED;
  if (!base->visible) {
    const ColorRec none = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
    scratch.coverage = ImgCreate(IMG_MASK8, vw, vh, record->xResolution, record->yResolution,
                                 IMG_STORE_STRIP, &none, nullptr);
    if (scratch.coverage == nullptr) return PAINT_FAILED;
  }
  if (!ComposeSampled(ctx, base, scratch.work, scratch.coverage, points)) return PAINT_FAILED;
  ColorRec first, second;
  GetCheckerColors(&first, &second);
  if (scratch.coverage && !ImgFillPatternSampled(scratch.work, scratch.coverage,
                                                 points.columns.data(), points.rows.data(),
                                                 &first, &second))
    return PAINT_FAILED;
  if (!PaintShowsOneLayer(DocGetDisplayMode(record)) &&
      !TintOverlay(scratch, record, ix, iy, iw, ih, &points))
    return PAINT_FAILED;

  const RECT dest = {x, y, x + w - 1, y + h - 1};
  const RECT covered = {visible.x0, visible.bottom, visible.x1, visible.top};
  if (!band) ImgDisplayPaintBorder(display, dc, &dest, &covered, 1);
  return ImgDisplayDrawCtx(display, dc, scratch.work, &covered, nullptr, ctx);
}
