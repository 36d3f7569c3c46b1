/*
 * Reads the colour of a tile stored as one colour and writes runs of a single pixel value, so that
 * such a tile can be copied without being expanded.
 */
#include "raster/composite/compositor_rec.h"

#include <cstring>

#include "raster/cache/tile.h"
#include "raster/kernels/bit_rows.h"
#include "raster/kernels/row_fill.h"

bool CompSolidPixel(const TileRec* tile, int32_t bits, uint8_t pixel[4]) {
  if (tile->data) return false;
  const ColorRec* color = TileSolidColor(tile);
  if (!color) return false;
  if (bits == 1) {
    const bool on = color->comp[0] | color->comp[1] | color->comp[2] | color->comp[3];
    pixel[0] = on ? 0xFF : 0;
  } else {
    std::memcpy(pixel, color->comp, 4);
  }
  return true;
}

void CompFillPixels(uint8_t* out, int64_t bit, const uint8_t* pixel, int32_t bits,
                    int32_t count) {
  out += bit >> 3;
  if (bits == 1) {
    // Bit 7 alone decides the fill, which fits the 0 or 0xFF that CompSolidPixel gives for a 1-bit
    // tile.
    BitsFillRange(out, int(bit & 7), count, pixel[0] & 0x80);
    return;
  }
  PaintArgs args = {};
  std::memcpy(args.color.comp, pixel, size_t(bits / 8));
  const auto fill = bits == 8 ? ImgRowFillSolid8 : bits == 24 ? ImgRowFillSolid24 : ImgRowFillSolid32;
  fill(&args, uint32_t(count), out, nullptr);
}
