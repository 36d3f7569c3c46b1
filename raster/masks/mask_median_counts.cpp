#include "raster/masks/mask_median_counts.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// A row's bits: for the 0s and then the 255s, eight copies, copy s holding bit p + s at bit
// p, so that the bits of 256 pixels from any column start at a whole byte of one copy. Bits
// past the row are clear.
int64_t CopyWords(int32_t length) { return (int64_t{length} + 256 + 64) / 64 + 1; }

void ColumnsPlain(const uint8_t* const* rows, int32_t n, int32_t width, int32_t sign,
                  int32_t* zeros, int32_t* fulls) {
  for (int32_t c = 0; c < n; ++c) {
    const uint8_t* p = rows[c] + c;
    for (int32_t x = 0; x < width; ++x) {
      zeros[x] += sign * int32_t(p[x] == 0);
      fulls[x] += sign * int32_t(p[x] == 255);
    }
  }
}

#if defined(__x86_64__)
// The widest instruction set the processor has, and the one used.
const int g_widest = [] {
  __builtin_cpu_init();  // asked for while statics are made
  if (!__builtin_cpu_supports("avx2")) return MASK_COUNT_PLAIN;
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl")
             ? MASK_COUNT_LOGIC
             : MASK_COUNT_AVX2;
}();
std::atomic<int> g_level{g_widest};

__attribute__((target("avx2"))) void BitsAvx2(const uint8_t* row, int32_t length,
                                              uint64_t* bits) {
  const int64_t words = CopyWords(length);
  uint64_t* copies[2] = {bits, bits + 8 * words};
  const __m256i none = _mm256_setzero_si256(), all = _mm256_set1_epi8(-1);
  for (int64_t w = 0; w < words; ++w) {
    const int64_t p0 = w * 64;
    uint64_t z = 0, f = 0;
    if (p0 < length) {
      for (int i = 0; i < 64; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + p0 + i));
        z |= uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, none)))) << i;
        f |= uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, all)))) << i;
      }
      if (length - p0 < 64) {
        const uint64_t keep = (uint64_t{1} << (length - p0)) - 1;
        z &= keep;
        f &= keep;
      }
    }
    copies[0][w] = z;
    copies[1][w] = f;
  }
  for (uint64_t* base : copies) {
    for (int s = 1; s < 8; ++s) {
      uint64_t* copy = base + s * words;
      for (int64_t w = 0; w + 1 < words; ++w) copy[w] = base[w] >> s | base[w + 1] << (64 - s);
      copy[words - 1] = base[words - 1] >> s;
    }
  }
}

// The counting below is written once for both instruction sets: plain vector operators, with
// the carry-save adder of each set, inlined into an entry point compiled for that set. Vectors
// go by reference, as a function of either set may not take them by value from one of none.

// A carry-save adder, h:l = a + b + c bit by bit: with operators, or in two three-input logic
// instructions.
inline void CsaPlain(__m256i* h, __m256i* l, const __m256i& a, const __m256i& b,
                     const __m256i& c) {
  const __m256i u = a ^ b;
  *h = (a & b) | (u & c);
  *l = u ^ c;
}
__attribute__((target("avx2,avx512f,avx512vl"))) inline void CsaLogic(__m256i* h, __m256i* l,
                                                                      const __m256i& a,
                                                                      const __m256i& b,
                                                                      const __m256i& c) {
  *h = _mm256_ternarylogic_epi64(a, b, c, 0xE8);
  *l = _mm256_ternarylogic_epi64(a, b, c, 0x96);
}
// The same with b and c complemented: the logic instructions take that for nothing.
__attribute__((target("avx2,avx512f,avx512vl"))) inline void CsaLogicNot(__m256i* h, __m256i* l,
                                                                         const __m256i& a,
                                                                         const __m256i& b,
                                                                         const __m256i& c) {
  *h = _mm256_ternarylogic_epi64(a, b, c, 0x71);
  *l = _mm256_ternarylogic_epi64(a, b, c, 0x96);
}
template <bool Logic, bool Not = false>
inline void Csa(__m256i* h, __m256i* l, const __m256i& a, const __m256i& b, const __m256i& c) {
  if constexpr (Logic && Not) {
    CsaLogicNot(h, l, a, b, c);
  } else if constexpr (Logic) {
    CsaLogic(h, l, a, b, c);
  } else if constexpr (Not) {
    CsaPlain(h, l, a, ~b, ~c);
  } else {
    CsaPlain(h, l, a, b, c);
  }
}

