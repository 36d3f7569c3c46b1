// The paint kernel form: one function puts the painter's one colour into a run of destination
// pixels under one merge code and one coverage variant. Kernels keep no state, write nothing for
// a count of 0 and change nothing but the run; the paletted kernels may fill cells of the
// palette's inverse colour map, so paints that share a palette do not run at the same time.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "raster/kernels/merge_kernel.h"

struct PaletteRec;

// The paint-argument block of a painter: the image palette, the bit of the first pixel of a
// 1-bit run within its byte (0 is the most significant), and the colour in the image's pixel
// form, whose component bytes the kernels read.
struct PaintArgs {
  const PaletteRec* palette;
  int32_t bitOffset;
  ColorRec color;
};

using PaintKernel = void (*)(const PaintArgs* args, uint32_t count, uint8_t* dst,
                             const KernelCoverage* coverage);

// One merge code's paint kernels, indexed by CoverageVariant; a null entry has no kernel.
struct PaintKernelRow {
  PaintKernel entry[COV_VARIANTS];
};

// The kernel that stands where a code changes nothing for a format.
void PaintKernelNoOp(const PaintArgs* args, uint32_t count, uint8_t* dst,
                     const KernelCoverage* coverage);
