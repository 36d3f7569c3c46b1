// What the transform kernels share: splitting fixed-point positions into pixel and fraction,
// the source's valid rect and mask, runs of samples that stay inside one rect, tiles held
// locked across a span, the 2 x 2 neighbourhood of an edge sample, and the counts.
#pragma once
#include <algorithm>
#include <cstdint>

#include "raster/cache/tile.h"
#include "raster/image_rec.h"
#include "raster/transforms/xform_kernel.h"
#include "raster/transforms/xform_tile_set.h"

// A position split into its pixel, truncated toward zero, and the magnitude of the rest: for
// positions between -1 and 0 pixel 0 with the fraction measured leftwards.
struct XformAxis {
  int64_t i;
  int32_t f;
};
inline XformAxis XformSplit(int64_t s) {
  if (s >= 0) return {s >> XFORM_SHIFT, int32_t(s & (XFORM_UNIT - 1))};
  const int64_t i = s / XFORM_UNIT;
  return {i, int32_t(i * XFORM_UNIT - s)};
}

// True when the sample's pixel lies in 0 .. extent - 1, that is the position in (-1, extent).
inline bool XformInExtent(int64_t s, int64_t extent) {
  return s > -XFORM_UNIT && s < extent * XFORM_UNIT;
}

inline bool XformInRect(const RectL& r, int64_t x, int64_t y) {
  return x >= r.x0 && x <= r.x1 && y >= r.bottom && y <= r.top;
}

// Steps after the current one that keep a position moving by `d` within [lo, hi] (it starts
// there); `most` when it never leaves.
inline int64_t XformStepsWithin(int64_t s, int64_t d, int64_t lo, int64_t hi, int64_t most) {
  if (d > 0) return std::min(most, (hi - s) / d);
  if (d < 0) return std::min(most, (s - lo) / -d);
  return most;
}

// The source as the smoothed kernels see it: the rect of pixels that may be sampled (the image,
// cut to the attached mask's rect and extent) and the mask with its origin.
struct XformSource {
  const ImageHeader* image;
  const ImageHeader* mask;  // null: no mask
  RectL valid;
  int32_t maskLeft;
  int32_t maskBottom;
};
void XformSourceOf(XformSource* out, const ImageHeader* image);

// One hold of a kernel: the tile it reads, and with a set the set's epoch when it was taken
// (a set that has let go of tiles since may have unlocked it).
struct XformSlot {
  TileRec* tile;
  uint32_t epoch;
  int32_t index;  // its place in the set
};

// The read-locked tile of `image` holding pixel (x, y) for a hold: the slot's while it holds
// the pixel (and the set has let go of nothing since); otherwise taken from the set, or without
// a set locked in the slot alone (its previous tile unlocked). Null when there is none or it
// cannot be locked. Every tile a hold answers is the set's most recently used, so the tiles of
// one sample stay locked while its other holds are taken.
inline TileRec* XformHold(XformTileSet* set, XformSlot* slot, const ImageHeader* image, int32_t x,
                          int32_t y) {
  if (!set) return TileHoldAt(&slot->tile, image, x, y, TileLockForRead);
  TileRec* tile = slot->tile;
  if (tile && slot->epoch == set->epoch && XformInRect(tile->rect, x, y)) {
    set->lastUse[slot->index] = ++set->clock;
    return tile;
  }
  slot->tile = XformTileSetHold(set, image, x, y, &slot->index);
  slot->epoch = set->epoch;
  return slot->tile;
}
// Lets go of a slot's tile: unlocked without a set (the set keeps its own): 1, or 0 when an
// unlock fails.
inline int XformHoldRelease(XformTileSet* set, XformSlot* slot) {
  if (!set) return TileReleaseHeld(&slot->tile);
  slot->tile = nullptr;
  return 1;
}

// The hold of one image's tiles through a set (without one, the tile at hand alone), noting
// whether a tile failed to lock.
struct XformImageHold {
  const ImageHeader* image;
  XformTileSet* set;
  XformSlot slot;
  bool failed;
};
inline void XformImageHoldInit(XformImageHold* h, const ImageHeader* image, XformTileSet* set) {
  *h = {image, set, {nullptr, 0, 0}, false};
}
// The locked tile holding (x, y), which lies inside the image; null when it cannot be locked.
inline TileRec* XformImageHoldAt(XformImageHold* h, int32_t x, int32_t y) {
  TileRec* t = XformHold(h->set, &h->slot, h->image, x, y);
  if (!t) h->failed = true;
  return t;
}
// Lets go of the tile at hand: 1, or 0 when an unlock fails or a tile failed to lock.
inline int XformImageHoldRelease(XformImageHold* h) {
  const int ok = XformHoldRelease(h->set, &h->slot) && !h->failed;
  h->failed = false;
  return ok;
}

// Tiles held across a span, one per neighbour of the 2 x 2 block, for the pixels and the mask,
// through the span's set when it has one.
struct XformHolds {
  XformTileSet* set;
  XformSlot pixel[4];
  XformSlot mask[4];
};
// Lets go of every held tile: 1, or 0 when an unlock fails.
int XformHoldsRelease(XformHolds* holds);

// The neighbours of one smoothed sample at (ix, iy): which count (inside the valid rect and
// admitted by the mask), their weights and pixel addresses, in the order (ix, iy), (ix + 1, iy),
// (ix, iy + 1), (ix + 1, iy + 1).
struct XformBlock {
  bool counts[4];
  double weight[4];
  const uint8_t* pixel[4];  // set for the neighbours that count
  double weightSum;
  int last;  // the last neighbour that counts, -1 for none
};
// Reads the block through the holds: 1, or 0 when a tile cannot be locked.
int XformGatherBlock(XformBlock* block, XformHolds* holds, const ImageHeader* image,
                     const ImageHeader* mask, const RectL& valid, int64_t ix, int64_t iy,
                     int64_t maskX, int64_t maskY, double fx, double fy, double unit);

// The smoothed value of one channel of the block, `value` giving a neighbour's byte from its
// pixel address; `fallback` when the weights sum to 0.
template <class Value>
int XformBlockValue(const XformBlock& block, Value value, int fallback) {
  if (block.weightSum == 0) return fallback;
  double sum = 0;
  for (int k = 0; k < 4; ++k) {
    if (block.counts[k]) sum += block.weight[k] * value(block.pixel[k]);
  }
  return int(sum / block.weightSum);
}

// The record of the destination row's tiles that holds column x, found from `from` on; null
// when it is not locked.
inline TileRec* XformDestTile(TileRec* from, int32_t x) {
  while (from->rect.x1 < x) ++from;
  return TileIsLocked(from) ? from : nullptr;
}

// Adds one span's counts to the span's counts, or without them to the totals.
inline void XformCountsTake(const XformSpan* span, const XformCounts& counts) {
  if (!span->counts) {
    ImgXformCountsAdd(counts);
    return;
  }
  span->counts->spans += counts.spans;
  span->counts->interior += counts.interior;
  span->counts->straddles += counts.straddles;
  span->counts->edges += counts.edges;
}
