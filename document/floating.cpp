#include "document/floating.h"

#include <algorithm>

#include "document/clear_area.h"
#include "document/composite.h"
#include "document/doc_checkpoint.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_strings.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/mask_area.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "document/selection.h"
#include "foundation/res_string.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/masks/mask_region_utils.h"
#include "raster/masks/mask_utils.h"

namespace {

constexpr uint32_t STAMP_FLAGS = COMP_SOURCE_TRANSPARENCY | COMP_SOURCE_MASK;

// The floating mask into the record's mask at the floating object's rect.
int MaskFromFloating(DocRecord* record) {
  const ObjectNode* f = record->floating;
  ImageHeader* mask = f->nodeMask;
  return ImgComposite(nullptr, record->mask, f->rect.x0, f->rect.bottom, mask->width,
                      mask->height, nullptr, mask, 0, 0, mask->width, mask->height, nullptr,
                      COMP_PLAIN);
}

// The outline and the bounds after the mask changed over the rect, redrawn in the active view.
void MaskChangedOver(DocRecord* record, const RectL& rect) {
  DocRedrawMask(DocGetActiveView(record), record, &rect, 0);
}

// The part of the floating rect inside the node: in the node's and in the floating object's
// coordinates; false when they do not meet.
struct Overlap {
  RectL part;
  int32_t nodeX, nodeY, floatX, floatY, w, h;
};
bool OverlapOf(Overlap* out, const ObjectNode* node, const ObjectNode* floating) {
  if (!RectIntersect(&out->part, &node->rect, &floating->rect)) return false;
  out->nodeX = out->part.x0 - node->rect.x0;
  out->nodeY = out->part.bottom - node->rect.bottom;
  out->floatX = out->part.x0 - floating->rect.x0;
  out->floatY = out->part.bottom - floating->rect.bottom;
  out->w = RectWidth(out->part);
  out->h = RectHeight(out->part);
  return true;
}

// The floating object's pixels (`source`, a header of the floating bitmap carrying the mask
// they go in through) into the node's bitmap where they meet.
int StampInto(DrawContext* ctx, ObjectNode* node, const ObjectNode* floating, ImageHeader* source,
              bool throughNodeMask) {
  Overlap o;
  if (!OverlapOf(&o, node, floating)) return 1;
  if (throughNodeMask) {
    return ImgCompositeMasked(ctx, node->bitmap, o.nodeX, o.nodeY, o.w, o.h, node->nodeMask, 0,
                              source, o.floatX, o.floatY, STAMP_FLAGS);
  }
  return ImgComposite(ctx, node->bitmap, o.nodeX, o.nodeY, o.w, o.h, nullptr, source, o.floatX,
                      o.floatY, o.w, o.h, nullptr, STAMP_FLAGS);
}

// The node takes from the rest of the floating mask what it covers, so that the nodes below it
// receive only the rest.
int TakeCovered(DrawContext* ctx, ObjectNode* node, const ObjectNode* floating,
                ImageHeader* rest) {
  Overlap o;
  if (!OverlapOf(&o, node, floating)) return 1;
  if (!node->nodeMask) return ImgMaskFillRect(rest, o.floatX, o.floatY, o.w, o.h, 0);
  ImgMergeRect(ctx, rest, o.floatX, o.floatY, node->nodeMask, o.nodeX, o.nodeY, o.w, o.h, 1);
  return 1;
}

// Steps 2 and 3 of stamping and merging through the mask: in object mode into the topmost
// editable object through its mask, else into every editable object meeting the floating object
// from the topmost down (with `merge`, each upper object taking what it covers out of the mask).
// The floating object goes in through a header of its pixels carrying the mask, so that its
// bitmap carries nothing else meanwhile for a render that draws it. 0 when a composite fails or
// memory runs out.
int StampEditable(DocRecord* record, DrawContext* ctx, ImageHeader* mask, bool merge) {
  ObjectNode* floating = record->floating;
  ImageHeader* source = ImageAliasMasked(floating->bitmap, mask);
  if (!source) return 0;
  int ok = 1;
  ObjectNode* top = DocObjectAtPoint(record, nullptr, 0);
  if ((DocObjectModes(record) & DOC_OBJECTS_WHOLE) && top && top->nodeMask) {
    ok = StampInto(ctx, top, floating, source, true);
    if (ok && merge) DocRefreshOutlines(DocGetActiveView(record), record, &floating->rect);
  } else {
    for (ObjectNode* n = NodeTop(record->objects); ok && n; n = n->prev) {
      if (!n->editable || !n->bitmap) continue;
      ok = StampInto(ctx, n, floating, source, false) &&
           (!merge || n == record->objects || TakeCovered(ctx, n, floating, mask));
    }
  }
  ImageFreeAlias(&source);
  return ok;
}

}  // namespace

