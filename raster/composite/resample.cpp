/*
 * Prepares one destination row at a time from scaled source pixels, with all lasting state kept in
 * the Compositor. PixSetupResampling must run first, because the preparers call the row functions
 * it installs. A preparer has PixResampleSourceRow gather a converted line in srcBuffer and
 * srcMask, then resamples it horizontally. The point preparer writes straight to rowImage, while
 * the blend preparer weights several resampled rows together into rowImage and rowMask.
 * lastSrcRow, blendRowOf and the held tiles carry work from one destination row to the next, so
 * neighbouring rows avoid repeated reads.
 */
#include "raster/composite/resample.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/kernels/bit_rows.h"

namespace {

// Point sampling of pixels of N bytes.
template <int N>
void PointRowBytes(uint8_t* out, int32_t, const uint8_t* line, int32_t, int64_t a, int64_t b,
              int32_t count, int64_t e) {
  // Here e is the distance from the left edge of the pending output pixel to the right end of the
  // current line pixel, a source pixel being a wide and an output pixel b wide. An output pixel
  // takes the line pixel in which its right end falls. With a = 2, b = 4 and e = 2, line pixels 1
  // and 3 are copied; with a = 4, b = 2 and e = 4, each line pixel is copied twice.
  while (count > 0) {
    for (; e >= b && count > 0; e -= b, --count, out += N) std::memcpy(out, line, N);
    e += a;
    line += N;
  }
}

void PointRowBits(uint8_t* out, int32_t outBit, const uint8_t* line, int32_t lineBit, int64_t a,
                  int64_t b, int32_t count, int64_t e) {
  // Positions are counted in bits from the row starts, the highest bit of a byte being its
  // leftmost pixel, so neither row has to begin on a byte boundary.
  int64_t from = lineBit, to = outBit;
  while (count > 0) {
    const bool on = line[from >> 3] & (0x80 >> (from & 7));
    for (; e >= b && count > 0; e -= b, --count, ++to) {
      BitsFillRange(out + (to >> 3), int(to & 7), 1, on);
    }
    e += a;
    ++from;
  }
}

// The line pixel of map column k, held inside the line.
int64_t LineIndex(const ResampleLine* line, int64_t k) {
  // The line must hold at least one pixel, since a clamp whose upper bound is below its lower one
  // is undefined.
  return std::clamp<int64_t>(k - line->firstColumn, 0, line->count - 1);
}

// A line without a mask counts as wholly covered.
bool Covered(const ResampleLine* line, int64_t i) { return !line->mask || line->mask[i]; }

// Box average: destination pixel j spans [start + j SW, start + (j + 1) SW) and source pixel k
// spans [k DW, (k + 1) DW), in 1/DW of a source pixel.
template <int N>
void ShrinkRow(uint8_t* out, uint8_t* outMask, const ResampleLine* line, int64_t dw, int64_t sw,
               int32_t count, int64_t start) {
  // With dw = 2 and sw = 3, output pixel 0 spans [0, 3) and overlaps source pixel 0 by 2 and pixel
  // 1 by 1. Values 10 and 40 then give (2 * 10 + 1 * 40) / 3 = 20.
  for (int32_t j = 0; j < count; ++j, out += N) {
    const int64_t lo = start + j * sw, hi = lo + sw;
    uint64_t sum[N] = {};
    // Sums only the covered overlap, so masked-out pixels do not darken the average. Without a
    // mask it comes to sw.
    int64_t weight = 0;
    for (int64_t k = lo / dw; k * dw < hi; ++k) {
      const int64_t i = LineIndex(line, k);
      if (!Covered(line, i)) continue;
      const int64_t overlap = std::min(hi, (k + 1) * dw) - std::max(lo, k * dw);
      for (int c = 0; c < N; ++c) sum[c] += uint64_t(overlap) * line->pixels[i * N + c];
      weight += overlap;
    }
    if (outMask) outMask[j] = weight ? 255 : 0;
    // Nothing covered: the output bytes keep their old contents, and only outMask tells the pixel
    // is empty. Skipping also avoids dividing by zero.
    if (!weight) continue;
    for (int c = 0; c < N; ++c) out[c] = uint8_t(sum[c] / uint64_t(weight));
  }
}

// Linear interpolation: destination pixel j samples the map at P / 2DW source pixels, with
// P = 2 (start + j SW), source pixel k having its centre at k + 1/2. Equal widths copy.
template <int N>
void StretchRow(uint8_t* out, uint8_t* outMask, const ResampleLine* line, int64_t dw, int64_t sw,
                int32_t count, int64_t start) {
  auto copy = [&](int32_t j, int64_t k) {
    const int64_t i = LineIndex(line, k);
    std::memcpy(out + int64_t{j} * N, line->pixels + i * N, N);
    if (outMask) outMask[j] = Covered(line, i) ? 255 : 0;
  };
  // With dw = 4, sw = 2 and start = 0, p runs 0, 4, 8, 12. The first pixel copies source 0, the
  // second interpolates with g = 0 and so equals source 0, the third is the mean of both, and the
  // fourth copies source 1.
  for (int32_t j = 0; j < count; ++j) {
    if (dw == sw) {
      copy(j, start / dw + j);
      continue;
    }
    const int64_t p = 2 * (start + j * sw);
    if (p < dw) {
      copy(j, 0);
    } else if (p >= 2 * dw * sw - dw) {
      copy(j, sw - 1);
    } else {
      // Source centres lie at odd multiples of dw in units of p, so k is the last centre at or
      // before p and g the distance past it, out of 2 * dw.
      const int64_t k = (p - dw) / (2 * dw), g = (p - dw) % (2 * dw);
      const int64_t i0 = LineIndex(line, k), i1 = LineIndex(line, k + 1);
      const bool c0 = Covered(line, i0), c1 = Covered(line, i1);
      if (outMask) outMask[j] = c0 || c1 ? 255 : 0;
      // With one neighbour covered, its pixel is copied unblended, so the uncovered one never
      // bleeds in. With neither covered the output stays as it was.
      if (c0 != c1) {
        std::memcpy(out + int64_t{j} * N, line->pixels + (c0 ? i0 : i1) * N, N);
      } else if (c0) {
        for (int c = 0; c < N; ++c) {
          out[j * N + c] = uint8_t(((2 * dw - g) * line->pixels[i0 * N + c] +
                                    g * line->pixels[i1 * N + c]) / (2 * dw));
        }
      }
    }
  }
}

struct RowsOfType {
  PointRow point;
  ResampleRow shrink;
  ResampleRow stretch;
};

template <int N>
constexpr RowsOfType kRows = {&PointRowBytes<N>, &ShrinkRow<N>, &StretchRow<N>};

int32_t BytesOf(const Compositor* c) { return c->workBits / 8; }

// Copies one pixel of the line from position `from` to `to` (pixel indices).
void CopyLinePixel(Compositor* c, int64_t to, int64_t from) {
  uint8_t* line = c->srcBuffer;
  if (c->workBits == 1) {
    BitsCopyRow(line + (to >> 3), int(to & 7), line + (from >> 3), int(from & 7), 1);
  } else {
    std::memcpy(line + to * BytesOf(c), line + from * BytesOf(c), size_t(BytesOf(c)));
  }
  if (c->resampleMask) c->srcMask[to] = c->srcMask[from];
}

// Mask bytes of source pixels a .. b of row y; pixels outside the mask image are not covered.
int ReadMaskLine(Compositor* c, int32_t y, int32_t a, int32_t b, uint8_t* out) {
  ImageHeader* mask = c->srcImage->mask;
  const RectL& at = c->srcImage->maskRect;
  const int32_t my = y - at.bottom;
  // Clearing first lets the early return and any columns the loop does not reach read as
  // uncovered. A missing mask or a row outside it is therefore a success, not a failure.
  std::memset(out, 0, size_t(b - a + 1));
  if (!mask || my < 0 || my >= mask->height) return 1;
  for (int32_t x = std::max(a, at.x0); x <= b && x - at.x0 < mask->width;) {
    TileRec* tile = ImgTileAt(mask, x - at.x0, my);
    if (!tile || !TileLockForRead(tile)) return 0;
    const int32_t last = std::min(b, tile->rect.x1 + at.x0);
    std::memcpy(out + (x - a), TileRowAddress(tile, my) + (x - at.x0 - tile->rect.x0),
                size_t(last - x + 1));
    TileUnlock(tile);
    x = last + 1;
  }
  return 1;
}

// Locks a source tile of row y for reading, solid tiles left solid. Scaled rows keep the tiles
// of the current row of tiles locked, so that the rows that follow read them without going
// through the tile cache again; the others unlock each tile after use.
int LockSourceTile(Compositor* c, TileRec* tile, int32_t y) {
  // Without scaling the caller must unlock the tile itself; with scaling the lock belongs to
  // heldTiles.
  if (!c->scaling) return TileLockReadSolid(tile);
  const ImageHeader* image = c->srcImage;
  const int32_t row = y / image->tileHeight, column = tile->rect.x0 / image->tileWidth;
  if (row != c->heldTileRow) {
    // The release comes before the new row number is stored because it resets heldTileRow to -1.
    PixReleaseHeldTiles(c);
    c->heldTileRow = row;
  }
  if (!c->heldTiles) {
    c->heldTiles = static_cast<TileRec**>(MemCalloc(size_t(image->tilesAcross), sizeof(TileRec*)));
    if (!c->heldTiles) return 0;
  }
  // One slot per tile column: a filled slot means the lock is already held, so it is not taken
  // twice. A tile is recorded only after its lock succeeds, which keeps the release from unlocking
  // one that was never locked.
  if (c->heldTiles[column]) return 1;
  if (!TileLockReadSolid(tile)) return 0;
  c->heldTiles[column] = tile;
  return 1;
}

}  // namespace

