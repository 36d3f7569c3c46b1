/*
 * Walks the record's list from the base node up, thresholds each selected node's mask into a small
 * piece and merges that piece into a result created on first need. Each piece is freed in its own
 * round; the result passes to the caller, or is freed when a step fails.
 */
#include "document/selection_bits.h"

#include "document/doc_hooks.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "raster/composite/composite.h"
#include "raster/convert/threshold.h"
#include "raster/image.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/mask_bounds.h"

ImageHeader* SelectionMaskBits(int32_t dx, int32_t dy, DocRecord* record, const RectL* rect) {
  if (!record || !record->objects) return nullptr;
  const RectL area = rect ? *rect : record->objects->rect;
  const ColorRec clear = ClrPlain(CLR_BW, 0, 0, 0, 0);
  const uint8_t threshold = uint8_t(DocHooksOf().displayThreshold());
  ImageHeader* bits = nullptr;
  for (ObjectNode* n = record->objects; n; n = n->next) {
    RectL shown, part;
    if (!n->selected || !n->nodeMask || !RectIntersect(nullptr, &n->box, &area) ||
        !ImgMaskBounds(&shown, n->nodeMask)) {
      continue;
    }
    // Mask bounds count from the mask's own corner; adding the node rect's corner brings them into
    // the area's coordinates.
    RectOffset(&shown, n->rect.x0, n->rect.bottom);
    if (!RectIntersect(&part, &shown, &area)) continue;
    const int32_t w = RectWidth(part), h = RectHeight(part);
    if (!bits && !(bits = ImgCreate(IMG_BITS1, RectWidth(area), RectHeight(area), 0, 0,
                                    IMG_STORE_TILES, &clear, nullptr))) {
      DocNoMemory();
      return nullptr;
    }
    ImageHeader* piece = ImgCreate(IMG_BITS1, w, h, 0, 0, IMG_STORE_TILES, &clear, nullptr);
    // With an area starting at x 100, a part at 120 and dx 5, the piece lands at column 25. OR
    // keeps the bits that overlapping objects set earlier.
    const bool ok =
        piece &&
        ImgThresholdToBits(piece, 0, 0, n->nodeMask, part.x0 - n->rect.x0,
                           part.bottom - n->rect.bottom, w, h, threshold) &&
        ImgComposite(nullptr, bits, dx + part.x0 - area.x0, dy + part.bottom - area.bottom, w, h,
                     nullptr, piece, 0, 0, w, h, nullptr, MERGE_OR | COMP_PLAIN);
    ImgFree(piece);
    if (!ok) {
      ImgFree(bits);
      DocNoMemory();
      return nullptr;
    }
  }
  return bits;
}
