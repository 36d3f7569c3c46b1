#include "document/object_transforms.h"

#include <algorithm>

#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/object_node.h"
#include "document/editable.h"
#include "document/image_like.h"
#include "document/node_groups.h"
#include "document/object_list.h"
#include "document/selection.h"
#include "document/transform_steps.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/shapes/quad_distort.h"
#include "raster/transforms/four_corner.h"
#include "raster/transforms/quad_geometry.h"

namespace {

// The share a node's bitmap has of its progress when it also has a full-colour bitmap, which
// takes as much again.
constexpr int32_t FULL_COLOR_DIVISOR = 2;
// The margin a smoothed masked object gets, so that its edge can spread.
constexpr int32_t SMOOTH_MARGIN = 2;

// A failed step: reported unless the user asked to stop; 0.
int Failed(const DocRecord* record) {
  if (!DocCheckCancel(record)) DocNoMemory();
  return 0;
}

bool Fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Runs one image step inside its share of the progress.
template <typename Step>
bool InShare(DocRecord* record, int32_t share, Step step) {
  DocSetProgressSpan(record, share);
  const bool ok = step();
  DocAdvanceProgress(record, share);
  return ok;
}

// The selected nodes from the base up, each with its source: the next node of the source list
// when there is one, else the node itself.
template <typename Each>
int ForSelected(DocRecord* record, ObjectNode* sourceList, Each each) {
  ObjectNode* source = sourceList;
  for (ObjectNode* n = record->objects; n; n = n->next) {
    if (!n->selected) continue;
    ObjectNode* from = sourceList ? source : n;
    if (!from) break;
    if (!each(n, from)) return 0;
    if (source) source = source->next;
  }
  return 1;
}

// A new image like `image` of its size plus twice the margin, cleared, holding the image at
// (margin, margin); null when out of memory or the copy fails.
ImageHeader* Padded(DrawContext* ctx, ImageHeader* image, bool mask) {
  const int32_t w = image->width + 2 * SMOOTH_MARGIN, h = image->height + 2 * SMOOTH_MARGIN;
  ImageHeader* padded = mask ? ImageNewFilled(IMG_MASK8, w, h, 0) : CreateImageLike(image, w, h);
  // The pixels alone, through a header without the mask the image carries.
  ImageHeader* pixels = padded ? ImageAliasMasked(image, nullptr) : nullptr;
  const int ok =
      pixels && (mask || ImgFill(padded, 0)) &&
      ImgComposite(ctx, padded, SMOOTH_MARGIN, SMOOTH_MARGIN, image->width, image->height,
                   nullptr, pixels, 0, 0, image->width, image->height, nullptr, COMP_PLAIN);
  ImageFreeAlias(&pixels);
  if (!ok) {
    ImgFree(padded);
    return nullptr;
  }
  padded->resolutionX = image->resolutionX;
  padded->resolutionY = image->resolutionY;
  return padded;
}

// Hands the node a new image in place of `*slot`, freeing the old one unless it is `kept` (the
// image of a source list, which stays the list's); a palette the old one owns and the new one
// shares goes with the new one.
void Replace(ImageHeader** slot, ImageHeader* image, const ImageHeader* kept) {
  if (*slot != kept) {
    ImagePassPalette(*slot, image);
    ImageFreeKeepMask(slot);
  }
  *slot = image;
}

// The node's images get the smoothing margin and its rect grows by it; false on failure, the
// node then as it was.
bool PadNode(DrawContext* ctx, ObjectNode* node) {
  ImageHeader* bitmap = Padded(ctx, node->bitmap, false);
  ImageHeader* mask = bitmap ? Padded(ctx, node->nodeMask, true) : nullptr;
  ImageHeader* full = mask && node->fullColor ? Padded(ctx, node->fullColor, false) : nullptr;
  if (!mask || (node->fullColor && !full)) {
    ImgFree(bitmap);
    ImgFree(mask);
    return false;
  }
  Replace(&node->bitmap, bitmap, nullptr);
  ImgFree(node->nodeMask);
  node->nodeMask = mask;
  if (full) Replace(&node->fullColor, full, nullptr);
  RectInflate(&node->rect, SMOOTH_MARGIN, SMOOTH_MARGIN);
  return true;
}

// The source resampled through the linear part of the matrix and the offset into a new image
// like it (a mask image with `mask`) of the size, cleared; the source goes in through a header
// of its pixels carrying `through` in place of the mask it carries. Null on failure.
ImageHeader* Resampled(DrawContext* ctx, ImageHeader* source, ImageHeader* through,
                       const Matrix2D& m, double tx, double ty, int32_t w, int32_t h, bool mask) {
  ImageHeader* out = mask ? ImageNewFilled(IMG_MASK8, w, h, 0) : CreateImageLike(source, w, h);
  ImageHeader* from = out ? ImageAliasMasked(source, through) : nullptr;
  const int ok = from && (mask || ImgFill(out, 0)) && ImgTransformEdges(ctx, from, out, m, tx, ty);
  ImageFreeAlias(&from);
  if (!ok) {
    ImgFree(out);
    return nullptr;
  }
  return out;
}

// The transform with the target at the lower-left corner of the box of the source rect's mapped
// corners; a box past 32 bits fails as memory does when there is something to transform.
int TransformToCornerBox(DocTransformBlock* block) {
  RectL box;
  if (!MapRectCorners(&box, &block->matrix, block->sourceRect)) {
    DocRecord* record = block->record;
    return record && DocCountSelected(record) ? Failed(record) : 0;
  }
  block->targetX = box.x0;
  block->targetY = box.bottom;
  return DocTransformObjects(block);
}

}  // namespace