// Entries are cleared as they are unlocked, so a second call finds nothing to do. The array itself
// stays allocated for the next row of tiles.
void PixReleaseHeldTiles(Compositor* comp) {
  if (comp->heldTiles) {
    for (int32_t i = 0; i < comp->srcImage->tilesAcross; ++i) {
      if (comp->heldTiles[i]) TileUnlock(comp->heldTiles[i]);
      comp->heldTiles[i] = nullptr;
    }
  }
  comp->heldTileRow = -1;
}

int32_t PixChannelsOf(int32_t workType) {
  switch (workType) {
    case IMG_RGB24:
    case IMG_LAB24: return 3;
    case IMG_CMYK32: return 4;
    default: return 1;
  }
}

int PixSetupResampling(Compositor* comp) {
  const RowsOfType* rows;
  switch (comp->workType) {
    case IMG_RGB24:
    case IMG_LAB24: rows = &kRows<3>; break;
    case IMG_CMYK32: rows = &kRows<4>; break;
    case IMG_GRAY8:
    case IMG_MASK8: rows = &kRows<1>; break;
    case IMG_PALETTED:
      // Palette indices cannot be averaged, as a mean of two indices may name an unrelated colour.
      if (comp->resampleMode != CTX_RESAMPLE_POINT) return 0;
      rows = &kRows<1>;
      break;
    case IMG_BITS1:
      comp->resampleMode = CTX_RESAMPLE_POINT;
      comp->nearestRow = PointRowBits;
      return 1;
    default: return 0;
  }
  comp->nearestRow = rows->point;
  comp->shrinkRow = rows->shrink;
  comp->stretchRow = rows->stretch;
  return 1;
}

