// The residual packer of the tile codec (TileDeltaPack): blocks of up to 32 residuals, each an
// 8-bit header (field width, count - 1) and its fields of width + 1 bits. A block's end is found
// from the magnitudes of the bytes, worked out ahead for a stretch at a time: by a scan of 32
// lanes at once (SSE2) while blocks run long, by a loop over the values while they run short
// (the lanes then cost more than the values they pass); both end every block at the same
// place. Fields go into the stream eight at a time, packed in one word by shifts.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/cache/tile_codec.h"

static_assert(std::endian::native == std::endian::little, "fields are stored as little words");

namespace {

// Magnitude bits of a signed byte: a value fits in M + 1 bits of two's complement.
constexpr std::array<uint8_t, 256> kMagnitude = [] {
  std::array<uint8_t, 256> m{};
  for (int b = 0; b < 256; ++b) {
    const int v = static_cast<int8_t>(b);
    int bits = 0;
    if (v > 0) {
      while ((1 << bits) <= v) ++bits;
    } else if (v < 0) {
      bits = 1;
      while ((1 << bits) < -v) ++bits;
    }
    m[b] = static_cast<uint8_t>(bits);
  }
  return m;
}();

constexpr int kMostBlock = 32;

// The bit stream (bit i is bit i mod 8 of byte i div 8): bits gathered in a word that is stored
// whole wherever eight bytes of room remain (its bytes above the bits are written over by the
// next store), byte by byte before the end; nothing is stored beyond the capacity.
class FieldWriter {
 public:
  FieldWriter(uint8_t* out, int32_t capacity) : out_(out), capacity_(capacity) {}

  // Adds the low n bits of v (n <= 56), which has no bit above them.
  void Put(uint64_t v, int n) {
    acc_ |= v << count_;
    count_ += n;
    if (at_ + 8 <= capacity_) [[likely]] {
      std::memcpy(out_ + at_, &acc_, 8);
    } else {
      for (int32_t k = at_; k < capacity_ && k < at_ + 8; ++k) {
        out_[k] = static_cast<uint8_t>(acc_ >> (8 * (k - at_)));
      }
    }
    at_ += count_ >> 3;
    acc_ >>= count_ & ~7;
    count_ &= 7;
  }

  // As Put, for n <= 64.
  void PutWide(uint64_t v, int n) {
    if (n > 56) {
      Put(v & 0xFFFFFFFFu, 32);
      v >>= 32;
      n -= 32;
    }
    Put(v, n);
  }

  // The stream no longer fits (its last byte, always written, would lie beyond the capacity).
  bool Full() const { return at_ >= capacity_; }

  // The length with the last part byte, written even when no bit is left over, or -1 when it
  // does not fit.
  int32_t Finish() {
    if (Full()) return -1;
    out_[at_] = static_cast<uint8_t>(acc_);
    return at_ + 1;
  }

 private:
  uint8_t* out_;
  int32_t capacity_;
  int32_t at_ = 0;    // the byte the gathered bits begin at
  uint64_t acc_ = 0;
  int count_ = 0;     // gathered bits, fewer than 8 between calls
};

// The low b bits of each of the eight bytes of x, packed in order: 8b bits.
inline uint64_t PackEight(uint64_t x, int b) {
  x &= 0x0101010101010101ull * ((1u << b) - 1);
  x = (x & 0x00FF00FF00FF00FFull) | ((x >> 8) & 0x00FF00FF00FF00FFull) << b;
  x = (x & 0x0000FFFF0000FFFFull) | ((x >> 16) & 0x0000FFFF0000FFFFull) << (2 * b);
  return (x & 0xFFFFFFFFull) | (x >> 32) << (4 * b);
}

// Writes the fields of the residuals [start, start + count) of the buffer.
void PutFields(FieldWriter& bits, const uint8_t* buffer, int32_t length, int32_t start, int count,
               int fieldBits) {
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    uint64_t x;
    std::memcpy(&x, buffer + start + k, 8);
    bits.PutWide(PackEight(x, fieldBits), 8 * fieldBits);
  }
  if (k == count) return;
  const int rest = count - k;
  uint64_t x = 0;
  if (start + k + 8 <= length) {
    std::memcpy(&x, buffer + start + k, 8);
    x &= (uint64_t{1} << (8 * rest)) - 1;
  } else {
    std::memcpy(&x, buffer + start + k, static_cast<size_t>(rest));
  }
  bits.PutWide(PackEight(x, fieldBits), rest * fieldBits);
}

