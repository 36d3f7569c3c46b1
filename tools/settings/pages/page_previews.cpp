/*
 * Paints the picture wells of the tool pages. For the line and shape wells, PaintWell gets work
 * images of the right size and type from MakeWell, has them drawn when stale, and passes the first
 * to the shell's drawThumbnail. PreviewsChanged merely marks both wells stale, so the drawing
 * waits for the next paint. The drawing steps are chained so that a failure skips the rest, leaves
 * the well stale and shows a thumbnail without an image. The fill swatch and the image well use no
 * work images of their own.
 */
#include "tools/settings/pages/page_previews.h"

#include "color/color_rec.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "document/tool_ids.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/user/frame_draw.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/painting/paint_rect.h"
#include "raster/painting/paint_region.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/ellipse.h"
#include "raster/shapes/lines.h"
#include "raster/shapes/polygon_fill.h"
#include "raster/shapes/round_box.h"
#include "raster/shapes/stroke.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/fill_swatch.h"
#include "tools/shape_masks.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"

namespace {

constexpr int JOIN_COUNT = 4, SHAPE_INSET = 5, WELL_BORDER = 4,
              FULL = 255, PERCENT = 100;
constexpr int THUMB_BACKGROUND = 5, THUMB_STYLE = 2;

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);
const ColorRec kBlack = ClrPlain(CLR_RGB, 0, 0, 0, 0);
ColorRec Level(int level) { return ClrPlain(CLR_GRAY, level, 0, 0, 0); }

// The work images of one well, kept while the size and the image type stay.
struct Well {
  // Slot 0 holds the picture that is shown and the later slots its masks; slots a well does not
  // use stay null.
  ImageHeader* images[4] = {};
  int32_t width = 0, height = 0, type = -1;
  bool stale = true;
};
Well g_lineWell, g_shapeWell;

void FreeWell(Well* well) {
  for (ImageHeader*& image : well->images) {
    ImgFree(image);
    image = nullptr;
  }
  well->width = well->height = 0;
  well->type = -1;
  // New images hold no picture yet, so releasing the old ones must also ask for a redraw.
  well->stale = true;
}

const ImageHeader* ActiveBitmap() {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  const DocRecord* record = doc ? doc->record : nullptr;
  return record && record->objects ? record->objects->bitmap : nullptr;
}

// images[0] like the active document's image (24-bit without one), the others 8-bit masks.
bool MakeWell(Well* well, int32_t width, int32_t height, int masks) {
  const ImageHeader* like = ActiveBitmap();
  const int32_t type = like ? like->type : IMG_RGB24;
  // The number of masks is not compared, so each well must be asked for with the same count every
  // time: 1 for the line well, 3 for the shape well.
  if (well->images[0] && well->width == width && well->height == height && well->type == type)
    return true;
  FreeWell(well);
  well->images[0] = like ? CreateImageLike(like, width, height)
                         : ImgCreate(IMG_RGB24, width, height, 0, 0, 1, nullptr, nullptr);
  for (int i = 1; i <= masks; ++i)
    well->images[i] = ImgCreate(IMG_MASK8, width, height, 0, 0, 1, nullptr, nullptr);
  // One missing image releases them all. A well is thus either complete or empty, and testing slot
  // 0 is enough on the next call.
  for (int i = 0; i <= masks; ++i)
    if (well->images[i] == nullptr) {
      FreeWell(well);
      return false;
    }
  well->width = width;
  well->height = height;
  well->type = type;
  return true;
}

// A drawing context that fills with one colour.
DrawContext* PlainContext(const ColorRec& colour) {
  DrawContext* ctx = CtxCreate();
  if (ctx == nullptr) return nullptr;
  // The fill that CtxSetFill hands back is freed at once. The context itself belongs to the
  // caller, who ends it with CtxFree.
  ImgFillFree(CtxSetFill(ctx, ImgFillCreate(FILL_UNIFORM, 0, 1, &colour, nullptr, nullptr,
                                            nullptr, 0, 0, 0, 0, nullptr, nullptr, 1)));
  CtxSetForeColor(nullptr, ctx, &colour);
  return ctx;
}

