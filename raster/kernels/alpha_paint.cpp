/*
 * Paints a single colour into a line of pixels with an alpha row, taking the colour's component
 * bytes directly as pixel bytes. One template serves merge code 0 and mixes colour with old pixel;
 * the other serves the remaining codes and adds the already painted pixel as a third part. Both
 * skip uncovered pixels, divide by the sum of the weights and then raise the alpha.
 * AlphaPaintKernelFor chooses among the wrappers that fix the pixel size.
 */
#include "raster/kernels/alpha_paint.h"

#include "raster/image_rec.h"
#include "raster/kernels/alpha_math.h"

namespace {

// The colour weighs 255 x c and the old pixel a x (255 - c). With colour 200, old byte 50 and both
// a and c 128, the weights are 32640 and 16256, and 7340800 / 48896 gives 150. At c 255 the old
// pixel drops out and the colour is stored exactly, so full coverage needs no branch of its own.
template <int N>
void Over(uint8_t* line, uint8_t* alpha, uint32_t count, const ColorRec* color,
          const KernelCoverage* coverage) {
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t c = KrnAlphaCoverage(coverage, i);
    // Must come before the division: with c at least 1, n is at least 255.
    if (c == 0) continue;
    const uint32_t a = alpha[i];
    uint8_t* d = line + size_t(i) * N;
    const uint32_t under = a * (255 - c);
    const uint32_t n = 255 * c + under;
    if constexpr (N == 1) {
      d[0] = uint8_t((d[0] * under + color->comp[0] * 255 * c) / n);
    } else {
      for (int k = 0; k < N; ++k) {
        d[k] = KrnTruncByte((double(color->comp[k]) * 255 * c + double(d[k]) * under) / n);
      }
    }
    alpha[i] = KrnRaisedAlpha(a, c);
  }
}

// The coverage's share is split by the old alpha: the colour takes c x (255 - a), the painted
// pixel c x a. Over alpha 0 the painted pixel therefore has no influence, and over alpha 255 the
// plain colour has none.
template <int N>
void Mode(uint8_t* line, const uint8_t* painted, uint8_t* alpha, uint32_t count,
          const ColorRec* color, const KernelCoverage* coverage) {
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t c = KrnAlphaCoverage(coverage, i);
    if (c == 0) continue;
    const uint32_t a = alpha[i];
    uint8_t* d = line + size_t(i) * N;
    const uint8_t* m = painted + size_t(i) * N;
    const uint32_t under = a * (255 - c);
    const uint32_t n = 255 * c + under;
    if constexpr (N == 1) {
      const uint64_t laid = uint64_t(c) * (color->comp[0] * (255 - a) + m[0] * a);
      // Truncates even at full coverage, unlike the mode kernels of alpha_merge.cpp: colour 100,
      // painted 200 and alpha 127 give 149 here but 150 there.
      d[0] = uint8_t((laid + uint64_t(d[0]) * under) / n);
    } else {
      for (int k = 0; k < N; ++k) {
        const double laid = double(color->comp[k]) * (255 - a) * c + double(m[k]) * a * c;
        d[k] = KrnTruncByte((laid + double(d[k]) * under) / n);
      }
    }
    alpha[i] = KrnRaisedAlpha(a, c);
  }
}

}  // namespace

void AlphaPaintOver8(uint8_t* line, const uint8_t*, uint8_t* alpha, uint32_t count,
                     const ColorRec* color, const KernelCoverage* coverage) {
  Over<1>(line, alpha, count, color, coverage);
}
void AlphaPaintOver24(uint8_t* line, const uint8_t*, uint8_t* alpha, uint32_t count,
                      const ColorRec* color, const KernelCoverage* coverage) {
  Over<3>(line, alpha, count, color, coverage);
}
void AlphaPaintOver32(uint8_t* line, const uint8_t*, uint8_t* alpha, uint32_t count,
                      const ColorRec* color, const KernelCoverage* coverage) {
  Over<4>(line, alpha, count, color, coverage);
}
void AlphaPaintMode8(uint8_t* line, const uint8_t* painted, uint8_t* alpha, uint32_t count,
                     const ColorRec* color, const KernelCoverage* coverage) {
  Mode<1>(line, painted, alpha, count, color, coverage);
}
void AlphaPaintMode24(uint8_t* line, const uint8_t* painted, uint8_t* alpha, uint32_t count,
                      const ColorRec* color, const KernelCoverage* coverage) {
  Mode<3>(line, painted, alpha, count, color, coverage);
}
void AlphaPaintMode32(uint8_t* line, const uint8_t* painted, uint8_t* alpha, uint32_t count,
                      const ColorRec* color, const KernelCoverage* coverage) {
  Mode<4>(line, painted, alpha, count, color, coverage);
}

void AlphaPaintOpaque(uint8_t*, const uint8_t*, uint8_t* alpha, uint32_t count, const ColorRec*,
                      const KernelCoverage*) {
  for (uint32_t i = 0; i < count; ++i) alpha[i] = 255;
}

// A caller has to check for null, which paletted images get, for example. Only code 0 leads to
// kernels that leave the painted line unread, apart from the 1-bit one.
AlphaPaintKernel AlphaPaintKernelFor(int32_t workType, int32_t code) {
  switch (workType) {
    case IMG_GRAY8:
    case IMG_MASK8:
      return code == 0 ? AlphaPaintOver8 : AlphaPaintMode8;
    case IMG_RGB24:
    case IMG_LAB24:
      return code == 0 ? AlphaPaintOver24 : AlphaPaintMode24;
    case IMG_CMYK32:
      return code == 0 ? AlphaPaintOver32 : AlphaPaintMode32;
    case IMG_BITS1:
      return AlphaPaintOpaque;
    default:
      return nullptr;
  }
}