int DocMoveSelectedObjects(DocRecord* record, int32_t dx, int32_t dy) {
  if (!record || (dx == 0 && dy == 0)) return 0;
  for (ObjectNode* n = record->objects; n; n = n->next) {
    if (!n->selected) continue;
    NodeMoveBy(n, dx, dy);
    DocAttachMask(record, n);
  }
  return 1;
}

void TransformProgressShares(const DocRecord* record, int32_t* bitmapShare, int32_t* maskShare) {
  const int32_t bits = record->objects && record->objects->bitmap
                           ? record->objects->bitmap->bitsPerPixel
                           : 0;
  *bitmapShare = bits == 24 ? 75 : bits == 32 ? 80 : 50;
  *maskShare = 100 - *bitmapShare;
  const int32_t count = std::max(1, DocCountSelected(record));
  *bitmapShare /= count;
  *maskShare /= count;
}

int DocFlipObjects(DocRecord* record, int32_t x0, int32_t top, int32_t x1, int32_t bottom,
                   int horizontal, int vertical) {
  if (!record || (!horizontal && !vertical) || DocCountSelected(record) == 0) return 0;
  DrawContext* ctx = DocTransformContext(record, 0);
  if (!ctx) return 0;
  CtxUseToolSmoothing(ctx);
  RectL area = {x0, top, x1, bottom};
  RectNormalize(&area, &area);
  int32_t bitmapShare, maskShare;
  TransformProgressShares(record, &bitmapShare, &maskShare);
  const int ok = ForSelected(record, nullptr, [&](ObjectNode* n, ObjectNode*) {
    const int32_t share = n->fullColor ? bitmapShare / FULL_COLOR_DIVISOR : bitmapShare;
    const bool done =
        InShare(record, share,
                [&] { return ImgMirrorFlipPair(ctx, n->bitmap, nullptr, horizontal, vertical); }) &&
        (!n->fullColor || InShare(record, share, [&] {
           return ImgMirrorFlipPair(ctx, n->fullColor, nullptr, horizontal, vertical);
         })) &&
        (!n->nodeMask || InShare(record, maskShare, [&] {
           return ImgMirrorFlipPair(ctx, n->nodeMask, nullptr, horizontal, vertical);
         }));
    if (!done) return Failed(record);
    // The node's place mirrored in the area.
    const int32_t dx = horizontal ? area.x0 + area.x1 - n->rect.x1 - n->rect.x0 : 0;
    const int32_t dy = vertical ? area.bottom + area.top - n->rect.top - n->rect.bottom : 0;
    RectOffset(&n->rect, dx, dy);
    RectOffset(&n->box, dx, dy);
    n->textFlag = 1;
    DocAttachMask(record, n);
    return 1;
  });
  CtxFree(ctx);
  DocSetModified(record, 1);
  return ok;
}