int PixResampleSourceRow(Compositor* comp, int32_t y, int32_t x0, int32_t x1) {
  ImageHeader* image = comp->srcImage;
  if (x1 < x0 || image->width <= 0 || image->height <= 0) return 0;
  y = std::clamp(y, 0, image->height - 1);
  // With x0 = -2, x1 = 5 and a width of 4, a = 0 and b = 3. The pixels read land at buffer
  // positions 2 to 5, then positions 0 and 1 repeat position 2, and 6 and 7 repeat position 5.
  const int32_t a = std::clamp(x0, 0, image->width - 1), b = std::clamp(x1, 0, image->width - 1);
  const int32_t srcBits = image->bitsPerPixel;
  int64_t outBit = int64_t{a - x0} * comp->workBits;
  for (int32_t x = a; x <= b;) {
    TileRec* tile = ImgTileAt(image, x, y);
    if (!tile || !LockSourceTile(comp, tile, y)) return 0;
    const int32_t last = std::min(b, tile->rect.x1), n = last - x + 1;
    uint8_t solid[4];
    const bool isSolid = CompSolidPixel(tile, srcBits, solid);
    const int64_t inBit = isSolid ? 0 : int64_t{x - tile->rect.x0} * srcBits;
    const uint8_t* in = isSolid ? solid : TileRowAddress(tile, y) + (inBit >> 3);
    // A solid tile stands for its one pixel repeated: that pixel is converted and copied.
    const int32_t converted = isSolid ? 1 : n;
    uint8_t pixel[4];
    uint8_t* out = isSolid ? pixel : comp->srcBuffer + (outBit >> 3);
    const int32_t outOffset = isSolid ? 0 : int32_t(outBit & 7);
    if (comp->srcReader) {
      // The reader arguments are copied because the bit offsets differ for each tile's span.
      ConvertRowArgs args = comp->srcReaderArgs;
      args.inBitOffset = int32_t(inBit & 7);
      args.outBitOffset = outOffset;
      comp->srcReader(&args, converted, out, in);
    } else if (srcBits == 1) {
      BitsCopyRow(out, outOffset, in, int(inBit & 7), converted);
    } else {
      std::memcpy(out, in, size_t(converted) * (srcBits / 8));
    }
    if (isSolid) CompFillPixels(comp->srcBuffer, outBit, pixel, comp->workBits, n);
    if (!comp->scaling) TileUnlock(tile);
    outBit += int64_t{n} * comp->workBits;
    x = last + 1;
  }
  // Must precede the edge copies below, which repeat the mask bytes along with the pixels.
  if (comp->resampleMask && !ReadMaskLine(comp, y, a, b, comp->srcMask + (a - x0))) return 0;
  // Columns beyond the image repeat its edge pixels.
  for (int64_t i = 0; i < a - x0; ++i) CopyLinePixel(comp, i, a - x0);
  for (int64_t i = int64_t{b} - x0 + 1; i <= int64_t{x1} - x0; ++i) {
    CopyLinePixel(comp, i, int64_t{b} - x0);
  }
  return 1;
}