// The three points of the line preview and the fourth of the polygon's.
void PreviewPoints(int32_t w, int32_t h, POINT out[4]) {
  // In a 100 x 40 well the points are (50, -10), (25, 30), (125, 20) and (125, -10). Only the
  // second lies inside, so the picture shows one corner with its join, and the line's ends stay
  // out of sight.
  out[0] = {w / 2, -h / 4};
  out[1] = {w / 4, 3 * h / 4};
  out[2] = {5 * w / 4, h / 2};
  out[3] = {5 * w / 4, -h / 4};
}

// Paints the well's picture when its images are made, drawing it first when stale.
template <typename Draw>
void PaintWell(const DRAWITEMSTRUCT* item, Well* well, int masks, Draw draw) {
  const int32_t w = item->rcItem.right - item->rcItem.left - WELL_BORDER;
  const int32_t h = item->rcItem.bottom - item->rcItem.top - WELL_BORDER;
  ImageHeader* shown = nullptr;
  if (w > 0 && h > 0 && MakeWell(well, w, h, masks)) {
    // The mark is cleared only by a successful draw; after a failure the next paint tries again.
    if (well->stale) well->stale = !draw(well->images);
    if (!well->stale) shown = well->images[0];
  }
  const RECT box = {item->rcItem.left, item->rcItem.top, item->rcItem.right - 1,
                    item->rcItem.bottom - 1};
  ToolShell().drawThumbnail(item->hDC, &box, shown, THUMB_BACKGROUND, THUMB_STYLE);
}

}  // namespace

int32_t PreviewJoinFlag(int joinStyle) {
  const int at = joinStyle - JOIN_FIRST;
  // Each id after the first doubles the flag: 603 is offset 2, so 2 << 2 gives 8. An id outside
  // the four gets the first one's flag.
  return STROKE_BUTT << (at >= 0 && at < JOIN_COUNT ? at : 0);
}

int DrawLinePreview(ImageHeader* image, ImageHeader* mask, const ToolState* state, bool disabled) {
  const int32_t w = image->width, h = image->height;
  // Transparency 40 gives 255 - 102 = 153, the grey level with which the stroke is laid into the
  // mask.
  const int coverage = disabled ? FULL : FULL - ToolStateGetAttr7102(state) * FULL / PERCENT;
  DrawContext* ctx = PlainContext(Level(coverage));
  if (ctx == nullptr) return 0;
  ctx->qualityMode = ToolStateGetAntiAlias(state) && !disabled ? QUALITY_ANTIALIAS : 0;
  POINT points[4];
  PreviewPoints(w, h, points);
  const int width = ToolStateGetSize(state) < 1 ? 1 : ToolStateGetSize(state);
  // The mask still holds the last picture's stroke, so it is emptied first. The white ground must
  // be down before black is painted through the mask.
  const int ok = ImgFillLevel(mask, 0) &&
                 ImgStrokePolygon(ctx, mask, points, 3, width, PreviewJoinFlag(state->joinStyle)) &&
                 ImgPaintBox(ctx, image, 0, 0, w, h, &kWhite) &&
                 ImgPaintColorMasked(ctx, image, 0, 0, w, h, mask, 0, 0, &kBlack);
  CtxFree(ctx);
  return ok;
}