// Counts of 256 pixels held bit by bit: bit i of plane b is bit b of pixel i's count.
constexpr int MAX_PLANES = 13;
struct Planes {
  __m256i low[4];  // ones, twos, fours, eights
  __m256i high[MAX_PLANES - 4];
  int32_t highCount;
};

// Eight bits of each pixel added (complemented with Not): its eights come out.
template <bool Logic, bool Not>
inline void Add8(__m256i* low, const __m256i* d, __m256i* eights) {
  __m256i twosA, twosB, foursA, foursB;
  Csa<Logic, Not>(&twosA, &low[0], low[0], d[0], d[1]);
  Csa<Logic, Not>(&twosB, &low[0], low[0], d[2], d[3]);
  Csa<Logic>(&foursA, &low[1], low[1], twosA, twosB);
  Csa<Logic, Not>(&twosA, &low[0], low[0], d[4], d[5]);
  Csa<Logic, Not>(&twosB, &low[0], low[0], d[6], d[7]);
  Csa<Logic>(&foursB, &low[1], low[1], twosA, twosB);
  Csa<Logic>(eights, &low[2], low[2], foursA, foursB);
}

// Sixteen bits of each pixel added, the first eight complemented.
template <bool Logic>
inline void Add16(Planes* p, const __m256i* d) {
  __m256i eightsA, eightsB, carry;
  Add8<Logic, true>(p->low, d, &eightsA);
  Add8<Logic, false>(p->low, d + 8, &eightsB);
  Csa<Logic>(&carry, &p->low[3], p->low[3], eightsA, eightsB);
  for (int32_t b = 0; b < p->highCount; ++b) {
    const __m256i next = p->high[b] & carry;
    p->high[b] ^= carry;
    carry = next;
  }
}

// The counts less `less` added to 32 pixels from `to` (fewer at the row's end: `count`).
__attribute__((target("avx2"))) void AddPlanes(const Planes& p, int32_t group, int32_t less,
                                               int32_t count, int32_t* to) {
  const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                          2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
  const __m256i bit = _mm256_set1_epi64x(int64_t(0x8040201008040201));
  __m256i bytes[2] = {_mm256_setzero_si256(), _mm256_setzero_si256()};
  const int32_t planes = 4 + p.highCount;
  for (int32_t b = 0; b < planes; ++b) {
    const __m256i& plane = b < 4 ? p.low[b] : p.high[b - 4];
    uint32_t chunk;
    std::memcpy(&chunk, reinterpret_cast<const uint8_t*>(&plane) + 4 * group, 4);
    __m256i m = _mm256_shuffle_epi8(_mm256_set1_epi32(int32_t(chunk)), spread);
    m = _mm256_cmpeq_epi8(_mm256_and_si256(m, bit), bit);
    bytes[b >> 3] =
        _mm256_or_si256(bytes[b >> 3], _mm256_and_si256(m, _mm256_set1_epi8(char(1 << (b & 7)))));
  }
  // Pixels 0-7 and 16-23, then 8-15 and 24-31.
  const __m256i minus = _mm256_set1_epi16(int16_t(less));
  const __m256i a = _mm256_sub_epi16(_mm256_unpacklo_epi8(bytes[0], bytes[1]), minus);
  const __m256i b = _mm256_sub_epi16(_mm256_unpackhi_epi8(bytes[0], bytes[1]), minus);
  if (count < 32) {
    alignas(32) int16_t values[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(values), a);
    _mm256_store_si256(reinterpret_cast<__m256i*>(values + 16), b);
    for (int32_t i = 0; i < count; ++i) {
      const int32_t at = (i & 7) + (i & 16 ? 8 : 0) + (i & 8 ? 16 : 0);
      to[i] += values[at];
    }
    return;
  }
  const __m128i parts[4] = {_mm256_castsi256_si128(a), _mm256_castsi256_si128(b),
                            _mm256_extracti128_si256(a, 1), _mm256_extracti128_si256(b, 1)};
  for (int i = 0; i < 4; ++i) {
    __m256i* at = reinterpret_cast<__m256i*>(to + 8 * i);
    _mm256_storeu_si256(at, _mm256_add_epi32(_mm256_loadu_si256(at), _mm256_cvtepi16_epi32(parts[i])));
  }
}

