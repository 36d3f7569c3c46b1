/*
 * Flattens a path into runs of points, one run per subpath, and either strokes each run or fills
 * them all as one region. ImgDrawPath chooses between the two by the fill's kind and, for quality
 * 2, first maps the points to 1/256 pixel and sets an identity view, so that flattening does not
 * map them a second time. The context's view is changed on the way and has to be put back before
 * returning.
 */
#include "raster/shapes/path_draw.h"

#include "color/color_rec.h"
#include "foundation/memory/memory.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image_rec.h"
#include "raster/painting/segment.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/flat_path.h"
#include "raster/shapes/line_aa.h"
#include "raster/shapes/line_dab.h"
#include "raster/shapes/polygon.h"
#include "raster/shapes/polygon_fill.h"
#include "raster/shapes/stamps.h"
#include "raster/shapes/subpixel_view.h"
#include "raster/view_map.h"

namespace {

// A path flattened and cut into its subpaths.
struct Subpaths {
  // Both pointers start as null and belong to this struct, so the destructor can clean up wherever
  // Make stopped.
  FlatPath* list = nullptr;
  int32_t* sizes = nullptr;
  int32_t count = 0;   // subpaths
  int32_t points = 0;  // points they hold

  // 1 when flattened (count 0 for a path with none), 0 for a malformed path or out of memory.
  int Make(const RasterPath* path, const DrawContext* ctx) {
    list = ImgPathToEdges(path, ctx);
    if (!list) return 0;
    // A path without subpaths is a success with sizes still null, so count has to be looked at
    // before sizes is read.
    if (!FlatPathCountSubpaths(list, &count, &points) || count == 0) {
      count = 0;
      return 1;
    }
    sizes = static_cast<int32_t*>(MemAlloc(size_t(count) * sizeof(int32_t)));
    return sizes && FlatPathSubpathSizes(list, points, sizes, count);
  }
  ~Subpaths() {
    FlatPathFree(list);
    MemFree(sizes);
  }
};

bool Ready(const DrawContext* ctx, const ImageHeader* image, const RasterPath* path) {
  return ctx && image && image->tileRows && path;
}

}  // namespace

int ImgDrawPath(DrawContext* ctx, ImageHeader* image, const RasterPath* path) {
  if (!Ready(ctx, image, path)) return 0;
  const FillRec* fill = CtxGetFill(ctx);
  if (!fill || path->count < 1) return 1;
  const bool outline = fill->kind == FILL_NONE;
  // An open path has no inside to fill, so with a filling kind it draws nothing and still counts
  // as done.
  if (!outline && (path->count < 3 || !path->nodes || !RasterPathIsClosed(path->count, path->nodes))) {
    return 1;
  }
  if (ctx->qualityMode != QUALITY_COVERAGE) {
    return outline ? ImgPathOutline(ctx, image, path) : ImgPathFill(ctx, image, path, 0);
  }
  // Quality 2: the path's points in 1/256 pixel, drawn through a view that keeps them.
  if (!path->points) return 0;
  DrawContext view;
  auto* points = static_cast<POINT*>(MemAlloc(size_t(path->count) * sizeof(POINT)));
  if (!points || !CtxBeginSubpixelView(&view, ctx)) {
    MemFree(points);
    return 0;
  }
  CtxDevicePointsToImage(points, ctx, path->points, path->count);
  CtxSetIdentityView(ctx);
  // Only the points are replaced; the nodes are still the caller's and are not freed here.
  const RasterPath fine = {path->count, points, path->nodes};
  const int ok = outline ? ImgPathOutline(ctx, image, &fine) : ImgPathFill(ctx, image, &fine, 1);
  CtxEndSubpixelView(ctx, &view);
  MemFree(points);
  return ok;
}

int ImgPathOutline(DrawContext* ctx, ImageHeader* image, const RasterPath* path) {
  if (!Ready(ctx, image, path)) return 0;
  Subpaths sub;
  if (!sub.Make(path, ctx)) return 0;
  const int quality = ctx->qualityMode;
  const ColorRec color = ShapeForeColor(ctx, image);
  uint8_t* table = nullptr;
  int ok = quality == QUALITY_PLAIN || ImgDiscTableCopy(&table, 1);
  const POINT* p = sub.list->points;
  // The runs lie end to end: with sizes 4 and 3 the second starts at point 4, and no line joins
  // point 3 to point 4. The increment reads the size of the run just drawn before s moves on.
  for (int32_t s = 0, at = 0; ok && s < sub.count; at += sub.sizes[s++]) {
    const POINT first = p[at];
    // Quality 2 has its points in 1/256 pixel, but the current point is in whole pixels: 896 >> 8
    // = 3.
    ctx->currentPoint = quality == QUALITY_COVERAGE ? POINT{first.x >> 8, first.y >> 8} : first;
    for (int32_t i = at + 1; ok && i < at + sub.sizes[s]; ++i) {
      switch (quality) {
        case QUALITY_ANTIALIAS:
          ok = ImgDrawLineDab(ctx, image, &p[i - 1], &p[i], 0, 1, &color, table);
          break;
        case QUALITY_COVERAGE:
          ok = ImgDrawLineAA(ctx, image, &p[i - 1], &p[i], 0, 0, &color, table);
          break;
        default:
          ok = ImgDrawSegment(ctx, image, &p[i - 1], &p[i], 0, 1, &color);
          break;
      }
    }
  }
  MemFree(table);
  return ok;
}

int ImgPathFill(DrawContext* ctx, ImageHeader* image, const RasterPath* path, int subpixel) {
  if (!Ready(ctx, image, path)) return 0;
  const FillRec* fill = CtxGetFill(ctx);
  if (!fill) return 0;
  Subpaths sub;
  if (!sub.Make(path, ctx)) return 0;
  if (sub.count == 0) return 1;
  // Whole image pixels, and the 1/256 points they come from.
  POINT* fine = sub.list->points;
  // Without subpixel both names stand for the same array, which the flattened list owns; only the
  // separate copy made below is freed at the end.
  POINT* whole = fine;
  DrawContext view = {};
  if (subpixel) {
    whole = static_cast<POINT*>(MemAlloc(size_t(sub.points) * sizeof(POINT)));
    if (!whole) return 0;
    // The view is saved only after the allocation has succeeded, so the return above has nothing
    // to restore.
    CtxCopyView(&view, ctx);
    CtxSetWholePixelView(ctx);
    CtxDevicePointsToImage(whole, ctx, fine, sub.points);
  }
  int ok = 0;
  switch (fill->kind) {
    case FILL_NONE:
      // Unlike ImgPathOutline, this joins each subpath's last point to its first. ImgDrawPath does
      // not come here for this kind, as it calls ImgPathOutline instead.
      ok = 1;
      for (int32_t s = 0, at = 0; ok && s < sub.count; at += sub.sizes[s++]) {
        ok = ImgDrawPolygonEdges(ctx, image, whole + at, fine + at, sub.sizes[s]);
      }
      break;
    case FILL_UNIFORM:
      ok = ImgRasterizePolygon(ctx, image, whole, fine, sub.points, sub.sizes, sub.count,
                               fill->fillRule);
      break;
    default:
      if (fill->kind >= FILL_LINEAR && fill->kind <= FILL_TEXTURE) {
        ok = ImgFillPolygonGraded(ctx, image, whole, sub.points, sub.sizes, sub.count);
      }
      break;
  }
  if (subpixel) {
    CtxCopyView(ctx, &view);
    MemFree(whole);
  }
  return ok;
}
