#include "raster/kernels/blend_bytes.h"

#include "raster/kernels/kernel_math.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

// floor(y / 255) in each 16-bit lane, exact for every y below 65536.
inline __m128i Div255(__m128i y) {
  return _mm_srli_epi16(_mm_mulhi_epu16(y, _mm_set1_epi16(short(0x8081))), 7);
}

// (x × y + 127) / 255 in each 16-bit lane, for bytes x and y.
inline __m128i Product(__m128i x, __m128i y) {
  return Div255(_mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(127)));
}

// 16 bytes of the table blend: (255 - a) × d and a × s, each rounded, then added.
inline __m128i Blend16(__m128i d, __m128i s, __m128i a) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  __m128i out[2];
  for (int half = 0; half < 2; ++half) {
    __m128i dw = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
    __m128i sw = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
    __m128i aw = half ? _mm_unpackhi_epi8(a, zero) : _mm_unpacklo_epi8(a, zero);
    out[half] = _mm_add_epi16(Product(_mm_sub_epi16(full, aw), dw), Product(aw, sw));
  }
  return _mm_packus_epi16(out[0], out[1]);
}

// 16 bytes of the exact blend: a rise by a × (s - d) / 255 rounded to the nearest, a fall by
// a × (d - s) / 255 rounded up.
inline __m128i BlendExact16(__m128i d, __m128i s, __m128i a) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i rise = _mm_subs_epu8(s, d);
  const __m128i fall = _mm_subs_epu8(d, s);
  __m128i up[2], down[2];
  for (int half = 0; half < 2; ++half) {
    __m128i rw = half ? _mm_unpackhi_epi8(rise, zero) : _mm_unpacklo_epi8(rise, zero);
    __m128i fw = half ? _mm_unpackhi_epi8(fall, zero) : _mm_unpacklo_epi8(fall, zero);
    __m128i aw = half ? _mm_unpackhi_epi8(a, zero) : _mm_unpacklo_epi8(a, zero);
    up[half] = Div255(_mm_add_epi16(_mm_mullo_epi16(rw, aw), _mm_set1_epi16(127)));
    down[half] = Div255(_mm_add_epi16(_mm_mullo_epi16(fw, aw), _mm_set1_epi16(254)));
  }
  // At most one of the two steps is not 0; d plus the rise and minus the fall stays a byte.
  __m128i result = _mm_adds_epu8(d, _mm_packus_epi16(up[0], up[1]));
  return _mm_subs_epu8(result, _mm_packus_epi16(down[0], down[1]));
}

template <__m128i (*Blend)(__m128i, __m128i, __m128i)>
uint32_t BlendVector(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t n) {
  uint32_t j = 0;
  for (; j + 16 <= n; j += 16) {
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + j));
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + j));
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cov + j));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + j), Blend(d, s, a));
  }
  return j;
}

}  // namespace
#endif

void KrnBlendBytes(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t n) {
  uint32_t j = 0;
#if defined(__SSE2__)
  j = BlendVector<Blend16>(dst, src, cov, n);
#endif
  for (; j < n; ++j) dst[j] = uint8_t(KrnBlend(dst[j], src[j], cov[j]));
}

void KrnBlendBytesExact(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t n) {
  uint32_t j = 0;
#if defined(__SSE2__)
  j = BlendVector<BlendExact16>(dst, src, cov, n);
#endif
  for (; j < n; ++j) dst[j] = uint8_t(KrnExactBlend(dst[j], src[j], cov[j]));
}
