// The merge kernel tables: one row of six kernels per merge code and destination format, and
// the choice of a row for an image type. The tables are constant; a null row or entry has no
// kernel for that code or variant.
#pragma once
#include <array>
#include <cstdint>

#include "raster/kernels/merge_codes.h"
#include "raster/kernels/merge_kernel.h"

using MergeTable = std::array<MergeKernelRow, MERGE_CODES>;

extern const MergeTable g_mergeTableLab;
extern const MergeTable g_mergeTableLabExact;
extern const MergeTable g_mergeTablePal8;
extern const MergeTable g_mergeTableBits;
extern const MergeTable g_mergeTableGray;
extern const MergeTable g_mergeTableGrayExact;
extern const MergeTable g_mergeTableCmyk;
extern const MergeTable g_mergeTableCmykExact;
extern const MergeTable g_mergeTableBgr;
extern const MergeTable g_mergeTableBgrExact;
extern const MergeTable g_channelMergeTable;

// The row of six kernels for merges into an image of `type` with `bitsPerPixel` under `code`,
// or null when the code has no kernels there: type 1 B, G, R; 3 CMYK; 5 and 99 grey; 6 one bit; 10 paletted with 8 bits; 11 Lab.
// The exact tables serve where the engine's processor class selects them.
const MergeKernel* ImgKernelTable(int32_t type, int32_t bitsPerPixel, int32_t code);