int DrawShapePreview(ImageHeader* base, ImageHeader* outline, ImageHeader* shape,
                     ImageHeader* work, const ToolState* state, int tool, bool disabled) {
  const int32_t w = base->width, h = base->height;
  DrawContext* ctx = PlainContext(Level(FULL));
  if (ctx == nullptr) return 0;
  ctx->qualityMode = ToolStateGetAntiAlias(state) && !disabled ? QUALITY_ANTIALIAS : 0;
  const int32_t pen = ToolStateGetSize(state);
  const int32_t sw = w - 2 * SHAPE_INSET, sh = h - 2 * SHAPE_INSET;
  // The shape at full coverage into `into`, its inside shrunk by `in` pixels.
  auto fillShape = [&](ImageHeader* into, int32_t in) {
    const POINT at = {SHAPE_INSET + in, SHAPE_INSET + in};
    const int32_t iw = sw - 2 * in, ih = sh - 2 * in;
    // A pen that uses up the whole shape draws nothing and counts as success: `work` stays empty,
    // nothing is cut from the outline, and the shape is all outline.
    if (iw <= 0 || ih <= 0) return 1;
    if (tool == TOOL_ELLIPSE) {
      // The ellipse is placed by its centre.
      const POINT c = EllipseCentre(iw, ih), centre = {at.x + c.x, at.y + c.y};
      CtxSetCurrentPoint(ctx, &centre);
      return ImgFillEllipse(ctx, into, iw, ih);
    }
    // Roundness is a percentage of the shorter side, taken anew for the shrunk inside: at 50, a 90
    // x 50 box gets corners of 25, and its inside under a pen of 8, 74 x 34, gets 17.
    const int32_t corner = state->cornerRoundness * (iw < ih ? iw : ih) / PERCENT;
    return ImgFillRoundBox(ctx, into, &at, iw, ih, corner, corner);
  };
  int ok = ImgFillLevel(shape, 0) && ImgFillLevel(outline, 0) && ImgFillLevel(work, 0);
  if (ok && tool == TOOL_POLYGON) {
    POINT points[4];
    PreviewPoints(w, h, points);
    ok = ImgFillPolygon(ctx, shape, points, 4) &&
         (pen < 1 || ImgStrokePolygon(ctx, outline, points, 4, pen,
                                      STROKE_CLOSED | PreviewJoinFlag(state->joinStyle)));
  } else if (ok) {
    // The outline is the shape less its inside shrunk by the width.
    const ColorRec clear = Level(0);
    // The outline starts as the full shape, then the shrunk shape in `work` is painted out of it
    // at level 0. A pen below 1 leaves the outline mask empty, and it is not painted later either.
    ok = fillShape(shape, 0) &&
         (pen < 1 || (fillShape(outline, 0) && fillShape(work, pen) &&
                      ImgPaintColorMasked(ctx, outline, 0, 0, w, h, work, 0, 0, &clear)));
  }
  // Inside: the swatch centred, or a white box crossed by its diagonals.
  ImageHeader* swatch = nullptr;
  if (state->fillOn) {
    CurrentFillSwatch().SetSize(sw, sh);
    swatch = CurrentFillSwatch().GetImage(ToolStateGetAntiAlias(state));
  }
  ok = ok && ImgPaintBox(ctx, base, 0, 0, w, h, &kWhite);
  // The crossed box also serves when the fill is on but the swatch gives no image. The swatch
  // image is not freed here.
  if (ok && swatch) {
    ok = ImgComposite(ctx, base, (w - swatch->width) / 2, (h - swatch->height) / 2, swatch->width,
                      swatch->height, nullptr, swatch, 0, 0, swatch->width, swatch->height,
                      nullptr, MERGE_NORMAL);
  } else if (ok) {
    const POINT corners[4] = {{0, 0}, {w - 1, h - 1}, {0, h - 1}, {w - 1, 0}};
    // ImgDrawLine takes no colour argument, so black has to be set in the context first.
    CtxSetForeColor(nullptr, ctx, &kBlack);
    ok = ImgDrawLine(ctx, base, &corners[0], &corners[1]) &&
         ImgDrawLine(ctx, base, &corners[2], &corners[3]);
  }
  // Outside the shape white, then the outline in the paint colour.
  ColorRec paint;
  DocHooksOf().getCurrentColor(1, &paint);
  // `work` may still hold the shrunk inside, so it is loaded again from the shape and then
  // inverted; white painted through it covers the surroundings and leaves `shape` as it was. The
  // outline comes last, otherwise the white would cover any part of a polygon's stroke that lies
  // outside the shape.
  ok = ok && ImgComposite(ctx, work, 0, 0, w, h, nullptr, shape, 0, 0, w, h, nullptr, MERGE_NORMAL) &&
       ImgComposite(ctx, work, 0, 0, w, h, nullptr, nullptr, 0, 0, w, h, nullptr,
                    MERGE_INVERTED_SOURCE) &&
       ImgPaintColorMasked(ctx, base, 0, 0, w, h, work, 0, 0, &kWhite) &&
       (pen < 1 || ImgPaintColorMasked(ctx, base, 0, 0, w, h, outline, 0, 0, &paint));
  if (ok && ToolStateGetAttr7102(state) > 0) {
    // Transparency 40 gives opacity 102, so the white box veils the finished picture by 40 %. Set
    // any earlier, this opacity would be in force for the steps above too.
    CtxSetOpacity(ctx, uint8_t(ToolStateGetAttr7102(state) * FULL / PERCENT));
    ok = ImgPaintBox(ctx, base, 0, 0, w, h, &kWhite);
  }
  // Every path after the context is made ends here, failed steps included, so the context is
  // released in each case.
  CtxFree(ctx);
  return ok;
}

