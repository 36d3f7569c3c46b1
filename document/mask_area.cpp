/*
 * Builds a new object node from the part of the picture that lies under the record's mask. The
 * node is created over the mask's bounds, then filled in one of two ways: with an editable base
 * the rendered picture and a plain copy of the mask, otherwise the editable objects laid one by
 * one and their coverage merged with the mask. It stays hidden and not editable until it is
 * complete, and every failure after its creation frees it.
 */
#include "document/mask_area.h"

#include "document/doc_info.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/node_fit.h"
#include "document/object_node.h"
#include "document/render.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/masks/mask_bounds.h"
#include "raster/masks/mask_utils.h"

namespace {

// The editable objects above the base, each through its own mask at its opacity and merge
// mode, into the node's bitmap and mask together.
bool LayObjects(DocRecord* record, ObjectNode* lifted) {
  DrawContext* ctx = CtxCreate();
  if (!ctx) return false;
  bool ok = true;
  // The walk starts after the first node, which is the base; the caller comes here only when the
  // base is not editable.
  for (ObjectNode* n = record->objects->next; ok && n; n = n->next) {
    RectL part;
    // The lifted node may already be linked into this list and must not be drawn into itself.
    if (n == lifted || !n->editable || !RectIntersect(&part, &n->rect, &lifted->rect)) continue;
    // Through a header of the object's pixels: its image keeps the document mask it carries.
    ImageHeader* alias = ImageAlias(n->bitmap);
    if (!alias) {
      ok = false;
      break;
    }
    ImgSetMask(nullptr, nullptr, alias, n->nodeMask, nullptr);
    CtxSetOpacity(ctx, uint8_t(DocOpacityByte(n->opacity)));
    // Both offsets are relative to their own rectangles: with the object at x0 100 and the lifted
    // node at 120, the overlap begins at source column 20 and target column 0.
    ok = ImgCompositeMasked(
        ctx, lifted->bitmap, part.x0 - lifted->rect.x0, part.bottom - lifted->rect.bottom,
        RectWidth(part), RectHeight(part), lifted->nodeMask, 0, alias, part.x0 - n->rect.x0,
        part.bottom - n->rect.bottom, uint32_t(n->mergeMode) | COMP_SOURCE_MASK | COMP_IGNORE_MASK);
    // The context serves the next object too, so the opacity goes back to full.
    CtxSetOpacity(ctx, 255);
    ImageFreeAlias(&alias);
  }
  CtxFree(ctx);
  return ok;
}

}  // namespace

int DocNodeFromMaskArea(ObjectNode** out, DocRecord* record, int detached) {
  *out = nullptr;
  if (!record->mask || RectIsEmpty(&record->maskBounds)) return DOC_LIFT_NO_MASK;
  const RectL area = record->maskBounds;
  ObjectNode* node = NodeCreateLike(record, NodeTop(record->objects), &area, detached);
  if (!node) return DOC_LIFT_FAILED;
  node->box = area;
  const RectL& at = node->rect;
  const int32_t w = RectWidth(at), h = RectHeight(at);
  node->nodeMask = ImageNewFilled(IMG_MASK8, w, h, 0);
  // Until the pixels are in place the node must not count among the editable objects that the
  // picture is made from.
  node->editable = 0;
  node->visible = 0;
  bool ok = node->nodeMask != nullptr;
  if (ok && record->objects->editable) {
    // The base is editable: the editable objects' picture, and the record's mask as it is.
    ok = DocRender(node->bitmap, 0, 0, record, &at, DOC_RENDER_EDITABLE, 0) &&
         ImgCompositeOp(nullptr, node->nodeMask, 0, 0, w, h, record->mask, at.x0, at.bottom, w, h,
                        COMP_PLAIN);
  } else if (ok) {
    ok = LayObjects(record, node);
    if (ok) ImgMergeRect(nullptr, node->nodeMask, 0, 0, record->mask, at.x0, at.bottom, w, h, 0);
    RectL bounds;
    // No coverage is left where the mask meets the objects. This is a result of its own, so no
    // memory report is made.
    if (ok && !ImgMaskBounds(&bounds, node->nodeMask)) {
      NodeFree(&node);
      return DOC_LIFT_NO_PIXEL;
    }
    // The fit to the mask belongs to this branch alone; with an editable base the node is not
    // fitted.
    const bool keepWhole = (DocObjectModes(record) & DOC_OBJECTS_WHOLE) && !detached;
    ok = ok && (keepWhole || NodeFitMask(record, node));
  }
  if (!ok) {
    DocNoMemory();
    NodeFree(&node);
    return DOC_LIFT_FAILED;
  }
  node->editable = 1;
  node->visible = 1;
  *out = node;
  return DOC_LIFT_DONE;
}
