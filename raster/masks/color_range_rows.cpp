#include "raster/masks/color_range_rows.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "color/convert.h"
#include "foundation/memory/memory.h"
#include "raster/image_rec.h"

namespace {

constexpr int32_t STEP = 32;
// Per range: two 32-byte vectors a component (its lowest byte, and its width above it), then
// the hard flag.
constexpr int32_t VECTOR_BYTES = 32;
constexpr int32_t RANGE_LIMIT_BYTES = 2 * RANGE_MAX_COMPONENTS * VECTOR_BYTES + 1;
constexpr int32_t CACHE_ENTRIES = 32768;
constexpr uint32_t CACHE_USED = 1u << 24;

#if defined(__x86_64__)
const int g_widest = [] {
  __builtin_cpu_init();  // asked for while statics are made
  return __builtin_cpu_supports("avx2") ? RANGE_ROWS_AVX2 : RANGE_ROWS_PLAIN;
}();
#else
const int g_widest = RANGE_ROWS_PLAIN;
#endif
std::atomic<int> g_level{g_widest};

// The pixel byte that holds component j.
inline int32_t ByteOf(int32_t bytes, int32_t j) { return bytes == 3 ? 2 - j : j; }

const uint8_t* RangeLimits(const ColorRangeBoxRows* rows, int32_t r) {
  return rows->limits + int64_t{r} * RANGE_LIMIT_BYTES;
}

// A range is hard when every table of it holds the full level only: a pixel inside it takes that
// level whatever the other ranges give.
bool Hard(const ColorRangeScan& scan, int32_t r) {
  const uint8_t full = scan.inside ? 255 : 0;
  for (int32_t c = 0; c < scan.ranges.corners; ++c) {
    const int64_t at = int64_t{r} * scan.ranges.corners + c;
    const uint8_t* table = scan.tables.table[at];
    for (int32_t d = 0; d <= scan.tables.length[at]; ++d) {
      if (table[d] != full) return false;
    }
  }
  return true;
}

void BoxPlain(const ColorRangeBoxRows* rows, uint8_t* mask, const uint8_t* src, int32_t count) {
  const int32_t bytes = rows->bytes, k = rows->scan->ranges.components;
  int32_t values[RANGE_MAX_COMPONENTS];
  for (int32_t x = 0; x < count; ++x, src += bytes) {
    for (int32_t j = 0; j < k; ++j) values[j] = src[ByteOf(bytes, j)];
    mask[x] = ImgColorRangeLevel(*rows->scan, values);
  }
}

void BytePlain(const ColorRangeByteRows* rows, uint8_t* mask, const uint8_t* src, int32_t count) {
  for (int32_t x = 0; x < count; ++x) mask[x] = rows->table[src[x]];
}

#if defined(__x86_64__)
#define RANGE_AVX2 __attribute__((target("avx2")))

// Bytes of v in first .. first + span, as 0xFF.
RANGE_AVX2 inline __m256i Within(__m256i v, __m256i first, __m256i span) {
  const __m256i t = _mm256_sub_epi8(v, first);
  return _mm256_cmpeq_epi8(_mm256_min_epu8(t, span), t);
}

RANGE_AVX2 inline __m256i At(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Which bytes of 16 three-byte pixels a shuffle of part q (16 bytes) gives channel k.
struct Deinterleave {
  uint8_t mask[3][3][32];
  constexpr Deinterleave() : mask() {
    for (int k = 0; k < 3; ++k) {
      for (int q = 0; q < 3; ++q) {
        for (int i = 0; i < 32; ++i) {
          const int from = 3 * (i % 16) + k;
          mask[k][q][i] = uint8_t(from / 16 == q ? from % 16 : 0x80);
        }
      }
    }
  }
};
constexpr Deinterleave DEINTERLEAVE;

// Pixels 0..15 and 16..31 of 96 bytes, each 128-bit half holding 16 of them.
RANGE_AVX2 inline __m256i Halves(const uint8_t* p, int32_t at) {
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48 + at)), 1);
}

// The pixels holding inside a range of `hard` ranges (or of soft ones): 0xFF bytes, one a pixel.
struct Inside {
  __m256i hard;
  __m256i soft;
};

