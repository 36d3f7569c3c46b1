// The engine's progress: the bracket that maps a routine's units (tiles, blocks) onto a progress
// record and offers the kernels inside it the engine's own sub-range callback, and the report
// rule every kernel follows. Reports reach the caller's callback as (percent, percent, 100).
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"

// A bracket: the caller's local, opened and closed around one loop.
struct FxProgressBlock {
  FxProgress* record;     // null: nothing is reported
  FxProgressFn callback;  // the record's callback and data while the bracket is open
  void* userData;
  FxProgressFn report;    // the caller's own callback and data, whom the percentages go to
  void* reportData;
  double base;  // the bracket's range of the caller's percent
  double span;
  int32_t units;
  int32_t done;
  int32_t steps;  // kernel reports per unit
};

// Readies a record for a run: no callback, no record; the first report always goes through.
// A record already under a bracket is left as it is.
void FxProgressPrepare(FxProgress* record);

// Opens a bracket of `units` units over `part` units of the enclosing bracket's current unit
// (the record's whole span when there is none) and makes the record's callback the engine's
// sub-range callback. Without a record or callback the bracket is inactive.
void FxProgressBegin(FxProgressBlock* block, FxProgress* record, int32_t part, int32_t units);
// `units` more are done: reports the position. 0 when the run is to stop.
int FxProgressStep(FxProgressBlock* block, int32_t units);
// Reports the bracket's end and gives the record its callback back.
void FxProgressEnd(FxProgressBlock* block, FxProgress* record);
// Reports the position `fraction` (0..1) of the way through the whole bracket, at the record's
// granularity (the first report always); 0 when the run is to stop.
int FxProgressAt(FxProgressBlock* block, double fraction);

// The engine's sub-range callback: the kernel's rows done of a block's total, within the
// current unit of the bracket given as data.
int FxProgressSub(uint32_t done, uint32_t doneAgain, uint32_t total, void* block);

// A kernel's reports over `units` rows: `steps` reports, every `per` rows, the first after the
// remainder. Counting starts at 0; At answers 0 when the kernel is to stop (it then answers 1).
struct FxKernelProgress {
  FxProgressFn callback;  // null: no reports
  void* data;
  uint32_t units;
  uint32_t per;
  uint32_t next;
};
// The report count a kernel makes per block under the record: the record's step count, or the
// bracket's share when the callback is the engine's own; at least 1.
int32_t FxKernelSteps(const FxProgress* progress);
void FxKernelBegin(FxKernelProgress* k, const FxProgress* progress, uint32_t units);
void FxKernelBeginFn(FxKernelProgress* k, FxProgressFn callback, void* data, int32_t steps,
                     uint32_t units);
inline int FxKernelAt(FxKernelProgress* k, uint32_t done) {
  if (!k->callback || done < k->next) return 1;
  while (k->next <= done) k->next += k->per;
  return k->callback(done, done, k->units, k->data) != 0;
}
