// Window filters (effect ids 50 to 60): each output channel from a square window of
// (2r + 1) x (2r + 1) source pixels around it: sharpen, mean, high pass, maximum, minimum,
// median, median with a threshold, a user kernel, a ring kernel, a rectangle blur and a
// directional relief. One window object per descriptor (window_object.h) holds the filter's
// settings and weights; the row kernels (window_rows.h) stand on that object alone. The sliding
// windows, histograms and row lists are work areas of each thread of a run. Kernel
// weights go row after row, the first row the one below the pixel, each row from the left.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/engine/effect_desc.h"
#include "effects/engine/window_object.h"

// Factories: image type first; a descriptor or null; arguments clamped as stated.
EffectDesc* FxMakeWindowSharpen(int32_t type, int32_t radius, int32_t strength);
EffectDesc* FxMakeWindowMean(int32_t type, int32_t radius, int32_t strength);
EffectDesc* FxMakeHighPass(int32_t type, int32_t radius, int32_t strength);
EffectDesc* FxMakeMaximum(int32_t type, int32_t radius, int32_t strength);
EffectDesc* FxMakeMinimum(int32_t type, int32_t radius, int32_t strength);
EffectDesc* FxMakeMedian(int32_t type, int32_t radius);
EffectDesc* FxMakeDespeckle(int32_t type, int32_t radius, int32_t threshold);
// values: a 5 x 5 weight grid row after row, then the divisor and the offset. Radius 1 when the
// outer ring of the grid is all 0; a divisor below 1 becomes 1.
EffectDesc* FxCreateUserKernel(int32_t type, const int32_t values[27]);
EffectDesc* FxMakeUserKernelStrength(int32_t type, const int32_t values[27], int32_t strength);
EffectDesc* FxMakeRingKernel(int32_t type, int32_t amount);
// Height and width are held to 1..41.
EffectDesc* FxMakeRectBlur(int32_t type, int32_t height, int32_t width);
EffectDesc* FxMakeRelief(int32_t type, int32_t radius, int32_t amount, int32_t angle,
                         int32_t colourMode, const ColorRec& colour);

// The object for the descriptor's id with its row kernel, source mapping and ownership; on
// failure the descriptor is freed too and the answer is null.
FxWindowFilter* FxWindowFilterCreate(EffectDesc* desc, int32_t radius);
void FxWindowFilterFree(FxWindowFilter* filter);
// The source area grown by the radius on every side, within the bounds.
void FxWindowMapping(const EffectDesc* desc, const RectL* area, const RectL* bounds, RectL* out);
// Makes a window-filter descriptor run its mask-aware form: the row kernel cleared and the
// whole-image handler FxWindowMaskedImage set. Answers the descriptor.
EffectDesc* FxSetWholeImage(EffectDesc* desc);
// The mask-aware whole-image handler: both images must carry attached masks (else -9987).
int FxWindowMaskedImage(ImageHeader* dst, ImageHeader* src, const RectL* dstRect,
                        const RectL* srcRect, const RectL* bounds, EffectDesc* desc,
                        FxProgress* progress);

// Which rows the median runs: 0 plain code, 1 AVX2, 2 AVX-512BW and VBMI for the 3 x 3
// rows, held to what the processor has (the best by default). All give the same bytes. Answers
// the level in force.
int32_t FxWindowUseVectors(int32_t level);

// An s x s relief grid: two points at distance (s - 1) / 2 from the centre along the angle (in
// degrees), each spread over its four cells, the point along the angle +256 in all and the
// other -256, the rounding rest on the cell nearest each point.
void FxReliefKernel(int32_t angle, int32_t size, int32_t* out);