RANGE_AVX2 Inside Box3(const ColorRangeBoxRows* rows, const uint8_t* p) {
  const __m256i a = Halves(p, 0), b = Halves(p, 16), c = Halves(p, 32);
  __m256i ch[3];
  for (int k = 0; k < 3; ++k) {
    const uint8_t(*m)[32] = DEINTERLEAVE.mask[k];
    ch[k] = _mm256_or_si256(
        _mm256_or_si256(_mm256_shuffle_epi8(a, At(m[0])), _mm256_shuffle_epi8(b, At(m[1]))),
        _mm256_shuffle_epi8(c, At(m[2])));
  }
  Inside in = {_mm256_setzero_si256(), _mm256_setzero_si256()};
  for (int32_t r = 0; r < rows->scan->ranges.count; ++r) {
    const uint8_t* v = RangeLimits(rows, r);
    __m256i all = Within(ch[0], At(v), At(v + 32));
    all = _mm256_and_si256(all, Within(ch[1], At(v + 64), At(v + 96)));
    all = _mm256_and_si256(all, Within(ch[2], At(v + 128), At(v + 160)));
    __m256i& into = v[RANGE_LIMIT_BYTES - 1] ? in.hard : in.soft;
    into = _mm256_or_si256(into, all);
  }
  return in;
}

// Four vectors of eight dword masks as 32 byte masks: the packs keep 0 and -1 and work by
// halves, the permute sets the groups of four in order.
RANGE_AVX2 inline __m256i Pack(const __m256i* d) {
  const __m256i w =
      _mm256_packs_epi16(_mm256_packs_epi32(d[0], d[1]), _mm256_packs_epi32(d[2], d[3]));
  return _mm256_permutevar8x32_epi32(w, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

// Four-byte pixels: eight a vector, every byte against the range's pattern of limits.
RANGE_AVX2 Inside Box4(const ColorRangeBoxRows* rows, const uint8_t* p) {
  __m256i px[4] = {At(p), At(p + 32), At(p + 64), At(p + 96)};
  __m256i hard[4], soft[4];
  for (int q = 0; q < 4; ++q) hard[q] = soft[q] = _mm256_setzero_si256();
  const __m256i ones = _mm256_set1_epi8(-1);
  for (int32_t r = 0; r < rows->scan->ranges.count; ++r) {
    const uint8_t* v = RangeLimits(rows, r);
    const bool isHard = v[RANGE_LIMIT_BYTES - 1];
    for (int q = 0; q < 4; ++q) {
      const __m256i all = _mm256_cmpeq_epi32(Within(px[q], At(v), At(v + 32)), ones);
      __m256i& into = isHard ? hard[q] : soft[q];
      into = _mm256_or_si256(into, all);
    }
  }
  return {Pack(hard), Pack(soft)};
}

// 32 levels from 32 pixels at p into out; the pixels inside a soft range and no hard one are
// looked up, as far as `valid` pixels go.
RANGE_AVX2 void BoxStep(const ColorRangeBoxRows* rows, uint8_t* out, const uint8_t* p,
                        int32_t valid) {
  const Inside in = rows->bytes == 3 ? Box3(rows, p) : Box4(rows, p);
  const __m256i level =
      rows->scan->inside ? in.hard : _mm256_xor_si256(in.hard, _mm256_set1_epi8(-1));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), level);
  uint32_t look = uint32_t(_mm256_movemask_epi8(_mm256_andnot_si256(in.hard, in.soft)));
  if (valid < STEP) look &= (1u << valid) - 1;
  const int32_t bytes = rows->bytes, k = rows->scan->ranges.components;
  int32_t values[RANGE_MAX_COMPONENTS];
  for (; look; look &= look - 1) {
    const int32_t i = __builtin_ctz(look);
    for (int32_t j = 0; j < k; ++j) values[j] = p[i * bytes + ByteOf(bytes, j)];
    out[i] = ImgColorRangeLevel(*rows->scan, values);
  }
}

RANGE_AVX2 void BoxAvx2(const ColorRangeBoxRows* rows, uint8_t* mask, const uint8_t* src,
                        int32_t count) {
  const int32_t bytes = rows->bytes;
  int32_t x = 0;
  for (; x + STEP <= count; x += STEP) BoxStep(rows, mask + x, src + int64_t{x} * bytes, STEP);
  if (x == count) return;
  uint8_t pixels[STEP * 4] = {}, out[STEP];
  const int32_t left = count - x;
  std::memcpy(pixels, src + int64_t{x} * bytes, size_t(left) * size_t(bytes));
  BoxStep(rows, out, pixels, left);
  std::memcpy(mask + x, out, size_t(left));
}

