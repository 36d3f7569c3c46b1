// Progress of one loop over work units (rows, row pairs) reported through a drawing context's
// callback in about a given number of steps: the first report comes after the units left over
// by dividing the work into equal steps, then one after every step. A stepper is the caller's
// local and needs no clean-up.
#pragma once
#include <cstdint>

struct DrawContext;

struct ProgressSteps {
  DrawContext* ctx;  // null: nothing is reported
  uint32_t units;
  uint32_t per;   // units of a step, at least 1
  uint32_t next;  // units after which the next report comes
};

// The step count a loop takes under the context's callback: the share of the current part that
// the installed sub-range would give a part of its own, at least 1, or 20 under any other
// callback.
int32_t ImgProgressLoopSteps(const DrawContext* ctx);

// The step count of the installed sub-range itself, or 20 under any other callback.
int32_t ImgProgressRangeSteps(const DrawContext* ctx);

// Starts a loop of `units` units reported in `steps` steps; without a context or callback
// nothing is reported.
void ProgressStepsBegin(ProgressSteps* steps, DrawContext* ctx, uint32_t units, int32_t count);

// Tells the stepper that `done` units are finished; reports when a step is complete. 0 when
// the callback asks to stop.
int ProgressStepsAt(ProgressSteps* steps, uint32_t done);
