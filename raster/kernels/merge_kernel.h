// The merge kernel form: one function merges a run of source pixels into a run of destination
// pixels under one merge code and one coverage variant. Kernels keep no state, write nothing for
// a count of 0 and read each pixel before writing it, so the source may be the destination run.
#pragma once
#include <cstdint>

struct PaletteRec;

// Coverage variants, in the order of the entries of a kernel-table row. Full opacity uses
// COV_NONE, COV_ROW and COV_TWO_ROWS; a lower opacity the three variants with the constant.
enum CoverageVariant {
  COV_NONE = 0,
  COV_ROW = 1,
  COV_CONST = 2,
  COV_TWO_ROWS = 3,
  COV_ROW_CONST = 4,
  COV_TWO_ROWS_CONST = 5,
  COV_VARIANTS = 6,
};

// Coverage of a run: up to two rows of one byte per pixel (null when absent) and the opacity.
struct KernelCoverage {
  const uint8_t* row0;
  const uint8_t* row1;
  uint8_t constant;
};

// The merge-argument block of a compositor: bit offsets of the first pixels of 1-bit runs, the
// palettes, and the bytes from one sample to the next for channel merges.
struct MergeArgs {
  int32_t srcBitOffset;
  const PaletteRec* srcPalette;
  int32_t dstBitOffset;
  const PaletteRec* dstPalette;
  int32_t srcPixelStep;
  int32_t dstPixelStep;
};

using MergeKernel = void (*)(const MergeArgs* args, uint32_t count, uint8_t* dst,
                             const uint8_t* src, const KernelCoverage* coverage);

// One merge code's kernels, indexed by CoverageVariant; a null entry has no kernel.
struct MergeKernelRow {
  MergeKernel entry[COV_VARIANTS];
};

// The kernel that stands where a code changes nothing for a format.
void MergeKernelNoOp(const MergeArgs* args, uint32_t count, uint8_t* dst, const uint8_t* src,
                     const KernelCoverage* coverage);
