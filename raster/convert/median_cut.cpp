// The median-cut palette builder over the 32768-cell histogram of an image source.
#include <cstring>
#include <vector>

#include "foundation/memory/memory.h"
#include "raster/convert/pal_builders.h"

namespace {

constexpr int32_t kSide = 32;

// Red varies slowest: (1, 2, 3) is cell 1024 + 64 + 3 = 1091, and (31, 31, 31) is the last, 32767.
inline int32_t Cell(int32_t r, int32_t g, int32_t b) { return r * 1024 + g * 32 + b; }

// A box of cells, inclusive bounds per axis (red, green, blue).
struct PalCutBox {
  int64_t count;
  uint8_t lower[3];
  uint8_t upper[3];
  uint8_t mean[3];
  // Cleared once all the box's pixels prove to lie in one cell, so that it is not chosen again.
  bool splittable;
};

// Calls fn(r, g, b, count) for every cell of the box.
template <typename Fn>
void EachCell(const PalCutBox& box, const uint16_t* counts, Fn fn) {
  for (int32_t r = box.lower[0]; r <= box.upper[0]; ++r) {
    for (int32_t g = box.lower[1]; g <= box.upper[1]; ++g) {
      for (int32_t b = box.lower[2]; b <= box.upper[2]; ++b) fn(r, g, b, counts[Cell(r, g, b)]);
    }
  }
}

// Splits the fullest splittable box at the median of its widest axis: false when no box can be
// split.
bool PalMedianCutSplit(std::vector<PalCutBox>& boxes, const uint16_t* counts) {
  // Each pass either splits a box and returns or retires one, so the loop ends.
  for (;;) {
    PalCutBox* chosen = nullptr;
    for (PalCutBox& box : boxes) {
      if (box.splittable && (!chosen || box.count > chosen->count)) chosen = &box;
    }
    if (!chosen) return false;
    int64_t bins[3][kSide] = {};
    EachCell(*chosen, counts, [&](int32_t r, int32_t g, int32_t b, int64_t n) {
      bins[0][r] += n, bins[1][g] += n, bins[2][b] += n;
    });
    int32_t first[3], extent[3];
    for (int a = 0; a < 3; ++a) {
      // Trims empty margins for measuring only; the box keeps its stored bounds.
      int32_t lo = chosen->lower[a], hi = chosen->upper[a];
      while (lo < hi && !bins[a][lo]) ++lo;
      while (hi > lo && !bins[a][hi]) --hi;
      first[a] = lo;
      extent[a] = hi - lo;
    }
    if (!extent[0] && !extent[1] && !extent[2]) {
      chosen->splittable = false;  // every pixel in one cell
      continue;
    }
    // Ties go to the later axis: equal red and green extents above blue's choose green.
    const int axis = extent[0] > extent[1] && extent[0] > extent[2] ? 0
                     : extent[1] > extent[2]                        ? 1
                                                                    : 2;
    int32_t stop = first[axis];
    int64_t sum = bins[axis][stop];
    while (sum < chosen->count / 2) sum += bins[axis][++stop];
    // The upper part must keep some pixels. Bins 1, 0, 9 (half is 5) sum to 10 only at the third,
    // so it is given back: the lower part holds 1, the upper 9. A nonzero extent means two
    // occupied bins, so the lower part is not empty either.
    if (sum == chosen->count) sum -= bins[axis][stop--];
    PalCutBox added = *chosen;
    chosen->upper[axis] = uint8_t(stop);
    chosen->count = sum;
    added.lower[axis] = uint8_t(stop + 1);
    added.count -= sum;
    // Must follow the last use of chosen, since a growing vector may move its boxes.
    boxes.push_back(added);
    return true;
  }
}

// Each box's mean colour, brightest (59 G + 30 R + 11 B) first, as blue, green, red.
void PalMedianCutColors(std::vector<PalCutBox>& boxes, const uint16_t* counts, uint8_t* entries) {
  for (PalCutBox& box : boxes) {
    int64_t sums[3] = {};
    EachCell(box, counts, [&](int32_t r, int32_t g, int32_t b, int64_t n) {
      sums[0] += r * n, sums[1] += g * n, sums[2] += b * n;
    });
    for (int a = 0; a < 3; ++a) {
      // Scales 0..31 to 0..255 with one truncating division: a mean of 16 gives 131, 31 gives 255.
      box.mean[a] = box.count ? uint8_t(sums[a] * 255 / (box.count * (kSide - 1))) : 0;
    }
  }
  auto key = [](const PalCutBox& b) { return 59 * b.mean[1] + 30 * b.mean[0] + 11 * b.mean[2]; };
  for (size_t a = 0; a < boxes.size(); ++a) {
    for (size_t b = a + 1; b < boxes.size(); ++b) {
      if (key(boxes[a]) < key(boxes[b])) std::swap(boxes[a], boxes[b]);
    }
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    entries[3 * i] = boxes[i].mean[2];
    entries[3 * i + 1] = boxes[i].mean[1];
    entries[3 * i + 2] = boxes[i].mean[0];
  }
}

}  // namespace

int PalMedianCutSource(PalSource* source, uint8_t* entries, int32_t n) {
  if (n <= 0) return 0;
  uint16_t* counts = PalSourceCounts(source);
  if (!counts) return 0;
  int64_t occupied = 0, total = 0;
  for (int32_t c = 0; c < 32768; ++c) {
    occupied += counts[c] != 0;
    total += counts[c];
  }
  // Every box holds at least one occupied cell, so more boxes than occupied cells are impossible.
  // An empty histogram gives k = 0: the entries stay untouched and the result is 0.
  const int64_t k = std::min<int64_t>(occupied, n);
  std::vector<PalCutBox> boxes;
  if (k > 0) {
    boxes.reserve(size_t(k));
    boxes.push_back({total, {0, 0, 0}, {kSide - 1, kSide - 1, kSide - 1}, {}, true});
    while (int64_t(boxes.size()) < k && PalMedianCutSplit(boxes, counts)) {
    }
    PalMedianCutColors(boxes, counts, entries);
  }
  // The histogram belongs to this function, and the splitting and averaging above both read it, so
  // it is freed last.
  MemFree(counts);
  return int(boxes.size());
}
