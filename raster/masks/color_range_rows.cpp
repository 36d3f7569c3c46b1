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
// The falloff tables of a hue, saturation and brightness range copied apart for four-byte
// reads: its eight corners (none longer than a whole circle and two channels) a fixed stride.
constexpr int32_t HSB_MAX_RANGES = 8;
constexpr int32_t HSB_CORNER_BYTES = 1024;
constexpr int32_t HSB_RANGE_BYTES = 8 * HSB_CORNER_BYTES;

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

// 32 pixels as the box test reads them: three-byte pixels split into their channels, four-byte
// ones as they lie, eight a vector.
struct BoxPixels {
  __m256i v[4];
};

RANGE_AVX2 inline BoxPixels LoadPixels(int32_t bytes, const uint8_t* p) {
  BoxPixels px;
  if (bytes == 4) {
    for (int q = 0; q < 4; ++q) px.v[q] = At(p + 32 * q);
    return px;
  }
  const __m256i a = Halves(p, 0), b = Halves(p, 16), c = Halves(p, 32);
  for (int k = 0; k < 3; ++k) {
    const uint8_t(*m)[32] = DEINTERLEAVE.mask[k];
    px.v[k] = _mm256_or_si256(
        _mm256_or_si256(_mm256_shuffle_epi8(a, At(m[0])), _mm256_shuffle_epi8(b, At(m[1]))),
        _mm256_shuffle_epi8(c, At(m[2])));
  }
  return px;
}

