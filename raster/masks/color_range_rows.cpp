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
// Rows of at least this many mask bytes are stored past the caches.
constexpr int32_t STREAM_BYTES = 16384;
// How far ahead of the pixels being read such a row asks for the source's lines.
constexpr int32_t PREFETCH_BYTES = 2048;
// Per range: two 32-byte vectors a component (its lowest byte, and its width above it), then
// the hard flag.
constexpr int32_t VECTOR_BYTES = 32;
constexpr int32_t RANGE_LIMIT_BYTES = 2 * RANGE_MAX_COMPONENTS * VECTOR_BYTES + 1;
constexpr int32_t CACHE_ENTRIES = 32768;
// The falloff tables of hue, saturation and brightness ranges copied a fixed stride apart, so that
// 16-bit lanes address them: each range's eight corners, none longer than a whole circle and two
// channels.
constexpr int32_t HSB_MAX_RANGES = 8;
constexpr int32_t HSB_CORNER_BYTES = 1024;
constexpr int32_t HSB_RANGE_BYTES = 8 * HSB_CORNER_BYTES;
// A byte past the first table, holding the start level as every byte past a table does.
constexpr int32_t HSB_START_AT = HSB_CORNER_BYTES - 1;
static_assert(HSB_CORNER_BYTES > 360 + 2 * 255 + 1);
static_assert(HSB_MAX_RANGES * HSB_RANGE_BYTES <= 65536);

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
  const auto level = [=](const uint8_t* p) RANGE_AVX2 {
    return _mm256_blendv_epi8(start, value, Within(At(p), first, span));
  };
  int32_t x = 0;
  if (rows->stream && count >= STREAM_BYTES) {
    // Long rows (whole tiles) go to memory past the caches: the mask's lines are not read first.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(mask), level(src));
    x = int32_t(STEP - (reinterpret_cast<uintptr_t>(mask) & (STEP - 1)));
    for (; x + 2 * STEP <= count; x += 2 * STEP) {
      _mm_prefetch(reinterpret_cast<const char*>(src + x + PREFETCH_BYTES), _MM_HINT_T0);
      const __m256i a = level(src + x), b = level(src + x + STEP);
      _mm256_stream_si256(reinterpret_cast<__m256i*>(mask + x), a);
      _mm256_stream_si256(reinterpret_cast<__m256i*>(mask + x + STEP), b);
    }
    _mm_sfence();
  }
  for (; x + STEP <= count; x += STEP) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(mask + x), level(src + x));
  }
  if (x == count) return;
  uint8_t pixels[STEP] = {}, out[STEP];
  std::memcpy(pixels, src + x, size_t(count - x));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), level(pixels));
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

RANGE_AVX2 inline __m256i Set16(int32_t v) { return _mm256_set1_epi16(int16_t(v)); }

// a / b of the 32-bit lanes, truncated: single floats give the exact quotient of dividends
// below 2^24.
RANGE_AVX2 inline __m256i Quotient(__m256i a, __m256i b) {
  return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(a), _mm256_cvtepi32_ps(b)));
}

// Hue, saturation and brightness of 16 pixels, one 16-bit lane each.
struct HsbLanes {
  __m256i hue, saturation, brightness;
};

