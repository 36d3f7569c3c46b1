/*
 * Reverses the pixels of each row, or the order of the rows, of an image rect in place. Both entry
 * points turn away unsupported pixel types, cut the rect to the image and pass the result, whose
 * edges are inclusive, to a loop over rows. Mirroring swaps single pixels between two held tiles;
 * flipping swaps spans of one tile column through a buffer allocated once per call. A failed lock
 * or a cancelled progress step ends either loop.
 */
#include "raster/composite/flip.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/kernels/bit_rows.h"
#include "raster/progress_steps.h"

namespace {

// Bits of a pixel of the image when it can be mirrored and flipped, else 0.
int32_t BitsOf(const ImageHeader* image) {
  switch (image->type) {
    case IMG_RGB24:
    case IMG_LAB24:
    case IMG_CMYK32:
    case IMG_GRAY8:
    case IMG_MASK8:
    case IMG_BITS1: return image->bitsPerPixel;
    case IMG_PALETTED: {
      const int32_t bits = image->bitsPerPixel;
      return bits == 1 || bits == 4 || bits == 8 ? bits : 0;
    }
    default: return 0;
  }
}

// The rect cut to the image; false when nothing of it is left.
bool CutRect(RectL* out, const ImageHeader* image, const RectL* rect) {
  RectL whole;
  RectOfImage(&whole, image);
  return RectIntersect(out, rect ? rect : &whole, &whole);
}

// The first pixel of a byte sits in its high bits. With 4 bits, pixel 3 starts at bit 12, so byte
// 1 is shifted by 8 - 4 - 4 = 0 and its low half is the value.
uint32_t GetPacked(const uint8_t* row, int64_t i, int32_t bits) {
  const int64_t at = i * bits;
  return (row[at >> 3] >> (8 - bits - (at & 7))) & ((1u << bits) - 1);
}

void SetPacked(uint8_t* row, int64_t i, int32_t bits, uint32_t v) {
  const int64_t at = i * bits;
  const int shift = int(8 - bits - (at & 7));
  const uint8_t mask = uint8_t(((1u << bits) - 1) << shift);
  row[at >> 3] = uint8_t((row[at >> 3] & ~mask) | (v << shift));
}

// Exchanges pixel i of row a with pixel j of row b.
void SwapPixel(uint8_t* a, int64_t i, uint8_t* b, int64_t j, int32_t bits) {
  if (bits >= 8) {
    const int32_t n = bits / 8;
    std::swap_ranges(a + i * n, a + i * n + n, b + j * n);
    return;
  }
  // Both pixels may lie in the same byte. The old value of a is saved first, and each SetPacked
  // reads the byte afresh, so the second write keeps the first.
  const uint32_t va = GetPacked(a, i, bits);
  SetPacked(a, i, bits, GetPacked(b, j, bits));
  SetPacked(b, j, bits, va);
}

int MirrorRows(DrawContext* ctx, ImageHeader* image, const RectL& r, int32_t bits) {
  ProgressSteps progress;
  const uint32_t rows = uint32_t(r.top - r.bottom + 1);
  ProgressStepsBegin(&progress, ctx, rows, ImgProgressRangeSteps(ctx));
  int ok = 1;
  for (int32_t y = r.bottom; ok && y <= r.top; ++y) {
    TileRec* left = nullptr;
    TileRec* right = nullptr;
    // The columns close in from both ends: with 5 columns the pairs are 0-4 and 1-3, and the
    // middle one stays. Near the middle both holders can name one tile, which is then locked
    // twice.
    for (int32_t xl = r.x0, xr = r.x1; ok && xl < xr; ++xl, --xr) {
      ok = TileHoldAt(&left, image, xl, y, TileLockForWrite) &&
           TileHoldAt(&right, image, xr, y, TileLockForWrite);
      if (ok) {
        SwapPixel(TileRowAddress(left, y), xl - left->rect.x0, TileRowAddress(right, y),
                  xr - right->rect.x0, bits);
      }
    }
    // Both holders are released before the results are joined, so a failure on one side does not
    // skip the other.
    const bool released = TileReleaseHeld(&right);
    ok = TileReleaseHeld(&left) && released && ok;
    ok = ok && ProgressStepsAt(&progress, uint32_t(y - r.bottom + 1));
  }
  return ok;
}

// Exchanges the span x0 .. x1 (one tile column) of rows b and t through the buffer.
bool SwapSpans(ImageHeader* image, int32_t x0, int32_t x1, int32_t b, int32_t t, int32_t bits,
               uint8_t* buffer) {
  TileRec* lower = ImgTileAt(image, x0, b);
  TileRec* upper = ImgTileAt(image, x0, t);
  if (!lower || !upper || !TileLockForWrite(lower)) return false;
  if (!TileLockForWrite(upper)) {
    TileUnlock(lower);
    return false;
  }
  const int64_t at = int64_t{x0 - lower->rect.x0} * bits, count = int64_t{x1 - x0 + 1} * bits;
  uint8_t* rb = TileRowAddress(lower, b) + (at >> 3);
  uint8_t* rt = TileRowAddress(upper, t) + (at >> 3);
  const int offset = int(at & 7);
  if (bits >= 8) {
    std::memcpy(buffer, rt, size_t(count / 8));
    std::memcpy(rt, rb, size_t(count / 8));
    std::memcpy(rb, buffer, size_t(count / 8));
  } else {
    // The end bytes of a packed span can also hold pixels outside the rect, so the copy is by
    // bits.
    BitsCopyRow(buffer, 0, rt, offset, int(count));
    BitsCopyRow(rt, offset, rb, offset, int(count));
    BitsCopyRow(rb, offset, buffer, 0, int(count));
  }
  const bool unlocked = TileUnlock(upper);
  return TileUnlock(lower) && unlocked;
}

int FlipRows(DrawContext* ctx, ImageHeader* image, const RectL& r, int32_t bits) {
  const int64_t width = int64_t{r.x1} - r.x0 + 1;
  // Room for the widest span, the whole rect, rounded up to bytes with one spare: 13 pixels of 4
  // bits take 7 + 1 bytes.
  auto* buffer = static_cast<uint8_t*>(MemAlloc(size_t((width * bits + 7) / 8 + 1)));
  if (!buffer) return 0;
  ProgressSteps progress;
  const uint32_t pairs = uint32_t(r.top - r.bottom + 1) / 2;
  ProgressStepsBegin(&progress, ctx, pairs, ImgProgressRangeSteps(ctx));
  int ok = 1;
  for (int32_t b = r.bottom, t = r.top; ok && b < t; ++b, --t) {
    for (int32_t x = r.x0; ok && x <= r.x1;) {
      const TileRec* tile = ImgTileAt(image, x, b);
      // The span stops at the tile's right edge, since SwapSpans addresses one tile per row. A
      // missing tile sets ok to 0 and ends the loop.
      const int32_t last = tile ? std::min(r.x1, tile->rect.x1) : x;
      ok = tile && SwapSpans(image, x, last, b, t, bits, buffer);
      x = last + 1;
    }
    ok = ok && ProgressStepsAt(&progress, uint32_t(b - r.bottom + 1));
  }
  MemFree(buffer);
  return ok;
}

}  // namespace

int ImgMirrorHorizontal(DrawContext* ctx, ImageHeader* image, const RectL* rect) {
  if (!image) return 0;
  const int32_t bits = BitsOf(image);
  if (!bits) return 0;
  RectL r;
  if (!CutRect(&r, image, rect)) return 1;
  return MirrorRows(ctx, image, r, bits);
}

int ImgFlipVertical(DrawContext* ctx, ImageHeader* image, const RectL* rect) {
  if (!image) return 0;
  const int32_t bits = BitsOf(image);
  if (!bits) return 0;
  RectL r;
  if (!CutRect(&r, image, rect)) return 1;
  return FlipRows(ctx, image, r, bits);
}
