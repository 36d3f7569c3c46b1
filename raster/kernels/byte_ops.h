// The per-byte merge operations shared by the kernel families. Each operation gives the new
// value of destination byte d from the new byte s at full coverage (Full) and at coverage a
// (Cov). Bytes are light values (255 white); InkOp runs a light operation on ink values.
#pragma once
#include <cstdint>

#include "raster/kernels/blend_pixels.h"
#include "raster/kernels/kernel_math.h"

// Operations whose partial coverage blends d toward the full-coverage result.
template <class F>
struct BlendOp {
  static constexpr bool kReadsSource = F::kReadsSource;
  static uint32_t Full(uint32_t d, uint32_t s) { return F::Of(d, s); }
  static uint32_t Cov(uint32_t d, uint32_t s, uint32_t a) { return KrnBlend(d, F::Of(d, s), a); }
};

struct FnSource {
  static constexpr bool kReadsSource = true;
  static uint32_t Of(uint32_t, uint32_t s) { return s; }
};
struct FnAnd {
  static constexpr bool kReadsSource = true;
  static uint32_t Of(uint32_t d, uint32_t s) { return d & s; }
};
struct FnOr {
  static constexpr bool kReadsSource = true;
  static uint32_t Of(uint32_t d, uint32_t s) { return d | s; }
};
struct FnXor {
  static constexpr bool kReadsSource = true;
  static uint32_t Of(uint32_t d, uint32_t s) { return d ^ s; }
};
struct FnAndNot {
  static constexpr bool kReadsSource = true;
  static uint32_t Of(uint32_t d, uint32_t s) { return d & ~s & 255; }
};
struct FnInvert {
  static constexpr bool kReadsSource = false;
  static uint32_t Of(uint32_t d, uint32_t) { return 255 - d; }
};
struct FnInvertedSource {
  static constexpr bool kReadsSource = true;
  static uint32_t Of(uint32_t, uint32_t s) { return 255 - s; }
};

// CovPixels blends a run of pixels of N bytes, each by its own coverage byte, toward a run of
// new pixels; CovColour toward one colour of N bytes.
struct OpNormal : BlendOp<FnSource> {
  static constexpr bool kCopies = true;
  static constexpr bool kExact = false;
  template <int N>
  static void CovPixels(uint8_t* d, const uint8_t* s, const uint8_t* c, uint32_t n) {
    KrnBlendPixels(d, s, c, n, N);
  }
  template <int N>
  static void CovColour(uint8_t* d, const uint8_t* colour, const uint8_t* c, uint32_t n) {
    KrnBlendColor(d, colour, c, n, N);
  }
};
using OpAnd = BlendOp<FnAnd>;
using OpOr = BlendOp<FnOr>;
using OpXor = BlendOp<FnXor>;
using OpAndNot = BlendOp<FnAndNot>;
using OpInvert = BlendOp<FnInvert>;
using OpInvertedSource = BlendOp<FnInvertedSource>;

// MERGE_NORMAL of the exact set: the same copy at full coverage, the exact blend otherwise.
struct OpNormalExact {
  static constexpr bool kReadsSource = true;
  static constexpr bool kCopies = true;
  static constexpr bool kExact = true;
  static uint32_t Full(uint32_t, uint32_t s) { return s; }
  static uint32_t Cov(uint32_t d, uint32_t s, uint32_t a) { return KrnExactBlend(d, s, a); }
  template <int N>
  static void CovPixels(uint8_t* d, const uint8_t* s, const uint8_t* c, uint32_t n) {
    KrnBlendPixelsExact(d, s, c, n, N);
  }
  template <int N>
  static void CovColour(uint8_t* d, const uint8_t* colour, const uint8_t* c, uint32_t n) {
    KrnBlendColorExact(d, colour, c, n, N);
  }
};

struct OpAdd {
  static constexpr bool kReadsSource = true;
  static uint32_t Full(uint32_t d, uint32_t s) { return d + s > 255 ? 255 : d + s; }
  static uint32_t Cov(uint32_t d, uint32_t s, uint32_t a) { return Full(d, KrnProduct(a, s)); }
};