// The colour engine's conversion of 16 pixels from their channels. Of the three distances from
// the largest channel that the hue sums, the largest channel's is 0 and the smallest's the whole
// spread, so one quotient is left, m = the middle channel's distance in 16.16 parts of the
// spread. The hue in degrees rounds 60 x (sixths + or - m) to whole degrees, where the sixths
// are whole, so it is their 60 degrees a sixth plus m's part rounded up (t) or down (u).
RANGE_AVX2 inline HsbLanes ToHsb(__m256i red, __m256i green, __m256i blue) {
  const __m256i max = _mm256_max_epi16(_mm256_max_epi16(red, green), blue);
  const __m256i min = _mm256_min_epi16(_mm256_min_epi16(red, green), blue);
  const __m256i spread = _mm256_sub_epi16(max, min);
  const __m256i mid = _mm256_sub_epi16(
      _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(red, green), blue), max), min);
  const __m256i zero = _mm256_setzero_si256(), one = Set16(1);
  const __m256i spread255 = _mm256_sub_epi16(_mm256_slli_epi16(spread, 8), spread);
  const __m256i byMax = _mm256_max_epi16(max, one), bySpread = _mm256_max_epi16(spread, one);
  const __m256i fromMax = _mm256_sub_epi16(max, mid);
  __m256i sat[2], up[2], down[2];
  for (int half = 0; half < 2; ++half) {
    auto widen = [half](__m256i low, __m256i high) RANGE_AVX2 {
      return half ? _mm256_unpackhi_epi16(low, high) : _mm256_unpacklo_epi16(low, high);
    };
    sat[half] = Quotient(widen(spread255, zero), widen(byMax, zero));
    const __m256i m = Quotient(widen(zero, fromMax), widen(bySpread, zero));
    const __m256i m60 = _mm256_sub_epi32(_mm256_slli_epi32(m, 6), _mm256_slli_epi32(m, 2));
    const __m256i halfUnit = _mm256_set1_epi32(32768);
    up[half] = _mm256_srai_epi32(_mm256_add_epi32(m60, halfUnit), 16);
    down[half] = _mm256_srai_epi32(_mm256_sub_epi32(halfUnit, m60), 16);
  }
  const __m256i t = _mm256_packs_epi32(up[0], up[1]), u = _mm256_packs_epi32(down[0], down[1]);
  // Red the largest, then green, then blue.
  const __m256i byRed = _mm256_blendv_epi8(_mm256_add_epi16(Set16(60), u),
                                           _mm256_add_epi16(Set16(-60), t),
                                           _mm256_cmpgt_epi16(blue, green));
  const __m256i byGreen = _mm256_blendv_epi8(_mm256_add_epi16(Set16(60), t),
                                             _mm256_add_epi16(Set16(180), u),
                                             _mm256_cmpgt_epi16(blue, red));
  const __m256i byBlue = _mm256_blendv_epi8(_mm256_add_epi16(Set16(180), t),
                                            _mm256_add_epi16(Set16(300), u),
                                            _mm256_cmpgt_epi16(red, green));
  __m256i hue =
      _mm256_blendv_epi8(_mm256_blendv_epi8(byBlue, byGreen, _mm256_cmpeq_epi16(green, max)),
                         byRed, _mm256_cmpeq_epi16(red, max));
  hue = _mm256_add_epi16(hue, _mm256_and_si256(_mm256_cmpgt_epi16(zero, hue), Set16(360)));
  hue = _mm256_andnot_si256(_mm256_cmpeq_epi16(spread, zero), hue);
  return {hue, _mm256_packs_epi32(sat[0], sat[1]), max};
}

// One range of hue, saturation and brightness as 16-bit lane constants.
struct HsbBox {
  __m256i toCentre, fromCentre;  // 360 + the hue's centre, 360 - it
  __m256i lowerArc, upperArc;    // the ways round the circle from the lower limit to the centre
                                 // and from the centre to the upper limit
  __m256i below[2], middle[2], above[2];  // saturation's and brightness' lower limits - 1,
                                          // centres - 1 and upper limits + 1
  __m256i centre[2];
  __m256i first;  // where the range's tables start among all the ranges'
};

// x modulo 360 for x in 0..719.
RANGE_AVX2 inline __m256i Circle(__m256i x) {
  return _mm256_min_epu16(x, _mm256_sub_epi16(x, Set16(360)));
}

// Where 16 pixels read their levels against all the ranges, as ImgColorRangeLevel finds them:
// with saturation and brightness in a range's box, each of its arcs holding the hue reads the
// table of its corner at the distance. A pixel mostly lies on one arc of one range, or on none
// and reads a byte of the start level. Lanes on two or more arcs are marked in `twice`, their
// levels to be found by ImgColorRangeLevel.
struct HsbReads {
  __m256i at, twice;
};

RANGE_AVX2 inline HsbReads ReadsOf(const HsbBox* boxes, int32_t count, const HsbLanes& px) {
  __m256i seen = _mm256_setzero_si256(), twice = seen, at = Set16(HSB_START_AT);
  const __m256i s = px.saturation, b = px.brightness;
  for (int32_t r = 0; r < count; ++r) {
    const HsbBox& box = boxes[r];
    const __m256i in = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpgt_epi16(s, box.below[0]), _mm256_cmpgt_epi16(box.above[0], s)),
        _mm256_and_si256(_mm256_cmpgt_epi16(b, box.below[1]), _mm256_cmpgt_epi16(box.above[1], b)));
    // The hue lies on the lower arc when its way up to the centre is no longer than the arc.
    const __m256i wayUp = Circle(_mm256_sub_epi16(box.toCentre, px.hue));
    const __m256i wayOn = Circle(_mm256_add_epi16(px.hue, box.fromCentre));
    // Corner bits 1 and 2 from saturation and brightness at or above their centres, bit 0 the arc.
    const __m256i corner = _mm256_or_si256(
        _mm256_and_si256(_mm256_cmpgt_epi16(s, box.middle[0]), Set16(2 * HSB_CORNER_BYTES)),
        _mm256_and_si256(_mm256_cmpgt_epi16(b, box.middle[1]), Set16(4 * HSB_CORNER_BYTES)));
    const __m256i base = _mm256_add_epi16(
        _mm256_add_epi16(corner, box.first),
        _mm256_add_epi16(_mm256_abs_epi16(_mm256_sub_epi16(s, box.centre[0])),
                         _mm256_abs_epi16(_mm256_sub_epi16(b, box.centre[1]))));
    const __m256i on[2] = {_mm256_andnot_si256(_mm256_cmpgt_epi16(wayUp, box.lowerArc), in),
                           _mm256_andnot_si256(_mm256_cmpgt_epi16(wayOn, box.upperArc), in)};
    const __m256i where[2] = {
        _mm256_add_epi16(base, wayUp),
        _mm256_add_epi16(base, _mm256_add_epi16(wayOn, Set16(HSB_CORNER_BYTES)))};
    for (int a = 0; a < 2; ++a) {
      twice = _mm256_or_si256(twice, _mm256_and_si256(seen, on[a]));
      seen = _mm256_or_si256(seen, on[a]);
      at = _mm256_blendv_epi8(at, where[a], on[a]);
    }
  }
  return {at, twice};
}

