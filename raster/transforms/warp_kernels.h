// The row kernels of the inverse four-corner mapping: each maps the destination pixels of one
// span back to the source through the job's piece and writes the pixel, the transparency bit
// (from the source's transparency bits) and the mask byte (from the source's mask image), leaving
// every pixel whose source point misses the source image. Nearest kernels copy the source pixel;
// smoothed ones blend its 2 x 2 block with the job's quarter-pixel weights, reusing the last
// column and row at the source's right and top edges. Source tiles stay read-locked across a
// span and are unlocked before the kernel returns. Every kernel has the WarpRowKernel form.
#pragma once
#include <cstdint>

#include "raster/transforms/warp_rec.h"

int ImgWarpRowRgb(WarpJob* job, int64_t xStart, int64_t xEnd, const ImageHeader* sourceBits,
                  TileRec* pixelTile, int64_t pixelOffset, TileRec* bitsTile, int64_t bitsOffset,
                  TileRec* maskTile, int64_t maskOffset);
int ImgWarpRowCmyk(WarpJob* job, int64_t xStart, int64_t xEnd, const ImageHeader* sourceBits,
                   TileRec* pixelTile, int64_t pixelOffset, TileRec* bitsTile, int64_t bitsOffset,
                   TileRec* maskTile, int64_t maskOffset);
// 8-bit grey, masks and 8-bit palette indices (copied unchanged).
int ImgWarpRowGray(WarpJob* job, int64_t xStart, int64_t xEnd, const ImageHeader* sourceBits,
                   TileRec* pixelTile, int64_t pixelOffset, TileRec* bitsTile, int64_t bitsOffset,
                   TileRec* maskTile, int64_t maskOffset);
// 1-bit pixels, most significant bit first, in both sampling modes.
int ImgWarpRowBits(WarpJob* job, int64_t xStart, int64_t xEnd, const ImageHeader* sourceBits,
                   TileRec* pixelTile, int64_t pixelOffset, TileRec* bitsTile, int64_t bitsOffset,
                   TileRec* maskTile, int64_t maskOffset);
int ImgWarpRowRgbSmooth(WarpJob* job, int64_t xStart, int64_t xEnd, const ImageHeader* sourceBits,
                        TileRec* pixelTile, int64_t pixelOffset, TileRec* bitsTile,
                        int64_t bitsOffset, TileRec* maskTile, int64_t maskOffset);
int ImgWarpRowCmykSmooth(WarpJob* job, int64_t xStart, int64_t xEnd,
                         const ImageHeader* sourceBits, TileRec* pixelTile, int64_t pixelOffset,
                         TileRec* bitsTile, int64_t bitsOffset, TileRec* maskTile,
                         int64_t maskOffset);
int ImgWarpRowGraySmooth(WarpJob* job, int64_t xStart, int64_t xEnd,
                         const ImageHeader* sourceBits, TileRec* pixelTile, int64_t pixelOffset,
                         TileRec* bitsTile, int64_t bitsOffset, TileRec* maskTile,
                         int64_t maskOffset);

// The kernel for a source: by its type and bits per pixel, smoothed or nearest (1-bit sources
// are never smoothed); null for a type without one (such as 4-bit paletted).
WarpRowKernel ImgWarpRowKernelFor(const ImageHeader* source, int smooth);
