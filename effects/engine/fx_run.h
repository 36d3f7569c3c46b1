// The tiled runner: applies a descriptor from a source image to a destination image, block by
// block over the destination's tiles (and, when both images carry attached masks and the
// descriptor has a masked kernel, the tiles of the destination's mask inside them), on the
// shared worker pool; the blocks a whole-image handler walks in the same way. Results never
// depend on the thread count: blocks read only the source, which for a run of an image onto
// itself is a copy-on-write duplicate taken at the start.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"
#include "effects/engine/fx_jobs.h"

struct ImageHeader;
struct TileRec;

// The destination and source rects have the same size; the bounds limit the source pixels the
// kernels may use (the whole source for descriptors of owned kinds 1 and 2). Engine result.
int FxRun(ImageHeader* dst, ImageHeader* src, const RectL* dstRect, const RectL* srcRect,
          const RectL* bounds, EffectDesc* desc, FxProgress* progress);
// Every later run of the descriptor draws from `seed` rather than from a number of its own, so
// that a run that draws at random repeats its pixels.
void FxGiveSeed(EffectDesc* desc, uint64_t seed);
// FxRun with the source's whole rect as destination, source and bounds rect.
int FxRunWhole(ImageHeader* dst, ImageHeader* src, EffectDesc* desc, FxProgress* progress);
// FxRunWhole with a descriptor made for this run, which it frees; -108 for a null descriptor.
int FxRunOnce(ImageHeader* dst, ImageHeader* src, EffectDesc* desc, FxProgress* progress);
// FxRunWhole with a record of the callback: 20 steps, span 100, start 0, granularity 5.
int FxRunWholeProgress(ImageHeader* dst, ImageHeader* src, EffectDesc* desc,
                       FxProgressFn callback, void* data);

// One block of a walk: a destination tile (and a tile of its attached mask) and the part of it
// to work on, in destination image coordinates.
struct FxBlock {
  TileRec* tile;
  TileRec* maskTile;  // null without masks
  RectL area;
};
struct FxBlockList {
  FxBlock* blocks;
  int32_t count;
};
// The blocks of the destination's tiles inside `rect` within its clip, the bottom tile row
// first and left to right, and with `masks` the tiles of the attached mask inside each; 0 when
// memory runs out. FxFreeBlocks is null-safe.
int FxListBlocks(ImageHeader* dst, const RectL* rect, bool masks, FxBlockList* out);
void FxFreeBlocks(FxBlockList* list);

// Lists the blocks of `rect` into `list` (which `data` may reach the blocks through), runs `job`
// over them on the worker pool, each block's rows counted for the progress, and frees the list.
// Engine result.
int FxRunBlocks(FxBlockList* list, ImageHeader* dst, const RectL* rect, bool masks,
                EffectDesc* desc, FxProgress* progress, FxJobFn job, FxJobPrepareFn prepare,
                void* data);

// Both images carry an attached mask.
bool FxBothMasked(const ImageHeader* dst, const ImageHeader* src);