// The bits of 256 pixels from a column's row, and a hint for those three blocks on: the columns'
// rows lie apart, more streams than the processor foresees.
__attribute__((target("avx2"))) inline void Load(__m256i* v, const uint8_t* bits, int32_t byte) {
  *v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bits + byte));
  _mm_prefetch(reinterpret_cast<const char*>(bits + byte + 96), _MM_HINT_T0);
}

// Per 256 pixels, for the 0s and then the 255s: the bits of each column's bottom and the
// complements of its top counted bit by bit, eight columns at a time, then taken back to
// numbers less n.
template <bool Logic>
inline void Change(const uint8_t* const* refs, int32_t n, int32_t width, int32_t highCount,
                   int32_t* zeros, int32_t* fulls) {
  const int32_t whole = n & ~7;
  for (int32_t x0 = 0; x0 < width; x0 += 256) {
    const int32_t byte = x0 / 8;
    for (int t = 0; t < 2; ++t) {
      const uint8_t* const* tops = refs + (2 * t) * int64_t{n};
      const uint8_t* const* bottoms = tops + n;
      Planes p;
      for (__m256i& v : p.low) v = __m256i{};
      for (__m256i& v : p.high) v = __m256i{};
      p.highCount = highCount;
      __m256i d[16];
      for (int32_t c0 = 0; c0 < whole; c0 += 8) {
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) {
          Load(&d[j], tops[c0 + j], byte);
          Load(&d[8 + j], bottoms[c0 + j], byte);
        }
        Add16<Logic>(&p, d);
      }
      if (whole < n) {
        for (int j = 0; j < 8; ++j) {
          const int32_t c = whole + j;
          // A column past the last adds nothing: its top all ones, its bottom none.
          d[j] = ~__m256i{};
          d[8 + j] = __m256i{};
          if (c < n) {
            Load(&d[j], tops[c], byte);
            Load(&d[8 + j], bottoms[c], byte);
          }
        }
        Add16<Logic>(&p, d);
      }
      int32_t* to = t ? fulls : zeros;
      for (int32_t g = 0; g < 8 && x0 + 32 * g < width; ++g) {
        const int32_t x = x0 + 32 * g;
        AddPlanes(p, g, n, std::min(32, width - x), to + x);
      }
    }
  }
}

__attribute__((target("avx2"), flatten)) void ChangeAvx2(const uint8_t* const* refs, int32_t n,
                                                         int32_t width, int32_t highCount,
                                                         int32_t* zeros, int32_t* fulls) {
  Change<false>(refs, n, width, highCount, zeros, fulls);
}
__attribute__((target("avx2,avx512f,avx512vl"), flatten)) void ChangeLogic(
    const uint8_t* const* refs, int32_t n, int32_t width, int32_t highCount, int32_t* zeros,
    int32_t* fulls) {
  Change<true>(refs, n, width, highCount, zeros, fulls);
}

// Bytes of 255 where the bits of an 8-bit mask are set.
struct ByteMasks {
  uint64_t of[256];
};
constexpr ByteMasks BYTE_MASKS = [] {
  ByteMasks t{};
  for (int m = 0; m < 256; ++m) {
    for (int i = 0; i < 8; ++i) {
      if (m >> i & 1) t.of[m] |= uint64_t{255} << (8 * i);
    }
  }
  return t;
}();

// Eight pixels at a time while all eight are decided.
__attribute__((target("avx2"))) int32_t DecideAvx2(const int32_t* zeros, const int32_t* fulls,
                                                   int32_t half, int32_t x, int32_t width,
                                                   uint8_t* out) {
  const __m256i limit = _mm256_set1_epi32(half);
  for (; x + 8 <= width; x += 8) {
    const __m256i z = _mm256_cmpgt_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(zeros + x)), limit);
    const __m256i f = _mm256_cmpgt_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fulls + x)), limit);
    if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(z, f))) != 255) break;
    const uint64_t bytes = BYTE_MASKS.of[_mm256_movemask_ps(_mm256_castsi256_ps(f))];
    std::memcpy(out + x, &bytes, 8);
  }
  return x;
}
#endif

}  // namespace