int PixPreparePointRow(Compositor* comp, int32_t y) {
  const int64_t sw = comp->srcMapWidth, sh = comp->srcMapHeight;
  const int64_t dw = comp->dstMapWidth, dh = comp->dstMapHeight;
  const int32_t s = int32_t(comp->srcMap.bottom + (y - comp->dstMap.bottom) * sh / dh);
  // Rows that map to the same source row reuse rowImage: with sh = 2 and dh = 6, three destination
  // rows share each one. This holds only while the region, the window and rowImage are unchanged.
  if (s == comp->lastSrcRow) return 1;
  if (!PixResampleSourceRow(comp, s, comp->srcWindow.x0, comp->srcWindow.x1)) return 0;
  // The remainder r % dw is how far the region's left edge lies inside its first source pixel, so
  // the line must begin with that pixel.
  const int64_t r = int64_t{comp->dstRegion.x0 - comp->dstMap.x0} * sw;
  comp->nearestRow(comp->rowImage, 0, comp->srcBuffer, 0, dw, sw, RectWidth(comp->dstRegion),
                   dw - r % dw);
  // Recorded only after success, so a failed read is not mistaken for a finished row.
  comp->lastSrcRow = s;
  return 1;
}

int PixPrepareBlendRow(Compositor* comp, int32_t y) {
  const int64_t sw = comp->srcMapWidth, sh = comp->srcMapHeight;
  const int64_t dw = comp->dstMapWidth, dh = comp->dstMapHeight;
  const int32_t n = RectWidth(comp->dstRegion), channels = PixChannelsOf(comp->workType);
  // The row's position in the map, in 1/dh of a source row.
  const int64_t d = int64_t{y - comp->dstMap.bottom} * sh;
  const int64_t bottom = comp->srcMap.bottom;
  const bool masked = comp->resampleMask;

  // The horizontally resampled source row `row` into a line of n pixels.
  auto build = [&](int64_t row, uint8_t* out, uint8_t* outMask) {
    if (!PixResampleSourceRow(comp, int32_t(row), comp->srcWindow.x0, comp->srcWindow.x1)) {
      return false;
    }
    const ResampleLine line = {comp->srcBuffer, masked ? comp->srcMask : nullptr,
                               comp->srcWindow.x0 - comp->srcMap.x0,
                               RectWidth(comp->srcWindow)};
    const int64_t start = int64_t{comp->dstRegion.x0 - comp->dstMap.x0} * sw;
    (dw < sw ? comp->shrinkRow : comp->stretchRow)(out, outMask, &line, dw, sw, n, start);
    return true;
  };
  if (dh == sh) return build(bottom + (y - comp->dstMap.bottom), comp->rowImage, comp->rowMask);

  // The source rows and their weights.
  int64_t first, last;
  // Captures first and last by reference, so it may be called only once they are set below. When
  // shrinking, the weights add up to sh: dh = 2, sh = 5 and d = 5 give rows 2, 3 and 4 the weights
  // 1, 2 and 2. When growing between two rows they add up to 2 * dh.
  auto weightOf = [&](int64_t i) -> int64_t {
    if (dh < sh) {
      if (i == first) return dh * (i - bottom + 1) - d;
      if (i == last) return d + sh - dh * (i - bottom);
      return dh;
    }
    if (first == last) return 1;
    const int64_t f = first - bottom;
    return i == first ? (2 * f + 3) * dh - 2 * d : 2 * d - (2 * f + 1) * dh;
  };
  if (dh < sh) {
    first = bottom + d / dh;
    last = bottom + (d + sh - 1) / dh;
  } else if (2 * d < dh) {
    first = last = bottom;
  } else if (2 * (dh * sh - d) <= dh) {
    first = last = bottom + sh - 1;
  } else {
    first = bottom + (2 * d - dh) / (2 * dh);
    last = first + 1;
  }

  const size_t values = size_t(n) * channels;
  std::fill(comp->sums, comp->sums + values, 0);
  if (masked) std::fill(comp->maskSums, comp->maskSums + n, 0);
  int64_t total = 0;
  for (int64_t i = first; i <= last; ++i) {
    // A cached row, or the blend row that holds no other row of this destination row.
    int slot = 0;
    while (slot < comp->rowsBlended && comp->blendRowOf[slot] != i) ++slot;
    if (slot == comp->rowsBlended) {
      // The second slot is taken only when the first holds a row this blend needs. When growing
      // moves from rows 0 and 1 to 1 and 2, row 1 is found in slot 1 and row 2 replaces row 0.
      slot = comp->rowsBlended == 2 && comp->blendRowOf[0] >= first && comp->blendRowOf[0] <= last;
      // Marked empty before building, so a failure cannot leave the old row number on overwritten
      // pixels.
      comp->blendRowOf[slot] = -1;
      if (!build(i, comp->blendRows + slot * values, masked ? comp->maskRows + slot * n : nullptr)) {
        return 0;
      }
      comp->blendRowOf[slot] = int32_t(i);
    }
    const int64_t w = weightOf(i);
    // A row centred exactly on the sample point leaves its neighbour a weight of 0.
    if (w <= 0) continue;
    total += w;
    const uint8_t* pixels = comp->blendRows + slot * values;
    const uint8_t* mask = masked ? comp->maskRows + slot * n : nullptr;
    for (int32_t j = 0; j < n; ++j) {
      if (masked && !mask[j]) continue;
      if (masked) comp->maskSums[j] += uint64_t(w);
      for (int32_t c = 0; c < channels; ++c) {
        comp->sums[j * channels + c] += uint64_t(w) * pixels[j * channels + c];
      }
    }
  }
  if (total < 1) return 0;
  for (int32_t j = 0; j < n; ++j) {
    // With a mask, each pixel is divided by the weight of the rows that covered it, not by the
    // full total. A pixel no row covered gets mask 0 and keeps its old rowImage bytes.
    const uint64_t divisor = masked ? comp->maskSums[j] : uint64_t(total);
    if (masked) comp->rowMask[j] = divisor ? 255 : 0;
    if (!divisor) continue;
    for (int32_t c = 0; c < channels; ++c) {
      comp->rowImage[j * channels + c] = uint8_t(comp->sums[j * channels + c] / divisor);
    }
  }
  return 1;
}
