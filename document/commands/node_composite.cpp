/*
 * Draws one object into an image by lending its mask to the source bitmap for the length of one
 * composite call.
 */
#include "document/commands/node_composite.h"

#include <algorithm>

#include "document/doc_types.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"

namespace {

constexpr uint32_t MERGE_CODE_BITS = 0xFFFF;

}  // namespace

uint8_t NodeOpacityCut(const ObjectNode* node) {
  // Integer division rounds down: 50 percent gives 12750 / 100 = 127.
  return uint8_t(std::clamp(node->opacity * 255 / 100, 0, 255));
}

int CompositeNode(DrawContext* ctx, ImageHeader* dst, ImageHeader* alpha, int32_t x, int32_t y,
                  ImageHeader* src, const ObjectNode* node, uint8_t opacity, uint32_t flags) {
  ImageHeader* own;
  RectL ownRect;
  ImgSetMask(&own, &ownRect, src, node->nodeMask, nullptr);
  CtxSetOpacity(ctx, opacity);
  // Only the low 16 bits of the merge mode go in, so it cannot disturb the flags above them.
  flags |= (uint32_t(node->mergeMode) & MERGE_CODE_BITS) | COMP_SOURCE_MASK;
  const int done = alpha ? ImgCompositeMasked(ctx, dst, x, y, src->width, src->height, alpha, 0,
                                              src, 0, 0, flags)
                         : ImgComposite(ctx, dst, x, y, src->width, src->height, nullptr, src, 0, 0,
                                        src->width, src->height, nullptr, flags);
  // The context is left at full opacity, not at the value it had before.
  CtxSetOpacity(ctx, 255);
  ImgSetMask(nullptr, nullptr, src, own, &ownRect);
  return done;
}
