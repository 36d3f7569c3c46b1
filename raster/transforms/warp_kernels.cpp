/*
 * Walks a span of one destination row pixel by pixel, maps each point back into the source with
 * ImgQuadMapPoint and writes what it finds there. One template does this for the different pixel
 * sizes, and the exported kernels are its instantiations, picked by ImgWarpRowKernelFor.
 * Forward-only cursors follow the destination tiles, while holds look up the source tiles and are
 * released together after the loop. A failed lock or release makes the kernel answer 0, with the
 * pixels already written left in place.
 */
#include "raster/transforms/warp_kernels.h"

#include <algorithm>

#include "raster/cache/tile.h"
#include "raster/image_rec.h"
#include "raster/transforms/warp_quad.h"
#include "raster/transforms/xform_access.h"
#include "raster/transforms/xform_tile_set.h"

namespace {

// Null when the tile cannot be had. The smoothed path copies each pixel out before asking for the
// next, so it does not lean on an earlier pointer.
const uint8_t* HeldPixel(XformImageHold* h, int32_t x, int32_t y, int bytes) {
  TileRec* t = XformImageHoldAt(h, x, y);
  if (!t) return nullptr;
  return TileRowAddress(t, y) + int64_t{x - t->rect.x0} * bytes;
}

// The bit of a 1-bit image at (x, y); -1 when its tile cannot be locked.
int HeldBit(XformImageHold* h, int32_t x, int32_t y) {
  TileRec* t = XformImageHoldAt(h, x, y);
  if (!t) return -1;
  const int32_t c = x - t->rect.x0;
  return (TileRowAddress(t, y)[c >> 3] >> (7 - (c & 7))) & 1;
}

// Changes one bit and keeps the other seven of its byte: column 10 lands in byte 1 with mask 0x80
// >> 2 = 0x20.
void PutBit(uint8_t* row, int32_t column, int on) {
  const uint8_t m = uint8_t(0x80 >> (column & 7));
  row[column >> 3] = on ? uint8_t(row[column >> 3] | m) : uint8_t(row[column >> 3] & ~m);
}

// A destination cursor: the tile of the row holding the current column, null past the image.
struct Cursor {
  TileRec* tile;
  TileRec* last;  // the row's last tile
  // Byte offset of the row from a tile's data, applied unchanged to each tile of the row, so those
  // tiles must share one row layout.
  int64_t offset;

