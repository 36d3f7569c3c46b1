#include "raster/transforms/warp_crossings.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "foundation/memory/memory.h"
#include "raster/kernels/vector_clones.h"

namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Every crossing from line `from` on one row on: the value at the old column grows by beta,
// which moves the column back by the quotient, and by one more where the rest carries past
// alpha.
void StepRow(int64_t* at, int64_t* value, const int64_t* alpha, const int64_t* quotient,
             const int64_t* rest, int32_t from, int32_t count) {
  for (int32_t k = from; k < count; ++k) {
    const int64_t v = value[k] + rest[k];
    const int64_t carry = v >= alpha[k] ? 1 : 0;
    value[k] = v - (alpha[k] & -carry);
    at[k] -= quotient[k] + carry;
  }
}

#if defined(__x86_64__) && !defined(LIMNER_THREAD_SANITIZER)
const bool g_wide = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

__attribute__((target("avx2"))) inline __m256i Load4(const int64_t* a, int32_t k) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k));
}

// StepRow four lines a step.
__attribute__((target("avx2"))) void StepRowAvx2(int64_t* at, int64_t* value,
                                                 const int64_t* alpha, const int64_t* quotient,
                                                 const int64_t* rest, int32_t count) {
  int32_t k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m256i a = Load4(alpha, k);
    const __m256i v = _mm256_add_epi64(Load4(value, k), Load4(rest, k));
    // All ones where the rest carries (v >= alpha).
    const __m256i carry = _mm256_xor_si256(_mm256_cmpgt_epi64(a, v), _mm256_set1_epi64x(-1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(value + k),
                        _mm256_sub_epi64(v, _mm256_and_si256(a, carry)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + k),
                        _mm256_add_epi64(_mm256_sub_epi64(Load4(at, k), Load4(quotient, k)), carry));
  }
  StepRow(at, value, alpha, quotient, rest, k, count);
}

// The running maximum of the first pixels, eight a step: each step's lanes take the largest of
// those before them in three shifts, then the largest of the steps before.
__attribute__((target("avx2"))) int32_t CarryAvx2(int32_t* lineOf, int32_t pixels) {
  const __m256i by1 = _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6);
  const __m256i by2 = _mm256_setr_epi32(0, 0, 0, 1, 2, 3, 4, 5);
  const __m256i by4 = _mm256_setr_epi32(0, 0, 0, 0, 0, 1, 2, 3);
  __m256i carry = _mm256_set1_epi32(lineOf[0]);
  int32_t j = 0;
  for (; j + 8 <= pixels; j += 8) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lineOf + j));
    x = _mm256_max_epi32(x, _mm256_permutevar8x32_epi32(x, by1));
    x = _mm256_max_epi32(x, _mm256_permutevar8x32_epi32(x, by2));
    x = _mm256_max_epi32(x, _mm256_permutevar8x32_epi32(x, by4));
    x = _mm256_max_epi32(x, carry);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lineOf + j), x);
    carry = _mm256_permutevar8x32_epi32(x, _mm256_set1_epi32(7));
  }
  return j;
}

