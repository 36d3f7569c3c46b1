// The run loop behind every byte-based merge kernel, and the rows of six kernels built from it.
// A pixel operation changes one pixel: Full(d, s) at full coverage, Cov(d, s, a) at coverage a.
// A walk gives the bytes from one pixel to the next, fixed or from the merge-argument block.
#pragma once
#include <cstdint>
#include <cstring>

#include "raster/kernels/byte_ops.h"
#include "raster/kernels/merge_kernel.h"

// Pixels of N bytes, one after the other.
template <int N>
struct FixedWalk {
  static constexpr int kBytes = N;
  static constexpr bool kFixed = true;
  static int32_t DstStep(const MergeArgs*) { return N; }
  static int32_t SrcStep(const MergeArgs*) { return N; }
};

// One byte a sample, at the pixel steps of the merge-argument block.
struct StridedWalk {
  static constexpr int kBytes = 1;
  static constexpr bool kFixed = false;
  static int32_t DstStep(const MergeArgs* args) { return args->dstPixelStep; }
  static int32_t SrcStep(const MergeArgs* args) { return args->srcPixelStep; }
};

// A byte operation applied to each of the N bytes of a pixel.
template <int N, class Op>
struct EachByte {
  using ByteOp = Op;
  static constexpr bool kReadsSource = Op::kReadsSource;
  static void Full(uint8_t* d, const uint8_t* s) {
    for (int c = 0; c < N; ++c) d[c] = uint8_t(Op::Full(d[c], kReadsSource ? s[c] : 0));
  }
  static void Cov(uint8_t* d, const uint8_t* s, uint32_t a) {
    for (int c = 0; c < N; ++c) d[c] = uint8_t(Op::Cov(d[c], kReadsSource ? s[c] : 0, a));
  }
};

// Byte operations reached through an EachByte pixel operation: one that copies the new byte at
// full coverage, and one with a run form.
template <class T>
concept CopyingOp = requires { requires T::ByteOp::kCopies; };

template <class T>
concept RunBlendOp = requires { &T::ByteOp::template CovPixels<1>; };

static_assert(CopyingOp<EachByte<3, OpNormalExact>> && RunBlendOp<EachByte<3, OpNormalExact>>);
static_assert(!CopyingOp<EachByte<3, OpAnd>> && !RunBlendOp<EachByte<3, OpAnd>>);

// Merges with coverage through the byte operation's run form, which takes one coverage byte per
// pixel: the coverage row itself, or the values of a stretch of pixels laid out first.
template <class ByteOp, int V, int N>
void MergeRunByPixels(uint32_t count, uint8_t* dst, const uint8_t* src,
                      const KernelCoverage* coverage) {
  KrnCoverageStretches<V>(coverage, count, [&](uint32_t i, const uint8_t* cov, uint32_t m) {
    ByteOp::template CovPixels<N>(dst + size_t(i) * N, src + size_t(i) * N, cov, m);
  });
}

template <class T>
concept ByteWiseOp = requires { typename T::ByteOp; };

// Merges a per-byte operation as one run of count × N bytes: at full coverage and constant
// coverage directly, else with each pixel's coverage value spread over its N bytes first.
template <class ByteOp, int V, int N>
void MergeRunAsBytes(uint32_t count, uint8_t* dst, const uint8_t* src,
                     const KernelCoverage* coverage) {
  constexpr bool kReads = ByteOp::kReadsSource;
  if constexpr (V == COV_NONE || V == COV_CONST) {
    const uint32_t a = V == COV_NONE ? 255 : coverage->constant;
    for (size_t b = 0; b < size_t(count) * N; ++b) {
      const uint32_t s = kReads ? src[b] : 0;
      dst[b] = uint8_t(V == COV_NONE ? ByteOp::Full(dst[b], s) : ByteOp::Cov(dst[b], s, a));
    }
  } else {
    constexpr uint32_t kStretch = 256;
    uint8_t cov[kStretch];
    // One spare byte: a pixel's value is stored as four copies, the last overwritten by the
    // next pixel's.
    uint8_t spreadBytes[N == 1 ? 1 : kStretch * N + 1];
    uint8_t* spread = N == 1 ? cov : spreadBytes;
    for (uint32_t i = 0; i < count; i += kStretch) {
      const uint32_t m = count - i < kStretch ? count - i : kStretch;
      KrnCoverageRun<V>(coverage, i, m, cov);
      if constexpr (N > 1) {
        for (uint32_t j = 0; j < m; ++j) {
          const uint32_t copies = cov[j] * 0x01010101u;
          std::memcpy(spread + j * N, &copies, 4);
        }
      }
      uint8_t* d = dst + size_t(i) * N;
      const uint8_t* s = kReads ? src + size_t(i) * N : nullptr;
      for (uint32_t b = 0; b < m * N; ++b) {
        d[b] = uint8_t(ByteOp::Cov(d[b], kReads ? s[b] : 0, spread[b]));
      }
    }
  }
}

