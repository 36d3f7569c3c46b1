// Medians of square windows over padded rows. The windows have an odd number of values, so any
// exact median gives the same bytes: 3 x 3 windows go through a sorting network over whole rows
// of bytes, larger ones through a histogram that slides along the row.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "effects/engine/median3_rows.h"
#include "effects/engine/median_columns.h"
#include "effects/engine/window_filter.h"
#include "effects/engine/window_rows.h"

namespace {

enum Scratch { SORTED = 5, COLUMNS = 6 };

// 0 plain code, 1 AVX2: the best the processor has.
int32_t BestLevel() {
#if defined(__x86_64__)
  __builtin_cpu_init();  // the level is first asked for while statics are made
  return __builtin_cpu_supports("avx2") ? 1 : 0;
#else
  return 0;
#endif
}
std::atomic<int32_t> g_level{BestLevel()};

inline uint8_t Pick(const FxMedianRows* m, uint8_t median, uint8_t x) {
  if (!m->despeckle) return median;
  return std::abs(int32_t(median) - int32_t(x)) >= m->threshold ? median : x;
}

inline void Sort3(uint8_t& a, uint8_t& b, uint8_t& c) {
  const uint8_t lo = std::min(a, b), hi = std::max(a, b);
  a = std::min(lo, c);
  const uint8_t t = std::max(lo, c);
  b = std::min(t, hi);
  c = std::max(t, hi);
}

inline uint8_t Median3(uint8_t a, uint8_t b, uint8_t c) {
  return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// Each column of three bytes sorted; then the median of nine is the median of the largest of
// the three smallest, the middle of the middles and the smallest of the largest. 32 bytes at a
// time where the processor allows, the same bytes either way.
int Median3x3(const FxMedianRows* m) {
  const int32_t bpp = m->bytesPerPixel;
  const int32_t pb = (m->width + 2) * bpp;
  auto* lo = static_cast<uint8_t*>(FxScratch(m->desc, SORTED, int64_t{pb} * 3));
  if (!lo) return FX_NO_MEMORY;
  uint8_t* mid = lo + pb;
  uint8_t* hi = mid + pb;
  const int32_t bytes = m->width * bpp;
  const uint8_t threshold = static_cast<uint8_t>(std::min(m->threshold, 255));
  const int32_t level = g_level.load(std::memory_order_relaxed);
  for (int32_t j = 0; j < m->height; ++j) {
    const uint8_t* r0 = m->rows[j];
    const uint8_t* r1 = m->rows[j + 1];
    const uint8_t* r2 = m->rows[j + 2];
    uint8_t* out = m->dst + int64_t{j} * m->dstStride;
    // Every column sorted first, since the merge reads the neighbours on both sides.
    int32_t b = 0, done = 0;
#if defined(__x86_64__)
    if (level >= 1) b = FxMedian3SortWide(r0, r1, r2, lo, mid, hi, pb);
#endif
    for (; b < pb; ++b) {
      uint8_t a = r0[b], c = r1[b], d = r2[b];
      Sort3(a, c, d);
      lo[b] = a;
      mid[b] = c;
      hi[b] = d;
    }
#if defined(__x86_64__)
    if (level >= 1)
      done = FxMedian3MergeWide(lo, mid, hi, r1, bpp, bytes, m->despeckle, threshold, out);
#endif
    for (b = done; b < bytes; ++b) {
      const int32_t at = b + bpp;
      const uint8_t l = std::max(std::max(lo[at - bpp], lo[at]), lo[at + bpp]);
      const uint8_t md = Median3(mid[at - bpp], mid[at], mid[at + bpp]);
      const uint8_t h = std::min(std::min(hi[at - bpp], hi[at]), hi[at + bpp]);
      out[b] = Pick(m, Median3(l, md, h), r1[at]);
    }
    if (!FxKernelAt(m->progress, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

// The window's histogram slides one column at a time; the median moves by the counts below it.
int MedianByHistogram(const FxMedianRows* m) {
  const int32_t bpp = m->bytesPerPixel;
  const int32_t n = 2 * m->radius + 1;
  const int32_t half = n * n / 2;
  int32_t hist[256];
  for (int32_t j = 0; j < m->height; ++j) {
    uint8_t* out = m->dst + int64_t{j} * m->dstStride;
    const uint8_t* const* rows = m->rows + j;
    for (int32_t c = 0; c < bpp; ++c) {
      std::memset(hist, 0, sizeof(hist));
      for (int32_t i = 0; i < n; ++i)
        for (int32_t k = 0; k < n; ++k) hist[rows[i][k * bpp + c]]++;
      int32_t median = 0;
      int32_t below = 0;
      while (below + hist[median] <= half) below += hist[median++];
      for (int32_t px = 0; px < m->width; ++px) {
        const int32_t b = px * bpp + c;
        out[b] = Pick(m, uint8_t(median), rows[m->radius][b + m->radius * bpp]);
        if (px + 1 == m->width) break;
        const int32_t gone = px * bpp + c;
        const int32_t come = (px + n) * bpp + c;
        for (int32_t i = 0; i < n; ++i) {
          const uint8_t v = rows[i][gone];
          hist[v]--;
          below -= v < median;
          const uint8_t u = rows[i][come];
          hist[u]++;
          below += u < median;
        }
        while (below > half) below -= hist[--median];
        while (below + hist[median] <= half) below += hist[median++];
      }
    }
    if (!FxKernelAt(m->progress, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

// Sixteen counts in plain code.
struct Counts16 {
  struct T {
    uint16_t v[16];
  };
  static T Zero() { return {}; }
  static T Load(const uint16_t* p) {
    T t;
    std::memcpy(t.v, p, sizeof(t.v));
    return t;
  }
  static T Add(T a, const T& b) {
    for (int32_t i = 0; i < 16; ++i) a.v[i] = uint16_t(a.v[i] + b.v[i]);
    return a;
  }
  static T Sub(T a, const T& b) {
    for (int32_t i = 0; i < 16; ++i) a.v[i] = uint16_t(a.v[i] - b.v[i]);
    return a;
  }
  static int32_t Find(const T& h, int32_t limit, int32_t* before) {
    int32_t i = 0, sum = 0;
    while (sum + h.v[i] <= limit) sum += h.v[i++];
    *before = sum;
    return i;
  }
};

// Histograms of every byte column over the window's rows slide down the rows, chunk by chunk
// of output columns; each row's medians then come from them (see median_columns.h).
constexpr int32_t CHUNK = 256;  // output columns whose byte columns' histograms are kept at once

int MedianByColumns(const FxMedianRows* m) {
  const int32_t bpp = m->bytesPerPixel;
  const int32_t n = 2 * m->radius + 1;
  const int32_t chunkColumns = (CHUNK + n - 1) * bpp;
  auto* columns = static_cast<FxColumnCounts*>(
      FxScratch(m->desc, COLUMNS, int64_t{chunkColumns} * int64_t(sizeof(FxColumnCounts))));
  if (!columns) return FX_NO_MEMORY;
  const int32_t level = g_level.load(std::memory_order_relaxed);
  for (int32_t x0 = 0; x0 < m->width; x0 += CHUNK) {
    const int32_t w = std::min(CHUNK, m->width - x0);
    const int32_t first = x0 * bpp;               // the chunk's first byte column
    const int32_t count = (w + n - 1) * bpp;       // its byte columns, window margins included
    std::memset(columns, 0, sizeof(FxColumnCounts) * size_t(count));
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t* row = m->rows[i] + first;
      for (int32_t k = 0; k < count; ++k) {
        columns[k].coarse[row[k] >> 4]++;
        columns[k].fine[row[k]]++;
      }
    }
    for (int32_t j = 0; j < m->height; ++j) {
      if (j > 0) {
        const uint8_t* gone = m->rows[j - 1] + first;
        const uint8_t* come = m->rows[j + n - 1] + first;
        for (int32_t k = 0; k < count; ++k) {
          columns[k].coarse[gone[k] >> 4]--;
          columns[k].fine[gone[k]]--;
          columns[k].coarse[come[k] >> 4]++;
          columns[k].fine[come[k]]++;
        }
      }
      const uint8_t* centre = m->rows[j + m->radius] + first + m->radius * bpp;
      const FxColumnsRow row = {columns, n, bpp, w, centre,
                                m->dst + int64_t{j} * m->dstStride + first, m->despeckle,
                                m->threshold};
#if defined(__x86_64__)
      if (level >= 1)
        FxMedianColumnsRowWide(row);
      else
#endif
        FxMedianColumnsRow<Counts16>(row);
      if (x0 + w >= m->width && !FxKernelAt(m->progress, uint32_t(j + 1))) return FX_CANCELLED;
    }
  }
  return FX_DONE;
}

}  // namespace

int32_t FxWindowUseVectors(int32_t level) {
  const int32_t held = std::clamp(level, 0, BestLevel());
  g_level.store(held);
  return held;
}

int FxMedianRowsRun(const FxMedianRows* m) {
  if (m->radius == 1) return Median3x3(m);
  return m->radius < 6 ? MedianByHistogram(m) : MedianByColumns(m);
}
