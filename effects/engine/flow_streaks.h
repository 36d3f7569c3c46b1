// The noise flow streaks: a smooth gradient-noise field over the effect area, whose gradient
// turned by an angle is the flow; every pixel becomes the Gaussian-weighted average of the
// source along the flow's streamline through it, both ways or forward only, after an optional
// turbulence of per-position noise. Blocks run on the worker pool; the descriptor is the
// caller's, freed with FxFree, and owns its noise block.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"

struct ImageHeader;

// Blocks are at most this many pixels wide and high.
inline constexpr int32_t FX_FLOW_MAX_BLOCK = 160;
inline constexpr int32_t FX_FLOW_MAX_RADIUS = 30;

// The factory's one allocation: the permutation and the gradients of the noise, the offsets
// (from the block's start) of what follows, the noise plane and the flow plane (two doubles a
// point) for the largest block with its border, the Gaussians of radius 0 to R (2i + 1 taps
// each) and their directory.
struct FlowNoiseBlock {
  int32_t permutation[4096];
  double gradient[264];
  uint32_t noisePlane;
  uint32_t flowPlane;
  uint32_t directory;  // R + 1 offsets of the Gaussians
  uint32_t radius;
};

// 18512 + 3 x (R + 82)^2 x 32 + (8R + 12)(R + 1).
int64_t FxFlowNoiseBytes(int32_t radius);
// The taps of the Gaussian of radius i (0 .. R), centre tap i.
const double* FxFlowGaussian(const FlowNoiseBlock* block, int32_t i);
// The doubles of the two planes a block of the largest size needs (noise, then flow).
int64_t FxFlowPlaneDoubles(int32_t radius);

// Turbulence 0..100 (0 off), angle in degrees, scale (the lattice spacing about scale + 1
// pixels, at least 0), radius R held to 0..30 (taps each side), `oneSided` forward only; the
// noise drawn from a generator of the factory's own seeded with `seed`, so a seed repeats
// exactly. Null when memory runs out.
EffectDesc* FxCreateFlowStreaks(int32_t type, int32_t turbulence, int32_t angle, int32_t scale,
                                int32_t radius, int32_t oneSided, uint32_t seed);

// The block size for a destination: its first tile's width and height, each at most 160.
void FxFlowBlockSize(const ImageHeader* dst, int32_t* width, int32_t* height);

// The whole-image handler: the destination rect in blocks of the destination's tile size (at
// most 160 x 160), each from the source rect's matching place (source rect minus destination
// rect) with a border of R + 2 within the effect area. 0, 1 cancelled, -108.
int FxFlowStreaksImage(ImageHeader* dst, ImageHeader* src, const RectL* dstRect,
                       const RectL* srcRect, const RectL* bounds, EffectDesc* desc,
                       FxProgress* progress);

// One block of `width` x `height` pixels whose first is source pixel (x, y). The destination,
// the source (holding the rect `read`) and the masks (null without) are addressed by source
// coordinates: pixel (x, y) at pointer + y x stride + x x bytes per pixel. `planes` holds
// FxFlowPlaneDoubles(R) doubles. The source buffer takes the turbulence. 0, or 1 cancelled.
int FxFlowStreaksBlock(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                       int32_t height, uint8_t* src, int32_t srcStride, const RectL* read,
                       uint8_t* dstMask, int32_t dstMaskStride, const uint8_t* srcMask,
                       int32_t srcMaskStride, const RectL* bounds, FxProgress* progress,
                       const EffectDesc* desc, double* planes);
