#include "document/merge.h"

#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/node_fit.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/render.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/masks/mask_utils.h"
#include "raster/painting/paint_rect.h"

namespace {

constexpr int TOOL_PICK = 34501;

// A working copy of the object's mask (all open for an object without one), which each node
// below takes its share out of.
ImageHeader* WorkingMask(const ObjectNode* node) {
  if (node->nodeMask) return ImageCopyAlone(node->nodeMask);
  return ImageNewFilled(IMG_MASK8, RectWidth(node->rect), RectHeight(node->rect), 255);
}

// Takes what `lower` takes of the object at its place out of the working mask.
void TakeShare(DrawContext* ctx, ImageHeader* work, const ObjectNode* object,
               const ObjectNode* lower) {
  const int32_t x = lower->rect.x0 - object->rect.x0, y = lower->rect.bottom - object->rect.bottom;
  if (lower->nodeMask) {
    ImgMergeRect(nullptr, work, x, y, lower->nodeMask, 0, 0, RectWidth(lower->rect),
                 RectHeight(lower->rect), 1);
    return;
  }
  // A node without mask takes everything it lies under.
  const ColorRec clear = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  const int32_t opacity = CtxSetOpacity(ctx, 255), mode = CtxSetMergeMode(ctx, 0);
  ImgPaintBox(ctx, work, x, y, RectWidth(lower->rect), RectHeight(lower->rect), &clear);
  CtxSetOpacity(ctx, uint8_t(opacity));
  CtxSetMergeMode(ctx, mode);
}

}  // namespace

int DocExpandNode(DocRecord* record, ObjectNode* node) {
  if (!record || !node) return 0;
  if (node == record->objects) return 1;
  if (!NodeExpandToDocument(node, record->width, record->height)) return 0;
  DocAttachMask(record, node);
  return 1;
}

int DocFitNodeMask(DocRecord* record, ObjectNode* node) {
  return node == record->objects ? 1 : NodeFitMask(record, node);
}

int DocDuplicateSelectedNodes(DocRecord* record) {
  ObjectNode* node = record->objects->next;
  while (node && !(node->editable && node->selected)) node = node->next;
  if (!node) return 0;
  ObjectNode* copy = nullptr;
  NodeCopyToBox(&copy, record, node);
  node->selected = 0;
  node->isOriginal = 1;
  if (!copy) return 0;
  copy->editable = 1;
  DocAppendObject(record, copy);
  return 1;
}

int DocMergeDuplicateBack(DocRecord* record) {
  ObjectNode* original = nullptr;
  for (ObjectNode* n = record->objects; n; n = n->next) {
    if (n->isOriginal) {
      n->selected = 1;
      n->isOriginal = 0;
      original = n;
    } else if (original && n->editable && n->selected) {
      // An object made before the mode covers only itself: it grows to the document first, so
      // that what moved beyond it is kept.
      RectL both;
      RectUnion(&both, &original->rect, &n->rect);
      if (!RectEqual(&both, &original->rect)) DocExpandNode(record, original);
      NodeMergeInto(n, record, original);
      DocUnlinkObject(record, n);
      NodeFree(&n);
      return 1;
    }
  }
  return 0;
}

int DocMergeObjectDown(DocRecord* record, ObjectNode* node, int freeNode) {
  DrawContext* ctx = CtxCreate();
  ImageHeader* work = ctx ? WorkingMask(node) : nullptr;
  // The object goes in through the working mask on a header of its pixels: its image keeps the
  // document mask it carries for a view that paints it meanwhile.
  ImageHeader* source = work ? ImageAliasMasked(node->bitmap, work) : nullptr;
  if (!source) {
    ImgFree(work);
    CtxFree(ctx);
    DocNoMemory();
    return 0;
  }
  const RectL area = node->rect;
  node->editable = 0;
  node->selected = 0;
  ObjectNode* below = node->prev;
  DocUnlinkObject(record, node);
  CtxSetMergeMode(ctx, node->mergeMode);
  // The editable nodes take no coverage records while the object goes into them.
  const int coverageWas = DocSetDisplayFlag(record, 1);
  if (DocHooksOf().currentToolId() == TOOL_PICK) DocUpdateCoverage(record, nullptr);
  const uint8_t opacity = uint8_t(DocOpacityByte(node->opacity));
  const int32_t w = RectWidth(area), h = RectHeight(area);
  int ok = 1;
  for (ObjectNode* n = below; n; n = n->prev) {
    if (!n->editable || !RectIntersect(nullptr, &n->rect, &area)) continue;
    // Each node takes it through its own mask, likewise on a header of its pixels.
    ImageHeader* into = ImageAliasMasked(n->bitmap, n->nodeMask);
    if (!into) {
      DocNoMemory();
      ok = 0;
      break;
    }
    CtxSetOpacity(ctx, opacity);
    ImgCompositeOp(ctx, into, area.x0 - n->rect.x0, area.bottom - n->rect.bottom, w, h, source,
                   0, 0, w, h,
                   uint32_t(node->mergeMode) | COMP_SOURCE_TRANSPARENCY | COMP_SOURCE_MASK);
    CtxSetOpacity(ctx, 255);
    ImageFreeAlias(&into);
    if (n != record->objects) TakeShare(ctx, work, node, n);
  }
  ImageFreeAlias(&source);
  ImgFree(work);
  CtxFree(ctx);
  if (freeNode) NodeFree(&node);
  DocUpdateCoverage(record, &area);
  DocSetDisplayFlag(record, coverageWas);
  DocSetModified(record, 1);
  return ok;
}
