/*
 * Computes the 3x3 effects one channel of one row at a time. A row function hands EachPixel a
 * small body, which gets the nine values around a pixel as ints and returns the byte to store. The
 * bodies do their own arithmetic with the object's settings or send a target value through its
 * strength and clamp blocks. FxWeightedRow reads the product tables instead, and FxWeightedBlock
 * calls it for each channel of a whole block. The object is only read here, so it must be complete
 * before the first row.
 */
#include "effects/engine/table3x3_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "effects/engine/fx_helpers.h"

namespace {

// The nine values around a pixel, in the weights' order: below left, below, below right, left,
// the pixel, right, above left, above, above right.
enum { BL, B, BR, L, X, R, AL, A, AR };

// The destination must not overlap the source rows: a pixel's left neighbour is read after that
// neighbour's result was stored. Without an edge flag the column just outside the row is read, so
// it must exist.
template <class F>
void EachPixel(const uint8_t* below, const uint8_t* row, const uint8_t* above, uint8_t* dst,
               int32_t width, int32_t step, bool leftEdge, bool rightEdge, F f) {
  for (int32_t i = 0; i < width; ++i) {
    const int64_t c = int64_t{i} * step;
    const int64_t l = i == 0 && leftEdge ? c : c - step;
    const int64_t r = i == width - 1 && rightEdge ? c : c + step;
    const int32_t n[9] = {below[l], below[c], below[r], row[l],  row[c],
                          row[r],   above[l], above[c], above[r]};
    dst[c] = f(n);
  }
}

// A comma in a body must stand inside parentheses, or the preprocessor takes it for a second
// argument. The lambda's return type is deduced, so all returns of one body must have the same
// type, hence uint8_t{128} and the casts.
#define EACH_PIXEL(body) \
  EachPixel(below, row, above, dst, width, step, leftEdge, rightEdge, [&](const int32_t* n) body)

inline int32_t Neighbours(const int32_t* n) { return n[BL] + n[B] + n[BR] + n[L] + n[R] + n[AL] + n[A] + n[AR]; }

// The 1 2 1 / 2 4 2 / 1 2 1 mean of the nine values.
inline int32_t BellMean(const int32_t* n) {
  return (n[BL] + 2 * n[B] + n[BR] + 2 * n[L] + 4 * n[X] + 2 * n[R] + n[AL] + 2 * n[A] + n[AR]) /
         16;
}

// X moved towards the target by the strength block.
inline uint8_t Through(const FxTableObject* o, int32_t t, int32_t x) {
  // t - x lies in -255..255 and both pointers stand inside their blocks, so negative indices are
  // valid. An object built with strength -1 has neither block.
  return o->clamp[x + o->strength[t - x]];
}

// The four means of three pixels through the centre: horizontal, above left to below right,
// vertical, below left to above right.
inline void LineMeans(const int32_t* n, int32_t* m) {
  // 341 / 1024 is just under a third; the + 1 makes up for it, so three equal values v give v
  // again: for 100, 301 * 341 / 1024 = 100, where 300 would give 99.
  m[0] = (n[L] + n[X] + n[R] + 1) * 341 / 1024;
  m[1] = (n[AL] + n[X] + n[BR] + 1) * 341 / 1024;
  m[2] = (n[B] + n[X] + n[A] + 1) * 341 / 1024;
  m[3] = (n[BL] + n[X] + n[AR] + 1) * 341 / 1024;
}

// The first mean whose distance from X beats every later one (smaller, or with `larger` larger).
inline int32_t PickLine(const int32_t* m, int32_t x, bool larger) {
  // The comparison is strict, so the last of equal extremes is picked: distances 5, 5, 7, 9 give
  // m[1] for the smallest, and four equal ones fall through to m[3].
  int32_t d[4];
  for (int32_t i = 0; i < 4; ++i) d[i] = std::abs(m[i] - x);
  for (int32_t i = 0; i < 3; ++i) {
    bool wins = true;
    for (int32_t k = i + 1; k < 4; ++k) wins = wins && (larger ? d[i] > d[k] : d[i] < d[k]);
    if (wins) return m[i];
  }
  return m[3];
}

// The levels of a channel: Lab's a and b stay neutral.
inline bool Neutral(const FxTableObject* o, int32_t channel) {
  return o->type == 11 && channel > 0;
}

}  // namespace

