// The region walker: every pixel operation that must respect masks walks its rect through it.
// The rect is cut by up to four restricting items (the destination's transparency record and
// mask image, the source's transparency record and mask image) and walked row by row from the
// bottom up; each run of pixels that every item covers reaches a callback with the coverage
// rows of the mask images that cover it only partly. Coverage rows point into the mask tiles,
// which stay locked for reading while a run uses them. Every tile the walk locks is unlocked
// and every temporary it makes is freed before it returns.
#pragma once
#include <cstdint>

#include "raster/kernels/merge_kernel.h"
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;
struct MaskRec;

// The callbacks of a walk. Only run is required. begin gets the work rect once before the
// rows; nextRow is called after each row (but those given through runRows); finish once at the
// end, also after a failure. A run is `count` pixels from (x, y) in destination coordinates; its
// coverage has row0 (and row1, when two mask images cover it partly) pointing at the coverage
// byte of pixel x, or null rows, and the context's opacity as the constant. A walk with no item
// and no nextRow calls run once with x = y = 0, the work width and a null coverage.
// When the rows above one are known to hold the same runs (every mask tile they cross is one
// level over them, as read when the walk first meets the tile: callbacks may write the row they
// are given, not the mask rows above it), the walk gives those runs again without looking at the
// masks. runRows, when given and no progress is reported, then takes each run for all those rows
// at once (`rows` rows from y up, the coverage serving every one of them), with runs that touch
// and have no coverage rows joined into one.
struct RegionOps {
  void* context;
  int (*begin)(void* context, const RectL* rect);
  void (*nextRow)(void* context);
  int (*run)(void* context, int32_t x, int32_t y, int32_t count, const KernelCoverage* coverage);
  void (*finish)(void* context);
  int (*runRows)(void* context, int32_t x, int32_t y, int32_t count, int32_t rows,
                 const KernelCoverage* coverage) = nullptr;
};

// Walks `rect` (destination coordinates) through the items given (null: none). `srcRect` (null:
// the rect) places the source items: their rects are in source coordinates, mapped onto the
// rect; when its size differs from the rect's, the source items are first resampled into
// destination space for the walk. An item's rect gives where it lies; pixels outside an item
// are not covered by it. Mask-image bytes of 0 end a run unless the context's mask-image flag is
// 0. 1 when every row was walked (also when nothing is covered); 0 when a callback returned 0, a
// tile could not be found or locked, memory ran out or the progress callback cancelled.
int ImgWalkRegion(DrawContext* ctx, const RegionOps* ops, const RectL* rect, const RectL* srcRect,
                  const MaskRec* dstRecord, const RectL* dstRecordRect, ImageHeader* dstMask,
                  const RectL* dstMaskRect, const MaskRec* srcRecord, const RectL* srcRecordRect,
                  ImageHeader* srcMask, const RectL* srcMaskRect);
