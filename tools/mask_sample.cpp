/*
 * Chooses the image in which a region like a seed point is grown, and measures such a region
 * afterwards. MaskSampleBegin picks the active object's bitmap or mask, the composite, or a
 * rendered mask, and builds the range fill for the search. MaskSampleEnd must follow a successful
 * begin, because the node's mask may be attached to its bitmap until then. Seeds are in document
 * coordinates; subtracting the sample's origin gives the place in its image.
 */
#include "tools/mask_sample.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "document/composite.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/render.h"
#include "document/selection.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/cache/tile.h"
#include "raster/masks/mask_bounds.h"
#include "raster/pixel.h"
#include "raster/transfer.h"
#include "tools/tool_tolerance.h"

namespace {

bool MaskSetAt(const ImageHeader* mask, int32_t x, int32_t y) {
  ColorRec c = {};
  // No mask counts as set everywhere; a pixel that can't be read counts as unset.
  return !mask || (ImgGetPixel(&c, mask, x, y) && c.comp[0] != 0);
}

}  // namespace

bool MaskSampleBegin(MaskSample* s, DocRecord* record, const ToolState* state, POINT seed) {
  *s = {};
  ColorRec low = ClrPlain(CLR_GRAY, 0, 0, 0, 0), high = low;
  bool tolerance = true;
  if (ObjectNode* node = DocActiveObjectNode(record)) {
    s->origin = {node->rect.x0, node->rect.bottom};
    if (MaskSetAt(node->nodeMask, seed.x - s->origin.x, seed.y - s->origin.y)) {
      s->image = node->bitmap;
      s->node = node;
      // Attaches the node's mask to its bitmap for the search and keeps the former mask and rect
      // for MaskSampleEnd.
      ImgSetMask(&s->previousMask, &s->previousRect, node->bitmap, node->nodeMask, nullptr);
    } else {
      // Where the node's mask is zero the search runs in the mask itself, and the range keeps its
      // zero colour.
      s->image = node->nodeMask;
      tolerance = false;
    }
  } else if (DocObjectAtPoint(record, &seed, 1)) {
    DocBuildComposite(record, record->compositeScope);
    s->image = record->composite ? record->composite : record->objects->bitmap;
  } else {
    s->rendered = ImageNewFilled(IMG_MASK8, record->width, record->height, 0);
    const RectL all = {0, record->height - 1, record->width - 1, 0};
    if (!s->rendered || !DocRenderMask(s->rendered, 0, 0, record, &all, 0x10)) {
      // A failed begin cleans up after itself, so the caller must not rely on the sample.
      MaskSampleEnd(s);
      DocNoMemory();
      return false;
    }
    s->image = s->rendered;
    tolerance = false;
  }
  if (tolerance) {
    ToolStateToleranceColor(state, s->image, s->image->type, &low);
    high = low;
  }
  s->range = ImgFillCreate(FILL_UNIFORM, 0, 1, &low, nullptr, &low, &high, 0, 0, 0, 0, nullptr,
                           nullptr, 0);
  if (!s->range) {
    MaskSampleEnd(s);
    DocNoMemory();
    return false;
  }
  return true;
}

void MaskSampleEnd(MaskSample* s) {
  if (s->node) {
    ImageHeader* ignored = nullptr;
    RectL rect;
    ImgSetMask(&ignored, &rect, s->node->bitmap, s->previousMask, &s->previousRect);
  }
  // Only the rendered image belongs to the sample; an image from the node or the record is left to
  // its owner.
  ImgFree(s->rendered);
  ImgFillFree(s->range);
  *s = {};
}

namespace {

// The set bits' bounds of a 1-bit image, read a band of rows at a time and scanned a byte at a
// time; empty when none is set or a read fails.
RectL BitBounds(ImageHeader* bits) {
  constexpr int32_t BAND = 256;
  const int32_t w = bits->width, h = bits->height;
  // Rows are padded to four bytes: a width of 35 uses 5 bytes in a stride of 8.
  const size_t stride = ((size_t(w) + 7) / 8 + 3) & ~size_t(3);
  const size_t used = (size_t(w) + 7) / 8;
  // The bits of the last byte that lie beyond the width.
  const uint8_t tail = uint8_t(0xFF << ((8 - w % 8) % 8));
  std::vector<uint8_t> band(stride * BAND);
  int32_t x0 = w, x1 = -1, y0 = h, y1 = -1;
  for (int32_t y = 0; y < h; y += BAND) {
    const int32_t n = std::min(BAND, h - y);
    const ImgReadRequest read = {bits, 0, y, w, n, band.data()};
    if (!ImgReadRect(&read)) return {0, 0, -1, 0};
    for (int32_t r = 0; r < n; ++r) {
      uint8_t* row = band.data() + size_t(r) * stride;
      // Stray padding bits would otherwise push the right edge past the image.
      row[used - 1] &= tail;
      size_t first = 0, last = used;
      while (first < used && !row[first]) ++first;
      // Skipping blank rows also guarantees that the backward scan below meets a set byte.
      if (first == used) continue;
      while (!row[last - 1]) --last;
      x0 = std::min(x0, int32_t(first * 8) + std::countl_zero(row[first]));
      x1 = std::max(x1, int32_t((last - 1) * 8) + 7 - std::countr_zero(row[last - 1]));
      y0 = std::min(y0, y + r);
      y1 = y + r;
    }
  }
  return x1 < 0 ? RectL{0, 0, -1, 0} : RectL{x0, y1, x1, y0};
}

}  // namespace

RectL MaskRegionBounds(ImageHeader* region, POINT origin, bool tileAligned) {
  RectL bounds = {0, 0, -1, 0};
  if (region->type == IMG_MASK8) {
    // Tile alignment applies only to 8-bit regions; 1-bit bounds stay exact.
    if (ImgMaskBounds(&bounds, region) && tileAligned) TileAlignRect(&bounds, &bounds, region);
  } else {
    bounds = BitBounds(region);
  }
  if (!RectIsEmpty(&bounds)) RectOffset(&bounds, origin.x, origin.y);
  return bounds;
}