// The detail term is 0 on a flat area. With X 100, neighbours of 90, keep 100 and detail 10 the
// result is 100 + 80 * 10 / 50 = 116.
FX_TABLE_ROW(FxEdgeEnhanceRow) {
  (void)channel;
  EACH_PIXEL({
    return FxClampByte(n[X] * object->keep / 100 + (8 * n[X] - Neighbours(n)) * object->detail / 50);
  });
}

FX_TABLE_ROW(FxEdgeOnColourRow) {
  const int32_t k = object->colour[channel];
  EACH_PIXEL({
    const int32_t e = object->level * (8 * n[X] - Neighbours(n));
    return FxClampByte(e > 160 ? e + (255 - k) : e + k);
  });
}

FX_TABLE_ROW(FxSoften3Row) {
  (void)channel;
  // The weights add up to 10 and 3277 / 32768 is just over a tenth, so a flat area keeps its value
  // despite the truncation.
  EACH_PIXEL({
    const int32_t t = (Neighbours(n) + 2 * n[X]) * 3277 / 32768;
    return Through(object, t, n[X]);
  });
}

FX_TABLE_ROW(FxBlur3Row) {
  (void)channel;
  EACH_PIXEL({
    return Through(object, BellMean(n), n[X]);
  });
}

// The mean nearest to X follows the line the pixel lies on. On a vertical line of 100 over 0 the
// means are 33, 33, 100, 33, so the target is 100 and the line survives.
FX_TABLE_ROW(FxLineSmoothRow) {
  (void)channel;
  EACH_PIXEL({
    int32_t m[4];
    LineMeans(n, m);
    return Through(object, PickLine(m, n[X], false), n[X]);
  });
}

FX_TABLE_ROW(FxLineContrastRow) {
  (void)channel;
  EACH_PIXEL({
    int32_t m[4];
    LineMeans(n, m);
    return Through(object, PickLine(m, n[X], true), n[X]);
  });
}

FX_TABLE_ROW(FxLocalContrastRow) {
  (void)channel;
  // A deviation under 2 counts as 1, which avoids dividing by 0 and makes d - d / sd zero, so
  // nearly flat areas stay as they are. With X 130, mean 100, deviation 10 and level 50, 27 * 50 /
  // 100 = 13 is added.
  EACH_PIXEL({
    const int32_t m = (Neighbours(n) + n[X]) / 9;
    int32_t squares = 0;
    for (int32_t i = 0; i < 9; ++i) squares += (n[i] - m) * (n[i] - m);
    int32_t sd = static_cast<int32_t>(FxISqrt(uint32_t(squares / 9)));
    if (sd < 2) sd = 1;
    const int32_t d = n[X] - m;
    return FxClampByte(n[X] + (d - d / sd) * object->level / 100);
  });
}

// The level correction: X moved away from the bell mean of its neighbourhood by level / 100 of
// their difference, alike on every channel: a flat area keeps its level, and edges and fine
// detail gain contrast.
FX_TABLE_ROW(FxTable78Row) {
  (void)channel;
  EACH_PIXEL({
    return FxClampByte(n[X] + (n[X] - BellMean(n)) * object->level / 100);
  });
}

