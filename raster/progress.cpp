/*
 * Nests progress ranges: a pushed range takes over the context's callback, and its reports are
 * scaled and handed to the callback it replaced, up to the outermost one. Ranges must be popped in
 * reverse order, since a pop does nothing unless its range is the installed one.
 */
#include "raster/progress.h"

#include <algorithm>

void ImgProgressPush(ProgressRange* range, DrawContext* ctx, uint32_t part, uint32_t total) {
  if (!ctx || !ctx->progress) return;
  // Pushing the installed range again would make it its own parent, and reports would recurse
  // without end.
  if (ctx->progress == ImgProgressSubCallback && ctx->progressData == range) return;
  range->done = 0;
  range->part = part * 128;
  // The product is 32 bits wide, so totals must stay below 33554432 units.
  range->total = total * 128;
  range->parentCallback = ctx->progress;
  range->parentData = ctx->progressData;
  range->steps = 20;
  if (ctx->progress == ImgProgressSubCallback) {
    const auto* parent = static_cast<const ProgressRange*>(ctx->progressData);
    const uint64_t share =
        parent->total ? uint64_t{parent->part} * static_cast<uint32_t>(parent->steps) / parent->total
                      : 0;
    range->steps = static_cast<int32_t>(std::clamp<uint64_t>(share, 1, INT32_MAX));
  }
  ctx->progress = ImgProgressSubCallback;
  ctx->progressData = range;
}

void ImgProgressNextPart(ProgressRange* range, uint32_t part) {
  range->done += range->part;
  range->part = part * 128;
}

void ImgProgressLastPart(ProgressRange* range) {
  range->done += range->part;
  // Unsigned, so the parts closed so far must not exceed the total.
  range->part = range->total - range->done;
}

void ImgProgressPop(ProgressRange* range, DrawContext* ctx) {
  if (!ctx || ctx->progress != ImgProgressSubCallback || ctx->progressData != range) return;
  ctx->progress = range->parentCallback;
  ctx->progressData = range->parentData;
}

int ImgProgressSubCallback(uint32_t done, uint32_t total, void* data) {
  const auto* range = static_cast<const ProgressRange*>(data);
  if (!range->parentCallback) return 1;
  // The part's share in 64 bits: part x done passes 32 bits long before either does.
  const uint64_t share = total ? uint64_t{range->part} * done / total : 0;
  // With done 384, part 256 and total 1280, a report of 1 of 2 passes on 384 + 128 = 512 of 1280.
  return range->parentCallback(static_cast<uint32_t>(range->done + share), range->total,
                               range->parentData);
}
