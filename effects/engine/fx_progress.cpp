/*
 * Turns the counts of kernels and nested work into one rising percentage for the caller's
 * callback, and carries a request to stop back down. FxProgressBegin puts FxProgressSub and its
 * block into the record, so whatever uses the record meanwhile reports into that bracket;
 * FxProgressEnd puts the former callback back. Brackets must therefore end in the reverse order of
 * their beginning, and each block must stay in place until then. Position and stop flag live in
 * the shared record, so all levels see them.
 */
#include "effects/engine/fx_progress.h"

#include <algorithm>


namespace {

// Being negative, it switches off both comparisons in Report, so the first report goes through.
constexpr double NOT_REPORTED = -1e9;

// The percentage of the caller's range at `fraction` of the bracket's current unit.
double PercentAt(const FxProgressBlock* block, double fraction) {
  // A base of 0, span 100, 4 units, 1 done and a fraction of 0.5 give 25 * 1.5 = 37.5.
  const double unit = block->units > 0 ? block->span / block->units : block->span;
  return block->base + unit * (std::min(block->done, block->units) + fraction);
}

int Report(FxProgressBlock* block, double percent, bool always) {
  FxProgress* record = block->record;
  // A stop is final: the callback is not asked again until FxProgressPrepare clears the flag.
  if (record->stopped) return 0;
  const double least = std::max(record->granularity, 0);
  if (!always && record->reported >= 0 && percent - record->reported < least) return 1;
  // This holds even with `always`, so a percentage is neither repeated nor taken back when a
  // bracket ends.
  if (percent <= record->reported && record->reported >= 0) return 1;
  record->position = percent;
  record->reported = percent;
  const uint32_t p = static_cast<uint32_t>(std::clamp(percent, 0.0, 100.0));
  if (!block->report(p, p, 100, block->reportData)) {
    record->stopped = 1;
    return 0;
  }
  return 1;
}

}  // namespace

void FxProgressPrepare(FxProgress* record) {
  // A record inside a bracket is left alone, as resetting it would lose the outer position and
  // stop.
  if (!record || !record->callback || record->callback == FxProgressSub) return;
  record->position = record->start;
  record->reported = NOT_REPORTED;
  record->stopped = 0;
}

void FxProgressBegin(FxProgressBlock* block, FxProgress* record, int32_t part, int32_t units) {
  *block = {};
  // The block stays zeroed with a null record, which makes step, at and end do nothing and work go
  // on.
  if (!record || !record->callback) return;
  block->record = record;
  block->callback = record->callback;
  block->userData = record->userData;
  block->units = std::max(units, 1);
  int32_t steps;
  if (record->callback == FxProgressSub) {
    // Nested: a share of the enclosing bracket's current unit, reported to its caller.
    const auto* outer = static_cast<const FxProgressBlock*>(record->userData);
    const double unit = outer->span / std::max(outer->units, 1);
    // The base is fixed now, so the outer bracket should step past this unit only after the inner
    // one ends. With an outer span of 100 in 4 units, a part of 2 covers 50.
    block->base = PercentAt(outer, 0);
    block->span = unit * std::max(part, 1);
    block->report = outer->report;
    block->reportData = outer->reportData;
    steps = outer->steps * std::max(part, 1);
  } else {
    block->base = record->start;
    block->span = record->span;
    block->report = record->callback;
    block->reportData = record->userData;
    steps = std::max(record->stepCount, 1);
  }
  block->steps = std::max(steps / block->units, 1);
  record->callback = FxProgressSub;
  record->userData = block;
}

int FxProgressStep(FxProgressBlock* block, int32_t units) {
  if (!block->record) return 1;
  block->done += units;
  return Report(block, PercentAt(block, 0), false);
}

int FxProgressAt(FxProgressBlock* block, double fraction) {
  if (!block->record) return 1;
  return Report(block, block->base + block->span * std::clamp(fraction, 0.0, 1.0), false);
}

void FxProgressEnd(FxProgressBlock* block, FxProgress* record) {
  if (!block->record || block->record != record) return;
  // Forced past the granularity, which could otherwise swallow the last few percent.
  if (!record->stopped) Report(block, block->base + block->span, true);
  record->callback = block->callback;
  record->userData = block->userData;
  block->record = nullptr;
}

int FxProgressSub(uint32_t done, uint32_t, uint32_t total, void* data) {
  auto* block = static_cast<FxProgressBlock*>(data);
  const double fraction = total ? static_cast<double>(done) / total : 1.0;
  return Report(block, PercentAt(block, std::min(fraction, 1.0)), false);
}

int32_t FxKernelSteps(const FxProgress* progress) {
  if (!progress || !progress->callback) return 1;
  if (progress->callback == FxProgressSub)
    return static_cast<const FxProgressBlock*>(progress->userData)->steps;
  return std::max(progress->stepCount, 1);
}

void FxKernelBeginFn(FxKernelProgress* k, FxProgressFn callback, void* data, int32_t steps,
                     uint32_t units) {
  k->callback = callback;
  k->data = data;
  k->units = units;
  const uint32_t v = static_cast<uint32_t>(std::max(steps, 1));
  k->per = std::max(units / v, 1u);
  const uint64_t whole = uint64_t{v} * k->per;
  // The remainder makes a short first step: 103 units in 10 steps give per = 10 and next = 3.
  k->next = units > whole ? static_cast<uint32_t>(units - whole) : k->per;
}

void FxKernelBegin(FxKernelProgress* k, const FxProgress* progress, uint32_t units) {
  if (!progress || !progress->callback) {
    FxKernelBeginFn(k, nullptr, nullptr, 1, units);
    return;
  }
  FxKernelBeginFn(k, progress->callback, progress->userData, FxKernelSteps(progress), units);
}