// Four vectors of eight dword masks as 32 byte masks: the packs keep 0 and -1 and work by
// halves, the permute sets the groups of four in order.
RANGE_AVX2 inline __m256i Pack(const __m256i* d) {
  const __m256i w =
      _mm256_packs_epi16(_mm256_packs_epi32(d[0], d[1]), _mm256_packs_epi32(d[2], d[3]));
  return _mm256_permutevar8x32_epi32(w, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

// 0xFF for each of the 32 pixels inside range r's box.
RANGE_AVX2 inline __m256i InsideOf(const ColorRangeBoxRows* rows, const BoxPixels& px, int32_t r) {
  const uint8_t* v = RangeLimits(rows, r);
  if (rows->bytes == 3) {
    return _mm256_and_si256(_mm256_and_si256(Within(px.v[0], At(v), At(v + 32)),
                                             Within(px.v[1], At(v + 64), At(v + 96))),
                            Within(px.v[2], At(v + 128), At(v + 160)));
  }
  const __m256i ones = _mm256_set1_epi8(-1);
  __m256i all[4];
  for (int q = 0; q < 4; ++q) all[q] = _mm256_cmpeq_epi32(Within(px.v[q], At(v), At(v + 32)), ones);
  return Pack(all);
}

bool IsHard(const ColorRangeBoxRows* rows, int32_t r) {
  return RangeLimits(rows, r)[RANGE_LIMIT_BYTES - 1] != 0;
}

// The level of soft range r at a pixel inside it: its corner's table at its distance.
inline uint8_t SoftLevel(const ColorRangeBoxRows* rows, int32_t r, const uint8_t* p) {
  const ColorRanges& ranges = rows->scan->ranges;
  const int32_t k = ranges.components;
  const int32_t* c = ranges.centre + r * k;
  int32_t corner = 0, distance = 0;
  for (int32_t j = 0; j < k; ++j) {
    const int32_t v = p[ByteOf(rows->bytes, j)];
    if (v >= c[j]) {
      corner |= 1 << j;
      distance += v - c[j];
    } else {
      distance += c[j] - v;
    }
  }
  return rows->scan->tables.table[int64_t{r} * ranges.corners + corner][distance];
}

// 32 levels from 32 pixels at p into out: the hard ranges all at once, then the soft ranges'
// tables for the pixels inside one of them and no hard one, as far as `valid` pixels go.
RANGE_AVX2 void BoxStep(const ColorRangeBoxRows* rows, uint8_t* out, const uint8_t* p,
                        int32_t valid) {
  const BoxPixels px = LoadPixels(rows->bytes, p);
  const int32_t count = rows->scan->ranges.count;
  __m256i hard = _mm256_setzero_si256();
  for (int32_t r = 0; r < count; ++r) {
    if (IsHard(rows, r)) hard = _mm256_or_si256(hard, InsideOf(rows, px, r));
  }
  const int inside = rows->scan->inside;
  const __m256i level = inside ? hard : _mm256_xor_si256(hard, _mm256_set1_epi8(-1));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), level);
  const uint32_t open =
      ~uint32_t(_mm256_movemask_epi8(hard)) & (valid < STEP ? (1u << valid) - 1 : ~0u);
  if (!open) return;
  for (int32_t r = 0; r < count; ++r) {
    if (IsHard(rows, r)) continue;
    for (uint32_t bits = uint32_t(_mm256_movemask_epi8(InsideOf(rows, px, r))) & open; bits;
         bits &= bits - 1) {
      const int32_t i = __builtin_ctz(bits);
      const uint8_t v = SoftLevel(rows, r, p + i * rows->bytes);
      out[i] = inside ? std::max(out[i], v) : std::min(out[i], v);
    }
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

// A byte table's runs as vectors, held in the row's own locals.
struct ByteRuns {
  int32_t count;
  __m256i first[8];
  __m256i span[8];
  __m256i value[8];
  bool look[8];  // the run's levels differ: its pixels are looked up
  __m256i start;
};

RANGE_AVX2 void ByteStep(const ColorRangeByteRows* rows, const ByteRuns& runs, uint8_t* out,
                         const uint8_t* p, int32_t valid) {
  const __m256i v = At(p);
  __m256i level = runs.start, look = _mm256_setzero_si256();
  for (int32_t i = 0; i < runs.count; ++i) {
    const __m256i in = Within(v, runs.first[i], runs.span[i]);
    if (runs.look[i]) {
      look = _mm256_or_si256(look, in);
    } else {
      level = _mm256_blendv_epi8(level, runs.value[i], in);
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

// One run of one level: its pixels take the level, all others the start level.
RANGE_AVX2 void OneRunAvx2(const ColorRangeByteRows* rows, uint8_t* mask, const uint8_t* src,
                           int32_t count) {
  const __m256i first = _mm256_set1_epi8(char(rows->first[0]));
  const __m256i span = _mm256_set1_epi8(char(rows->span[0]));
  const __m256i value = _mm256_set1_epi8(char(rows->value[0]));
  const __m256i start = _mm256_set1_epi8(char(rows->start));
  auto step = [&](uint8_t* out, const uint8_t* p) RANGE_AVX2 {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_blendv_epi8(start, value, Within(At(p), first, span)));
  };
  int32_t x = 0;
  for (; x + STEP <= count; x += STEP) step(mask + x, src + x);
  if (x == count) return;
  uint8_t pixels[STEP] = {}, out[STEP];
  std::memcpy(pixels, src + x, size_t(count - x));
  step(out, pixels);
  std::memcpy(mask + x, out, size_t(count - x));
}

RANGE_AVX2 void ByteAvx2(const ColorRangeByteRows* rows, uint8_t* mask, const uint8_t* src,
                         int32_t count) {
  if (rows->runs == 1 && rows->value[0] >= 0) {
    OneRunAvx2(rows, mask, src, count);
    return;
  }
  ByteRuns runs;
  runs.count = rows->runs;
  runs.start = _mm256_set1_epi8(char(rows->start));
  for (int32_t i = 0; i < runs.count; ++i) {
    runs.first[i] = _mm256_set1_epi8(char(rows->first[i]));
    runs.span[i] = _mm256_set1_epi8(char(rows->span[i]));
    runs.look[i] = rows->value[i] < 0;
    runs.value[i] = _mm256_set1_epi8(char(rows->value[i]));
  }
  int32_t x = 0;
  for (; x + STEP <= count; x += STEP) ByteStep(rows, runs, mask + x, src + x, STEP);
  if (x == count) return;
  uint8_t pixels[STEP] = {}, out[STEP];
  const int32_t left = count - x;
  std::memcpy(pixels, src + x, size_t(left));
  ByteStep(rows, runs, out, pixels, left);
  std::memcpy(mask + x, out, size_t(left));
}

RANGE_AVX2 inline __m256i Set(int32_t v) { return _mm256_set1_epi32(v); }

// a / b of non-negative lanes, truncated: single floats give the exact quotient of dividends
// below 2^24.
RANGE_AVX2 inline __m256i Quotient(__m256i a, __m256i b) {
  return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(a), _mm256_cvtepi32_ps(b)));
}

// Eight pixels as hue (0..359), saturation and brightness, each a vector of eight lanes.
struct HsbLanes {
  __m256i v[3];
};

// The colour engine's conversion of eight pixels from their channels. Of the three distances
// from the largest channel that the hue takes, the largest channel's is 0 and the smallest's the
// whole spread, so one quotient, the middle channel's, is left.
RANGE_AVX2 inline HsbLanes ToHsb(__m256i red, __m256i green, __m256i blue) {
  const __m256i max = _mm256_max_epi32(_mm256_max_epi32(red, green), blue);
  const __m256i min = _mm256_min_epi32(_mm256_min_epi32(red, green), blue);
  const __m256i spread = _mm256_sub_epi32(max, min);
  const __m256i mid = _mm256_sub_epi32(
      _mm256_sub_epi32(_mm256_add_epi32(_mm256_add_epi32(red, green), blue), max), min);
  const __m256i one = Set(1);
  const __m256i saturation = Quotient(_mm256_sub_epi32(_mm256_slli_epi32(spread, 8), spread),
                                      _mm256_max_epi32(max, one));
  const __m256i m = Quotient(_mm256_slli_epi32(_mm256_sub_epi32(max, mid), 16),
                             _mm256_max_epi32(spread, one));
  // The hue in sixths of the circle, 16.16: red the largest, then green, then blue.
  const __m256i unit = Set(65536), three = Set(3 * 65536), five = Set(5 * 65536);
  const __m256i byRed = _mm256_blendv_epi8(_mm256_sub_epi32(unit, m), _mm256_sub_epi32(m, unit),
                                           _mm256_cmpgt_epi32(blue, green));
  const __m256i byGreen = _mm256_blendv_epi8(_mm256_add_epi32(unit, m), _mm256_sub_epi32(three, m),
                                             _mm256_cmpgt_epi32(blue, red));
  const __m256i byBlue = _mm256_blendv_epi8(_mm256_add_epi32(three, m), _mm256_sub_epi32(five, m),
                                            _mm256_cmpgt_epi32(red, green));
  const __m256i sixths =
      _mm256_blendv_epi8(_mm256_blendv_epi8(byBlue, byGreen, _mm256_cmpeq_epi32(green, max)),
                         byRed, _mm256_cmpeq_epi32(red, max));
  __m256i degrees = _mm256_srai_epi32(
      _mm256_add_epi32(_mm256_sub_epi32(_mm256_slli_epi32(sixths, 6), _mm256_slli_epi32(sixths, 2)),
                       Set(32768)),
      16);
  const __m256i zero = _mm256_setzero_si256();
  degrees = _mm256_add_epi32(degrees, _mm256_and_si256(_mm256_cmpgt_epi32(zero, degrees), Set(360)));
  degrees = _mm256_andnot_si256(_mm256_cmpeq_epi32(spread, zero), degrees);
  return {{degrees, saturation, max}};
}

// One range of hue, saturation and brightness as lane constants.
struct HsbBox {
  __m256i lower, centre;       // of the hue
  __m256i lowerArc, upperArc;  // the ways round the circle from the lower limit to the centre and
                               // from the centre to the upper limit
  __m256i below[2], middle[2], above[2];  // saturation's and brightness' lower limits - 1,
                                          // centres - 1 and upper limits + 1
  __m256i centres[2];
};

// b - a round the hue circle, as ImgHueDistance.
RANGE_AVX2 inline __m256i HueWay(__m256i a, __m256i b) {
  const __m256i d = _mm256_sub_epi32(b, a);
  return _mm256_add_epi32(d,
                          _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), d), Set(360)));
}