// Two vectors of 16-bit lanes, unpacked from 32 bytes by halves, as 32 lanes in order.
RANGE_AVX2 inline void InOrder(__m256i low, __m256i high, uint16_t* out) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(low, high, 0x20));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16),
                      _mm256_permute2x128_si256(low, high, 0x31));
}

// 32 RGB pixels' levels into out: by the kind's table, else from the ranges.
RANGE_AVX2 void HsbStep(const ColorRangeHsbRows* rows, const HsbBox* boxes, uint8_t* out,
                        const uint8_t* p) {
  const BoxPixels px = LoadPixels(3, p);
  const ColorRangeScan& scan = *rows->scan;
  const __m256i zero = _mm256_setzero_si256();
  // Pixels 0..7 and 16..23 in the first half, 8..15 and 24..31 in the second.
  HsbLanes lanes[2];
  for (int half = 0; half < 2; ++half) {
    __m256i channel[3];
    for (int k = 0; k < 3; ++k) {
      channel[k] = half ? _mm256_unpackhi_epi8(px.v[k], zero) : _mm256_unpacklo_epi8(px.v[k], zero);
    }
    lanes[half] = ToHsb(channel[2], channel[1], channel[0]);
  }
  alignas(32) uint16_t values[STEP];
  if (rows->table) {
    const int32_t kind = scan.ranges.kind;
    auto part = [kind](const HsbLanes& l) RANGE_AVX2 {
      return kind == RANGE_KIND_HUE ? l.hue : kind == RANGE_KIND_SATURATION ? l.saturation
                                                                             : l.brightness;
    };
    InOrder(part(lanes[0]), part(lanes[1]), values);
    for (int32_t i = 0; i < STEP; ++i) out[i] = rows->table[values[i]];
    return;
  }
  const HsbReads low = ReadsOf(boxes, scan.ranges.count, lanes[0]);
  const HsbReads high = ReadsOf(boxes, scan.ranges.count, lanes[1]);
  InOrder(low.at, high.at, values);
  for (int32_t i = 0; i < STEP; ++i) out[i] = rows->corners[values[i]];
  uint32_t bits = uint32_t(_mm256_movemask_epi8(_mm256_packs_epi16(low.twice, high.twice)));
  if (!bits) return;
  alignas(32) uint16_t hsb[3][STEP];
  InOrder(lanes[0].hue, lanes[1].hue, hsb[0]);
  InOrder(lanes[0].saturation, lanes[1].saturation, hsb[1]);
  InOrder(lanes[0].brightness, lanes[1].brightness, hsb[2]);
  for (; bits; bits &= bits - 1) {
    const int32_t i = __builtin_ctz(bits);
    const int32_t v[3] = {hsb[0][i], hsb[1][i], hsb[2][i]};
    out[i] = ImgColorRangeLevel(scan, v);
  }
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
      box.toCentre = Set16(360 + c[0]);
      box.fromCentre = Set16(360 - c[0]);
      box.lowerArc = Set16(ImgHueDistance(lo[0], c[0]));
      box.upperArc = Set16(ImgHueDistance(c[0], hi[0]));
      box.first = Set16(r * HSB_RANGE_BYTES);
      for (int32_t j = 0; j < 2; ++j) {
        box.below[j] = Set16(lo[j + 1] - 1);
        box.middle[j] = Set16(c[j + 1] - 1);
        box.above[j] = Set16(hi[j + 1] + 1);
        box.centre[j] = Set16(c[j + 1]);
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
  std::memset(rows->corners, scan->start, size_t(ranges.count) * HSB_RANGE_BYTES);
  for (int32_t r = 0; r < ranges.count; ++r) {
    for (int32_t c = 0; c < ranges.corners; ++c) {
      const int64_t at = int64_t{r} * ranges.corners + c;
      std::memcpy(rows->corners + r * HSB_RANGE_BYTES + c * HSB_CORNER_BYTES,
                  scan->tables.table[at], size_t(scan->tables.length[at]) + 1);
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
