/*
 * Turns a box into an image rect and picks the painter by the kind of the context's fill. A device
 * box is mapped first; then it is outlined, painted in one colour or passed on to the graded path.
 * That path cuts the rect to the image and hands it to the fill by kind, except that a texture for
 * part of an image goes through a scratch image of that part's size.
 */
#include "raster/fills/box_fill.h"

#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/image_color.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_rect.h"
#include "raster/painting/paint_region.h"
#include "raster/painting/segment.h"
#include "raster/progress.h"
#include "raster/runs/row_access.h"
#include "raster/view_map.h"

int ImgFillBox(DrawContext* context, ImageHeader* image, const POINT* point, int32_t w,
               int32_t h) {
  const FillRec* fill = CtxGetFill(context);
  if (!fill || !image || !image->tileRows || !point) return 0;
  if (fill->kind < FILL_NONE || fill->kind > FILL_TEXTURE) return 0;
  // An empty box counts as done, but only after the checks above, so bad arguments still answer 0.
  if (w < 1 || h < 1) return 1;
  RectL rect;
  CtxDeviceBoxToImage(&rect, context, point->x, point->y, w, h);
  switch (fill->kind) {
    case FILL_NONE: return ImgOutlineRect(context, image, &rect);
    case FILL_UNIFORM:
      return fill->stopCount ? ImgPaintRect(context, image, &rect, &fill->stops[0]) : 0;
    default: return ImgFillRectGraded(context, image, &rect);
  }
}

int ImgOutlineRect(DrawContext* context, ImageHeader* image, const RectL* rect) {
  if (!context || !image || !rect) return 0;
  ColorRec fore, color;
  CtxGetForeColor(&fore, context);
  // The colour is converted once and shared by the rows and the columns.
  ClrToPixelColor(&color, image, &fore);
  const uint32_t code = uint32_t(CtxGetMergeMode(context));
  const RectL& r = *rect;
  const int32_t width = RectWidth(r);
  // The bottom and the top row, then the columns between them.
  if (!ImgPaintRegion(context, image, r.x0, r.bottom, width, 1, nullptr, nullptr, nullptr,
                      nullptr, &color, code)) {
    return 0;
  }
  // A rect one row high has the same bottom and top; painting it again would apply the merge code
  // twice to each pixel.
  if (r.top != r.bottom && !ImgPaintRegion(context, image, r.x0, r.top, width, 1, nullptr,
                                           nullptr, nullptr, nullptr, &color, code)) {
    return 0;
  }
  // The columns need at least one row between the two painted ones: bottom 4 and top 5 leave none,
  // bottom 4 and top 6 leave row 5.
  if (r.top - r.bottom < 2) return 1;
  POINT from = {r.x0, r.bottom}, to = {r.x0, r.top};
  if (!ImgDrawSegment(context, image, &from, &to, 1, 1, &color)) return 0;
  // A rect one pixel wide has a single column, already drawn.
  if (r.x1 == r.x0) return 1;
  from.x = to.x = r.x1;
  return ImgDrawSegment(context, image, &from, &to, 1, 1, &color);
}

int ImgFillRectGraded(DrawContext* context, ImageHeader* image, const RectL* rect) {
  const FillRec* fill = CtxGetFill(context);
  if (!fill || !image || !rect) return 0;
  RectL whole, part;
  RectOfImage(&whole, image);
  // A rect wholly outside the image leaves nothing to fill, which is success.
  if (!RectIntersect(&part, rect, &whole)) return 1;
  ProgressRange range = {};
  ImgProgressPush(&range, context, 1, 1);
  int ok;
  const int32_t width = RectWidth(part), height = RectHeight(part);
  if (fill->kind != FILL_TEXTURE || RectEqual(&part, &whole)) {
    ok = ImgFillRectKind(context, image, part.x0, part.bottom, width, height);
  } else {
    // The texture procedure is told a width and a height but no position, and may draw straight
    // into its target. A scratch image of exactly the part's size keeps such drawing within the
    // part.
    ImageHeader* scratch = ImgCreateLike(image, width, height);
    const RectL from = {0, height - 1, width - 1, 0};
    ok = scratch && ImgFillScratchOnto(context, image, part, scratch, from, nullptr, nullptr);
    ImgFreeLike(scratch);
  }
  ImgProgressPop(&range, context);
  return ok;
}