RANGE_AVX2 inline __m256i Combine(__m256i level, __m256i value, int inside) {
  return inside ? _mm256_max_epi32(level, value) : _mm256_min_epi32(level, value);
}

// The levels of one range at eight pixels combined into level, as ImgColorRangeLevel takes
// them: saturation and brightness in the box, then each arc holding the hue reads the falloff
// table of its corner at the distance. `corners` holds the range's tables HSB_CORNER_BYTES
// apart; the lanes of no table keep the start level.
RANGE_AVX2 inline __m256i HsbRange(const HsbBox& box, const uint8_t* corners, const HsbLanes& px,
                                   __m256i start, __m256i level, int inside) {
  const __m256i s = px.v[1], b = px.v[2];
  const __m256i in = _mm256_and_si256(
      _mm256_and_si256(_mm256_cmpgt_epi32(s, box.below[0]), _mm256_cmpgt_epi32(box.above[0], s)),
      _mm256_and_si256(_mm256_cmpgt_epi32(b, box.below[1]), _mm256_cmpgt_epi32(box.above[1], b)));
  const __m256i wayUp = HueWay(box.lower, px.v[0]), wayOn = HueWay(box.centre, px.v[0]);
  const __m256i onLower = _mm256_andnot_si256(_mm256_cmpgt_epi32(wayUp, box.lowerArc), in);
  const __m256i onUpper = _mm256_andnot_si256(_mm256_cmpgt_epi32(wayOn, box.upperArc), in);
  const int lowerBits = _mm256_movemask_epi8(onLower), upperBits = _mm256_movemask_epi8(onUpper);
  if (!(lowerBits | upperBits)) return level;
  // Corner bits 1 and 2 from saturation and brightness at or above their centres, bit 0 the arc.
  const __m256i corner = _mm256_or_si256(
      _mm256_and_si256(_mm256_cmpgt_epi32(s, box.middle[0]), Set(2 * HSB_CORNER_BYTES)),
      _mm256_and_si256(_mm256_cmpgt_epi32(b, box.middle[1]), Set(4 * HSB_CORNER_BYTES)));
  const __m256i at =
      _mm256_add_epi32(corner, _mm256_add_epi32(_mm256_abs_epi32(_mm256_sub_epi32(s, box.centres[0])),
                                                _mm256_abs_epi32(_mm256_sub_epi32(b, box.centres[1]))));
  const auto* base = reinterpret_cast<const int*>(corners);
  const __m256i bytes = Set(0xFF);
  if (lowerBits) {
    const __m256i i = _mm256_add_epi32(at, HueWay(px.v[0], box.centre));
    level = Combine(level,
                    _mm256_and_si256(_mm256_mask_i32gather_epi32(start, base, i, onLower, 1), bytes),
                    inside);
  }
  if (upperBits) {
    const __m256i i = _mm256_add_epi32(at, _mm256_add_epi32(wayOn, Set(HSB_CORNER_BYTES)));
    level = Combine(level,
                    _mm256_and_si256(_mm256_mask_i32gather_epi32(start, base, i, onUpper, 1), bytes),
                    inside);
  }
  return level;
}

