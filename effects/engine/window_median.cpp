// Medians of square windows over padded rows. The windows have an odd number of values, so any
// exact median gives the same bytes: 3 x 3 windows go through a sorting network in bands of
// rows; where vectors are in use, 5 x 5 windows through a selection network and larger ones
// through histograms of byte columns that slide down the rows; in plain code, windows up to
// 11 x 11 through a histogram that slides along the row, larger ones through the columns'.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "effects/engine/median3_rows.h"
#include "effects/engine/median5_rows.h"
#include "effects/engine/median_columns.h"
#include "effects/engine/window_filter.h"
#include "effects/engine/window_rows.h"
#include "raster/kernels/byte_copy.h"

namespace {

enum Scratch { COLUMNS = 6 };

// 0 plain code, 1 AVX2, 2 AVX-512BW (for the 3 x 3 bands): the best the processor has.
int32_t BestLevel() {
#if defined(__x86_64__)
  __builtin_cpu_init();  // the level is first asked for while statics are made
  if (__builtin_cpu_supports("avx512bw")) return 2;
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

// Despeckle's threshold as the rows' kernels take it.
inline uint8_t Limit(const FxMedianRows* m) {
  return static_cast<uint8_t>(std::min(m->threshold, 255));
}

// One byte as a vector of one, for the plain forms of the 3 x 3 bands and the 5 x 5 rows.
struct Byte1 {
  using T = uint8_t;
  static constexpr int32_t N = 1;
  static T Load(const uint8_t* p) { return *p; }
  static void Store(uint8_t* p, T v) { *p = v; }
  static T Min(T a, T b) { return std::min(a, b); }
  static T Max(T a, T b) { return std::max(a, b); }
  static T Or(T a, T b) { return T(a | b); }
  static T SubsSat(T a, T b) { return T(a > b ? a - b : 0); }
  static T Equal(T a, T b) { return T(a == b ? 0xFF : 0); }
  static T Set1(uint8_t v) { return v; }
  static T Select(T mask, T a, T b) { return mask ? a : b; }
};

// The band of output rows from row j over the padded rows from `rows` on (row j's lowest
// first) into `out`, its rows `outStride` bytes apart: at most `most` rows, ending at the next
// progress report, so that the reports fall where they would row by row.
FxMedian3Band BandFrom(const FxMedianRows* m, const uint8_t* const* rows, int32_t j,
                       int32_t most, uint8_t* out, int64_t outStride) {
  int64_t end = std::min(m->height, j + most);
  if (m->progress->callback) end = std::min<int64_t>(end, m->progress->next);
  return {rows,       int32_t(end - j), m->bytesPerPixel, m->width * m->bytesPerPixel,
          m->despeckle, Limit(m),       out,              outStride,
          nullptr,    0};
}

// Padded rows read from the tiles go through a ring that stays in the first-level cache, in
// bands of up to FX_MEDIAN3_BAND rows (each source row sorted once for the output rows over it),
// a band's new source rows read together. A band's output goes to a buffer that also stays
// there and on from it around the caches, so that no destination line is read before it is
// written; while a band works it asks for the next band's source rows a few lines a column, so
// that their reads overlap its work. A band ends at the next progress report.
constexpr int32_t BAND_RING = FX_MEDIAN3_BAND + 2;
// A padded row: the columns read and, past the image's edges, a pixel more on either side.
constexpr int32_t RING_ROW = FX_TILE_ROW_BYTES + 64;

int Median3x3Pulled(const FxMedianRows* m) {
  const int32_t padded = m->height + 2;
  const int32_t bytes = m->width * m->bytesPerPixel;
  alignas(64) uint8_t ring[BAND_RING][RING_ROW];
  alignas(64) uint8_t out[FX_MEDIAN3_BAND * FX_TILE_ROW_BYTES];
  // slots[k] holds padded row j + k: a band's last two rows are the next one's first two
  uint8_t* slots[BAND_RING];
  for (int32_t k = 0; k < BAND_RING; ++k) slots[k] = ring[k];
  for (int32_t i = 0; i < std::min(padded, 2); ++i) FxPadTileRow(m->pull, i, slots[i]);
  int result = FX_DONE;
  for (int32_t j = 0; j < m->height;) {
    FxMedian3Band band = BandFrom(m, slots, j, FX_MEDIAN3_BAND, out, bytes);
    const int32_t next = j + band.height + 2;  // the next band's first padded row not yet read
    if (next < padded) {
      const FxTileSpan span =
          FxPadTileAhead(m->pull, next, std::min(padded, next + FX_MEDIAN3_BAND) - 1, bytes);
      band.ahead = span.at;
      band.aheadBytes = span.bytes;
    }
    FxPadTileRows(m->pull, j + 2, next, slots + 2);
    FxMedian3BandRows(band);
    std::rotate(slots, slots + band.height, slots + BAND_RING);
    uint8_t* const to = m->dst + int64_t{j} * m->dstStride;
    if (m->dstStride == bytes) {
      KrnStreamBytes(to, out, size_t(bytes) * size_t(band.height));
    } else {
      for (int32_t k = 0; k < band.height; ++k)
        KrnStreamBytes(to + int64_t{k} * m->dstStride, out + k * bytes, size_t(bytes));
    }
    j += band.height;
    if (!FxKernelAt(m->progress, uint32_t(j))) {
      result = FX_CANCELLED;
      break;
    }
  }
#if defined(__x86_64__)
  _mm_sfence();  // the streamed rows reach memory before the tile is let go
#endif
  return result;
}

// Rows held in memory go in bands down 64-byte columns (median3_rows.h), as many rows a band as
// there are up to the next progress report.
int Median3x3(const FxMedianRows* m) {
  if (m->pull) return Median3x3Pulled(m);
  for (int32_t j = 0; j < m->height;) {
    const FxMedian3Band band =
        BandFrom(m, m->rows + j, j, m->height, m->dst + int64_t{j} * m->dstStride, m->dstStride);
    FxMedian3BandRows(band);
    j += band.height;
    if (!FxKernelAt(m->progress, uint32_t(j))) return FX_CANCELLED;
  }
  return FX_DONE;
}

// 5 x 5 windows row by row through the network of median5_rows.h, in vectors, the plain form for
// rows shorter than a vector.
int Median5x5(const FxMedianRows* m) {
  const int32_t bpp = m->bytesPerPixel;
  const int32_t count = m->width * bpp;
  const uint8_t threshold = Limit(m);
  for (int32_t j = 0; j < m->height; ++j) {
    const uint8_t* const rows[5] = {m->rows[j] + 2 * bpp, m->rows[j + 1] + 2 * bpp,
                                    m->rows[j + 2] + 2 * bpp, m->rows[j + 3] + 2 * bpp,
                                    m->rows[j + 4] + 2 * bpp};
    uint8_t* out = m->dst + int64_t{j} * m->dstStride;
#if defined(__x86_64__)
    if (!FxMedian5RowWide(rows, bpp, count, m->despeckle, threshold, out))
#endif
      FxMedian5RowOf<Byte1>(rows, bpp, count, m->despeckle, threshold, out);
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

void FxMedian3BandRows(const FxMedian3Band& band) {
#if defined(__x86_64__)
  const int32_t level = g_level.load(std::memory_order_relaxed);
  if (level >= 2 && FxMedian3Band512(band)) return;
  if (level >= 1 && FxMedian3BandWide(band)) return;
#endif
  FxMedian3BandOf<Byte1>(band);
}

int32_t FxWindowUseVectors(int32_t level) {
  const int32_t held = std::clamp(level, 0, BestLevel());
  g_level.store(held);
  return held;
}

int FxMedianRowsRun(const FxMedianRows* m) {
  if (m->radius == 1) return Median3x3(m);
  // The column histograms' counts are summed in vectors; in plain code a histogram sliding along
  // the row costs less for windows up to 11 x 11.
  const bool vectors = g_level.load(std::memory_order_relaxed) >= 1;
  if (m->radius == 2 && vectors) return Median5x5(m);
  return m->radius < 6 && !vectors ? MedianByHistogram(m) : MedianByColumns(m);
}