RANGE_AVX2 void ByteStep(const ColorRangeByteRows* rows, uint8_t* out, const uint8_t* p,
                         int32_t valid) {
  const __m256i v = At(p);
  __m256i level = _mm256_set1_epi8(char(rows->start));
  __m256i look = _mm256_setzero_si256();
  for (int32_t i = 0; i < rows->runs; ++i) {
    const __m256i in =
        Within(v, _mm256_set1_epi8(char(rows->first[i])), _mm256_set1_epi8(char(rows->span[i])));
    if (rows->value[i] < 0) {
      look = _mm256_or_si256(look, in);
    } else {
      level = _mm256_blendv_epi8(level, _mm256_set1_epi8(char(rows->value[i])), in);
    }
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), level);
  uint32_t bits = uint32_t(_mm256_movemask_epi8(look));
  if (valid < STEP) bits &= (1u << valid) - 1;
  for (; bits; bits &= bits - 1) {
    const int32_t i = __builtin_ctz(bits);
    out[i] = rows->table[p[i]];
  }
}

RANGE_AVX2 void ByteAvx2(const ColorRangeByteRows* rows, uint8_t* mask, const uint8_t* src,
                         int32_t count) {
  int32_t x = 0;
  for (; x + STEP <= count; x += STEP) ByteStep(rows, mask + x, src + x, STEP);
  if (x == count) return;
  uint8_t pixels[STEP] = {}, out[STEP];
  const int32_t left = count - x;
  std::memcpy(pixels, src + x, size_t(left));
  ByteStep(rows, out, pixels, left);
  std::memcpy(mask + x, out, size_t(left));
}
#endif

// The cache of one worker: the colour (with CACHE_USED) of each entry, then its level.
struct HsbCache {
  uint32_t key[CACHE_ENTRIES];
  uint8_t level[CACHE_ENTRIES];
};

inline uint32_t CacheSlot(uint32_t colour) { return (colour * 0x9E3779B1u) >> 17; }

}  // namespace

int ImgColorRangeRowsLimit(int level) {
  return g_level.exchange(std::clamp(level, int(RANGE_ROWS_PLAIN), g_widest));
}

int ImgColorRangeBoxRowsMake(ColorRangeBoxRows* rows, const ColorRangeScan* scan, int32_t bytes) {
  const ColorRanges& ranges = scan->ranges;
  *rows = {scan, bytes, nullptr};
  rows->limits = static_cast<uint8_t*>(MemAlloc(size_t(ranges.count) * RANGE_LIMIT_BYTES));
  if (!rows->limits) return 0;
  for (int32_t r = 0; r < ranges.count; ++r) {
    uint8_t* v = rows->limits + int64_t{r} * RANGE_LIMIT_BYTES;
    std::memset(v, 0, RANGE_LIMIT_BYTES);
    for (int32_t j = 0; j < ranges.components; ++j) {
      const int32_t at = r * ranges.components + j;
      const int32_t lo = std::clamp(ranges.lower[at], 0, 255);
      const int32_t hi = std::clamp(ranges.upper[at], 0, 255);
      const int32_t b = ByteOf(bytes, j);
      // Three-byte pixels are split into channels, one vector each; four-byte pixels are
      // tested in place against one vector repeating the four bytes' limits.
      for (int32_t i = 0; i < VECTOR_BYTES; ++i) {
        if (bytes == 3) {
          v[2 * b * VECTOR_BYTES + i] = uint8_t(lo);
          v[(2 * b + 1) * VECTOR_BYTES + i] = uint8_t(hi - lo);
        } else if (i % 4 == b) {
          v[i] = uint8_t(lo);
          v[VECTOR_BYTES + i] = uint8_t(hi - lo);
        }
      }
    }
    v[RANGE_LIMIT_BYTES - 1] = Hard(*scan, r);
  }
  return 1;
}

void ImgColorRangeBoxRowsFree(ColorRangeBoxRows* rows) {
  MemFree(rows->limits);
  rows->limits = nullptr;
}

void ImgColorRangeBoxRow(const ColorRangeBoxRows* rows, uint8_t* mask, const uint8_t* src,
                         int32_t count) {
#if defined(__x86_64__)
  if (g_level.load(std::memory_order_relaxed) >= RANGE_ROWS_AVX2) {
    BoxAvx2(rows, mask, src, count);
    return;
  }
#endif
  BoxPlain(rows, mask, src, count);
}