// Four vectors of eight levels 0..255 as 32 bytes in order.
RANGE_AVX2 inline __m256i PackLevels(const __m256i* d) {
  const __m256i w =
      _mm256_packus_epi16(_mm256_packs_epi32(d[0], d[1]), _mm256_packs_epi32(d[2], d[3]));
  return _mm256_permutevar8x32_epi32(w, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

// 32 RGB pixels' levels into out: by the kind's table, else from the ranges.
RANGE_AVX2 void HsbStep(const ColorRangeHsbRows* rows, const HsbBox* boxes, uint8_t* out,
                        const uint8_t* p) {
  const BoxPixels px = LoadPixels(3, p);
  const ColorRangeScan& scan = *rows->scan;
  const int inside = scan.inside;
  const __m256i start = Set(scan.start);
  alignas(32) int32_t values[STEP];
  __m256i levels[4];
  for (int q = 0; q < 4; ++q) {
    __m256i channel[3];
    for (int k = 0; k < 3; ++k) {
      const __m128i part = _mm256_extracti128_si256(px.v[k], 0);
      const __m128i high = _mm256_extracti128_si256(px.v[k], 1);
      const __m128i half = q < 2 ? part : high;
      channel[k] = _mm256_cvtepu8_epi32(q % 2 ? _mm_srli_si128(half, 8) : half);
    }
    const HsbLanes lanes = ToHsb(channel[2], channel[1], channel[0]);
    if (rows->table) {
      _mm256_store_si256(reinterpret_cast<__m256i*>(values + 8 * q),
                         lanes.v[scan.ranges.kind - RANGE_KIND_HUE]);
      continue;
    }
    levels[q] = start;
    for (int32_t r = 0; r < scan.ranges.count; ++r) {
      levels[q] = HsbRange(boxes[r], rows->corners + int64_t{r} * HSB_RANGE_BYTES, lanes, start,
                           levels[q], inside);
    }
  }
  if (rows->table) {
    for (int32_t i = 0; i < STEP; ++i) out[i] = rows->table[values[i]];
    return;
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), PackLevels(levels));
}

// RGB pixels converted 32 a step; 0 when the ranges' tables were not made.
RANGE_AVX2 int HsbAvx2(const ColorRangeHsbRows* rows, uint8_t* mask, const uint8_t* src,
                       int32_t count) {
  const ColorRanges& ranges = rows->scan->ranges;
  HsbBox boxes[HSB_MAX_RANGES];
  if (!rows->table) {
    if (!rows->corners) return 0;
    for (int32_t r = 0; r < ranges.count; ++r) {
      const int32_t* lo = ranges.lower + 3 * r;
      const int32_t* c = ranges.centre + 3 * r;
      const int32_t* hi = ranges.upper + 3 * r;
      HsbBox& box = boxes[r];
      box.lower = Set(lo[0]);
      box.centre = Set(c[0]);
      box.lowerArc = Set(ImgHueDistance(lo[0], c[0]));
      box.upperArc = Set(ImgHueDistance(c[0], hi[0]));
      for (int32_t j = 0; j < 2; ++j) {
        box.below[j] = Set(lo[j + 1] - 1);
        box.middle[j] = Set(c[j + 1] - 1);
        box.above[j] = Set(hi[j + 1] + 1);
        box.centres[j] = Set(c[j + 1]);
      }
    }
  }
  int32_t x = 0;
  for (; x + STEP <= count; x += STEP) HsbStep(rows, boxes, mask + x, src + int64_t{x} * 3);
  if (x == count) return 1;
  uint8_t pixels[STEP * 3] = {}, out[STEP];
  const int32_t left = count - x;
  std::memcpy(pixels, src + int64_t{x} * 3, size_t(left) * 3);
  HsbStep(rows, boxes, out, pixels);
  std::memcpy(mask + x, out, size_t(left));
  return 1;
}
#endif

// The cache of one worker: each entry holds a colour (bytes 0 to 2 of the pixel) above its
// level. Every entry starts as black's, which only black's own entry can be asked for.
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
  const ColorRanges& ranges = scan->ranges;
  if (type != IMG_RGB24 || table || ranges.count > HSB_MAX_RANGES) return;
  rows->corners = static_cast<uint8_t*>(MemAlloc(size_t(ranges.count) * HSB_RANGE_BYTES));
  if (!rows->corners) return;  // the rows go through the caches
  std::memset(rows->corners, 0, size_t(ranges.count) * HSB_RANGE_BYTES);
  for (int32_t r = 0; r < ranges.count; ++r) {
    for (int32_t c = 0; c < ranges.corners; ++c) {
      const int64_t at = int64_t{r} * ranges.corners + c;
      std::memcpy(rows->corners + r * HSB_RANGE_BYTES + c * HSB_CORNER_BYTES, scan->tables.table[at],
                  size_t(scan->tables.length[at]) + 1);
    }
  }
}