int DocScaleObjects(DocRecord* record, int32_t cx, int32_t cy, double sx, double sy, int32_t x0,
                    int32_t top, int32_t x1, int32_t bottom) {
  DocTransformBlock block = {record, {}, {x0, top, x1, bottom}, cx, cy, 0, nullptr};
  if (!MakeScaleMatrix(&block.matrix, sx, sy, cx, cy)) return 0;
  return DocTransformObjects(&block);
}

int DocRotateObjects(DocRecord* record, int32_t x0, int32_t top, int32_t x1, int32_t bottom,
                     int32_t cx, int32_t cy, int32_t angle) {
  DocTransformBlock block = {record, {}, {x0, top, x1, bottom}, 0, 0, 0, nullptr};
  if (!MakeRotateMatrix(&block.matrix, angle, cx, cy)) return 0;
  return TransformToCornerBox(&block);
}

int DocSkewObjects(DocRecord* record, int32_t x0, int32_t top, int32_t x1, int32_t bottom,
                   int32_t ax, int32_t ay) {
  DocTransformBlock block = {record, {}, {x0, top, x1, bottom}, 0, 0, 0, nullptr};
  if (!MakeSkewMatrix(&block.matrix, ax, ay, x0, bottom)) return 0;
  return TransformToCornerBox(&block);
}

int DocTransformObjects(const DocTransformBlock* block) {
  DocRecord* record = block->record;
  if (!record || DocCountSelected(record) == 0) return 0;
  const int smoothing = block->sourceList ? 0 : block->smoothing;
  DrawContext* ctx = DocTransformContext(record, smoothing);
  if (!ctx) return 0;
  int32_t bitmapShare, maskShare;
  TransformProgressShares(record, &bitmapShare, &maskShare);
  const Matrix2D& m = block->matrix;
  const RectL& area = block->sourceRect;
  // The placement: the mapped source rect's box starts at the target, whatever the matrix's
  // own translation. A mapping past 32 bits fails as memory does, here or at a node.
  RectL s;
  Matrix2D placed = m;
  const bool inRange = MapRectEdges(&s, &m, area, -area.x0, -area.bottom) &&
                       Fits32(int64_t{block->targetX} - s.x0) &&
                       Fits32(int64_t{block->targetY} - s.bottom);
  if (inRange) MtxTranslate(&placed, block->targetX - s.x0, block->targetY - s.bottom);
  const bool owned = block->sourceList == nullptr;
  int ok = inRange ? 1 : Failed(record);
  ok = ok && ForSelected(record, block->sourceList, [&](ObjectNode* n, ObjectNode* from) {
    if (smoothing && n->nodeMask && !PadNode(ctx, n)) return Failed(record);
    const RectL rect = from->rect;
    RectL r, placedRect;
    double fx, fy;
    if (!MapRectEdges(&r, &m, rect, 0, 0, &fx, &fy) ||
        !MapRectEdges(&placedRect, &placed, rect, -area.x0, -area.bottom))
      return Failed(record);
    // The edge extent: a quarter turn keeps the pixel count.
    const int64_t wide = std::max<int64_t>(1, int64_t{r.x1} - r.x0);
    const int64_t high = std::max<int64_t>(1, int64_t{r.top} - r.bottom);
    if (!Fits32(wide) || !Fits32(high) || !Fits32(int64_t{placedRect.x0} + wide) ||
        !Fits32(int64_t{placedRect.bottom} + high))
      return Failed(record);
    const int32_t w = int32_t(wide), h = int32_t(high);
    const double tx = fx - r.x0, ty = fy - r.bottom;
    const int32_t share = from->fullColor ? bitmapShare / FULL_COLOR_DIVISOR : bitmapShare;
    ImageHeader* bitmap = nullptr;
    ImageHeader* full = nullptr;
    ImageHeader* mask = nullptr;
    const bool done =
        InShare(record, share, [&] {
          return (bitmap = Resampled(ctx, from->bitmap, nullptr, m, tx, ty, w, h, false));
        }) &&
        (!from->fullColor || InShare(record, share, [&] {
           return (full = Resampled(ctx, from->fullColor, from->nodeMask, m, tx, ty, w, h, false));
         })) &&
        (!from->nodeMask || InShare(record, maskShare, [&] {
           return (mask = Resampled(ctx, from->nodeMask, nullptr, m, tx, ty, w, h, true));
         }));
    if (!done) {
      ImgFree(bitmap);
      ImgFree(full);
      return Failed(record);
    }
    Replace(&n->bitmap, bitmap, owned ? nullptr : from->bitmap);
    if (from->fullColor) Replace(&n->fullColor, full, owned ? nullptr : from->fullColor);
    if (from->nodeMask) Replace(&n->nodeMask, mask, owned ? nullptr : from->nodeMask);
    n->rect = RectOfBox(placedRect.x0, placedRect.bottom, w, h);
    n->box = n->rect;
    n->textFlag = 1;
    DocAttachMask(record, n);
    return 1;
  });
  CtxFree(ctx);
  DocSetModified(record, 1);
  return ok;
}

