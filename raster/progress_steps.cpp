/*
 * Thins out the progress reports of a loop. ProgressStepsBegin fixes the step size and the first
 * threshold, and ProgressStepsAt calls the context's callback only once the finished units reach
 * the next threshold.
 */
#include "raster/progress_steps.h"

#include <algorithm>

#include "raster/draw_context.h"
#include "raster/progress.h"

namespace {

constexpr int32_t kDefaultSteps = 20;

const ProgressRange* InstalledRange(const DrawContext* ctx) {
  if (!ctx || ctx->progress != ImgProgressSubCallback || !ctx->progressData) return nullptr;
  return static_cast<const ProgressRange*>(ctx->progressData);
}

}  // namespace

int32_t ImgProgressLoopSteps(const DrawContext* ctx) {
  const ProgressRange* range = InstalledRange(ctx);
  if (!range) return kDefaultSteps;
  const uint64_t share =
      range->total ? uint64_t{range->part} * uint32_t(std::max(range->steps, 0)) / range->total : 0;
  return int32_t(std::clamp<uint64_t>(share, 1, INT32_MAX));
}

int32_t ImgProgressRangeSteps(const DrawContext* ctx) {
  const ProgressRange* range = InstalledRange(ctx);
  return range ? std::max(range->steps, 1) : kDefaultSteps;
}

void ProgressStepsBegin(ProgressSteps* steps, DrawContext* ctx, uint32_t units, int32_t count) {
  steps->ctx = ctx && ctx->progress ? ctx : nullptr;
  steps->units = units;
  const uint32_t v = uint32_t(std::max(count, 1));
  steps->per = std::max(units / v, 1u);
  const uint64_t whole = uint64_t{v} * steps->per;
  // 103 units in 20 steps give steps of 5 with 3 left over, so reports come at 3, 8, 13 and on to
  // 103, the last exactly at the end. With fewer units than steps, each unit is a step.
  steps->next = units > whole ? uint32_t(units - whole) : steps->per;
}

int ProgressStepsAt(ProgressSteps* steps, uint32_t done) {
  if (!steps->ctx || done < steps->next) return 1;
  while (steps->next <= done) steps->next += steps->per;
  // A jump over several thresholds makes a single report.
  return steps->ctx->progress(done, steps->units, steps->ctx->progressData) != 0;
}
