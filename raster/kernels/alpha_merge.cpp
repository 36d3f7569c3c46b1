/*
 * Mixes a source line into a destination line that has its own alpha row, pixel by pixel, and
 * raises that alpha. AlphaMergeKernelFor picks a kernel by working type and merge code, and thin
 * wrappers fix the bytes per pixel of two templates. The mode template weighs source, merged and
 * old destination bytes, while the over template needs only source and destination. In both, the
 * weights add up to the divisor, so a result stays within 0 to 255.
 */
#include "raster/kernels/alpha_merge.h"

#include <cstring>

#include "raster/image_rec.h"
#include "raster/kernels/alpha_math.h"
#include "raster/kernels/merge_codes.h"

namespace {

// Divides by 255 to the nearest whole number: 127 gives 0 and 128 gives 1.
uint32_t Round255(uint32_t x) { return (x + 127) / 255; }

// The merge-mode kernels: where the alpha shows the destination, the merged value; where it
// does not, the source; the coverage lays the mix over the destination.
template <int N>
void AlphaMergeMode(uint8_t* dst, const uint8_t* merged, uint8_t* alpha, const uint8_t* src,
                    uint32_t count, const KernelCoverage* coverage) {
  for (uint32_t i = 0; i < count; ++i, dst += N, merged += N, src += N) {
    const uint32_t c = KrnAlphaCoverage(coverage, i), a = alpha[i];
    // This also protects the divisions below: coverage 0 over alpha 0 would make the divisor 0,
    // while any coverage from 1 up makes it at least 255.
    if (c == 0) continue;
    if (c == 255) {
      // At full coverage the old destination has no weight left, so the divisor shrinks to 255.
      // This branch rounds to nearest, whereas the partial mixes below truncate.
      for (int k = 0; k < N; ++k) dst[k] = uint8_t(Round255(merged[k] * a + src[k] * (255 - a)));
      alpha[i] = 255;
      continue;
    }
    if constexpr (N == 1) {
      const uint32_t n = 255 * c + a * (255 - c);
      // With source 100, merged 200, destination 50 and both alpha and coverage 128, n is 48896
      // and the sum 5715200, which gives 116.
      dst[0] = uint8_t((c * (src[0] * (255 - a) + merged[0] * a) + dst[0] * a * (255 - c)) / n);
    } else {
      const double q = double(a) * (255 - c) + 255.0 * c;
      for (int k = 0; k < N; ++k) {
        dst[k] = KrnTruncByte((double(merged[k]) * a * c + double(dst[k]) * a * (255 - c) +
                               double(src[k]) * (255 - a) * c) / q);
      }
    }
    alpha[i] = KrnRaisedAlpha(a, c);
  }
}

// The plain over of code 0: the source laid over by the coverage.
template <int N>
void AlphaOver(uint8_t* dst, const uint8_t*, uint8_t* alpha, const uint8_t* src, uint32_t count,
               const KernelCoverage* coverage) {
  // Without row0 the constant is the coverage of every pixel, even if row1 is set, so the whole
  // run can be copied at once. The two lines must not overlap.
  if (!coverage->row0 && coverage->constant == 255) {
    std::memcpy(dst, src, size_t(count) * N);
    std::memset(alpha, 255, count);
    return;
  }
  if (!coverage->row0 && coverage->constant == 0) return;
  for (uint32_t i = 0; i < count; ++i, dst += N, src += N) {
    const uint32_t c = KrnAlphaCoverage(coverage, i), a = alpha[i];
    if (c == 0) continue;
    if (c == 255) {
      std::memcpy(dst, src, N);
      alpha[i] = 255;
      continue;
    }
    if constexpr (N == 1) {
      const uint32_t n = 255 * c + a * (255 - c);
      // Over alpha 0 the destination's weight is 0 and the source comes out unchanged, whatever
      // bytes lay there before.
      dst[0] = uint8_t((dst[0] * a * (255 - c) + src[0] * c * 255) / n);
    } else {
      const double q = 255.0 * c + double(a) * (255 - c);
      for (int k = 0; k < N; ++k) {
        dst[k] = KrnTruncByte((double(src[k]) * 255 * c + double(dst[k]) * a * (255 - c)) / q);
      }
    }
    alpha[i] = KrnRaisedAlpha(a, c);
  }
}

}  // namespace

void AlphaMergeMode8(uint8_t* dst, const uint8_t* merged, uint8_t* alpha, const uint8_t* src,
                     uint32_t count, const KernelCoverage* coverage) {
  AlphaMergeMode<1>(dst, merged, alpha, src, count, coverage);
}
void AlphaMergeMode24(uint8_t* dst, const uint8_t* merged, uint8_t* alpha, const uint8_t* src,
                      uint32_t count, const KernelCoverage* coverage) {
  AlphaMergeMode<3>(dst, merged, alpha, src, count, coverage);
}
void AlphaMergeMode32(uint8_t* dst, const uint8_t* merged, uint8_t* alpha, const uint8_t* src,
                      uint32_t count, const KernelCoverage* coverage) {
  AlphaMergeMode<4>(dst, merged, alpha, src, count, coverage);
}
// The over kernels never read merged, so code 0 needs no merged copy of the line.
void AlphaOver8(uint8_t* dst, const uint8_t* merged, uint8_t* alpha, const uint8_t* src,
                uint32_t count, const KernelCoverage* coverage) {
  AlphaOver<1>(dst, merged, alpha, src, count, coverage);
}
void AlphaOver24(uint8_t* dst, const uint8_t* merged, uint8_t* alpha, const uint8_t* src,
                 uint32_t count, const KernelCoverage* coverage) {
  AlphaOver<3>(dst, merged, alpha, src, count, coverage);
}
void AlphaOver32(uint8_t* dst, const uint8_t* merged, uint8_t* alpha, const uint8_t* src,
                 uint32_t count, const KernelCoverage* coverage) {
  AlphaOver<4>(dst, merged, alpha, src, count, coverage);
}
// Ignores the coverage: the alpha of the whole run becomes 255, even where the coverage is 0, and
// no pixel bits are written.
void AlphaMaskOpaque(uint8_t*, const uint8_t*, uint8_t* alpha, const uint8_t*, uint32_t count,
                     const KernelCoverage*) {
  std::memset(alpha, 255, count);
}

AlphaMergeKernel AlphaMergeKernelFor(int32_t workType, int32_t code) {
  // All other codes share one kernel per pixel size, because the mode's effect is already in the
  // merged line.
  const bool over = code == MERGE_NORMAL;
  switch (workType) {
    case IMG_RGB24:
    case IMG_LAB24: return over ? AlphaOver24 : AlphaMergeMode24;
    case IMG_CMYK32: return over ? AlphaOver32 : AlphaMergeMode32;
    case IMG_GRAY8:
    case IMG_MASK8: return over ? AlphaOver8 : AlphaMergeMode8;
    case IMG_BITS1: return AlphaMaskOpaque;
    default: return nullptr;
  }
}