void PreviewsChanged() { g_lineWell.stale = g_shapeWell.stale = true; }

// Neither the state, the tool nor `disabled` is compared with what was last drawn. When one of
// them changes, PreviewsChanged must be called before the next paint of either well, or the old
// picture is shown again.
void PaintLinePreview(const DRAWITEMSTRUCT* item, const ToolState* state, bool disabled) {
  PaintWell(item, &g_lineWell, 1, [&](ImageHeader** images) {
    return DrawLinePreview(images[0], images[1], state, disabled) != 0;
  });
}

void PaintShapePreview(const DRAWITEMSTRUCT* item, const ToolState* state, int tool,
                       bool disabled) {
  PaintWell(item, &g_shapeWell, 3, [&](ImageHeader** images) {
    return DrawShapePreview(images[0], images[1], images[2], images[3], state, tool, disabled) != 0;
  });
}

void PaintFillSwatch(const DRAWITEMSTRUCT* item, bool smooth) {
  const int32_t w = item->rcItem.right - item->rcItem.left - WELL_BORDER;
  const int32_t h = item->rcItem.bottom - item->rcItem.top - WELL_BORDER;
  FillSwatch& swatch = CurrentFillSwatch();
  swatch.SetSize(w, h);
  const RECT box = {item->rcItem.left, item->rcItem.top, item->rcItem.right - 1,
                    item->rcItem.bottom - 1};
  // An inner size of zero or less passes null instead of asking the swatch for an image.
  ToolShell().drawThumbnail(item->hDC, &box, w > 0 && h > 0 ? swatch.GetImage(smooth) : nullptr,
                            THUMB_BACKGROUND, THUMB_STYLE);
}

void PaintImageWell(const DRAWITEMSTRUCT* item, ImageHeader* image) {
  // A copy is needed because DrawEdge with BF_ADJUST shrinks the rectangle to the area inside the
  // border, and the diagonals below are drawn in that area.
  RECT r = item->rcItem;
  if (image) {
    const RECT box = {r.left, r.top, r.right - 1, r.bottom - 1};
    ToolShell().drawThumbnail(item->hDC, &box, image, THUMB_BACKGROUND, THUMB_STYLE);
    return;
  }
  FillRect(item->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(item->hDC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  MoveToEx(item->hDC, r.left, r.top, nullptr);
  LineTo(item->hDC, r.right, r.bottom);
  // LineTo leaves out its end point, so both diagonals aim one pixel past the corner: with left 0
  // and right 10 this one starts at x = 9 and aims at -1.
  MoveToEx(item->hDC, r.right - 1, r.top, nullptr);
  LineTo(item->hDC, r.left - 1, r.bottom);
}

void FreeToolPageImages() {
  // FreeWell leaves a well empty and stale, so a paint after this call would make its images anew.
  FreeWell(&g_lineWell);
  FreeWell(&g_shapeWell);
}
