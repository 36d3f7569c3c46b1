// The paint kernel tables: one row of six paint kernels per merge code and image format, and the
// choice of a row for an image type. The tables are constant; a null row or entry has no kernel
// for that code or variant.
#pragma once
#include <array>
#include <cstdint>

#include "raster/kernels/merge_codes.h"
#include "raster/kernels/paint_kernel.h"

using PaintTable = std::array<PaintKernelRow, MERGE_CODES>;

extern const PaintTable g_paintTableCmyk;
extern const PaintTable g_paintTableCmykExact;
extern const PaintTable g_paintTableBgr;
extern const PaintTable g_paintTableBgrExact;
extern const PaintTable g_paintTableLab;
extern const PaintTable g_paintTableLabExact;
extern const PaintTable g_paintTablePal8;
extern const PaintTable g_paintTableBits;
extern const PaintTable g_paintTableGray;
extern const PaintTable g_paintTableGrayExact;

// The row of six kernels for painting into an image of `type` with `bitsPerPixel` under `code`,
// or null when the code has no kernels there: type 1 B, G, R; 3 CMYK; 5 and 99 grey; 6 one bit;
// 10 paletted with 8 bits; 11 Lab. The exact tables serve where the engine's processor class
// selects them.
const PaintKernel* ImgPaintTable(int32_t type, int32_t bitsPerPixel, int32_t code);