// The block's end by its values: the block grows while they fit well enough in one width (the
// greatest magnitude so far). A widening that costs more than a header ends it, and so does a
// value at least 3 below the width once the block has wasted more than 10 bits on narrower
// values in a row. `mags` holds the magnitudes from the block's first value, `n` (>= 1) of them
// left in the buffer. The count, with the width.
int BlockByValues(const uint8_t* mags, int32_t n, int* widthOut) {
  const int last = static_cast<int>(std::min<int32_t>(n, kMostBlock));
  int width = mags[0];
  int waste = 0;
  int i = 1;
  for (; i < last; ++i) {
    const int m = mags[i];
    const int d = m - width;
    const int wasted = waste - d;
    if (((d > 0) & (i * d > 8)) | ((d < 0) & (wasted > 10) & (d <= -3))) break;
    width = d > 0 ? m : width;
    waste = d < 0 ? wasted : 0;
  }
  *widthOut = width;
  return i;
}

#if defined(__SSE2__)

constexpr bool kLanes = true;

// Magnitudes of n bytes: the bit length of v, or of ~v for v < 0 (at least 1).
void Magnitudes(const uint8_t* in, int32_t n, uint8_t* out) {
  const __m128i zero = _mm_setzero_si128();
  int32_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i y = _mm_xor_si128(v, _mm_cmpgt_epi8(zero, v));
    // Compares answer -1 where true: the negated count of the limits y passes.
    __m128i m = _mm_cmpeq_epi8(v, _mm_set1_epi8(-1));
    for (const int limit : {0, 1, 3, 7, 15, 31, 63}) {
      m = _mm_add_epi8(m, _mm_cmpgt_epi8(y, _mm_set1_epi8(static_cast<char>(limit))));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_sub_epi8(zero, m));
  }
  for (; i < n; ++i) out[i] = kMagnitude[in[i]];
}

// The lanes of `high` moved up K bytes, the top K of `low` coming in below them.
template <int K>
__m128i Up(__m128i low, __m128i high) {
  return _mm_or_si128(_mm_slli_si128(high, K), _mm_srli_si128(low, 16 - K));
}

// BlockByValues for the 32 lanes from `mags` at once, each lane j standing for the value j of
// the block were none before it to end the block: the width before it is the greatest
// magnitude of the lanes below, the bits wasted a sum over the narrower lanes below it in a
// row. The first lane whose value would end the block is the count. All 32 lanes are read.
inline int BlockByLanes(const uint8_t* mags, int32_t n, int* widthOut) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mags));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mags + 16));
  // The greatest magnitude up to each lane.
  __m128i plo = lo, phi = hi;
  plo = _mm_max_epu8(plo, _mm_slli_si128(plo, 1));
  phi = _mm_max_epu8(phi, _mm_slli_si128(phi, 1));
  plo = _mm_max_epu8(plo, _mm_slli_si128(plo, 2));
  phi = _mm_max_epu8(phi, _mm_slli_si128(phi, 2));
  plo = _mm_max_epu8(plo, _mm_slli_si128(plo, 4));
  phi = _mm_max_epu8(phi, _mm_slli_si128(phi, 4));
  plo = _mm_max_epu8(plo, _mm_slli_si128(plo, 8));
  phi = _mm_max_epu8(phi, _mm_slli_si128(phi, 8));
  __m128i top = _mm_unpackhi_epi8(plo, plo);
  top = _mm_shuffle_epi32(_mm_unpackhi_epi16(top, top), 0xFF);
  phi = _mm_max_epu8(phi, top);
  // Each lane's magnitude less the width before it.
  const __m128i dlo = _mm_sub_epi8(lo, _mm_slli_si128(plo, 1));
  const __m128i dhi = _mm_sub_epi8(hi, Up<1>(plo, phi));
  // A widening by d ends the block at lane j when j * d > 8: d above 8 / j.
  const __m128i limits = _mm_setr_epi8(127, 8, 4, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0);
  const __m128i widenLo = _mm_cmpgt_epi8(dlo, limits);
  const __m128i widenHi = _mm_cmpgt_epi8(dhi, zero);
  // Bits wasted: the sum of -d over the narrower lanes in a row up to each lane, restarting at
  // every lane that is not narrower (marked in r), summed by doubling spans.
  const __m128i narrowLo = _mm_cmpgt_epi8(zero, dlo), narrowHi = _mm_cmpgt_epi8(zero, dhi);
  __m128i wlo = _mm_and_si128(narrowLo, _mm_sub_epi8(zero, dlo));
  __m128i whi = _mm_and_si128(narrowHi, _mm_sub_epi8(zero, dhi));
  const __m128i ones = _mm_cmpeq_epi8(zero, zero);
  __m128i rlo = _mm_xor_si128(narrowLo, ones), rhi = _mm_xor_si128(narrowHi, ones);
  auto span = [&](auto k) {
    constexpr int K = decltype(k)::value;
    const __m128i below = _mm_slli_si128(wlo, K), belowHi = Up<K>(wlo, whi);
    const __m128i restart = _mm_slli_si128(rlo, K), restartHi = Up<K>(rlo, rhi);
    wlo = _mm_add_epi8(wlo, _mm_andnot_si128(rlo, below));
    whi = _mm_add_epi8(whi, _mm_andnot_si128(rhi, belowHi));
    rlo = _mm_or_si128(rlo, restart);
    rhi = _mm_or_si128(rhi, restartHi);
  };
  span(std::integral_constant<int, 1>{});
  span(std::integral_constant<int, 2>{});
  span(std::integral_constant<int, 4>{});
  span(std::integral_constant<int, 8>{});
  whi = _mm_add_epi8(whi, _mm_andnot_si128(rhi, wlo));
  // A value 3 or more below the width ends the block once more than 10 bits are wasted.
  const __m128i minus2 = _mm_set1_epi8(-2), ten = _mm_set1_epi8(10);
  const __m128i wasteLo = _mm_andnot_si128(_mm_cmpeq_epi8(_mm_subs_epu8(wlo, ten), zero),
                                           _mm_cmpgt_epi8(minus2, dlo));
  const __m128i wasteHi = _mm_andnot_si128(_mm_cmpeq_epi8(_mm_subs_epu8(whi, ten), zero),
                                           _mm_cmpgt_epi8(minus2, dhi));
  uint64_t ends = uint32_t(_mm_movemask_epi8(_mm_or_si128(widenLo, wasteLo))) |
                  uint32_t(_mm_movemask_epi8(_mm_or_si128(widenHi, wasteHi))) << 16;
  ends = (ends & ~uint64_t{1}) | uint64_t{1} << std::min<int32_t>(n, kMostBlock);
  const int count = std::countr_zero(ends);
  alignas(16) uint8_t widths[kMostBlock];
  _mm_store_si128(reinterpret_cast<__m128i*>(widths), plo);
  _mm_store_si128(reinterpret_cast<__m128i*>(widths + 16), phi);
  *widthOut = widths[count - 1];
  return count;
}

