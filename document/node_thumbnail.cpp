/*
 * Reduces node pictures to small images by compositing them into a target of the wanted size. The
 * thumbnail path takes the full-colour bitmap, or else the plain one, weighs its pixel count
 * against two limits and keeps the result in the node, so the node goes on owning what is
 * returned. The list path lays a node and its followers over the paper colour in a fresh image
 * that passes to the caller. When a drawing step fails, either path frees the partial image and
 * reports it.
 */
#include "document/node_thumbnail.h"

#include <cmath>

#include "document/doc_hooks.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/preview.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_color.h"
#include "raster/palettes/palette.h"

namespace {

// Exactly 15,000,000 pixels still counts as small, since the test below compares with one more.
constexpr int64_t kLargeSource = 15000000;
constexpr int64_t kRedrawLimit = 1000000;

bool Scale(ImageHeader* dst, ImageHeader* src, uint32_t code) {
  return ImgComposite(nullptr, dst, 0, 0, dst->width, dst->height, nullptr, src, 0, 0, src->width,
                      src->height, nullptr, code);
}

// Draws the node's picture and mask into the thumbnail.
bool DrawThumbnail(DocRecord* record, ObjectNode* node, ImageHeader* source, ImageHeader* thumb) {
  ImageHeader* flat = nullptr;
  // Only a base node that stands alone can be drawn from the flat image; if none comes back, the
  // node's own source serves.
  if (record && node == record->objects && !node->next) flat = DocGetFlatImage(record);
  bool ok = ImageOwnPalette(thumb) && Scale(thumb, flat ? flat : source, COMP_IGNORE_MASK);
  ImgFree(flat);
  if (ok && node->nodeMask) {
    ImageHeader* mask = thumb->mask;
    // A mask from an earlier drawing is drawn over, so a redraw attaches no second one.
    if (!mask) {
      mask = ImgCreate(IMG_MASK8, thumb->width, thumb->height, 0, 0, IMG_STORE_TILES, nullptr,
                       nullptr);
      if (mask) ImgSetMask(nullptr, nullptr, thumb, mask, nullptr);
    }
    ok = mask && Scale(mask, node->nodeMask, COMP_PLAIN);
  }
  return ok;
}

}  // namespace

ImageHeader* NodeMakeThumbnail(DocRecord* record, ObjectNode* node, int refresh, int force) {
  ImageHeader* source = node->fullColor ? node->fullColor : node->bitmap;
  // Widened before multiplying: 50000 x 50000 is 2,500,000,000, past 32 bits.
  const int64_t pixels = int64_t{source->width} * source->height;
  const bool onlyBase = record && record->objects && !record->objects->next;
  // A refused drawing answers with what the node already has, which may be null.
  if (!(force || pixels < kLargeSource + 1 || !record || (record->preview && onlyBase))) {
    return node->thumbnail;
  }
  if (node->thumbnail && node->thumbnail->type == node->bitmap->type) {
    if (!refresh || pixels > kRedrawLimit) return node->thumbnail;
  } else {
    NodeFreeThumbnail(node);
    // A source within the limit keeps its size: 40 x 30 stays 40 x 30.
    int32_t w = source->width, h = source->height;
    if (w > NODE_THUMBNAIL_SIDE || h > NODE_THUMBNAIL_SIDE) {
      DocFitSize(source->width, source->height, NODE_THUMBNAIL_SIDE, &w, &h);
    }
    node->thumbnail = CreateImageLike(source, w, h);
    if (!node->thumbnail) return nullptr;
  }
  if (!DrawThumbnail(record, node, source, node->thumbnail)) {
    // Freeing also nulls the field, so the return below then answers null.
    NodeFreeThumbnail(node);
    DocNoMemory();
  }
  return node->thumbnail;
}

void NodeFreeThumbnail(ObjectNode* node) {
  ImgFree(node->thumbnail);
  node->thumbnail = nullptr;
}

ImageHeader* NodeListPreview(ObjectNode* node) {
  RectL bounds;
  NodeListBounds(node, &bounds);
  const int32_t bw = RectWidth(bounds), bh = RectHeight(bounds);
  int32_t w = NODE_LIST_PREVIEW_SIDE, h = NODE_LIST_PREVIEW_SIDE;
  // For bounds of 400 x 200 and a wider than high first bitmap, w stays 160 and h becomes 200 *
  // 160 / 400 = 80. A square bitmap takes the other branch.
  if (node->bitmap->width > node->bitmap->height) {
    h = int32_t(int64_t{bh} * NODE_LIST_PREVIEW_SIDE / bw);
  } else {
    w = int32_t(int64_t{bw} * NODE_LIST_PREVIEW_SIDE / bh);
  }
  // A side that the division cuts to 0 takes the unscaled length: bounds of 1000 x 5 give 800 /
  // 1000 = 0, so h is 5.
  if (w == 0) w = bw;
  if (h == 0) h = bh;
  ImageHeader* preview = CreateImageLike(node->bitmap, w, h);
  ColorRec paper, pixel;
  DocHooksOf().getCurrentColor(0, &paper);
  bool ok = preview && ImageOwnPalette(preview);
  if (ok) {
    ClrToPixelColor(&pixel, preview, &paper);
    ok = ImgFillColor(preview, &pixel);
  }
  const double sx = double(w) / bw, sy = double(h) / bh;
  for (ObjectNode* n = node; ok && n; n = n->next) {
    const int32_t nw = int32_t(std::lround(RectWidth(n->rect) * sx));
    const int32_t nh = int32_t(std::lround(RectHeight(n->rect) * sy));
    // At a scale of 0.16 a node 9 wide rounds to 1 and is skipped, one 10 wide rounds to 2 and is
    // drawn.
    if (nw <= 1 || nh <= 1) continue;
    const int32_t x = int32_t(std::lround((n->rect.x0 - bounds.x0) * sx));
    const int32_t y = int32_t(std::lround((n->rect.bottom - bounds.bottom) * sy));
    // Through a header of the node's pixels carrying its mask and coverage record: the node's
    // image keeps the document mask it carries for a background job meanwhile.
    ImageHeader* alias = ImageAlias(n->bitmap);
    ok = alias != nullptr;
    if (!ok) break;
    ImgSetMask(nullptr, nullptr, alias, n->nodeMask, nullptr);
    ImgSetTransparency(alias, n->bitmap->transparency);
    ok = ImgComposite(
        nullptr, preview, x, y, nw, nh, nullptr, alias, 0, 0, alias->width, alias->height, nullptr,
        uint32_t(n->mergeMode) | COMP_SOURCE_TRANSPARENCY | COMP_SOURCE_MASK | COMP_IGNORE_MASK);
    // Released before the result is tested, so a failed composite leaves no header behind.
    ImageFreeAlias(&alias);
  }
  if (!ok) {
    ImgFree(preview);
    DocNoMemory();
    return nullptr;
  }
  return preview;
}
