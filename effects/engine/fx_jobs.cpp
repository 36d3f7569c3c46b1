#include "effects/engine/fx_jobs.h"

#include <algorithm>
#include <atomic>

#include "effects/engine/fx_progress.h"
#include "raster/workers.h"

namespace {

struct Shared;

// What one thread's kernels report to: their rows go into the run's sum.
struct RowCounter {
  Shared* shared;
  uint32_t last;  // rows of the current block reported so far
  bool caller;
};

struct Shared {
  const FxJobRun* run;
  FxProgressBlock block;
  std::atomic<int64_t> rows{0};
  std::atomic<int> stop{0};
  EffectDesc* descs[IMG_WORKERS_MAX];
  FxProgress* records[IMG_WORKERS_MAX];
};

// On the calling thread: the sum as a share of the whole run.
void ReportSum(Shared* shared) {
  if (!shared->block.record || shared->stop.load(std::memory_order_relaxed)) return;
  const int64_t total = std::max<int64_t>(shared->run->rows, 1);
  const double fraction = static_cast<double>(shared->rows.load()) / static_cast<double>(total);
  if (!FxProgressAt(&shared->block, fraction)) shared->stop.store(1);
}

void Poll(void* data) { ReportSum(static_cast<Shared*>(data)); }

int Job(int32_t index, int32_t slot, void* data) {
  auto* shared = static_cast<Shared*>(data);
  if (shared->stop.load(std::memory_order_relaxed)) return FX_CANCELLED;
  return shared->run->job(shared->run, index, shared->descs[slot], shared->records[slot]);
}

int RunInOrder(const FxJobRun* run) {
  if (run->prepare && !run->prepare(run, run->desc)) return FX_NO_MEMORY;
  FxProgressBlock block;
  FxProgressBegin(&block, run->progress, 1, run->count);
  int result = 0;
  for (int32_t i = 0; i < run->count && !result; ++i) {
    result = run->job(run, i, run->desc, run->progress);
    if (!result && !FxProgressStep(&block, 1)) result = FX_CANCELLED;
  }
  FxProgressEnd(&block, run->progress);
  return result;
}

// A descriptor for another thread: the same effect, with no buffers or work areas yet.
EffectDesc* CopyForThread(const EffectDesc* desc) {
  auto* copy = static_cast<EffectDesc*>(FxAlloc(sizeof(EffectDesc)));
  if (!copy) return nullptr;
  *copy = *desc;
  copy->sourceBuffer = copy->maskBuffer = nullptr;
  copy->sourceCapacity = copy->maskCapacity = 0;
  copy->cachedRect = {0, -1, -1, 0};
  for (FxScratchBlock& s : copy->scratch) s = {};
  return copy;
}

// The callback that the kernels of every thread report to.
int CountRows(uint32_t done, uint32_t, uint32_t total, void* data) {
  auto* counter = static_cast<RowCounter*>(data);
  Shared* shared = counter->shared;
  // A report not past the last one begins a new block.
  const uint32_t delta = done > counter->last ? done - counter->last : done;
  counter->last = done >= total ? 0 : done;
  shared->rows.fetch_add(delta, std::memory_order_relaxed);
  if (counter->caller) ReportSum(shared);
  return !shared->stop.load(std::memory_order_relaxed);
}

}  // namespace

int FxRunJobs(const FxJobRun* run) {
  if (run->count <= 0) return 0;
  const int32_t slots = std::min(ImgWorkersCount(), run->count);
  if (slots <= 1) return RunInOrder(run);

  Shared shared;
  shared.run = run;
  FxProgressBegin(&shared.block, run->progress, 1, run->count);
  RowCounter counters[IMG_WORKERS_MAX];
  FxProgress records[IMG_WORKERS_MAX];
  int result = 0;
  shared.descs[0] = run->desc;
  for (int32_t s = 1; s < slots; ++s) shared.descs[s] = nullptr;
  for (int32_t s = 0; s < slots; ++s) {
    if (s > 0 && !(shared.descs[s] = CopyForThread(run->desc))) result = FX_NO_MEMORY;
    if (!result && run->prepare && !run->prepare(run, shared.descs[s])) result = FX_NO_MEMORY;
    shared.records[s] = nullptr;
    if (shared.block.record) {
      counters[s] = {&shared, 0, s == 0};
      // The kernels make the bracket's share of reports per block.
      records[s] = *run->progress;
      records[s].callback = CountRows;
      records[s].userData = &counters[s];
      records[s].stepCount = shared.block.steps;
      shared.records[s] = &records[s];
    }
  }
  if (!result) {
    // The caller hears of the run before its threads begin, so that it may stop it at once.
    ReportSum(&shared);
    result = ImgWorkersRun(run->count, Job, &shared, shared.block.record ? Poll : nullptr,
                           &shared);
    if (!result && shared.stop.load()) result = FX_CANCELLED;
  }
  FxProgressEnd(&shared.block, run->progress);
  for (int32_t s = 1; s < slots; ++s) {
    if (!shared.descs[s]) continue;
    FxReleaseBuffers(shared.descs[s]);
    FxFreeBlock(shared.descs[s]);
  }
  return result;
}