void ImgColorRangeHsbRowsFree(ColorRangeHsbRows* rows) {
  MemFree(rows->corners);
  rows->corners = nullptr;
  for (uint8_t*& cache : rows->cache) {
    MemFree(cache);
    cache = nullptr;
  }
}

int ImgColorRangeHsbRow(ColorRangeHsbRows* rows, uint8_t* mask, const uint8_t* src, int32_t count,
                        int32_t worker) {
  auto level = [rows](const uint8_t* pixel) {
    int32_t hsb[3];
    ImgColorRangePixelHsb(rows->type, pixel, hsb);
    return ImgColorRangeHsbLevel(*rows->scan, rows->table, hsb);
  };
#if defined(__x86_64__)
  if (rows->type == IMG_RGB24 && g_level.load(std::memory_order_relaxed) >= RANGE_ROWS_AVX2 &&
      HsbAvx2(rows, mask, src, count)) {
    return 1;
  }
#endif
  const int32_t bytes = ImgBytesPerPixel(rows->type);
  if (bytes != 3) {
    for (int32_t x = 0; x < count; ++x, src += bytes) mask[x] = level(src);
    return 1;
  }
  // Each colour's level is kept by the whole colour, so a hit gives what converting would.
  uint8_t*& block = rows->cache[worker];
  if (!block) {
    block = static_cast<uint8_t*>(MemAlloc(CACHE_ENTRIES * sizeof(uint32_t)));
    if (!block) return 0;
    const uint8_t black[3] = {0, 0, 0};
    std::fill_n(reinterpret_cast<uint32_t*>(block), CACHE_ENTRIES, uint32_t{level(black)});
  }
  auto* cache = reinterpret_cast<uint32_t*>(block);
  for (int32_t x = 0; x < count; ++x, src += 3) {
    const uint32_t colour = src[0] | uint32_t{src[1]} << 8 | uint32_t{src[2]} << 16;
    uint32_t& entry = cache[CacheSlot(colour)];
    if (entry >> 8 != colour) entry = colour << 8 | level(src);
    mask[x] = uint8_t(entry);
  }
  return 1;
}
