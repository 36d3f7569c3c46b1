/*
 * Turns the current mask mode into what a painting tool needs: a mask that exists, a colour and a
 * merge mode. A tool first prepares the mask, which may create it or clear the old one, and then
 * paints its shape with the values given out. The polygon fill asks for the mask mode again,
 * because smooth edges need a different way of subtracting. It lends its own settings to the
 * context and takes them back before returning.
 */
#include "document/mask_edit.h"

#include <cstdlib>

#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "raster/cache/image_fill.h"
#include "raster/cache/tile.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/kernels/merge_codes.h"
#include "raster/painting/paint_rect.h"
#include "raster/shapes/polygon_fill.h"

namespace {

constexpr int64_t TINY_PIXELS = 25;
constexpr int32_t QUALITY_ANTIALIASED = 2;

}  // namespace

// Any other command, the new and add modes included, gives 1.
int MaskCommandToMode(int command) {
  return command == MASK_MODE_SUBTRACT ? 2 : command == MASK_MODE_EXCLUSIVE ? 3 : 1;
}

uint32_t MaskModeMergeCode(int mode) {
  switch (mode) {
    case MASK_MODE_ADD: return MERGE_ADD;
    case MASK_MODE_SUBTRACT: return MERGE_SUBTRACT_RAW;
    case MASK_MODE_EXCLUSIVE: return MERGE_XOR;
    default: return MERGE_NORMAL;
  }
}

int DocGetMaskRect(RectL* rect, const DocRecord* record) {
  *rect = record->maskBounds;
  return 1;
}

bool RectIsTiny(const RectL* rect) {
  if (!rect) return true;
  // Both edges belong to the rectangle, hence the added 1: columns 10 to 13 are 4 pixels wide. The
  // absolute value accepts a drag in either direction, and widening first keeps the difference
  // from overflowing.
  const int64_t w = std::llabs(int64_t{rect->x1} - rect->x0) + 1;
  const int64_t h = std::llabs(int64_t{rect->top} - rect->bottom) + 1;
  // A rectangle of 4 by 6 has 24 pixels and is tiny; one of 5 by 5 has 25 and is not.
  return w * h < TINY_PIXELS;
}

bool IsTinyDrag(const DrawContext*, const RectL* rect) { return RectIsTiny(rect); }

int DocPrepareMaskRect(DocRecord* record, ColorRec* color, int* mergeMode, RectL* rect) {
  const int mode = DocHooksOf().maskMode();
  // Remembered before the mask may be made below, since only an older mask needs clearing in the
  // new-mask mode.
  const bool existed = record->mask != nullptr;
  if (existed) {
    *rect = record->maskBounds;
  } else if (mode == MASK_MODE_SUBTRACT) {
    // Taking a shape away from no mask takes it from everything.
    if (!DocGetMask(record, 1, 255)) return 0;
    // The base node's bitmap gives the extent, so the record must have its base object by now.
    RectOfImage(&record->maskBounds, record->objects->bitmap);
    *rect = record->maskBounds;
    DocRedrawMask(nullptr, record, rect, 0);
    DocMaskChanged(record);
  } else {
    if (!DocGetMask(record, 1, 0)) return 0;
    // The fields run x0, top, x1, bottom, so this is the empty rectangle: its width is -1 - 0 + 1
    // = 0, and so is its height.
    record->maskBounds = {0, -1, -1, 0};
    *rect = record->maskBounds;
    DocMaskChanged(record);
  }
  const ColorRec set = ClrPlain(CLR_BW, 1, 0, 0, 0), clear = ClrPlain(CLR_BW, 0, 0, 0, 0);
  switch (mode) {
    case MASK_MODE_NEW:
      if (existed) {
        RectL aligned;
        TileAlignRect(&aligned, &record->maskBounds, record->mask);
        const ColorRec none = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
        // Without a context the whole mask is filled instead, which clears more than needed but
        // leaves the same empty mask.
        if (DrawContext* ctx = CtxCreate()) {
          ImgPaintRect(ctx, record->mask, &aligned, &none);
          CtxFree(ctx);
        } else {
          ImgFill(record->mask, 0);
        }
      }
      *color = set;
      *mergeMode = MERGE_NORMAL;
      return 1;
    case MASK_MODE_ADD:
      *color = set;
      *mergeMode = MERGE_ADD;
      return 1;
    case MASK_MODE_SUBTRACT:
      *color = clear;
      *mergeMode = MERGE_SUBTRACT_RAW;
      return 1;
    case MASK_MODE_EXCLUSIVE:
      *color = set;
      *mergeMode = MERGE_XOR;
      return 1;
    default:
      return 0;
  }
}

int MaskFillPolygon(DrawContext* ctx, ImageHeader* mask, const POINT* points, int32_t count,
                    const ColorRec* color) {
  // Only antialiased subtraction goes this way. Otherwise the caller's colour is painted in normal
  // mode, and for subtraction that is the clear colour DocPrepareMaskRect gave out.
  const bool subtract =
      DocHooksOf().maskMode() == MASK_MODE_SUBTRACT && ctx->qualityMode == QUALITY_ANTIALIASED;
  // Here the paint is the amount taken away, so it has to be the full 255; the clear colour would
  // take away nothing.
  const ColorRec paint = subtract ? ClrPlain(CLR_GRAY, 255, 0, 0, 0) : *color;
  // The setters hand back the earlier merge mode, fore colour and fill, which are kept to be
  // restored after the polygon is drawn.
  const int mode = CtxSetMergeMode(ctx, MERGE_NORMAL);
  ColorRec fore;
  CtxSetForeColor(&fore, ctx, &paint);
  FillRec* fill = ImgFillCreate(FILL_UNIFORM, 0, 1, &paint, nullptr, nullptr, nullptr, 0, 0, 0,
                                0, nullptr, nullptr, 0);
  FillRec* previous = nullptr;
  if (fill) {
    previous = CtxSetFill(ctx, fill);
  } else {
    DocNoMemory();
  }
  if (subtract) CtxSetMergeMode(ctx, MERGE_SUBTRACT_RAW);
  const int ok = ImgFillPolygon(ctx, mask, points, count);
  CtxSetForeColor(nullptr, ctx, &fore);
  if (fill) {
    // The earlier fill goes back before this one is freed, so the context is not left pointing at
    // freed memory.
    CtxSetFill(ctx, previous);
    ImgFillFree(fill);
  }
  CtxSetMergeMode(ctx, mode);
  return ok;
}
