#include "raster/kernels/blend_pixels.h"

#include "raster/kernels/kernel_math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// floor(y / 255) in each 16-bit lane, exact for every y below 65536.
inline __m128i Div255(__m128i y) {
  return _mm_srli_epi16(_mm_mulhi_epu16(y, _mm_set1_epi16(short(0x8081))), 7);
}
#endif

// The table blend: (255 - a) × d and a × s, each rounded, then added.
struct TableWords {
  static uint32_t One(uint32_t d, uint32_t s, uint32_t a) { return KrnBlend(d, s, a); }
#if defined(__SSE2__)
  static __m128i Blend(__m128i d, __m128i s, __m128i a) {
    const __m128i bias = _mm_set1_epi16(127);
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), a);
    __m128i kept = Div255(_mm_add_epi16(_mm_mullo_epi16(rest, d), bias));
    __m128i taken = Div255(_mm_add_epi16(_mm_mullo_epi16(a, s), bias));
    return _mm_add_epi16(kept, taken);
  }
#endif
};

// The exact blend: a rise by a × (s - d) / 255 rounded to the nearest, a fall by
// a × (d - s) / 255 rounded up; at most one of the two is not 0.
struct ExactWords {
  static uint32_t One(uint32_t d, uint32_t s, uint32_t a) { return KrnExactBlend(d, s, a); }
#if defined(__SSE2__)
  static __m128i Blend(__m128i d, __m128i s, __m128i a) {
    __m128i rise = _mm_mullo_epi16(_mm_subs_epu16(s, d), a);
    __m128i fall = _mm_mullo_epi16(_mm_subs_epu16(d, s), a);
    __m128i up = Div255(_mm_add_epi16(rise, _mm_set1_epi16(127)));
    __m128i down = Div255(_mm_add_epi16(fall, _mm_set1_epi16(254)));
    return _mm_sub_epi16(_mm_add_epi16(d, up), down);
  }
#endif
};

#if defined(__SSE2__)
inline __m128i Low(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i High(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }

template <class Words>
inline __m128i Blend16(__m128i d, __m128i s, __m128i a) {
  return _mm_packus_epi16(Words::Blend(Low(d), Low(s), Low(a)),
                          Words::Blend(High(d), High(s), High(a)));
}

inline __m128i Load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline __m128i Load8(const uint8_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// Coverage words of eight pixels spread over their bytes: the words of byte 8k .. 8k + 7.
template <int N>
struct Spread;

template <>
struct Spread<1> {
  static constexpr int kPixels = 16;
};

// Three bytes a pixel: bytes 0..23 of eight pixels take a0 a0 a0 a1 a1 a1 a2 a2, a2 a3 a3 a3
// a4 a4 a4 a5, a5 a5 a6 a6 a6 a7 a7 a7.
template <>
struct Spread<3> {
  static constexpr int kPixels = 8;
  static void Words(__m128i a, __m128i* w) {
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
};

template <>
struct Spread<4> {
  static constexpr int kPixels = 8;
  static void Words(__m128i a, __m128i* w) {
    __m128i lo = _mm_unpacklo_epi16(a, a), hi = _mm_unpackhi_epi16(a, a);
    w[0] = _mm_unpacklo_epi32(lo, lo);
    w[1] = _mm_unpackhi_epi32(lo, lo);
    w[2] = _mm_unpacklo_epi32(hi, hi);
    w[3] = _mm_unpackhi_epi32(hi, hi);
  }
};

// Blends whole groups of pixels with vectors; returns the pixels done.
template <class Words, int N>
uint32_t BlendVector(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t count) {
  constexpr uint32_t kPixels = Spread<N>::kPixels;
  uint32_t i = 0;
  for (; i + kPixels <= count; i += kPixels) {
    uint8_t* d = dst + size_t(i) * N;
    const uint8_t* s = src + size_t(i) * N;
    if constexpr (N == 1) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                       Blend16<Words>(Load16(d), Load16(s), Load16(cov + i)));
    } else {
      __m128i w[N];
      Spread<N>::Words(Low(Load8(cov + i)), w);
      __m128i d0 = Load16(d), s0 = Load16(s);
      __m128i r0 = Words::Blend(Low(d0), Low(s0), w[0]);
      __m128i r1 = Words::Blend(High(d0), High(s0), w[1]);
      if constexpr (N == 3) {
        __m128i r2 = Words::Blend(Low(Load8(d + 16)), Low(Load8(s + 16)), w[2]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(r0, r1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), _mm_packus_epi16(r2, r2));
      } else {
        __m128i d1 = Load16(d + 16), s1 = Load16(s + 16);
        __m128i r2 = Words::Blend(Low(d1), Low(s1), w[2]);
        __m128i r3 = Words::Blend(High(d1), High(s1), w[3]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(r0, r1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), _mm_packus_epi16(r2, r3));
      }
    }
  }
  return i;
}

#else
template <class Words, int N>
uint32_t BlendVector(uint8_t*, const uint8_t*, const uint8_t*, uint32_t) {
  return 0;
}
#endif

template <class Words, int N>
void BlendRun(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t count) {
  uint32_t i = BlendVector<Words, N>(dst, src, cov, count);
  for (; i < count; ++i) {
    for (int c = 0; c < N; ++c) {
      dst[i * N + c] = uint8_t(Words::One(dst[i * N + c], src[i * N + c], cov[i]));
    }
  }
}

template <class Words>
void BlendPixels(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t count,
                 int pixelBytes) {
  switch (pixelBytes) {
    case 1: BlendRun<Words, 1>(dst, src, cov, count); break;
    case 3: BlendRun<Words, 3>(dst, src, cov, count); break;
    default: BlendRun<Words, 4>(dst, src, cov, count); break;
  }
}

}  // namespace

void KrnBlendPixels(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t count,
                    int pixelBytes) {
  BlendPixels<TableWords>(dst, src, cov, count, pixelBytes);
}

void KrnBlendPixelsExact(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t count,
                         int pixelBytes) {
  BlendPixels<ExactWords>(dst, src, cov, count, pixelBytes);
}