// The two gradients run along the diagonals. Without a mode, the xor darkens from a light of 255
// and brightens from one of 0: level 100 and magnitude 51 give e = 20, and 255 becomes 235.
FX_TABLE_ROW(FxFindEdgesRow) {
  const bool neutral = Neutral(object, channel);
  EACH_PIXEL({
    if (neutral) return uint8_t{128};
    const int32_t g1 = 3 * (n[L] + n[AL] + n[A]) - 3 * (n[B] + n[R] + n[BR]);
    const int32_t g2 = 3 * (n[L] + n[BL] + n[B]) - 3 * (n[A] + n[R] + n[AR]);
    const int32_t magnitude = static_cast<int32_t>(FxISqrt(uint32_t(g1 * g1 + g2 * g2)));
    if (object->mode) return magnitude > 255 - object->level ? object->dark : object->light;
    const int32_t e = std::min(object->level * magnitude / 255, 255);
    return static_cast<uint8_t>(object->light ^ e);
  });
}

// For X at or over f, c ends as the number of neighbours under f; otherwise it is minus the number
// at or over f. So mode 0 draws the line on the upper side of the level and mode 1 on the lower
// side.
FX_TABLE_ROW(FxContourRow) {
  const bool neutral = Neutral(object, channel);
  const int32_t f = object->level + object->mode;
  EACH_PIXEL({
    if (neutral) return uint8_t{128};
    int32_t c = n[X] >= f ? 8 : 0;
    for (int32_t i = 0; i < 9; ++i)
      if (i != X && n[i] >= f) --c;
    const bool dark = object->mode ? c < 0 : c > 0;
    return dark ? object->dark : object->light;
  });
}

FX_TABLE_ROW(FxMedian3Row) {
  (void)channel;
  EACH_PIXEL({
    if (object->mode) {
      // nth_element reorders its input and n is const, so it works on a copy; v[4] is then the
      // fifth smallest of nine.
      int32_t v[9];
      std::copy(n, n + 9, v);
      std::nth_element(v, v + 4, v + 9);
      return static_cast<uint8_t>(v[4]);
    }
    const int32_t t = (Neighbours(n) + n[X] + 1) * 455 / 4096;
    return static_cast<uint8_t>(std::abs(t - n[X]) > object->detail ? t : n[X]);
  });
}

void FxWeightedRow(const uint8_t* below, const uint8_t* row, const uint8_t* above, uint8_t* dst,
                   int32_t channel, int32_t width, int32_t step, const FxTableObject* object,
                   bool leftEdge, bool rightEdge) {
  // A divisor below 1 counts as 1. The 64-bit sum keeps level * sum from overflowing before the
  // clamp.
  const int64_t divisor = std::max<int64_t>(object->divisor, 1);
  EACH_PIXEL({
    int64_t sum = 0;
    for (int32_t k = 0; k < 9; ++k) sum += object->table[k][n[k]];
    const int64_t add = object->mode ? object->colour[channel] : n[X];
    return static_cast<uint8_t>(std::clamp<int64_t>(object->level * sum / divisor + add, 0, 255));
  });
}

void FxWeightedBlock(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                     int32_t width, int32_t height, const FxTableObject* object, int32_t edges) {
  const int32_t bpp = object->bytesPerPixel;
  for (int32_t j = 0; j < height; ++j) {
    const uint8_t* at = src + int64_t{j} * srcStride;
    // A missing outer row is replaced by the block's own row. Without the flag, the row one stride
    // outside the block is read.
    const uint8_t* below = j == 0 && (edges & 4) ? at : at - srcStride;
    const uint8_t* above = j == height - 1 && (edges & 8) ? at : at + srcStride;
    uint8_t* out = dst + int64_t{j} * dstStride;
    for (int32_t c = 0; c < bpp; ++c)
      FxWeightedRow(below + c, at + c, above + c, out + c, c, width, bpp, object, edges & 1,
                    edges & 2);
  }
}

uint32_t FxISqrt(uint32_t n) {
  // 64 bits matter in the loops below: for n near 2^32 the root is 65535, and 65536 squared would
  // wrap to 0 in 32 bits.
  uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return static_cast<uint32_t>(r);
}