template <class PixelOp, int V, class Walk>
void MergeRun(const MergeArgs* args, uint32_t count, uint8_t* dst, const uint8_t* src,
              const KernelCoverage* coverage) {
  if constexpr (V == COV_NONE && Walk::kFixed && CopyingOp<PixelOp>) {
    // Full coverage of a copying operation: one block move (a no-op onto itself).
    if (count != 0 && dst != src) std::memmove(dst, src, size_t(count) * Walk::kBytes);
  } else if constexpr (V != COV_NONE && Walk::kFixed && RunBlendOp<PixelOp>) {
    MergeRunByPixels<typename PixelOp::ByteOp, V, Walk::kBytes>(count, dst, src, coverage);
  } else if constexpr (Walk::kFixed && ByteWiseOp<PixelOp>) {
    MergeRunAsBytes<typename PixelOp::ByteOp, V, Walk::kBytes>(count, dst, src, coverage);
  } else if constexpr (V == COV_NONE && !Walk::kFixed) {
    // Two samples a step, each finished before the next is read (the rows may overlap): the
    // longer body keeps the loop's speed from hanging on where it starts in a cache line.
    const int32_t dstStep = Walk::DstStep(args);
    const int32_t srcStep = PixelOp::kReadsSource ? Walk::SrcStep(args) : 0;
    for (uint32_t pairs = count / 2; pairs != 0; --pairs) {
      PixelOp::Full(dst, src);
      PixelOp::Full(dst + dstStep, src + srcStep);
      dst += 2 * dstStep;
      src += 2 * srcStep;
    }
    if (count % 2 != 0) PixelOp::Full(dst, src);
  } else {
    const int32_t dstStep = Walk::DstStep(args);
    const int32_t srcStep = Walk::SrcStep(args);
    // A local copy: the stores below could otherwise alias the record's fields.
    const KernelCoverage cov = V == COV_NONE ? KernelCoverage{} : *coverage;
    for (uint32_t i = 0; i < count; ++i) {
      if constexpr (V == COV_NONE) {
        PixelOp::Full(dst, src);
      } else {
        PixelOp::Cov(dst, src, KrnCoverageAt<V>(&cov, i));
      }
      dst += dstStep;
      if constexpr (PixelOp::kReadsSource) src += srcStep;
    }
  }
}

template <class PixelOp, class Walk>
constexpr MergeKernelRow MergeRow() {
  return {{&MergeRun<PixelOp, COV_NONE, Walk>, &MergeRun<PixelOp, COV_ROW, Walk>,
           &MergeRun<PixelOp, COV_CONST, Walk>, &MergeRun<PixelOp, COV_TWO_ROWS, Walk>,
           &MergeRun<PixelOp, COV_ROW_CONST, Walk>, &MergeRun<PixelOp, COV_TWO_ROWS_CONST, Walk>}};
}

// The MERGE_NORMAL row of the exact set: the plain copy at full coverage, the exact blend
// wherever coverage takes part.
template <class Walk, int N>
constexpr MergeKernelRow MergeRowNormalExact() {
  MergeKernelRow row = MergeRow<EachByte<N, OpNormalExact>, Walk>();
  row.entry[COV_NONE] = MergeRow<EachByte<N, OpNormal>, Walk>().entry[COV_NONE];
  return row;
}

// Channel k of a pixel of several channels changes through the channel-0 kernel, called with
// both rows moved on by k bytes.
template <int K, MergeKernel Channel0>
void MergeRunChannel(const MergeArgs* args, uint32_t count, uint8_t* dst, const uint8_t* src,
                     const KernelCoverage* coverage) {
  Channel0(args, count, dst + K, src + K, coverage);
}

template <int K, class Channel0Op, class Walk>
constexpr MergeKernelRow MergeRowChannel() {
  constexpr MergeKernelRow base = MergeRow<Channel0Op, Walk>();
  return {{&MergeRunChannel<K, base.entry[0]>, &MergeRunChannel<K, base.entry[1]>,
           &MergeRunChannel<K, base.entry[2]>, &MergeRunChannel<K, base.entry[3]>,
           &MergeRunChannel<K, base.entry[4]>, &MergeRunChannel<K, base.entry[5]>}};
}

// Byte 0 of a pixel takes the new byte 0 (blended by the coverage); the others stay.
struct MergeChannel0 {
  static constexpr bool kReadsSource = true;
  static void Full(uint8_t* d, const uint8_t* s) { d[0] = s[0]; }
  static void Cov(uint8_t* d, const uint8_t* s, uint32_t a) {
    d[0] = uint8_t(KrnBlend(d[0], s[0], a));
  }
};

// The whole pixel takes the new pixel (or its blend toward it, all N bytes) where Test says so.
template <int N, class Test>
struct MergeChoose {
  static constexpr bool kReadsSource = true;
  static void Full(uint8_t* d, const uint8_t* s) {
    if (Test::Takes(d, s)) {
      for (int c = 0; c < N; ++c) d[c] = s[c];
    }
  }
  static void Cov(uint8_t* d, const uint8_t* s, uint32_t a) {
    uint8_t t[N];
    for (int c = 0; c < N; ++c) t[c] = uint8_t(KrnBlend(d[c], s[c], a));
    if (Test::Takes(d, t)) {
      for (int c = 0; c < N; ++c) d[c] = t[c];
    }
  }
};

// Every byte of the pixel multiplied by one grey value taken from the whole new pixel.
template <int N, class Grey, class Op>
struct MergeGreyOp {
  static constexpr bool kReadsSource = true;
  static void Full(uint8_t* d, const uint8_t* s) {
    uint32_t g = Grey::Of(s);
    for (int c = 0; c < N; ++c) d[c] = uint8_t(Op::Full(d[c], g));
  }
  static void Cov(uint8_t* d, const uint8_t* s, uint32_t a) {
    uint32_t g = Grey::Of(s);
    for (int c = 0; c < N; ++c) d[c] = uint8_t(Op::Cov(d[c], g, a));
  }
};