  void Init(TileRec* t, int64_t rowOffset, const ImageHeader* image) {
    tile = t;
    offset = rowOffset;
    last = nullptr;
    if (!t) return;
    const int32_t row = image->tileHeight > 0 ? t->rect.bottom / image->tileHeight : 0;
    last = image->tileRows[row] + (image->tilesAcross - 1);
  }
  // Moves on to the tile holding column i; false when there is none.
  bool At(int32_t i) {
    // Once past the last tile the cursor stays null and later calls answer false too. It moves
    // forward only, so columns must be asked for in rising order, though a gap may span several
    // tiles.
    if (!tile) return false;
    while (i > tile->rect.x1) {
      if (tile == last) {
        tile = nullptr;
        return false;
      }
      ++tile;
    }
    return true;
  }
  uint8_t* Row() const { return tile->data + offset; }
  int32_t Column(int32_t i) const { return i - tile->rect.x0; }
};

// The source's mask byte at (x, y) of the source, 0 outside the mask image; -1 on a lock failure.
int MaskByte(XformImageHold* h, const ImageHeader* source, int32_t x, int32_t y) {
  const ImageHeader* mask = h->image;
  // Moves from source to mask coordinates: with maskRect.x0 = 100, source column 105 is mask
  // column 5. A byte read is 0 .. 255, so -1 can only mean failure.
  const int32_t mx = x - source->maskRect.x0, my = y - source->maskRect.bottom;
  if (mx < 0 || my < 0 || mx >= mask->width || my >= mask->height) return 0;
  const uint8_t* p = HeldPixel(h, mx, my, 1);
  return p ? *p : -1;
}

enum Format { kBytes1 = 1, kBytes3 = 3, kBytes4 = 4, kBits = 0 };

// The walk every kernel shares; `Bytes` is the pixel size (0 for bits).
template <int Bytes, bool Smooth>
int WarpRow(WarpJob* job, int64_t xStart, int64_t xEnd, const ImageHeader* sourceBits,
            TileRec* pixelTile, int64_t pixelOffset, TileRec* bitsTile, int64_t bitsOffset,
            TileRec* maskTile, int64_t maskOffset) {
  const WarpParams& p = *job->params;
  const ImageHeader* src = p.source;
  const ImageHeader* srcMask = p.hasMask ? src->mask : nullptr;
  Cursor pixel, bits, mask;
  pixel.Init(pixelTile, pixelOffset, p.destination);
  bits.Init(bitsTile, bitsOffset, p.destinationBits);
  mask.Init(maskTile, maskOffset, p.destination->mask);
  XformImageHold srcTiles, bitTiles, maskTiles;
  XformImageHoldInit(&srcTiles, src, job->sourceTiles);
  XformImageHoldInit(&bitTiles, sourceBits, job->sourceTiles);
  XformImageHoldInit(&maskTiles, srcMask, job->sourceTiles);
  const int64_t w = src->width, h = src->height;
  int ok = 1;
  // x counts quarter pixels and i whole ones: xStart = 21 gives i = 5, and each step of 4 moves i
  // by 1.
  int32_t i = int32_t(xStart >> 2);
  for (int64_t x = xStart; x <= xEnd && ok; x += 4, ++i) {
    // Running out of destination tiles ends the span with success; a missing bits or mask tile
    // just leaves that plane out.
    if (!pixel.At(i)) break;
    const bool hasBits = bitsTile && bits.At(i);
    const bool hasMask = srcMask && maskTile && mask.At(i);
    POINT s;
    const POINT d = {LONG(x), job->sample.y};
    // The sample point lives in the job and its y must already be set for this row, so one job
    // cannot serve two rows at once.
    job->sample.x = LONG(x);
    if (!ImgQuadMapPoint(job, &d, &s)) continue;
    if (s.x < 0 || s.y < 0 || (s.x >> 2) >= w || (s.y >> 2) >= h) continue;
    const int32_t px = s.x >> 2, py = s.y >> 2;
    // The 2 x 2 block of a smoothed sample, the last column and row reused at the edges.
    const int32_t px1 = px + 1 < w ? px + 1 : px;
    const int32_t py1 = py + 1 < h ? py + 1 : py;
    // The low two bits are the quarter-pixel fraction: s = (13, 6) is pixel (3, 1) with fractions
    // 1 and 2, so weight entry 4 * 1 + 2 = 6.
    const uint8_t* wgt = job->weights[4 * (s.x & 3) + (s.y & 3)];
    if constexpr (Bytes == 0) {
      const int bit = HeldBit(&srcTiles, px, py);
      if (bit < 0) {
        ok = 0;
        break;
      }
      PutBit(pixel.Row(), pixel.Column(i), bit);
    } else {
      uint8_t* out = pixel.Row() + int64_t{pixel.Column(i)} * Bytes;
      const uint8_t* p00 = HeldPixel(&srcTiles, px, py, Bytes);
      if (!p00) {
        ok = 0;
        break;
      }
      if constexpr (Smooth) {
        uint8_t block[4][Bytes];
        std::copy(p00, p00 + Bytes, block[0]);
        // Order of the block: the pixel itself, the next column, the next row, then both. The four
        // weights follow the same order, so neither can change alone.
        const int32_t nx[3] = {px1, px, px1}, ny[3] = {py, py1, py1};
        for (int k = 0; k < 3 && ok; ++k) {
          const uint8_t* q = HeldPixel(&srcTiles, nx[k], ny[k], Bytes);
          if (!q) ok = 0;
          else std::copy(q, q + Bytes, block[k + 1]);
        }
        if (!ok) break;
        for (int c = 0; c < Bytes; ++c) {
          // The shift divides by 16, so weights summing to 16 keep a flat colour. The result is
          // truncated: weights 12 and 4 on 10 and 20 give 200 >> 4 = 12.
          out[c] = uint8_t((wgt[0] * block[0][c] + wgt[1] * block[1][c] + wgt[2] * block[2][c] +
                            wgt[3] * block[3][c]) >>
                           4);
        }
      } else {
        std::copy(p00, p00 + Bytes, out);
      }
    }
    // The transparency bit comes from pixel (px, py) even when smoothed, as one bit cannot hold a
    // blend.
    if (hasBits) {
      const int bit = HeldBit(&bitTiles, px, py);
      if (bit < 0) {
        ok = 0;
        break;
      }
      PutBit(bits.Row(), bits.Column(i), bit);
    }
    if (hasMask) {
      int value = MaskByte(&maskTiles, src, px, py);
      if (Smooth && value >= 0) {
        const int32_t nx[3] = {px1, px, px1}, ny[3] = {py, py1, py1};
        // Blends the mask with the colour's weights. Neighbours outside the mask image count as 0,
        // so the mask fades at its border; a failed read leaves -1 for the check below.
        int sum = wgt[0] * value;
        for (int k = 0; k < 3 && value >= 0; ++k) {
          const int m = MaskByte(&maskTiles, src, nx[k], ny[k]);
          if (m < 0) value = -1;
          else sum += wgt[k + 1] * m;
        }
        if (value >= 0) value = sum >> 4;
      }
      if (value < 0) {
        ok = 0;
        break;
      }
      mask.Row()[mask.Column(i)] = uint8_t(value);
    }
  }
  // The single & runs all three releases even when an earlier one fails. Failures in the loop
  // break out of it and still get here.
  const int released = XformImageHoldRelease(&srcTiles) & XformImageHoldRelease(&bitTiles) & XformImageHoldRelease(&maskTiles);
  return ok && released;
}

}  // namespace

