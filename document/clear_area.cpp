/*
 * Empties an area of a record in one of two ways: an active object with its own mask has that mask
 * reduced, otherwise the paper colour is painted into one edit target after another. The iteration
 * keeps its place in a display state, so its first, next and end calls must share that state and
 * the context. Both ways end by marking the record modified.
 */
#include "document/clear_area.h"

#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/editable.h"
#include "document/selection.h"
#include "raster/cache/image_fill.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/masks/mask_utils.h"
#include "raster/painting/paint_rect.h"

int DocClearArea(DocRecord* record) {
  if (!record || !record->objects) return 0;
  const RectL area = record->mask ? record->maskBounds : record->objects->rect;
  DrawContext* ctx = DocNewContext();
  if (!ctx) return 0;
  ObjectNode* active = DocActiveObjectNode(record);
  if (active && active->nodeMask) {
    // The object loses the masked pixels: its mask times the mask's inverse.
    if (record->mask) {
      ImgMergeRect(ctx, active->nodeMask, 0, 0, record->mask, active->rect.x0,
                   active->rect.bottom, active->nodeMask->width, active->nodeMask->height, 1);
    } else {
      ImgFillLevel(active->nodeMask, 0);
    }
  } else {
    ColorRec paper;
    DocHooksOf().getCurrentColor(0, &paper);
    // Stands in for a missing display state during this call only; the record does not keep it.
    DocDisplayState none = {};
    none.record = record;
    DocDisplayState* state = record->displayState ? record->displayState : &none;
    ImageHeader* bitmap;
    RectL clip;
    for (int more = DocFirstEditTarget(&bitmap, &clip, state, ctx, &area); more;
         more = DocNextEditTarget(&bitmap, &clip, state, ctx)) {
      // The context maps document pixels onto the target.
      const RectL& at = state->iterNode->rect;
      // Coverage is off only while this target is painted. A clip starting at 10 in a target at
      // 200 paints from document x 210.
      MaskRec* coverage = ImgSetTransparency(bitmap, nullptr);
      ImgPaintBox(ctx, bitmap, clip.x0 + at.x0, clip.bottom + at.bottom, RectWidth(clip),
                  RectHeight(clip), &paper);
      ImgSetTransparency(bitmap, coverage);
    }
    DocEndEditTargets(state, ctx);
  }
  CtxFree(ctx);
  DocSetModified(record, 1);
  if (record->document) DocHooksOf().invalidateViews(record->document, &area, 0);
  return 1;
}