int DocDistortObjects(const DocDistortBlock* block) {
  DocRecord* record = block->record;
  if (!record) return 0;
  const int selected = DocCountSelected(record);
  if (selected == 0) return 1;
  DrawContext* ctx = DocTransformContext(record, block->smoothing);
  if (!ctx) return 0;
  const ColorRec none = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  CtxSetBackColor(nullptr, ctx, &none);
  const int32_t share = 100 / selected;
  const bool owned = block->sourceList == nullptr;
  const int ok = ForSelected(record, block->sourceList, [&](ObjectNode* n, ObjectNode* from) {
    // The node's corners carried by the mapping of the source rect onto the four points.
    POINT quad[4];
    if (!ImgEnvelopePoints(quad, &from->rect.x0, block->points, &block->sourceRect)) {
      return Failed(record);
    }
    RectL b;
    RectBoundPoints(&b, quad, 4);
    for (POINT& p : quad) p = {p.x - b.x0, p.y - b.bottom};
    // The mask goes along with the pixels, so that what lies outside the quad stays out; an
    // object without mask takes a full one for the mapping.
    ImageHeader* shape = from->nodeMask;
    ImageHeader* full = shape ? nullptr
                              : ImageNewFilled(IMG_MASK8, from->bitmap->width,
                                               from->bitmap->height, 255);
    if (!shape && !(shape = full)) return Failed(record);
    ImageHeader* source = ImageAliasMasked(from->bitmap, shape);
    ImageHeader* mapped = nullptr;
    RectL whole;
    RectOfImage(&whole, from->bitmap);
    if (source) {
      InShare(record, share, [&] {
        mapped = block->envelope ? ImgDistortToQuad(ctx, nullptr, source, &whole, quad)
                                 : ImgPerspective(ctx, nullptr, source, &whole, quad);
        return mapped != nullptr;
      });
    }
    ImageFreeAlias(&source);
    ImgFree(full);
    if (!mapped) return Failed(record);
    ImageHeader* fullColor = nullptr;
    if (from->fullColor &&
        !(fullColor = ImgPerspective(ctx, nullptr, from->fullColor, &whole, quad))) {
      ImgFree(mapped);
      return Failed(record);
    }
    // The mask the mapping made becomes the node's.
    ImageHeader* mask;
    ImgSetMask(&mask, nullptr, mapped, nullptr, nullptr);
    Replace(&n->bitmap, mapped, owned ? nullptr : from->bitmap);
    Replace(&n->nodeMask, mask, owned ? nullptr : from->nodeMask);
    if (from->fullColor) Replace(&n->fullColor, fullColor, owned ? nullptr : from->fullColor);
    n->rect = RectOfBox(b.x0, b.bottom, mapped->width, mapped->height);
    n->box = n->rect;
    n->textFlag = 1;
    DocAttachMask(record, n);
    return 1;
  });
  CtxFree(ctx);
  DocSetModified(record, 1);
  return ok;
}

int DocAddNodesSelected(DocRecord* record, DocRecord* temp, int freeTemp) {
  if (!record || !temp || DocCountSelected(record) == 0) return 0;
  NodeRenumberGroups(temp->objects);
  for (ObjectNode* n = record->objects; n; n = n->next) n->selected = 0;
  for (ObjectNode* n = temp->objects; n; n = n->next) n->selected = 1;
  DocMoveNodesFrom(record, temp, freeTemp);
  RectL changed;
  DocMakeOnlyEditable(&changed, record, DocObjectAtPoint(record, nullptr, 0));
  return 1;
}