void ImgColorRangeByteRowsMake(ColorRangeByteRows* rows, const uint8_t* table, uint8_t start) {
  *rows = {};
  rows->table = table;
  rows->start = start;
  for (int32_t i = 0; i < 256;) {
    if (table[i] == start) {
      ++i;
      continue;
    }
    int32_t end = i;
    bool one = true;
    while (end < 255 && table[end + 1] != start) {
      one = one && table[end + 1] == table[i];
      ++end;
    }
    if (rows->runs == 8) {
      rows->lookup = true;
      return;
    }
    rows->first[rows->runs] = uint8_t(i);
    rows->span[rows->runs] = uint8_t(end - i);
    rows->value[rows->runs] = one ? table[i] : -1;
    ++rows->runs;
    i = end + 1;
  }
}

void ImgColorRangeByteRow(const ColorRangeByteRows* rows, uint8_t* mask, const uint8_t* src,
                          int32_t count) {
#if defined(__x86_64__)
  if (!rows->lookup && g_level.load(std::memory_order_relaxed) >= RANGE_ROWS_AVX2) {
    ByteAvx2(rows, mask, src, count);
    return;
  }
#endif
  BytePlain(rows, mask, src, count);
}

void ImgColorRangePixelHsb(int32_t type, const uint8_t* pixel, int32_t* hsb) {
  ColorRec color = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  switch (type) {
    case IMG_CMYK32:
      color.model = CLR_CMYK;
      std::memcpy(color.comp, pixel, 4);
      break;
    case IMG_GRAY8:
    case IMG_MASK8:
      color.model = CLR_GRAY;
      color.comp[0] = pixel[0];
      break;
    default:
      color.model = type == IMG_LAB24 ? CLR_LAB_OFFSET : CLR_RGB;
      std::memcpy(color.comp, pixel, 3);
      break;
  }
  ColorRec out = ClrPlain(CLR_HSB, 0, 0, 0, 0);
  ClrConvert(&out, CLR_HSB, &color);
  hsb[0] = (int16_t(ClrGetWord(out, 0)) % 360 + 360) % 360;
  hsb[1] = out.comp[2];
  hsb[2] = out.comp[3];
}

uint8_t ImgColorRangeHsbLevel(const ColorRangeScan& scan, const uint8_t* table,
                              const int32_t* hsb) {
  // Kinds 2, 3 and 4 compare one component, kind 5 all three.
  const int32_t kind = scan.ranges.kind;
  const int32_t* values = kind == RANGE_KIND_HSB ? hsb : hsb + (kind - RANGE_KIND_HUE);
  return table ? table[values[0]] : ImgColorRangeLevel(scan, values);
}

void ImgColorRangeHsbRowsMake(ColorRangeHsbRows* rows, const ColorRangeScan* scan, int32_t type,
                              const uint8_t* table) {
  *rows = {};
  rows->scan = scan;
  rows->type = type;
  rows->table = table;
}

void ImgColorRangeHsbRowsFree(ColorRangeHsbRows* rows) {
  for (uint8_t*& cache : rows->cache) {
    MemFree(cache);
    cache = nullptr;
  }
}

int ImgColorRangeHsbRow(ColorRangeHsbRows* rows, uint8_t* mask, const uint8_t* src,
                        int32_t count, int32_t worker) {
  const int32_t bytes = ImgBytesPerPixel(rows->type);
  int32_t hsb[3];
  if (bytes != 3) {
    for (int32_t x = 0; x < count; ++x, src += bytes) {
      ImgColorRangePixelHsb(rows->type, src, hsb);
      mask[x] = ImgColorRangeHsbLevel(*rows->scan, rows->table, hsb);
    }
    return 1;
  }
  // Each colour's level is kept by the whole colour, so a hit gives what converting would.
  uint8_t*& block = rows->cache[worker];
  if (!block) block = static_cast<uint8_t*>(MemCalloc(1, sizeof(HsbCache)));
  if (!block) return 0;
  auto* cache = reinterpret_cast<HsbCache*>(block);
  for (int32_t x = 0; x < count; ++x, src += 3) {
    const uint32_t colour = src[0] | uint32_t{src[1]} << 8 | uint32_t{src[2]} << 16;
    const uint32_t slot = CacheSlot(colour);
    if (cache->key[slot] != (colour | CACHE_USED)) {
      ImgColorRangePixelHsb(rows->type, src, hsb);
      cache->key[slot] = colour | CACHE_USED;
      cache->level[slot] = ImgColorRangeHsbLevel(*rows->scan, rows->table, hsb);
    }
    mask[x] = cache->level[slot];
  }
  return 1;
}
