#include "tools/nib_helpers.h"

#include <algorithm>
#include <cstdlib>

#include "color/color_rec.h"
#include "document/display_state.h"
#include "document/doc_record.h"
#include "document/edit_modes.h"
#include "document/editable.h"
#include "document/merge_names.h"
#include "document/object_node.h"
#include "foundation/report.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/masks/mask_utils.h"
#include "raster/painting/mask_stamp.h"
#include "raster/painting/paint_region.h"
#include "raster/stroke_brush.h"
#include "tools/brushes/nib_shapes.h"
#include "tools/tool_state.h"

namespace {

void ReportNoMemory(int line) { ReportError(REPORT_CODE_GENERAL, __FILE__, line, nullptr, 0); }

}  // namespace

ImageHeader* MakeNibImage(const ToolState* s) {
  StrokeBrush* brush = ImgStrokeBrushCreate(ToolStateGetSize(s), ToolStateGetAttr7101(s),
                                            ToolStateGetAttr7108(s), ToolStateGetAttr7109(s),
                                            s->nibMask, 0, nullptr);
  ImageHeader* image =
      brush && brush->image ? ImgFromMaskRec(ImgGetTransparency(brush->image), 255) : nullptr;
  ImgStrokeBrushFree(brush);
  if (!image) ReportNoMemory(__LINE__);
  return image;
}

int StampNibAlongLine(ImageHeader* target, ImageHeader* nib, POINT from, POINT to, int offset,
                      int step) {
  step = std::max(step, 1);
  const int dx = to.x - from.x, dy = to.y - from.y;
  const int length = std::max(std::abs(dx), std::abs(dy));
  if (length < offset) return offset - length;
  DrawContext* ctx = CtxCreate();
  if (!ctx) {
    ReportNoMemory(__LINE__);
    return 0;
  }
  const ColorRec white = ClrPlain(CLR_BW, 1, 0, 0, 0);
  const int w = nib->width, h = nib->height;
  int t = offset;
  for (; t <= length; t += step) {
    // The longer axis moves by t, the other by the slope's share of it.
    const int x = from.x + (length ? int(int64_t(dx) * t / length) : 0);
    const int y = from.y + (length ? int(int64_t(dy) * t / length) : 0);
    ImgPaintColorMasked(ctx, target, x - (w + 1) / 2, y - (h + 1) / 2, w, h, nib, 0, 0, &white);
  }
  CtxFree(ctx);
  return t - length;
}

int PaintNibThroughMask(DocRecord* record, DrawContext* ctx, const RectL* rect,
                        ImageHeader* figure, const ToolState* s) {
  const int w = RectWidth(*rect), h = RectHeight(*rect);
  if (w < 1 || h < 1) return 1;
  ColorRec colour;
  CtxGetForeColor(&colour, ctx);
  const bool opaque =
      record->bitsPerPixel == 1 || (record->editMode & (DOC_EDIT_MASK | DOC_EDIT_CHANNEL));
  const int percent = opaque ? 0 : std::clamp(ToolStateGetAttr7102(s), 0, 100);
  const int merge = CtxSetMergeMode(ctx, MergeModeFromStringId(ToolStateGetMergeModeId(s)));
  const int transparency = CtxSetTransparency(ctx, uint8_t(percent * 255 / 100));
  // Through the document's mask: the figure goes into a mask of the rect first, which the
  // document's mask then cuts.
  int ok = 1;
  ImageHeader* through = nullptr;
  if (record->mask) {
    const ColorRec full = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    through = NibMaskCreate(w, h);
    ok = through && ImgPaintBitMask(nullptr, through, 0, 0, w, h, figure, rect->x0, rect->bottom,
                                    &full, 0) &&
         ImgMergeRect(nullptr, through, 0, 0, record->mask, rect->x0, rect->bottom, w, h, 0);
    if (!through) ReportNoMemory(__LINE__);
  }
  DocDisplayState free = {};
  free.record = record;
  DocDisplayState* state = record->displayState ? record->displayState : &free;
  ImageHeader* bitmap;
  RectL clip;
  if (ok) {
    for (int more = DocFirstEditTarget(&bitmap, &clip, state, ctx, rect); ok && more;
         more = DocNextEditTarget(&bitmap, &clip, state, ctx)) {
      // The target's clip in document pixels.
      const RectL& at = state->iterNode->rect;
      const int x = clip.x0 + at.x0, y = clip.bottom + at.bottom;
      ok = through ? ImgPaintColorMasked(ctx, bitmap, clip.x0, clip.bottom, RectWidth(clip),
                                         RectHeight(clip), through, x - rect->x0,
                                         y - rect->bottom, &colour)
                   : ImgPaintBitMask(ctx, bitmap, clip.x0, clip.bottom, RectWidth(clip),
                                     RectHeight(clip), figure, x, y, &colour, 0);
    }
    DocEndEditTargets(state, ctx);
  }
  CtxSetMergeMode(ctx, merge);
  CtxSetTransparency(ctx, uint8_t(transparency));
  ImgFree(through);
  return ok;
}
