#include "raster/masks/grow_scan.h"

#include <emmintrin.h>

#include <cstring>

#include "raster/masks/grow_tables.h"

namespace {

// Bits 0, 3, .., 45: the first byte of each of 16 three-byte pixels.
constexpr uint64_t PIXEL_BITS = 0x249249249249ull;

// The accepted entries of a table form one range: its ends, or false.
bool RangeOf(const uint8_t* table, uint8_t* lo, uint8_t* hi) {
  int from = 0;
  while (from < 256 && !table[from]) ++from;
  if (from == 256) return false;
  int to = from;
  while (to < 255 && table[to + 1]) ++to;
  for (int i = to + 1; i < 256; ++i) {
    if (table[i]) return false;
  }
  *lo = uint8_t(from);
  *hi = uint8_t(to);
  return true;
}

// One bit per byte of the 16 that lie in their ranges.
inline uint32_t InRange(const uint8_t* p, const uint8_t* lo, const uint8_t* hi) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo));
  const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi));
  const __m128i clamped = _mm_min_epu8(_mm_max_epu8(v, l), h);
  return uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(clamped, v)));
}

// Of 16 pixels from p: bit 3i set when pixel i passes (three bytes) or bit i (one byte).
inline uint64_t Passing(const GrowRanges* r, const uint8_t* p) {
  if (r->bytes == 1) return InRange(p, r->lo, r->hi);
  const uint64_t m = uint64_t{InRange(p, r->lo, r->hi)} |
                     uint64_t{InRange(p + 16, r->lo + 16, r->hi + 16)} << 16 |
                     uint64_t{InRange(p + 32, r->lo + 32, r->hi + 32)} << 32;
  return m & (m >> 1) & (m >> 2) & PIXEL_BITS;
}

inline uint64_t AllPixels(const GrowRanges* r) { return r->bytes == 1 ? 0xFFFF : PIXEL_BITS; }

inline bool PassesOne(const GrowRanges* r, const uint8_t* row, int32_t x) {
  const uint8_t* p = row + int64_t{x} * r->bytes;
  for (int32_t k = 0; k < r->bytes; ++k) {
    if (p[k] < r->lo[k] || p[k] > r->hi[k]) return false;
  }
  return true;
}

// The first pixel from x to last that passes (Want) or fails.
template <bool Want>
int32_t Find(const GrowRanges* r, const uint8_t* row, int32_t x, int32_t last) {
  const uint64_t all = AllPixels(r);
  const int32_t step = r->bytes;
  for (; x + 15 <= last; x += 16) {
    const uint64_t pass = Passing(r, row + int64_t{x} * step);
    const uint64_t hit = Want ? pass : ~pass & all;
    if (hit) return x + __builtin_ctzll(hit) / step;
  }
  while (x <= last && PassesOne(r, row, x) != Want) ++x;
  return x;
}

}  // namespace

int ImgGrowRangesOf(const GrowTables* tables, GrowRanges* ranges) {
  uint8_t lo[3], hi[3];
  if (tables->kind == GROW_KIND_RGB) {
    // Byte 0 of a pixel is read through T3, byte 2 through T1.
    if (!RangeOf(tables->t3, &lo[0], &hi[0]) || !RangeOf(tables->t2, &lo[1], &hi[1]) ||
        !RangeOf(tables->t1, &lo[2], &hi[2])) {
      return 0;
    }
    ranges->bytes = 3;
  } else if (tables->kind == GROW_KIND_BYTE) {
    if (!RangeOf(tables->t1, &lo[0], &hi[0])) return 0;
    ranges->bytes = 1;
  } else {
    return 0;
  }
  for (int i = 0; i < 48; ++i) {
    ranges->lo[i] = lo[i % ranges->bytes];
    ranges->hi[i] = hi[i % ranges->bytes];
  }
  return 1;
}

int32_t ImgGrowPassEnd(const GrowRanges* ranges, const uint8_t* row, int32_t x, int32_t last) {
  return Find<false>(ranges, row, x, last);
}

int32_t ImgGrowFailEnd(const GrowRanges* ranges, const uint8_t* row, int32_t x, int32_t last) {
  return Find<true>(ranges, row, x, last);
}

int32_t ImgGrowPassStart(const GrowRanges* ranges, const uint8_t* row, int32_t x, int32_t first) {
  const uint64_t all = AllPixels(ranges);
  const int32_t step = ranges->bytes;
  for (; x - 15 >= first; x -= 16) {
    const uint64_t fail = ~Passing(ranges, row + int64_t{x - 15} * step) & all;
    if (fail) return x - 15 + (63 - __builtin_clzll(fail)) / step + 1;
  }
  while (x >= first && PassesOne(ranges, row, x)) --x;
  return x + 1;
}

int32_t ImgGrowFindBit(const uint8_t* row, int32_t x, int32_t last, int bit) {
  const uint8_t flip = bit ? 0 : 0xFF;
  while (x <= last) {
    if ((x & 7) == 0 && last - x >= 63) {
      uint64_t word;
      std::memcpy(&word, row + (x >> 3), 8);
      word = __builtin_bswap64(word) ^ (bit ? 0 : ~uint64_t{0});
      if (word) return x + __builtin_clzll(word);
      x += 64;
      continue;
    }
    // Pixel x moves to the top bit of the byte.
    const uint32_t b = uint8_t((row[x >> 3] ^ flip) << (x & 7));
    if (b) {
      const int32_t at = x + __builtin_clz(b) - 24;
      return at <= last ? at : last + 1;
    }
    x = (x | 7) + 1;
  }
  return last + 1;
}

int32_t ImgGrowFindBitLeft(const uint8_t* row, int32_t x, int32_t first, int bit) {
  const uint8_t flip = bit ? 0 : 0xFF;
  while (x >= first) {
    if ((x & 7) == 7 && x - first >= 63) {
      uint64_t word;
      std::memcpy(&word, row + ((x - 63) >> 3), 8);
      word = __builtin_bswap64(word) ^ (bit ? 0 : ~uint64_t{0});
      if (word) return x - __builtin_ctzll(word);
      x -= 64;
      continue;
    }
    // Pixel x moves to the lowest bit, the pixels left of it above.
    const uint32_t b = uint32_t(uint8_t(row[x >> 3] ^ flip)) >> (7 - (x & 7));
    if (b) {
      const int32_t at = x - __builtin_ctz(b);
      return at >= first ? at : first - 1;
    }
    x = (x & ~7) - 1;
  }
  return first - 1;
}