#else

constexpr bool kLanes = false;

void Magnitudes(const uint8_t* in, int32_t n, uint8_t* out) {
  for (int32_t i = 0; i < n; ++i) out[i] = kMagnitude[in[i]];
}

int BlockByLanes(const uint8_t* mags, int32_t n, int* widthOut) {
  return BlockByValues(mags, n, widthOut);
}

#endif

// Magnitudes are worked out this many at a time, with two blocks' lanes beyond; the array holds
// two more, read by the last lane scans.
constexpr int32_t kStretch = 4096;
// Blocks at least this long are followed by a lane scan: below it the loop is cheaper.
constexpr int kLongBlock = 16;

}  // namespace

int TileDeltaPack(uint8_t* out, int32_t capacity, const uint8_t* buffer, int32_t length) {
  FieldWriter bits(out, capacity);
  alignas(16) uint8_t mags[kStretch + 4 * kMostBlock] = {};
  int32_t base = 0;    // the buffer index of mags[0]
  int32_t filled = 0;
  // A lane scan also looks at the block after the next 32 values, ready when that is where the
  // block ends.
  int32_t aheadAt = -1;
  int aheadCount = 0, aheadWidth = 0;
  int lastCount = kMostBlock;
  for (int32_t i = 0; i < length;) {
    int count, width;
    if (i == aheadAt) {
      count = aheadCount;
      width = aheadWidth;
    } else {
      if (i + 2 * kMostBlock > base + filled && base + filled < length) {
        base = i;
        filled = std::min(kStretch + 2 * kMostBlock, length - i);
        Magnitudes(buffer + i, filled, mags);
      }
      const uint8_t* at = mags + (i - base);
      if (!kLanes || lastCount < kLongBlock) {
        count = BlockByValues(at, length - i, &width);
      } else {
        count = BlockByLanes(at, length - i, &width);
        if (length - i > kMostBlock) {
          aheadAt = i + kMostBlock;
          aheadCount = BlockByLanes(at + kMostBlock, length - aheadAt, &aheadWidth);
        }
      }
    }
    bits.Put(static_cast<uint64_t>(width << 5 | (count - 1)), 8);
    if (width > 0) PutFields(bits, buffer, length, i, count, width + 1);
    if (bits.Full()) return -1;
    lastCount = count;
    i += count;
  }
  return bits.Finish();
}
