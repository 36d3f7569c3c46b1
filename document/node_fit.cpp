/*
 * Rebuilds an object node's images for a new rect: cut to its mask, grown to the document, or
 * copied out as a node of its own. These paths make a complete set of images first and hand it
 * over only when each piece exists. Merging back instead writes straight into the target's images.
 * Rects and boxes of nodes are in document coordinates while images count from the node's
 * lower-left corner, so coordinates are converted on the way in and back on the way out.
 */
#include "document/node_fit.h"

#include "document/doc_mask.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/node_images.h"
#include "document/object_node.h"
#include "document/transform_steps.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/masks/mask_bounds.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"

namespace {

// Turns a document rect into pixels of the node's images: for a node at x0 = 100, a rect starting
// at 130 starts at 30.
RectL Local(const RectL& rect, const ObjectNode* node) {
  RectL local = rect;
  RectOffset(&local, -node->rect.x0, -node->rect.bottom);
  return local;
}

// False also when no context can be made; the callers report either case as lack of memory.
bool Paint(ImageHeader* image, const RectL& rect, int level) {
  DrawContext* ctx = CtxCreate();
  const ColorRec grey = ClrPlain(CLR_GRAY, level, 0, 0, 0);
  const int ok = ctx && ImgPaintBox(ctx, image, rect.x0, rect.bottom, RectWidth(rect),
                                    RectHeight(rect), &grey);
  CtxFree(ctx);
  return ok;
}

}  // namespace

int NodeFitMask(DocRecord* record, ObjectNode* node) {
  if (!node || !node->bitmap || !node->nodeMask) return 0;
  const RectL box = Local(node->box, node);
  const ColorRec zero = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  RectL bounds;
  // The search stays inside the box, so mask pixels outside it do not widen the crop. A mask with
  // nothing set there leaves the node whole instead of cutting it to nothing.
  if (!ImgFindBounds(node->nodeMask, &bounds, box.x0, box.bottom, RectWidth(box), RectHeight(box),
                     &zero, &zero)) {
    return 1;
  }
  if (RectWidth(bounds) == node->bitmap->width && RectHeight(bounds) == node->bitmap->height) {
    return 1;
  }
  // All three images are made before any is replaced.
  DrawContext* ctx = DocNewContext();
  if (!ctx) return 0;
  CtxUseToolSmoothing(ctx);
  NodeImages images;
  const bool ok = NodeCopyImages(&images, ctx, node, bounds);
  CtxFree(ctx);
  if (!ok) return 0;
  NodeInstallImages(node, images);
  // The bounds still count from the old rect, so they are shifted before that rect is overwritten:
  // 3 in a node at 10 becomes 13.
  RectOffset(&bounds, node->rect.x0, node->rect.bottom);
  node->rect = bounds;
  node->box = bounds;
  if (record) DocAttachMask(record, node);
  return 1;
}

// Leaves attaching the record's mask to the caller, as DocExpandNode does.
int NodeExpandToDocument(ObjectNode* node, int32_t width, int32_t height) {
  // Edges are inclusive, in the order left, top, right, bottom: 800 by 600 gives {0, 599, 799, 0}.
  const RectL whole = {0, height - 1, width - 1, 0};
  if (RectEqual(&node->rect, &whole)) return 1;
  const int32_t x = node->rect.x0, y = node->rect.bottom;
  const int32_t w = RectWidth(node->rect), h = RectHeight(node->rect);
  NodeImages images;
  images.bitmap = CreateImageLike(node->bitmap, width, height);
  // Starting at 0 keeps the added area outside the object; a node without a mask gains one here.
  images.mask = ImageNewFilled(IMG_MASK8, width, height, 0);
  bool ok = images.bitmap && images.mask;
  if (ok && node->fullColor) {
    ok = (images.fullColor = CreateImageLike(node->fullColor, width, height)) != nullptr;
  }
  ok = ok && ImgCompositeOp(nullptr, images.bitmap, x, y, w, h, node->bitmap, 0, 0, w, h, 0);
  // The whole rect of a node without mask belongs to the object.
  ok = ok && (node->nodeMask
                  ? ImgCompositeOp(nullptr, images.mask, x, y, w, h, node->nodeMask, 0, 0, w, h, 0)
                  : Paint(images.mask, node->rect, 255));
  if (ok && node->fullColor) {
    ok = ImgCompositeOp(nullptr, images.fullColor, x, y, w, h, node->fullColor, 0, 0, w, h, 0);
  }
  if (!ok) {
    images.Free();
    DocNoMemory();
    return 0;
  }
  NodeInstallImages(node, images);
  node->rect = whole;
  RectIntersect(&node->box, &node->box, &whole);
  return 1;
}

int NodeComputeBox(ObjectNode* node, int32_t width, int32_t height) {
  if (!node) return 0;
  RectL shape = node->rect;
  if (node->nodeMask) {
    if (!ImgMaskBounds(&shape, node->nodeMask)) {
      node->box = {0, 0, -1, 0};
      return 1;
    }
    // Mask bounds count from the node's corner and must be in document coordinates before they are
    // clipped to the document.
    RectOffset(&shape, node->rect.x0, node->rect.bottom);
  }
  const RectL whole = {0, height - 1, width - 1, 0};
  if (!RectIntersect(&node->box, &shape, &whole)) node->box = {0, 0, -1, 0};
  return 1;
}

int NodeCopyToBox(ObjectNode** out, DocRecord* record, ObjectNode* node) {
  *out = nullptr;
  if (!node || !record || node == record->objects) return 0;
  RectL box;
  // An empty box is a success without a copy, so callers must test the node as well as the result.
  if (!RectIntersect(&box, &node->box, &node->rect)) return 1;
  NodeImages images;
  if (!NodeCopyImages(&images, nullptr, node, Local(box, node))) return 0;
  ObjectNode* copy = NodeCreate(images.bitmap);
  if (!copy) {
    images.Free();
    return 0;
  }
  // The copy owns the images from here on, so a later failure frees the node and not the set.
  copy->nodeMask = images.mask;
  copy->fullColor = images.fullColor;
  copy->rect = box;
  copy->box = box;
  if (!NodeCopyAttributes(copy, node)) {
    NodeFree(&copy);
    return 0;
  }
  *out = copy;
  return 1;
}

int NodeMergeInto(ObjectNode* source, DocRecord* record, ObjectNode* target) {
  if (!source || !record || !target || target == record->objects) return 0;
  if (RectIsEmpty(&source->rect)) return 1;
  const RectL at = Local(source->rect, target);
  const int32_t w = RectWidth(at), h = RectHeight(at);
  bool ok = true;
  if (target->nodeMask) {
    // The old box is cleared before the source's mask goes in: without it the object's former
    // place would stay part of it, and clearing afterwards would erase any overlap.
    ok = Paint(target->nodeMask, Local(target->box, target), 0) &&
         (source->nodeMask ? ImgCompositeOp(nullptr, target->nodeMask, at.x0, at.bottom, w, h,
                                            source->nodeMask, 0, 0, w, h, COMP_PLAIN)
                           : Paint(target->nodeMask, at, 255));
  }
  ok = ok && ImgCompositeOp(nullptr, target->bitmap, at.x0, at.bottom, w, h, source->bitmap, 0, 0,
                            w, h, COMP_PLAIN);
  // Changed only now because the clearing above needs the old box.
  target->box = source->rect;
  if (!ok) DocNoMemory();
  return ok ? 1 : 0;
}