// Takes the darkness of s (255 - s) away from the light of d.
struct OpSubtract {
  static constexpr bool kReadsSource = true;
  static uint32_t Full(uint32_t d, uint32_t s) { return d + s > 255 ? d + s - 255 : 0; }
  static uint32_t Cov(uint32_t d, uint32_t s, uint32_t a) {
    uint32_t t = KrnProduct(a, 255 - s);
    return d > t ? d - t : 0;
  }
};

// Blends d toward d × m / 255: the uncovered part through the product, the covered part as one
// rounded triple quotient.
template <class Multiplier>
struct ProductOp {
  static constexpr bool kReadsSource = true;
  static uint32_t Full(uint32_t d, uint32_t s) { return KrnProduct(Multiplier::Of(0, s), d); }
  static uint32_t Cov(uint32_t d, uint32_t s, uint32_t a) {
    return KrnProduct(255 - a, d) + KrnTriple(d * Multiplier::Of(0, s) * a);
  }
};
using OpMultiply = ProductOp<FnSource>;
using OpMultiplyInverse = ProductOp<FnInvertedSource>;

// Divides the light of d by the light of s; a black s brightens toward white.
struct OpDivide {
  static constexpr bool kReadsSource = true;
  static uint32_t Full(uint32_t d, uint32_t s) {
    if (s == 0) return 255;
    uint32_t q = 255 * d / s;
    return q > 255 ? 255 : q;
  }
  static uint32_t Cov(uint32_t d, uint32_t s, uint32_t a) {
    if (s == 0) return d + a * (255 - d) / 255;
    uint32_t v = d + d * a * (255 - s) / (255 * s);
    return v > 255 ? 255 : v;
  }
};

// Takes the new value (or its blend) where it is lighter than d.
struct OpIfLighter {
  static constexpr bool kReadsSource = true;
  static uint32_t Full(uint32_t d, uint32_t s) { return d < s ? s : d; }
  static uint32_t Cov(uint32_t d, uint32_t s, uint32_t a) { return Full(d, KrnBlend(d, s, a)); }
};

// Takes the new value (or its blend) where it is not lighter than d.
struct OpIfDarker {
  static constexpr bool kReadsSource = true;
  static uint32_t Full(uint32_t d, uint32_t s) { return d >= s ? s : d; }
  static uint32_t Cov(uint32_t d, uint32_t s, uint32_t a) { return Full(d, KrnBlend(d, s, a)); }
};

struct OpLighten {
  static constexpr bool kReadsSource = true;
  static uint32_t Full(uint32_t d, uint32_t s) { return s >= d ? s : d; }
  static uint32_t Cov(uint32_t d, uint32_t s, uint32_t a) { return Full(d, KrnBlend(d, s, a)); }
};

// The source term scaled by the coverage, then differenced or subtracted on stored values.
struct OpDifference {
  static constexpr bool kReadsSource = true;
  static uint32_t Full(uint32_t d, uint32_t s) { return d > s ? d - s : s - d; }
  static uint32_t Cov(uint32_t d, uint32_t s, uint32_t a) { return Full(d, KrnProduct(a, s)); }
};
struct OpSubtractRaw {
  static constexpr bool kReadsSource = true;
  static uint32_t Full(uint32_t d, uint32_t s) { return d > s ? d - s : 0; }
  static uint32_t Cov(uint32_t d, uint32_t s, uint32_t a) { return Full(d, KrnProduct(a, s)); }
};

// A light operation on ink values: complement in, operate, complement out.
template <class Op>
struct InkOp {
  static constexpr bool kReadsSource = Op::kReadsSource;
  static uint32_t Full(uint32_t d, uint32_t s) { return 255 - Op::Full(255 - d, 255 - s); }
  static uint32_t Cov(uint32_t d, uint32_t s, uint32_t a) {
    return 255 - Op::Cov(255 - d, 255 - s, a);
  }
};