int DocSetFloating(DocRecord* record, ObjectNode* node) {
  if (!record || !node) return 1;
  DocMergeFloatingEx(record, 0);
  const bool made = record->mask == nullptr;
  const RectL oldBounds = record->maskBounds;
  if (made) {
    if (!DocGetMask(record, 1, 0)) return 0;
  } else {
    ImgFillLevel(record->mask, 0);
  }
  if (!node->nodeMask &&
      !(node->nodeMask = ImageNewFilled(IMG_MASK8, node->bitmap->width, node->bitmap->height,
                                        255))) {
    DocNoMemory();
    return 0;
  }
  node->editable = 1;
  node->visible = 1;
  record->floating = node;
  if (!MaskFromFloating(record)) {
    record->floating = nullptr;
    DocNoMemory();
    return 0;
  }
  // The bounds found again over the old ones and the object's rect.
  RectL changed = node->rect;
  if (!made) RectUnion(&changed, &changed, &oldBounds);
  record->maskBounds = node->rect;
  MaskChangedOver(record, changed);
  DocSetModified(record, 1);
  if (made) {
    DocMaskChanged(record);
  } else {
    DocMaskAreaChanged(record, &changed);
  }
  return 1;
}

int DocFloatSelection(DocRecord* record, int clear) {
  if (!record || !record->mask) return 1;
  if (RectIsEmpty(&record->maskBounds)) return 0;
  ObjectNode* node = nullptr;
  if (DocNodeFromMaskArea(&node, record, 1) != DOC_LIFT_DONE) {
    if (DocIsIdle(record)) DocHooksOf().frameWarning(ResLoadString(DOC_STR_CANNOT_LIFT));
    return 0;
  }
  ImgSetMask(nullptr, nullptr, node->bitmap, nullptr, nullptr);
  if (clear) {
    node->editable = node->visible = 0;
    DocClearArea(record);
    node->editable = node->visible = 1;
  }
  // The mask becomes the lifted object's.
  const RectL bounds = record->maskBounds;
  ImgMaskFillRect(record->mask, bounds.x0, bounds.bottom, RectWidth(bounds), RectHeight(bounds),
                  0);
  ImageHeader* mask = node->nodeMask;
  if (!mask || !ImgComposite(nullptr, record->mask, node->rect.x0, node->rect.bottom,
                             mask->width, mask->height, nullptr, mask, 0, 0, mask->width,
                             mask->height, nullptr, COMP_PLAIN)) {
    NodeFree(&node);
    DocNoMemory();
    return 0;
  }
  MaskChangedOver(record, bounds);
  DocAddDirtyRect(record, &bounds);
  record->floating = node;
  DocSetModified(record, 1);
  if (DocIsIdle(record)) DocHooksOf().notifyPanels1250();
  return 1;
}

int DocMoveFloating(DocRecord* record, int32_t x, int32_t y) {
  const ObjectNode* f = record ? record->floating : nullptr;
  if (!f) return 1;
  // Held partly inside the document.
  RectL r = f->rect;
  RectOffset(&r, x - r.x0, y - r.bottom);
  if (r.x0 >= record->width) {
    x = record->width - 1;
  } else if (r.x1 < 0) {
    x -= r.x1;
  }
  if (r.bottom >= record->height) {
    y = record->height - 1;
  } else if (r.top < 0) {
    y -= r.top;
  }
  return DocPutFloating(record, x, y);
}

int DocPutFloating(DocRecord* record, int32_t x, int32_t y) {
  ObjectNode* f = record ? record->floating : nullptr;
  if (!f) return 1;
  const RectL old = f->rect;
  RectL& r = f->rect;
  RectOffset(&r, x - r.x0, y - r.bottom);
  f->box = r;
  if (record->mask) {
    const RectL& b = record->maskBounds;
    ImgMaskFillRect(record->mask, b.x0, b.bottom, RectWidth(b), RectHeight(b), 0);
    if (!MaskFromFloating(record)) {
      DocNoMemory();
      return 0;
    }
  }
  RectL both;
  RectUnion(&both, &old, &r);
  if (record->document && DocIsIdle(record)) {
    DocHooksOf().invalidateViews(record->document, &both, 0);
  }
  MaskChangedOver(record, both);
  DocAddDirtyRect(record, &both);
  return 1;
}

int DocStampFloating(DocRecord* record) {
  ObjectNode* floating = record ? record->floating : nullptr;
  if (!floating) return 1;
  DrawContext* ctx = DocNewContext();
  if (!ctx) return 0;
  const int ok = StampEditable(record, ctx, floating->nodeMask, false);
  CtxFree(ctx);
  DocAddDirtyRect(record, &floating->rect);
  if (!ok) DocNoMemory();
  return ok;
}

int DocMergeFloatingEx(DocRecord* record, int discardUndo) {
  if (!record) return 1;
  if (record->document) {
    RectL pasted;
    DocHooksOf().dropPendingPaste(record->document, &pasted);
  }
  ObjectNode* floating = record->floating;
  if (!floating) return 1;
  ImageHeader* rest = floating->nodeMask ? ImgDuplicate(floating->nodeMask) : nullptr;
  DrawContext* ctx = rest ? DocNewContext() : nullptr;
  if (!ctx) {
    ImgFree(rest);
    if (!rest) DocNoMemory();
    return 0;
  }
  // The stamp uses up the copy.
  const int ok = StampEditable(record, ctx, rest, true);
  CtxFree(ctx);
  ImgFree(rest);
  if (!ok) {
    DocNoMemory();
    return 0;
  }
  const RectL rect = floating->rect;
  DocAddDirtyRect(record, &rect);
  NodeFree(&record->floating);
  if (discardUndo) DocFreeUndoData(record);
  if (record->document && DocIsIdle(record)) DocHooksOf().notifyPanels1250();
  return 1;
}

int DocMergeFloating(DocRecord* record) { return DocMergeFloatingEx(record, 1); }

int ProgressAlwaysGoOn(int, void*) { return 1; }
