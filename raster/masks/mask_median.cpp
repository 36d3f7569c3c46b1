#include "raster/masks/mask_median.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/memory/memory.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/masks/mask_bands.h"
#include "raster/masks/mask_bounds.h"
#include "raster/masks/mask_lines.h"

namespace {

// Slides along a row whose changes are gathered at a time, one bit each.
constexpr int32_t CHUNK = 64;
// Bytes after each padded row, so that a chunk's compares may read past the row's end.
constexpr int32_t ROW_SLACK = CHUNK;
constexpr int64_t OUT_BLOCK_BYTES = 256 * 1024;

// The levels inside a window (and their counts by sixteens, to step over empty levels), their
// odd count, the median m and the count of levels below it: below <= half < below + count[m].
struct Window {
  int32_t count[256];
  int32_t sixteens[16];
  int32_t half;
  int32_t m;
  int32_t below;
};

inline void Add(Window* w, int level, int32_t by) {
  w->count[level] += by;
  w->sixteens[level >> 4] += by;
}

// The nearest level below (above) m that the window holds; there is one.
inline int32_t Lower(const Window* w, int32_t m) {
  while (m & 15) {
    if (w->count[--m]) return m;
  }
  int32_t b = (m >> 4) - 1;
  while (!w->sixteens[b]) --b;
  m = b * 16 + 15;
  while (!w->count[m]) --m;
  return m;
}
inline int32_t Higher(const Window* w, int32_t m) {
  while ((m & 15) != 15) {
    if (w->count[++m]) return m;
  }
  int32_t b = (m >> 4) + 1;
  while (!w->sixteens[b]) ++b;
  m = b * 16;
  while (!w->count[m]) ++m;
  return m;
}

// m and below found again after the counts changed, from where they were (below counting the
// levels under the old m).
inline void Refind(Window* w) {
  while (w->below > w->half) {
    w->m = Lower(w, w->m);
    w->below -= w->count[w->m];
  }
  while (w->below + w->count[w->m] <= w->half) {
    w->below += w->count[w->m];
    w->m = Higher(w, w->m);
  }
}

void FindMedian(Window* w) {
  w->m = 0;
  w->below = 0;
  if (!w->count[0]) w->m = Higher(w, 0);
  Refind(w);
}

inline void Count(Window* w, const uint8_t* row, int32_t lo, int32_t hi, int32_t by) {
  for (int32_t c = lo; c <= hi; ++c) Add(w, row[c], by);
}

// Bit i set where a[i] and b[i] differ, for i below `length` (at most CHUNK); both are readable
// for CHUNK bytes.
inline uint64_t DiffBits(const uint8_t* a, const uint8_t* b, int32_t length) {
  uint64_t bits = 0;
#if defined(__SSE2__)
  for (int32_t i = 0; i < CHUNK; i += 16) {
    const __m128i same = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
    bits |= uint64_t(uint16_t(~_mm_movemask_epi8(same))) << i;
  }
  if (length < CHUNK) bits &= (uint64_t{1} << length) - 1;
#else
  for (int32_t i = 0; i < length; ++i) bits |= uint64_t{a[i] != b[i]} << i;
#endif
  return bits;
}

struct MedianRun {
  ImageHeader* mask;
  ImageHeader* before;  // the levels as the pass began
  int32_t r;
  int32_t rows;  // 2r + 1
  const int32_t* lo;
  const int32_t* hi;
  int64_t stride;   // of a padded row
  int32_t outRows;  // rows of the output block
  MaskBands bands;
  MaskScratch scratch;
  MaskProgress progress;
};

// One thread's scratch: the ring of padded rows (its references twice over, so that a window of
// 2r + 1 references turns by moving its start), the changes of a chunk by slide and the output
// rows.
struct Slot {
  const uint8_t** ring;
  int32_t* filled;   // the changes of each slide, CHUNK entries
  uint8_t* changes;  // pairs of levels in and out, 2r + 1 pairs for each slide
  uint8_t* out;
  uint8_t* rowBytes;
};

int64_t SlotBytes(const MedianRun* run) {
  const int64_t rows = run->rows;
  return rows * 2 * int64_t{sizeof(uint8_t*)} + CHUNK * 4 + rows * CHUNK * 2 +
         int64_t{run->outRows} * run->mask->width + rows * run->stride;
}

Slot SlotOf(const MedianRun* run, uint8_t* block) {
  const int64_t rows = run->rows;
  Slot s;
  s.ring = reinterpret_cast<const uint8_t**>(block);
  s.filled = reinterpret_cast<int32_t*>(block + rows * 2 * int64_t{sizeof(uint8_t*)});
  s.changes = reinterpret_cast<uint8_t*>(s.filled + CHUNK);
  s.out = s.changes + rows * CHUNK * 2;
  s.rowBytes = s.out + int64_t{run->outRows} * run->mask->width;
  return s;
}

// Output row of the window of x = 0 given: m at every x, the window sliding one column at a
// time. The changes of each ring row are found a chunk at a time: a slide changes the counts
// only where the level entering a row differs from the one leaving it.
void MedianRow(const MedianRun* run, const Slot& s, const uint8_t* const* ring, Window* w,
               uint8_t* out) {
  const int32_t width = run->mask->width, rows = run->rows;
  out[0] = uint8_t(w->m);
  for (int32_t x0 = 0; x0 < width - 1; x0 += CHUNK) {
    const int32_t length = std::min(CHUNK, width - 1 - x0);
    // Each slide's pairs, in the order of the ring rows.
    std::fill(s.filled, s.filled + length, 0);
    uint64_t any = 0;
    for (int32_t k = 0; k < rows; ++k) {
      const uint8_t* in = ring[k] + run->hi[k] + 1 + x0;
      const uint8_t* leaving = ring[k] + run->lo[k] + x0;
      const uint64_t bits = DiffBits(in, leaving, length);
      any |= bits;
      for (uint64_t b = bits; b; b &= b - 1) {
        const int32_t at = __builtin_ctzll(b);
        uint8_t* pair = s.changes + 2 * (int64_t{at} * rows + s.filled[at]++);
        pair[0] = in[at];
        pair[1] = leaving[at];
      }
    }
    if (!any) {
      std::memset(out + x0 + 1, w->m, size_t(length));
      continue;
    }
    // Each slide's levels in and out, then the median found again from where it was.
    for (int32_t i = 0; i < length; ++i) {
      const uint8_t* pair = s.changes + 2 * int64_t{i} * rows;
      for (const uint8_t* end = pair + 2 * s.filled[i]; pair < end; pair += 2) {
        Add(w, pair[0], 1);
        Add(w, pair[1], -1);
        w->below += int32_t{pair[0] < w->m} - int32_t{pair[1] < w->m};
      }
      Refind(w);
      out[x0 + i + 1] = uint8_t(w->m);
    }
  }
}

// The window of x = 0 carried from the row of the ring to the next: each ring row but the first
// moves one place down the disc and its columns change to that place's, the first row leaves and
// the new row enters (the caller reads it into the first row's buffer).
void Carry(const MedianRun* run, const uint8_t* const* ring, Window* w) {
  const int32_t* lo = run->lo;
  const int32_t* hi = run->hi;
  for (int32_t k = 1; k < run->rows; ++k) {
    const uint8_t* row = ring[k];
    if (hi[k - 1] > hi[k]) {
      Count(w, row, lo[k - 1], lo[k] - 1, 1);
      Count(w, row, hi[k] + 1, hi[k - 1], 1);
    } else if (hi[k - 1] < hi[k]) {
      Count(w, row, lo[k], lo[k - 1] - 1, -1);
      Count(w, row, hi[k - 1] + 1, hi[k], -1);
    }
  }
  Count(w, ring[0], lo[0], hi[0], -1);
}

int MedianBand(int32_t index, int32_t worker, void* data) {
  auto* run = static_cast<MedianRun*>(data);
  uint8_t* block = MaskScratchOf(&run->scratch, worker);
  if (!block) return 0;
  const Slot s = SlotOf(run, block);
  const int32_t width = run->mask->width, rows = run->rows, r = run->r;
  int32_t first, last;
  MaskBandLines(run->bands, index, &first, &last);
  // The ring of the first row and its window of x = 0.
  Window start = {};
  for (int32_t k = 0; k < rows; ++k) {
    uint8_t* row = s.rowBytes + k * run->stride;
    s.ring[k] = s.ring[k + rows] = row;
    if (!ImgMaskLineOp(row, run->before, first + k - r, 0, width, r)) return 0;
    Count(&start, row, run->lo[k], run->hi[k], 1);
    start.half += (run->hi[k] - run->lo[k] + 1);
  }
  start.half /= 2;
  int32_t base = 0, at = first, done = 0;
  for (int32_t y = first; y <= last; ++y) {
    if (!MaskProgressLine(&run->progress, worker)) break;
    const uint8_t* const* ring = s.ring + base;
    Window w = start;
    FindMedian(&w);
    MedianRow(run, s, ring, &w, s.out + int64_t{y - at} * width);
    ++done;
    if (y == last || done == run->outRows) {
      if (!MaskWriteRows(run->mask, 0, at, width, done, s.out, width)) return 0;
      at = y + 1;
      done = 0;
    }
    if (y == last) return 1;
    // The next row: the window of x = 0 carried over, the oldest buffer refilled.
    Carry(run, s.ring + base, &start);
    uint8_t* recycled = const_cast<uint8_t*>(s.ring[base]);
    base = (base + 1) % rows;
    if (!ImgMaskLineOp(recycled, run->before, y + 1 + r, 0, width, r)) return 0;
    Count(&start, recycled, run->lo[rows - 1], run->hi[rows - 1], 1);
  }
  // Stopped: the rows done are written.
  if (done > 0) MaskWriteRows(run->mask, 0, at, width, done, s.out, width);
  return 0;
}

}  // namespace

