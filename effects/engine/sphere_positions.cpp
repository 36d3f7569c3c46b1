/*
 * Works out, for one row of the sphere, the source pixel and fraction that each destination pixel
 * samples. FxSpherePositions lets the AVX2 loop take the row in fours where the processor has it,
 * then gives PositionsPlain the index it stopped at, so one plain loop does the tail or the whole
 * row. Both widen the same `range`, which the caller must set before the call, as it is read as
 * well as written.
 */
#include "effects/engine/sphere_positions.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#define FX_SPHERE_X86 1
#endif

namespace {

void PositionsPlain(const FxSphereRow& r, int32_t from, int32_t* sxy, uint8_t* fxy,
                    int32_t range[4]) {
  for (int32_t i = from; i < r.width; ++i) {
    int32_t sx = r.px0 + i, sy = r.py, fx = 0, fy = 0;
    const double r2 = r.X2[i] + r.V2;
    // Staying strictly below 1 keeps the index within 0..99: r2 = 0.375 gives 37.5 and so entry
    // 37. The centre itself and pixels on or past the ellipse keep their own place with no
    // fraction.
    if (r2 < 1 && r2 > 0) {
      // (x - cx) and (y - cy) are X hw and V hh, kept whole.
      const double f = r.factor[int32_t(r2 * 100)];
      const double Px = r.DX[i] * f + r.cx;
      const double Py = r.DY * f + r.cy;
      // The casts cut toward zero, so whole part and fraction share a sign: Px = 12.75 gives 12
      // and 75, Px = -3.25 gives -3 and -25.
      sx = int32_t(Px);
      sy = int32_t(Py);
      fx = int32_t((Px - sx) * 100);
      fy = int32_t((Py - sy) * 100);
    }
    // The fractions were taken before this clamp, so a position moved to an edge keeps the one it
    // had.
    sx = std::clamp(sx, r.x0, r.x1);
    sy = std::clamp(sy, r.bottom, r.top);
    range[0] = std::min(range[0], sx), range[1] = std::max(range[1], sx);
    range[2] = std::min(range[2], sy), range[3] = std::max(range[3], sy);
    sxy[2 * i] = sx;
    sxy[2 * i + 1] = sy;
    // Fractions are 0..99, or -99..0 left of the origin: kept as a signed byte.
    fxy[2 * i] = uint8_t(int8_t(fx));
    fxy[2 * i + 1] = uint8_t(int8_t(fy));
  }
}

#if FX_SPHERE_X86

// Four pixels a step. A pixel that keeps its place takes the factor 1, which gives its own
// position with no fraction, as the offset and the centre are whole.
__attribute__((target("avx2"))) int32_t PositionsAvx2(const FxSphereRow& r, int32_t* sxy,
                                                      uint8_t* fxy, int32_t range[4]) {
  const __m256d one = _mm256_set1_pd(1), zero = _mm256_setzero_pd(), hundred = _mm256_set1_pd(100);
  const __m256d V2 = _mm256_set1_pd(r.V2), cx = _mm256_set1_pd(r.cx), cy = _mm256_set1_pd(r.cy);
  const __m256d DY = _mm256_set1_pd(r.DY);
  const __m128i lowX = _mm_set1_epi32(r.x0), highX = _mm_set1_epi32(r.x1);
  const __m128i lowY = _mm_set1_epi32(r.bottom), highY = _mm_set1_epi32(r.top);
  const __m256i evens = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  __m128i minX = _mm_set1_epi32(range[0]), maxX = _mm_set1_epi32(range[1]);
  __m128i minY = _mm_set1_epi32(range[2]), maxY = _mm_set1_epi32(range[3]);
  // Stores through the outputs could reach the row record: its fields are read once.
  const double *X2 = r.X2, *DX = r.DX, *factor = r.factor;
  const int32_t width = r.width;
  int32_t i = 0;
  for (; i + 4 <= width; i += 4) {
    const __m256d r2 = _mm256_add_pd(_mm256_loadu_pd(X2 + i), V2);
    const __m256d in = _mm256_and_pd(_mm256_cmp_pd(r2, one, _CMP_LT_OQ),
                                     _mm256_cmp_pd(r2, zero, _CMP_GT_OQ));
    // Each 64-bit lane of the mask is all ones or all zeros, so its even 32-bit half is enough to
    // mask an index.
    const __m128i in32 = _mm256_castsi256_si128(
        _mm256_permutevar8x32_epi32(_mm256_castpd_si256(in), evens));
    const __m128i index = _mm_and_si128(_mm256_cvttpd_epi32(_mm256_mul_pd(r2, hundred)), in32);
    const __m256d f = _mm256_mask_i32gather_pd(one, factor, index, in, 8);
    const __m256d Px = _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(DX + i), f), cx);
    const __m256d Py = _mm256_add_pd(_mm256_mul_pd(DY, f), cy);
    const __m128i Sx = _mm256_cvttpd_epi32(Px), Sy = _mm256_cvttpd_epi32(Py);
    const __m128i Fx = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(Px, _mm256_cvtepi32_pd(Sx)), hundred));
    const __m128i Fy = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(Py, _mm256_cvtepi32_pd(Sy)), hundred));
    const __m128i X = _mm_min_epi32(_mm_max_epi32(Sx, lowX), highX);
    const __m128i Y = _mm_min_epi32(_mm_max_epi32(Sy, lowY), highY);
    minX = _mm_min_epi32(minX, X), maxX = _mm_max_epi32(maxX, X);
    minY = _mm_min_epi32(minY, Y), maxY = _mm_max_epi32(maxY, Y);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sxy + 2 * i), _mm_unpacklo_epi32(X, Y));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sxy + 2 * i + 4), _mm_unpackhi_epi32(X, Y));
    // Fractions lie in -99..99, so the saturating packs to 16 and then 8 bits change none of them;
    // the eight bytes stored are four (x, y) pairs.
    const __m128i F = _mm_packs_epi32(_mm_unpacklo_epi32(Fx, Fy), _mm_unpackhi_epi32(Fx, Fy));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(fxy + 2 * i), _mm_packs_epi16(F, F));
  }
  int32_t lanes[4];
  auto reduce = [&](__m128i v, bool least) __attribute__((target("avx2"))) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), v);
    return least ? *std::min_element(lanes, lanes + 4) : *std::max_element(lanes, lanes + 4);
  };
  range[0] = reduce(minX, true), range[1] = reduce(maxX, false);
  range[2] = reduce(minY, true), range[3] = reduce(maxY, false);
  // The count done, a multiple of four: 8 for a width of 10, which leaves pixels 8 and 9 to the
  // plain loop.
  return i;
}

const bool g_avx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

#endif

}  // namespace

void FxSpherePositions(const FxSphereRow* row, int32_t* sxy, uint8_t* fxy, int32_t range[4]) {
  int32_t from = 0;
#if FX_SPHERE_X86
  // The test has to come first, as AVX2 instructions fault on a processor without them.
  if (g_avx2) from = PositionsAvx2(*row, sxy, fxy, range);
#endif
  PositionsPlain(*row, from, sxy, fxy, range);
}
