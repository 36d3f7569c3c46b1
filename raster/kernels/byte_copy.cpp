#include "raster/kernels/byte_copy.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

const bool g_wide = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

#define KRN_WIDE __attribute__((target("avx2")))

KRN_WIDE inline __m256i Load(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Copies n >= 64 bytes: the first and last 32 unaligned, the rest with stores aligned to the
// destination, four vectors a step.
KRN_WIDE void CopyWide(uint8_t* dst, const uint8_t* src, size_t n) {
  const __m256i first = Load(src);
  const __m256i last = Load(src + n - 32);
  size_t i = (32 - (reinterpret_cast<uintptr_t>(dst) & 31)) & 31;
  for (; i + 128 <= n; i += 128) {
    const __m256i a = Load(src + i), b = Load(src + i + 32);
    const __m256i c = Load(src + i + 64), d = Load(src + i + 96);
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i), a);
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i + 32), b);
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i + 64), c);
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i + 96), d);
  }
  for (; i + 32 <= n; i += 32) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i), Load(src + i));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), first);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + n - 32), last);
}

}  // namespace

void KrnCopyBytes(uint8_t* dst, const uint8_t* src, size_t n) {
  if (n >= 64 && g_wide) {
    CopyWide(dst, src, n);
  } else {
    std::memcpy(dst, src, n);
  }
}

#else

void KrnCopyBytes(uint8_t* dst, const uint8_t* src, size_t n) { std::memcpy(dst, src, n); }

#endif
