#include "raster/kernels/blend_pixels.h"

#include <cstring>
#include <type_traits>

#include "raster/kernels/blend_wide.h"
#include "raster/kernels/kernel_math.h"
#include "raster/kernels/row_fill.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The blend of one byte in each set.
struct TableOne {
  static constexpr bool kExact = false;
  static uint32_t One(uint32_t d, uint32_t s, uint32_t a) { return KrnBlend(d, s, a); }
};
struct ExactOne {
  static constexpr bool kExact = true;
  static uint32_t One(uint32_t d, uint32_t s, uint32_t a) { return KrnExactBlend(d, s, a); }
};

// The bytes of the new pixels: a run of source pixels, or one colour for every pixel.
struct RunSource {
  static constexpr int kColour = 0;
  const uint8_t* src;
  uint8_t At(size_t byte, int) const { return src[byte]; }
  const uint8_t* Bytes() const { return src; }
};
struct ColourSource {
  static constexpr int kColour = 1;
  const uint8_t* colour;
  uint8_t At(size_t, int channel) const { return colour[channel]; }
  const uint8_t* Bytes() const { return colour; }
};

template <class One, int N, class Source>
void BlendScalar(uint8_t* dst, const Source& source, const uint8_t* cov, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    for (int c = 0; c < N; ++c) {
      const size_t b = size_t(i) * N + c;
      dst[b] = uint8_t(One::One(dst[b], source.At(b, c), cov[i]));
    }
  }
}

#if defined(__SSE2__)
// floor(y / 255) in each 16-bit lane, exact for every y below 65536.
inline __m128i Div255(__m128i y) {
  return _mm_srli_epi16(_mm_mulhi_epu16(y, _mm_set1_epi16(short(0x8081))), 7);
}

// The table blend: (255 - a) × d and a × s, each rounded, then added.
struct TableWords : TableOne {
  static __m128i Blend(__m128i d, __m128i s, __m128i a) {
    const __m128i bias = _mm_set1_epi16(127);
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), a);
    __m128i kept = Div255(_mm_add_epi16(_mm_mullo_epi16(rest, d), bias));
    __m128i taken = Div255(_mm_add_epi16(_mm_mullo_epi16(a, s), bias));
    return _mm_add_epi16(kept, taken);
  }
};

// The exact blend as one quotient: a rise by a × (s - d) / 255 rounded to the nearest and a fall
// rounded up in size are both floor((a × s + (255 - a) × d + bias) / 255), with a bias of 127 for
// a rise and 0 for a fall.
struct ExactWords : ExactOne {
  static __m128i Blend(__m128i d, __m128i s, __m128i a) {
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), a);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, s), _mm_mullo_epi16(rest, d));
    const __m128i bias = _mm_andnot_si128(_mm_cmpgt_epi16(d, s), _mm_set1_epi16(127));
    return Div255(_mm_add_epi16(sum, bias));
  }
};

inline __m128i Low(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i High(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
inline __m128i Load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The coverage of 16 pixels spread over their bytes, as 2N words of eight bytes each.
template <int N>
void CoverageWords(__m128i a, __m128i* w);

template <>
void CoverageWords<1>(__m128i a, __m128i* w) {
  w[0] = Low(a);
  w[1] = High(a);
}

// Three bytes a pixel: bytes 0..23 of eight pixels take a0 a0 a0 a1 a1 a1 a2 a2, a2 a3 a3 a3
// a4 a4 a4 a5, a5 a5 a6 a6 a6 a7 a7 a7.
inline void ThreeWords(__m128i a, __m128i* w) {
  __m128i t = _mm_unpacklo_epi64(a, a);
  w[0] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(1, 0, 0, 0)),
                             _MM_SHUFFLE(2, 2, 1, 1));
  t = _mm_srli_si128(a, 4);
  t = _mm_unpacklo_epi64(t, t);
  w[1] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(1, 1, 1, 0)),
                             _MM_SHUFFLE(3, 2, 2, 2));
  t = _mm_srli_si128(a, 8);
  t = _mm_unpacklo_epi64(t, t);
  w[2] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(2, 2, 1, 1)),
                             _MM_SHUFFLE(3, 3, 3, 2));
}

template <>
void CoverageWords<3>(__m128i a, __m128i* w) {
  ThreeWords(Low(a), w);
  ThreeWords(High(a), w + 3);
}

inline void FourWords(__m128i a, __m128i* w) {
  __m128i lo = _mm_unpacklo_epi16(a, a), hi = _mm_unpackhi_epi16(a, a);
  w[0] = _mm_unpacklo_epi32(lo, lo);
  w[1] = _mm_unpackhi_epi32(lo, lo);
  w[2] = _mm_unpacklo_epi32(hi, hi);
  w[3] = _mm_unpackhi_epi32(hi, hi);
}

template <>
void CoverageWords<4>(__m128i a, __m128i* w) {
  FourWords(Low(a), w);
  FourWords(High(a), w + 4);
}