int ImgWarpRowRgb(WarpJob* job, int64_t xStart, int64_t xEnd, const ImageHeader* sourceBits,
                  TileRec* pixelTile, int64_t pixelOffset, TileRec* bitsTile, int64_t bitsOffset,
                  TileRec* maskTile, int64_t maskOffset) {
  return WarpRow<kBytes3, false>(job, xStart, xEnd, sourceBits, pixelTile, pixelOffset, bitsTile,
                                 bitsOffset, maskTile, maskOffset);
}

int ImgWarpRowCmyk(WarpJob* job, int64_t xStart, int64_t xEnd, const ImageHeader* sourceBits,
                   TileRec* pixelTile, int64_t pixelOffset, TileRec* bitsTile, int64_t bitsOffset,
                   TileRec* maskTile, int64_t maskOffset) {
  return WarpRow<kBytes4, false>(job, xStart, xEnd, sourceBits, pixelTile, pixelOffset, bitsTile,
                                 bitsOffset, maskTile, maskOffset);
}

int ImgWarpRowGray(WarpJob* job, int64_t xStart, int64_t xEnd, const ImageHeader* sourceBits,
                   TileRec* pixelTile, int64_t pixelOffset, TileRec* bitsTile, int64_t bitsOffset,
                   TileRec* maskTile, int64_t maskOffset) {
  return WarpRow<kBytes1, false>(job, xStart, xEnd, sourceBits, pixelTile, pixelOffset, bitsTile,
                                 bitsOffset, maskTile, maskOffset);
}

int ImgWarpRowBits(WarpJob* job, int64_t xStart, int64_t xEnd, const ImageHeader* sourceBits,
                   TileRec* pixelTile, int64_t pixelOffset, TileRec* bitsTile, int64_t bitsOffset,
                   TileRec* maskTile, int64_t maskOffset) {
  return WarpRow<kBits, false>(job, xStart, xEnd, sourceBits, pixelTile, pixelOffset, bitsTile,
                               bitsOffset, maskTile, maskOffset);
}

int ImgWarpRowRgbSmooth(WarpJob* job, int64_t xStart, int64_t xEnd, const ImageHeader* sourceBits,
                        TileRec* pixelTile, int64_t pixelOffset, TileRec* bitsTile,
                        int64_t bitsOffset, TileRec* maskTile, int64_t maskOffset) {
  return WarpRow<kBytes3, true>(job, xStart, xEnd, sourceBits, pixelTile, pixelOffset, bitsTile,
                                bitsOffset, maskTile, maskOffset);
}

int ImgWarpRowCmykSmooth(WarpJob* job, int64_t xStart, int64_t xEnd,
                         const ImageHeader* sourceBits, TileRec* pixelTile, int64_t pixelOffset,
                         TileRec* bitsTile, int64_t bitsOffset, TileRec* maskTile,
                         int64_t maskOffset) {
  return WarpRow<kBytes4, true>(job, xStart, xEnd, sourceBits, pixelTile, pixelOffset, bitsTile,
                                bitsOffset, maskTile, maskOffset);
}

int ImgWarpRowGraySmooth(WarpJob* job, int64_t xStart, int64_t xEnd,
                         const ImageHeader* sourceBits, TileRec* pixelTile, int64_t pixelOffset,
                         TileRec* bitsTile, int64_t bitsOffset, TileRec* maskTile,
                         int64_t maskOffset) {
  return WarpRow<kBytes1, true>(job, xStart, xEnd, sourceBits, pixelTile, pixelOffset, bitsTile,
                                bitsOffset, maskTile, maskOffset);
}

WarpRowKernel ImgWarpRowKernelFor(const ImageHeader* source, int smooth) {
  switch (source->type) {
    // Formats with the same byte count share a kernel, since each channel is handled alike
    // whatever it means.
    case IMG_RGB24:
    case IMG_LAB24:
      return smooth ? ImgWarpRowRgbSmooth : ImgWarpRowRgb;
    case IMG_CMYK32:
      return smooth ? ImgWarpRowCmykSmooth : ImgWarpRowCmyk;
    case IMG_GRAY8:
    case IMG_MASK8:
      return smooth ? ImgWarpRowGraySmooth : ImgWarpRowGray;
    case IMG_BITS1:
      return ImgWarpRowBits;
    case IMG_PALETTED:
      if (source->bitsPerPixel == 1) return ImgWarpRowBits;
      // Palette indices are copied even when smoothing is asked for, since a blend of two indices
      // would name an unrelated colour.
      if (source->bitsPerPixel == 8) return ImgWarpRowGray;
      return nullptr;
    default:
      return nullptr;
  }
}
