/*
 * Turns grey or mask levels into bits by comparing each with one threshold. The request is clipped
 * once, one bit row is allocated for the clipped width, and ForEachTilePair then hands over the
 * overlapping areas in source coordinates. A source tile held as one colour becomes a range fill
 * in the destination; other tiles go through the row loop, which packs bits into the shared row
 * and copies them to their place.
 */
#include "raster/convert/threshold.h"

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/convert/tile_pairs.h"
#include "raster/image.h"
#include "raster/kernels/bit_rows.h"

int ImgThresholdRow(TileRec* dstTile, const RectL& dstArea, const TileRec* srcTile,
                    const RectL& srcArea, uint8_t threshold, uint8_t* bits) {
  const int32_t width = RectWidth(srcArea), bit = dstArea.x0 - dstTile->rect.x0;
  const int32_t from = srcArea.x0 - srcTile->rect.x0;
  for (int32_t i = 0; i < RectHeight(srcArea); ++i) {
    const uint8_t* in = TileRowAddress(srcTile, srcArea.bottom + i) + from;
    // Eight levels to a byte, most significant bit first; a last byte keeps its pixels on top.
    for (int32_t j = 0; j < width; j += 8) {
      uint8_t byte = 0;
      // At width 10 the second byte takes only k = 0 and 1, and its six low bits stay 0.
      for (int32_t k = 0; k < 8 && j + k < width; ++k) {
        if (in[j + k] >= threshold) byte |= uint8_t(0x80 >> k);
      }
      bits[j >> 3] = byte;
    }
    // The bits are packed from bit 0 and moved to `bit` here, because the destination area may
    // start in the middle of a byte.
    BitsCopyRow(TileRowAddress(dstTile, dstArea.bottom + i), bit, bits, 0, width);
  }
  return 1;
}

int ImgThresholdToBits(ImageHeader* dst, int32_t dx, int32_t dy, ImageHeader* src, int32_t sx,
                       int32_t sy, int32_t width, int32_t height, uint8_t threshold) {
  if (!dst || !src || dst->type != IMG_BITS1 ||
      (src->type != IMG_GRAY8 && src->type != IMG_MASK8)) {
    return 0;
  }
  RectL dstBounds, srcBounds, srcRect, dstRect;
  RectOfImage(&dstBounds, dst);
  RectOfImage(&srcBounds, src);
  if (!RectClipBlit(&dstBounds, dx, dy, width, height, &srcBounds, sx, sy, &srcRect, &dstRect)) {
    return 1;
  }
  auto* bits = static_cast<uint8_t*>(MemAlloc(size_t(RectWidth(dstRect) + 39) / 8));
  if (!bits) return 0;
  // Source minus destination: with source x 100 and destination x 30, ox is 70, and subtracting it
  // from an area at x 100 gives 30.
  const int32_t ox = srcRect.x0 - dstRect.x0, oy = srcRect.bottom - dstRect.bottom;
  const int ok = ForEachTilePair(nullptr, dst, dstRect, src, ox, oy, TileLockReadSolid,
                                 [&](TileRec* d, TileRec* s, const RectL& srcArea) {
                                   RectL dstArea = srcArea;
                                   RectOffset(&dstArea, -ox, -oy);
                                   if (const ColorRec* solid = TileSolidColor(s)) {
                                     // The same test as in the row loop, so a tile gives the same
                                     // bits whether it is held as one colour or expanded.
                                     const int set = solid->comp[0] >= threshold;
                                     for (int32_t y = dstArea.bottom; y <= dstArea.top; ++y) {
                                       BitsFillRange(TileRowAddress(d, y), dstArea.x0 - d->rect.x0,
                                                     RectWidth(dstArea), set);
                                     }
                                     return 1;
                                   }
                                   return ImgThresholdRow(d, dstArea, s, srcArea, threshold, bits);
                                 });
  MemFree(bits);
  return ok;
}