void ImgMaskDiscTable(int32_t radius, int32_t* lo, int32_t* hi) {
  const int32_t r = std::clamp(radius, 1, MASK_MEDIAN_MAX_RADIUS);
  for (int32_t k = 0; k <= 2 * r; ++k) {
    const int32_t dy = std::abs(r - k);
    const int32_t half =
        dy == 0 ? r
                : std::max(1, int32_t(std::sqrt(double(r * r - dy * dy)) + 0.5));
    lo[k] = r - half;
    hi[k] = r + half;
  }
}

int ImgMaskMedianAll(DrawContext* ctx, ImageHeader* mask, int32_t radius) {
  if (!mask || mask->type != IMG_MASK8) return 0;
  if (mask->height < 1 || mask->width < 1) return 1;
  MedianRun run;
  run.mask = mask;
  run.r = std::clamp(radius, 1, MASK_MEDIAN_MAX_RADIUS);
  run.rows = 2 * run.r + 1;
  run.stride = int64_t{mask->width} + 2 * run.r + 1 + ROW_SLACK;
  run.outRows = int32_t(std::clamp<int64_t>(OUT_BLOCK_BYTES / mask->width, 1, 256));
  RectL whole;
  RectOfImage(&whole, mask);
  run.bands = MaskRowBands(mask, whole);
  const int32_t bands = MaskBandCount(run.bands);
  auto* table = static_cast<int32_t*>(MemAlloc(size_t(run.rows) * 2 * sizeof(int32_t)));
  if (!table || !MaskScratchInit(&run.scratch, bands, SlotBytes(&run))) {
    MemFree(table);
    return 0;
  }
  ImgMaskDiscTable(run.r, table, table + run.rows);
  run.lo = table;
  run.hi = table + run.rows;
  run.before = ImgDuplicate(mask);
  int ok = 0;
  if (run.before) {
    MaskProgressBegin(&run.progress, ctx, uint32_t(mask->height));
    ok = MaskRunBands(&run.progress, bands, MedianBand, &run);
  }
  ImgFree(run.before);
  MaskScratchFree(&run.scratch);
  MemFree(table);
  return ok;
}

int ImgMaskMedian(DrawContext* ctx, ImageHeader* mask, int32_t radius) {
  const int ok = ImgMaskMedianAll(ctx, mask, radius);
  if (ok && mask->coverage) ImgRefreshCoverage(mask, nullptr);
  return ok;
}