// The new bytes of 16 pixels (16 × N bytes) as 2N words, two for each vector v of 16 bytes: read
// from the run at the group's first byte, or the colour's words made once.
struct RunWords {
  const uint8_t* src;
  template <int N>
  void Get(size_t group, int v, __m128i* w) const {
    const __m128i bytes = Load16(src + group + 16 * size_t(v));
    w[0] = Low(bytes);
    w[1] = High(bytes);
  }
  template <int N>
  static RunWords Make(const RunSource& s) {
    return {s.src};
  }
};

// A group of 16 pixels starts the colour's pattern afresh: its vector v is vector v of the
// pattern (only three-byte pixels have more than one).
struct ColourWords {
  __m128i words[6];
  template <int N>
  void Get(size_t, int v, __m128i* w) const {
    const int k = N == 3 ? v : 0;
    w[0] = words[2 * k];
    w[1] = words[2 * k + 1];
  }
  template <int N>
  static ColourWords Make(const ColourSource& s) {
    ColourWords c;
    const KrnPixelPattern pattern = KrnPatternOf(s.colour, N);
    for (int v = 0; v < (N == 3 ? 3 : 1); ++v) {
      const __m128i bytes =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern.words) + v);
      c.words[2 * v] = Low(bytes);
      c.words[2 * v + 1] = High(bytes);
    }
    return c;
  }
};

// Blends 16 pixels: `dst` and `cov` point at them, `group` is their first byte in the run.
template <class Blend, int N, class Words>
inline void Blend16Pixels(uint8_t* dst, const Words& words, size_t group, const uint8_t* cov) {
  __m128i w[2 * N];
  CoverageWords<N>(Load16(cov), w);
  for (int v = 0; v < N; ++v) {
    __m128i s[2];
    words.template Get<N>(group, v, s);
    const __m128i d = Load16(dst + 16 * v);
    const __m128i r = _mm_packus_epi16(Blend::Blend(Low(d), s[0], w[2 * v]),
                                       Blend::Blend(High(d), s[1], w[2 * v + 1]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * v), r);
  }
}

// Whole groups of 16 pixels in vectors; a last part group through a copy, so that no byte
// beyond the run is read or written.
template <class Blend, int N, class Source, class Words>
void BlendRun(uint8_t* dst, const Source& source, const Words& words, const uint8_t* cov,
              uint32_t count) {
  uint32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    Blend16Pixels<Blend, N>(dst + size_t(i) * N, words, size_t(i) * N, cov + i);
  }
  if (i == count) return;
  const size_t n = count - i, bytes = n * N, at = size_t(i) * N;
  uint8_t pixels[16 * N], coverage[16] = {};
  std::memcpy(pixels, dst + at, bytes);
  std::memcpy(coverage, cov + i, n);
  if constexpr (std::is_same_v<Source, RunSource>) {
    uint8_t from[16 * N];
    std::memcpy(from, source.src + at, bytes);
    Blend16Pixels<Blend, N>(pixels, RunWords{from}, 0, coverage);
  } else {
    Blend16Pixels<Blend, N>(pixels, words, 0, coverage);
  }
  std::memcpy(dst + at, pixels, bytes);
}

template <class Blend, int N, class Source>
void BlendN(uint8_t* dst, const Source& source, const uint8_t* cov, uint32_t count) {
  using Words = std::conditional_t<std::is_same_v<Source, RunSource>, RunWords, ColourWords>;
  BlendRun<Blend, N>(dst, source, Words::template Make<N>(source), cov, count);
}
#else
using TableWords = TableOne;
using ExactWords = ExactOne;

template <class Blend, int N, class Source>
void BlendN(uint8_t* dst, const Source& source, const uint8_t* cov, uint32_t count) {
  BlendScalar<Blend, N>(dst, source, cov, count);
}
#endif

template <class Blend, class Source>
void BlendBy(uint8_t* dst, const Source& source, const uint8_t* cov, uint32_t count,
             int pixelBytes) {
  const int size = pixelBytes == 1 ? 0 : pixelBytes == 3 ? 1 : 2;
  if (g_krnWideBlends) {
    g_krnWideBlendTable[Blend::kExact][Source::kColour][size](dst, source.Bytes(), cov, count);
    return;
  }
  switch (size) {
    case 0: BlendN<Blend, 1>(dst, source, cov, count); break;
    case 1: BlendN<Blend, 3>(dst, source, cov, count); break;
    default: BlendN<Blend, 4>(dst, source, cov, count); break;
  }
}

}  // namespace

void KrnBlendPixels(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t count,
                    int pixelBytes) {
  BlendBy<TableWords>(dst, RunSource{src}, cov, count, pixelBytes);
}

void KrnBlendPixelsExact(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t count,
                         int pixelBytes) {
  BlendBy<ExactWords>(dst, RunSource{src}, cov, count, pixelBytes);
}

void KrnBlendColor(uint8_t* dst, const uint8_t* colour, const uint8_t* cov, uint32_t count,
                   int pixelBytes) {
  BlendBy<TableWords>(dst, ColourSource{colour}, cov, count, pixelBytes);
}

void KrnBlendColorExact(uint8_t* dst, const uint8_t* colour, const uint8_t* cov, uint32_t count,
                        int pixelBytes) {
  BlendBy<ExactWords>(dst, ColourSource{colour}, cov, count, pixelBytes);
}
