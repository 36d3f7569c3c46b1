// Progress sub-ranges: a long operation made of parts reports one progress from 0 to its total
// through a drawing context's callback, each part's own reports scaled into its share. A range
// is the caller's local, pushed onto a context and popped before it goes out of scope.
#pragma once
#include <cstdint>

#include "raster/draw_context.h"

struct ProgressRange {
  uint32_t done;   // progress completed, in 1/128 of the caller's units
  uint32_t part;   // the current part, same units
  uint32_t total;  // the caller's total x 128
  int32_t steps;   // reports wanted: 20 at the top, a share of the parent's below it
  void* parentData;
  ImgProgressProc parentCallback;
};

// Starts a range of `total` units whose first part has `part` units and makes the context
// report through it; nothing happens without a context or callback, or when the range is
// already the context's.
void ImgProgressPush(ProgressRange* range, DrawContext* ctx, uint32_t part, uint32_t total);

// Closes the current part; the next one has `part` units.
void ImgProgressNextPart(ProgressRange* range, uint32_t part);

// Closes the current part; the last one is the rest.
void ImgProgressLastPart(ProgressRange* range);

// Gives the context its previous callback back when the range is its current one.
void ImgProgressPop(ProgressRange* range, DrawContext* ctx);

// The callback a pushed range installs: the part's done of total, scaled into the range, goes
// to the parent; answers the parent's result (0 asks to stop), 1 without one.
int ImgProgressSubCallback(uint32_t done, uint32_t total, void* range);
