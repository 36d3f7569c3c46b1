/*
 * Scans coverage bytes for the region walker: how long one level lasts, where a partial run ends,
 * and whether a block of rows is one level throughout. The scans are templates over a block type
 * that answers questions about 16 bytes at a time, Vector with SSE2 and Words elsewhere, both with
 * the same results. Large steps are taken while they fit in `count`, then smaller ones, so nothing
 * past the end is read.
 */
#include "raster/composite/region_walk_spans.h"

#include <bit>
#include <cstring>

#include "raster/kernels/blend_wide.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

static_assert(std::endian::native == std::endian::little, "bytes are found by their bit order");

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// A block of 16 bytes as two 8-byte words.
struct Words {
  uint64_t w[2];
  static Words Load(const uint8_t* p) {
    Words b;
    std::memcpy(b.w, p, 16);
    return b;
  }
  // The first byte that differs from `value`, or 16.
  size_t FirstUnequal(uint8_t value) const {
    // The product repeats the byte eight times, and the XOR leaves zero where bytes match. With
    // w[0] equal and w[1] ^ pattern = 0x50000, 16 trailing zero bits mean byte 2 of the second
    // word, so the result is 10.
    const uint64_t pattern = kOnes * value;
    for (int k = 0; k < 2; ++k) {
      if (const uint64_t x = w[k] ^ pattern) return size_t(8 * k + std::countr_zero(x) / 8);
    }
    return 16;
  }
  // The first 0 byte, or 16: the lowest flagged byte of the borrow test is always a true 0.
  size_t FirstZero() const {
    for (int k = 0; k < 2; ++k) {
      // The borrow can also flag a 1 just above a 0: of the bytes 0, 1 both come out flagged, so
      // only the lowest flag counts.
      if (const uint64_t t = (w[k] - kOnes) & ~w[k] & kHighs) {
        return size_t(8 * k + std::countr_zero(t) / 8);
      }
    }
    return 16;
  }
  bool AllFull() const { return (w[0] & w[1]) == ~uint64_t{0}; }
  static constexpr bool kChunks = false;
  static bool Same64(const uint8_t*, uint8_t) { return false; }
  static bool Clean64(const uint8_t*, bool) { return false; }
};

#if defined(__SSE2__)
struct Vector {
  __m128i v;
  static Vector Load(const uint8_t* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
  }
  // A zero mask needs its own case, since countr_zero would give 32 instead of 16.
  static size_t FirstOf(int mask) { return mask ? size_t(std::countr_zero(unsigned(mask))) : 16; }
  size_t FirstUnequal(uint8_t value) const {
    const int equal = _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(value))));
    return FirstOf(~equal & 0xFFFF);
  }
  size_t FirstZero() const {
    return FirstOf(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
  }
  bool AllFull() const {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xFF)))) == 0xFFFF;
  }
  // Four blocks at once by their least and greatest bytes: all equal to `value`, or holding no
  // 255 (and no 0 when zeros end runs), so that none of them ends a run.
  static constexpr bool kChunks = true;
  // Each of the 16 lanes gets the least and greatest of four bytes lying 16 apart, compared
  // unsigned so that 255 ranks highest.
  static void Range64(const uint8_t* p, __m128i* low, __m128i* high) {
    const __m128i a = Load(p).v, b = Load(p + 16).v, c = Load(p + 32).v, d = Load(p + 48).v;
    *low = _mm_min_epu8(_mm_min_epu8(a, b), _mm_min_epu8(c, d));
    *high = _mm_max_epu8(_mm_max_epu8(a, b), _mm_max_epu8(c, d));
  }
  static bool Same64(const uint8_t* p, uint8_t value) {
    __m128i low, high;
    Range64(p, &low, &high);
    const __m128i v = _mm_set1_epi8(char(value));
    return _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(low, v), _mm_cmpeq_epi8(high, v))) ==
           0xFFFF;
  }
  static bool Clean64(const uint8_t* p, bool zeroEnds) {
    __m128i low, high;
    Range64(p, &low, &high);
    const int full = _mm_movemask_epi8(_mm_cmpeq_epi8(high, _mm_set1_epi8(char(0xFF))));
    const int zero = zeroEnds ? _mm_movemask_epi8(_mm_cmpeq_epi8(low, _mm_setzero_si128())) : 0;
    return (full | zero) == 0;
  }
};
using Fast = Vector;
#else
using Fast = Words;
#endif

template <class Block>
size_t SpanOf(const uint8_t* bytes, size_t count, uint8_t value) {
  size_t i = 0;
  if constexpr (Block::kChunks) {
    while (i + 64 <= count && Block::Same64(bytes + i, value)) i += 64;
  }
  for (; i + MASK_SPAN_BLOCK <= count; i += MASK_SPAN_BLOCK) {
    const size_t k = Block::Load(bytes + i).FirstUnequal(value);
    if (k < MASK_SPAN_BLOCK) return i + k;
  }
  while (i < count && bytes[i] == value) ++i;
  return i;
}

