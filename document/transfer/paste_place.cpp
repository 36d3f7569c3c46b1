/*
 * Takes pasted objects from whatever was read to nodes lying in the target's coordinates.
 * PasteHolder gathers them in a record of their own, PasteMatchImageType brings their bitmaps to
 * the target's type, and PastePlaceNodes moves them as one group. Until then the target is only
 * consulted for its type, palette and names; adding the nodes to it is left to the caller.
 */
#include "document/transfer/paste_place.h"

#include "document/change_type.h"
#include "document/dialogs/conversion_dialogs.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/image_like.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "raster/image.h"
#include "raster/image_rec.h"

namespace {

constexpr int32_t PASTE_DITHER = 2;  // error diffusion

int32_t TargetType(const DocRecord* target) { return NodeGetBitmap(target, target->objects)->type; }

}  // namespace

DocRecord* PasteHolder(DocRecord* pasted, ObjectNode* node) {
  DocRecord* holder = DocNewNodeHolder();
  // Both arguments are taken over on entry, so they are freed here as well.
  if (!holder) {
    DocNoMemory();
    DocFree(&pasted);
    NodeFree(&node);
    return nullptr;
  }
  if (pasted) {
    holder->colorMode = pasted->colorMode;
    holder->originalColorMode = pasted->originalColorMode;
    // Taking the first node above the base each time and appending it keeps the stacking order.
    while (ObjectNode* n = pasted->objects->next) {
      DocUnlinkObject(pasted, n);
      DocAppendObject(holder, n);
    }
    // A paletted copy's nodes show its palette: the holder keeps it for them.
    holder->palette = pasted->palette;
    // Cleared first, so that freeing the record leaves the palette to the holder.
    pasted->palette = nullptr;
    DocFree(&pasted);
  }
  if (node) {
    holder->colorMode = holder->originalColorMode =
        int16_t(ImageTypeToColorMode(node->bitmap->type));
    DocAppendObject(holder, node);
  }
  // A record with nothing above its base node, and no separate node, ends here with an empty
  // holder.
  if (!holder->objects) DocFree(&holder);
  return holder;
}

int PasteConvertNode(DocRecord* target, int32_t ditherMode, ObjectNode* node) {
  const int32_t type = TargetType(target);
  ImageHeader* old = node->bitmap;
  ImageHeader* made = ImgChangeType(old, type, ditherMode, target->palette);
  // No new image is still a success when the type already matches: the node keeps its old bitmap.
  if (!made) return old->type == type ? 1 : 0;
  // The node's mask stays the node's when the old bitmap goes.
  ImgSetMask(nullptr, nullptr, old, nullptr, nullptr);
  ImgFree(old);
  node->bitmap = made;
  return 1;
}

int PasteMatchImageType(DocRecord* target, DocRecord* holder) {
  const int32_t type = TargetType(target);
  // A paletted target counts as different even for paletted nodes, since equal types may still
  // have different palettes.
  bool differs = false;
  for (const ObjectNode* n = holder->objects; n; n = n->next)
    differs = differs || n->bitmap->type != type || type == IMG_PALETTED;
  if (!differs) return 1;
  int32_t dither = PASTE_DITHER;
  // Objects that were paletted to begin with are converted with the default dithering, without
  // asking.
  if (type == IMG_PALETTED && holder->originalColorMode != DOC_MODE_PALETTED) {
    PaletteConvertOptions options = {};
    options.ditherMode = dither;
    options.paletteLocked = 1;
    if (!RunPaletteOptionsDialog(&options)) return 0;
    dither = options.ditherMode;
  }
  for (ObjectNode* n = holder->objects; n; n = n->next)
    if (!PasteConvertNode(target, dither, n)) return 0;
  return 1;
}

// With x0 = 0, x1 = 9 and point.x = 100 the corner is 100 + (-9) / 2 = 96, as integer division
// drops the half.
POINT CentreRectAt(const RectL& rect, POINT point) {
  return {point.x + (rect.x0 - rect.x1) / 2, point.y + (rect.bottom - rect.top) / 2};
}

RectL PasteBounds(const DocRecord* holder) {
  // A right edge below the left one marks the start as empty.
  RectL bounds = {0, 0, -1, 0};
  for (const ObjectNode* n = holder->objects; n; n = n->next) RectUnion(&bounds, &bounds, &n->rect);
  return bounds;
}

bool PasteMoveFor(const RectL& rect, POINT corner, bool centred, int32_t* dx, int32_t* dy) {
  // Worked in 64 bits, so that an extreme corner is refused by the test below instead of wrapping.
  int64_t x = corner.x, y = corner.y;
  if (centred) {
    x += (int64_t{rect.x0} - rect.x1) / 2;
    y += (int64_t{rect.bottom} - rect.top) / 2;
  }
  const int64_t moveX = x - rect.x0, moveY = y - rect.bottom;
  // The far edge must stay below INT32_MAX: for an edge at 9 a move of 2147483638 is refused, and
  // 2147483637 passes.
  const auto fits = [](int64_t move, int32_t low, int32_t high) {
    return move >= INT32_MIN && move <= INT32_MAX && low + move >= -INT32_MAX &&
           high + move < INT32_MAX;
  };
  if (!fits(moveX, rect.x0, rect.x1) || !fits(moveY, rect.bottom, rect.top)) return false;
  *dx = int32_t(moveX);
  *dy = int32_t(moveY);
  return true;
}

bool PastePlaceNodes(DocRecord* target, DocRecord* holder, POINT corner, RectL* placed) {
  int32_t dx, dy;
  // One move is computed for the bounds of all nodes, which keeps their distances to each other,
  // and it is checked before the first node changes.
  if (!PasteMoveFor(PasteBounds(holder), corner, false, &dx, &dy)) return false;
  *placed = {0, 0, -1, 0};
  for (ObjectNode* n = holder->objects; n; n = n->next) {
    n->mergeMode = 0;
    NodeMoveBy(n, dx, dy);
    n->box = n->rect;
    NodeMakeDefaultName(target, n, 1);
    RectUnion(placed, placed, &n->rect);
  }
  return true;
}