// The first lines marked at their places, four a step: how many, or -1 once a line is placed
// before the line ahead of it; `before` the last place.
__attribute__((target("avx2"))) int32_t MarkAvx2(const int64_t* at, int32_t count, int64_t first,
                                                 int32_t pixels, int32_t* lineOf,
                                                 int64_t* before) {
  const __m256i start = _mm256_set1_epi64x(first), zero = _mm256_setzero_si256();
  const __m256i end = _mm256_set1_epi64x(pixels);
  __m256i last = zero;
  int32_t k = 0;
  for (; k + 4 <= count; k += 4) {
    __m256i place = _mm256_sub_epi64(Load4(at, k), start);
    place = _mm256_blendv_epi8(place, zero, _mm256_cmpgt_epi64(zero, place));
    place = _mm256_blendv_epi8(place, end, _mm256_cmpgt_epi64(place, end));
    // Each lane's line against the line before it.
    const __m256i ahead = _mm256_blend_epi32(
        _mm256_permute4x64_epi64(place, _MM_SHUFFLE(2, 1, 0, 3)), last, 0x03);
    if (!_mm256_testz_si256(_mm256_cmpgt_epi64(ahead, place), _mm256_set1_epi64x(-1))) return -1;
    last = _mm256_permute4x64_epi64(place, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i low = _mm256_castsi256_si128(place), high = _mm256_extracti128_si256(place, 1);
    lineOf[_mm_cvtsi128_si64(low)] = k;
    lineOf[_mm_extract_epi64(low, 1)] = k + 1;
    lineOf[_mm_cvtsi128_si64(high)] = k + 2;
    lineOf[_mm_extract_epi64(high, 1)] = k + 3;
  }
  *before = _mm256_extract_epi64(last, 0);
  return k;
}
#endif

// Carries the lines along the first pixels of the span where vectors serve: each takes the
// largest line at or before it. Answers how many pixels are done (0 without vectors).
int32_t Carry(int32_t* lineOf, int32_t pixels) {
#if defined(__x86_64__) && !defined(LIMNER_THREAD_SANITIZER)
  if (g_wide) return CarryAvx2(lineOf, pixels);
#endif
  return 0;
}

// Marks the first lines at their places where vectors serve: how many (0 without vectors), or
// -1 once a line is placed before the line ahead of it; `before` the last place.
int32_t Mark(const int64_t* at, int32_t count, int64_t first, int32_t pixels, int32_t* lineOf,
             int64_t* before) {
#if defined(__x86_64__) && !defined(LIMNER_THREAD_SANITIZER)
  if (g_wide) return MarkAvx2(at, count, first, pixels, lineOf, before);
#endif
  return 0;
}

// Every crossing one row on.
void Step(int64_t* at, int64_t* value, const WarpFamily* f) {
#if defined(__x86_64__) && !defined(LIMNER_THREAD_SANITIZER)
  if (g_wide) {
    StepRowAvx2(at, value, f->alpha, f->quotient, f->rest, f->count);
    return;
  }
#endif
  StepRow(at, value, f->alpha, f->quotient, f->rest, 0, f->count);
}

// Each line marked at its place on the span (0 .. pixels, pixels: past its end), then carried
// along the row: false when the crossings are out of order there (a line placed before the
// line ahead of it) or the first pixel lies before line 0.
bool Place(const int64_t* at, int32_t count, int64_t first, int32_t pixels, int32_t* lineOf) {
  std::fill(lineOf, lineOf + pixels + 1, -1);
  int64_t before = 0;
  int32_t k = Mark(at, count, first, pixels, lineOf, &before);
  if (k < 0) return false;
  for (; k < count; ++k) {
    const int64_t place = std::clamp(at[k] - first, int64_t{0}, int64_t{pixels});
    if (place < before) return false;
    before = place;
    lineOf[place] = k;
  }
  if (lineOf[0] < 0) return false;
  int32_t j = Carry(lineOf, pixels);
  for (int32_t line = lineOf[std::max(j - 1, 0)]; j < pixels; ++j) {
    line = std::max(line, lineOf[j]);
    lineOf[j] = line;
  }
  return true;
}

}  // namespace

int WarpFamilyBegin(WarpFamily* f) {
  f->level = f->rising = f->count > 0;
  for (int32_t k = 0; k < f->count; ++k) {
    f->level &= f->alpha[k] == 0;
    f->rising &= f->alpha[k] > 0;
  }
  f->quotient = f->rest = nullptr;
  if (!f->rising) return 1;
  f->quotient = static_cast<int64_t*>(MemAlloc(size_t(f->count) * sizeof(int64_t)));
  f->rest = static_cast<int64_t*>(MemAlloc(size_t(f->count) * sizeof(int64_t)));
  if (!f->quotient || !f->rest) return 0;
  for (int32_t k = 0; k < f->count; ++k) {
    f->quotient[k] = FloorDiv(f->beta[k], f->alpha[k]);
    f->rest[k] = f->beta[k] - f->quotient[k] * f->alpha[k];
  }
  return 1;
}

void WarpFamilyFree(WarpFamily* f) {
  for (int64_t** a : {&f->alpha, &f->beta, &f->gamma, &f->quotient, &f->rest}) {
    MemFree(*a);
    *a = nullptr;
  }
  f->count = 0;
  f->level = f->rising = false;
}

int WarpCrossingsMake(WarpCrossings* c, const WarpFamily* f, int32_t width) {
  c->at = static_cast<int64_t*>(MemAlloc(size_t(f->count) * sizeof(int64_t)));
  c->value = static_cast<int64_t*>(MemAlloc(size_t(f->count) * sizeof(int64_t)));
  c->lineOf = static_cast<int32_t*>(MemAlloc((size_t(width) + 1) * sizeof(int32_t)));
  c->row = 0;
  c->valid = false;
  return c->at && c->value && c->lineOf;
}

void WarpCrossingsFree(WarpCrossings* c) {
  MemFree(c->at);
  MemFree(c->value);
  MemFree(c->lineOf);
  c->at = c->value = nullptr;
  c->lineOf = nullptr;
  c->valid = false;
}

bool WarpCrossingsRow(WarpCrossings* c, const WarpFamily* f, int32_t row, int32_t first,
                      int32_t count) {
  if (c->valid && row == c->row + 1) {
    Step(c->at, c->value, f);
  } else if (!c->valid || row != c->row) {
    for (int32_t k = 0; k < f->count; ++k) {
      const int64_t v = f->beta[k] * row + f->gamma[k];
      const int64_t q = FloorDiv(v, f->alpha[k]);
      c->at[k] = -q;
      c->value[k] = v - q * f->alpha[k];
    }
  }
  c->row = row;
  c->valid = true;
  return Place(c->at, f->count, first, count, c->lineOf);
}