template <class Block>
size_t SpanPartial(const uint8_t* bytes, size_t count, bool zeroEnds) {
  size_t i = 0;
  // A single 255 stops the 64-byte steps for good; the rest goes block by block.
  if constexpr (Block::kChunks) {
    while (i + 64 <= count && Block::Clean64(bytes + i, zeroEnds)) i += 64;
  }
  for (; i + MASK_SPAN_BLOCK <= count; i += MASK_SPAN_BLOCK) {
    const Block block = Block::Load(bytes + i);
    if (zeroEnds) {
      const size_t k = block.FirstZero();
      if (k < MASK_SPAN_BLOCK) return i + k;
    }
    // A full first block does not end the run, as returning 0 would make it empty; the walker
    // takes a long leading stretch of 255 through MaskSpanOf beforehand.
    if (i > 0 && block.AllFull()) {
      // Past the first block, the block before this one was not full, so at most MASK_SPAN_BLOCK -
      // 1 bytes of the stretch lie in it. With 255 in bytes 20 to 50, block 16 is mixed, block 32
      // is full and the start moves back to 20.
      size_t start = i;
      while (start > i - (MASK_SPAN_BLOCK - 1) && bytes[start - 1] == 0xFF) --start;
      return start;
    }
  }
  // Less than a block remains: 255 bytes here stay in the partial run, and only a 0 can end it.
  if (zeroEnds) {
    while (i < count && bytes[i] != 0) ++i;
    return i;
  }
  return count;
}

// Whether `count` bytes all hold `value`: 256 bytes a step with AVX2 (where the blends take their
// 256-bit path), their differences from the value gathered and tested once; else through the
// span scan.
#if defined(__x86_64__) || defined(__i386__)
KRN_WIDE inline __m256i Differs(const uint8_t* p, __m256i value) {
  return _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), value);
}

KRN_WIDE bool AllWide(const uint8_t* bytes, size_t count, uint8_t value) {
  const __m256i v = _mm256_set1_epi8(char(value));
  size_t i = 0;
  for (; i + 256 <= count; i += 256) {
    const uint8_t* p = bytes + i;
    // Matching bytes XOR to zero, so the OR of all eight vectors is zero only when all 256 bytes
    // match.
    const __m256i a = _mm256_or_si256(_mm256_or_si256(Differs(p, v), Differs(p + 32, v)),
                                      _mm256_or_si256(Differs(p + 64, v), Differs(p + 96, v)));
    const __m256i b =
        _mm256_or_si256(_mm256_or_si256(Differs(p + 128, v), Differs(p + 160, v)),
                        _mm256_or_si256(Differs(p + 192, v), Differs(p + 224, v)));
    const __m256i d = _mm256_or_si256(a, b);
    if (!_mm256_testz_si256(d, d)) return false;
  }
  for (; i + 32 <= count; i += 32) {
    const __m256i d = Differs(bytes + i, v);
    if (!_mm256_testz_si256(d, d)) return false;
  }
  for (; i < count; ++i) {
    if (bytes[i] != value) return false;
  }
  return true;
}
#endif

bool AllOf(const uint8_t* bytes, size_t count, uint8_t value) {
#if defined(__x86_64__) || defined(__i386__)
  if (g_krnWideBlends) return AllWide(bytes, count, value);
#endif
  return SpanOf<Fast>(bytes, count, value) == count;
}

}  // namespace

size_t MaskSpanOf(const uint8_t* bytes, size_t count, uint8_t value) {
  return SpanOf<Fast>(bytes, count, value);
}

size_t MaskSpanPartial(const uint8_t* bytes, size_t count, bool zeroEnds) {
  return SpanPartial<Fast>(bytes, count, zeroEnds);
}

bool MaskRowsAre(const uint8_t* bytes, int64_t stride, size_t width, int32_t rows, uint8_t value) {
  // Rows without gaps are scanned as one span, so large steps can cross row ends: 100 rows of 64
  // bytes become one scan of 6400. The test of `rows` keeps a negative count from turning into a
  // huge size; with no rows the answer is true.
  if (rows > 0 && int64_t(width) == stride) return AllOf(bytes, width * size_t(rows), value);
  for (int32_t r = 0; r < rows; ++r, bytes += stride) {
    if (!AllOf(bytes, width, value)) return false;
  }
  return true;
}

// Uses the plain-word scan on every build, with the same answer as MaskSpanOf.
size_t MaskSpanOfWords(const uint8_t* bytes, size_t count, uint8_t value) {
  return SpanOf<Words>(bytes, count, value);
}

size_t MaskSpanPartialWords(const uint8_t* bytes, size_t count, bool zeroEnds) {
  return SpanPartial<Words>(bytes, count, zeroEnds);
}
