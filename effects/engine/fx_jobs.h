// The jobs of one effect run (tiles, blocks) on the shared worker pool. Each thread of the run
// works with a descriptor of its own: the caller's for the calling thread, a copy with buffers
// and work areas of its own for every other; the kernels count their rows into the run, and the
// calling thread alone reports the sum to the caller's progress. With one thread the jobs run in
// order inside one progress bracket, so the kernels' reports are exactly their own.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"

struct FxJobRun;
// Job `index` with the descriptor and progress record of the thread that runs it.
using FxJobFn = int (*)(const FxJobRun* run, int32_t index, EffectDesc* desc,
                        FxProgress* progress);
// Readies the descriptor of one thread before any job runs (buffers it will need); 0 when
// memory runs out.
using FxJobPrepareFn = int (*)(const FxJobRun* run, EffectDesc* desc);

struct FxJobRun {
  EffectDesc* desc;
  FxProgress* progress;  // null: nothing is reported
  int32_t count;         // jobs
  int64_t rows;          // the rows the kernels of every job report, summed
  FxJobFn job;
  FxJobPrepareFn prepare;  // or null
  void* data;              // the caller's
};

// Runs every job: 0, 1 when the progress asked to stop, -108 when a thread's descriptor cannot
// be readied, else the answer of the lowest-numbered job that failed.
int FxRunJobs(const FxJobRun* run);