void MaskCountRowSpan(const uint8_t* row, int32_t lo, int32_t hi, int32_t width, int32_t* zeros,
                      int32_t* fulls) {
  int32_t z = 0, f = 0;
  for (int32_t c = lo; c <= hi; ++c) {
    z += row[c] == 0;
    f += row[c] == 255;
  }
  for (int32_t x = 0;; ++x) {
    zeros[x] += z;
    fulls[x] += f;
    if (x + 1 == width) return;
    const uint8_t in = row[hi + x + 1], out = row[lo + x];
    z += int32_t(in == 0) - int32_t(out == 0);
    f += int32_t(in == 255) - int32_t(out == 255);
  }
}

int64_t MaskCountBitsBytes(int32_t length) { return 16 * 8 * CopyWords(length); }

void MaskCountBits(const uint8_t* row, int32_t length, uint8_t* bits) {
#if defined(__x86_64__)
  if (g_level.load(std::memory_order_relaxed) >= MASK_COUNT_AVX2) {
    BitsAvx2(row, length, reinterpret_cast<uint64_t*>(bits));
  }
#else
  (void)row;
  (void)length;
  (void)bits;
#endif
}

void MaskCountChange(const uint8_t* const* tops, const uint8_t* const* bottoms, int32_t n,
                     int64_t bitsAt, int32_t length, int32_t width, const uint8_t** scratch,
                     int32_t* zeros, int32_t* fulls) {
#if defined(__x86_64__)
  const int level = g_level.load(std::memory_order_relaxed);
  if (level >= MASK_COUNT_AVX2) {
    // The copy of each column's bits whose bytes start at its pixel 0: for the 0s the tops, then
    // the bottoms; for the 255s the same.
    const int64_t copy = 8 * CopyWords(length);
    for (int t = 0; t < 2; ++t) {
      for (int32_t c = 0; c < n; ++c) {
        const int64_t at = bitsAt + (8 * t + (c & 7)) * copy + c / 8;
        scratch[(2 * t) * int64_t{n} + c] = tops[c] + at;
        scratch[(2 * t + 1) * int64_t{n} + c] = bottoms[c] + at;
      }
    }
    // Up to 2n bits a pixel: 4 low planes and enough above them for the sixteens.
    const int32_t highCount = std::max(1, int32_t(std::bit_width(uint32_t(2 * n + 15) / 16)));
    if (level == MASK_COUNT_LOGIC) {
      ChangeLogic(scratch, n, width, highCount, zeros, fulls);
    } else {
      ChangeAvx2(scratch, n, width, highCount, zeros, fulls);
    }
    return;
  }
#else
  (void)bitsAt;
  (void)length;
  (void)scratch;
#endif
  ColumnsPlain(tops, n, width, -1, zeros, fulls);
  ColumnsPlain(bottoms, n, width, 1, zeros, fulls);
}

int32_t MaskCountDecide(const int32_t* zeros, const int32_t* fulls, int32_t half, int32_t x,
                        int32_t width, uint8_t* out) {
  for (;;) {
#if defined(__x86_64__)
    if (g_level.load(std::memory_order_relaxed) >= MASK_COUNT_AVX2) {
      x = DecideAvx2(zeros, fulls, half, x, width, out);
    }
#endif
    // At most eight pixels one by one, the first undecided among them ending the scan.
    for (const int32_t end = std::min(width, x + 8); x < end; ++x) {
      if (zeros[x] > half) {
        out[x] = 0;
      } else if (fulls[x] > half) {
        out[x] = 255;
      } else {
        return x;
      }
    }
    if (x == width) return x;
  }
}

int MaskCountLimit(int level) {
#if defined(__x86_64__)
  return g_level.exchange(std::clamp(level, int(MASK_COUNT_PLAIN), g_widest));
#else
  (void)level;
  return MASK_COUNT_PLAIN;
#endif
}
