// The window filters' row kernels and what they share with the median: padded source rows
// (each row of the block's pixels with the radius more on either side, edges repeated) and where
// the median of each window goes.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_tile_rows.h"
#include "effects/engine/window_object.h"

// The window of one block: the filter, the radius in force and the window's side, the bytes of
// a pixel and the block's size.
struct FxWindowShape {
  const FxWindowFilter* f;
  int32_t R;
  int32_t n;
  int32_t bpp;
  int32_t w;
  int32_t h;
};

// The filter's radius held to side / 2 - 1, at least 1, for a block of width x height.
inline FxWindowShape FxWindowShapeFor(const FxWindowFilter* f, int32_t side, int32_t width,
                                      int32_t height) {
  const int32_t radius = f->radius < side / 2 - 1 ? f->radius : side / 2 - 1;
  const int32_t r = radius < 1 ? 1 : radius;
  return {f, r, 2 * r + 1, f->bytesPerPixel, width, height};
}

// The padded rows of a block read from a tiled source one at a time: padded row i is source row
// y + i and its pixels those from x = left on, each held to the rows and columns read.
struct FxPaddedTileRows {
  const FxTileRows* rows;
  int32_t left;
  int32_t y;
  int32_t width;  // pixels of a padded row
  int32_t bytesPerPixel;
};
// Padded rows i0 to i1 - 1 into out[0] to out[i1 - i0 - 1], a run of rows in one tile row at a
// time (FxTileRowsReadRun, a run of one through FxTileRowsRead), or row i into `out`.
void FxPadTileRows(const FxPaddedTileRows* pad, int32_t i0, int32_t i1, uint8_t* const* out);
void FxPadTileRow(const FxPaddedTileRows* pad, int32_t i, uint8_t* out);
// The memory of padded rows i0 to i1 for a kernel to ask for as it works (FxTileRowsAhead).
FxTileSpan FxPadTileAhead(const FxPaddedTileRows* pad, int32_t i0, int32_t i1, int32_t spare);

struct FxMedianRows {
  uint8_t** rows;  // height + 2 radius padded rows, from the row `radius` below the block
  const FxPaddedTileRows* pull;  // in place of the rows at radius 1: they are read as needed
  int32_t radius;
  int32_t bytesPerPixel;
  int32_t width;
  int32_t height;
  uint8_t* dst;
  int32_t dstStride;
  int32_t threshold;  // with `despeckle`: the median only where it differs by at least this
  bool despeckle;
  FxKernelProgress* progress;
  EffectDesc* desc;  // for work areas
};

// Writes the median of every window, channel by channel; engine result.
int FxMedianRowsRun(const FxMedianRows* rows);

// The window filters' kernel of form D, for the 3 x 3 median and despeckle.
int FxWindowTileRowKernel(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                          int32_t height, const FxTileRows* rows, const RectL* bounds,
                          FxProgress* progress, EffectDesc* desc);

// Row kernel (form B) of every window filter.
int FxWindowRowKernel(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                      int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                      int32_t srcHeight, const RectL* bounds, FxProgress* progress,
                      EffectDesc* desc);
