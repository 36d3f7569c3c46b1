// The replay of 10 000 recorded calls of id 38 (a view's on/off setting: a command made, run and
// recorded again) through a server of the program's own on an 8 x 8 document: as a script plays
// them (each committed again into the document's history) and as a history replay plays them
// (not committed). The time a call is the row's time divided by 10 000. Then 1000 committed
// calls onto a history that already holds 0, 10 000 or 100 000 entries: a commit costs the same
// at any length.
#include <benchmark/benchmark.h>

#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/recording_driver.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "bench/raster/scratch_cache.h"
#include "document/commands/command_methods.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "foundation/res_module.h"
#include "raster/image_rec.h"

namespace {

constexpr int kCalls = 10000;

// An 8 x 8 document of its own.
struct BenchDocument {
  BenchDocument() {
    doc.record = DocCreate(nullptr, DOC_FORMAT_DEFAULT, 0, 1, 1, 8, 8, 24, 1,
                           int32_t(ImgRowBytesFor(8, 24)), 2834646, 2834646, nullptr, nullptr);
    doc.record->document = &doc;
  }
  CImageDocument doc;
};

// `count` recorded calls of id 38, alternately 0 and 1.
void RecordToggles(CCommandHistory* into, int count) {
  CRecordingDriver driver;
  driver.AttachDispatch(into, FALSE);
  for (int i = 0; i < count; ++i)
    AutoInvoke(&driver, 38, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, i & 1);
  driver.DetachDispatch();
}

void PlayThroughServer(CCommandHistory& calls, CImageDocument* doc, bool committing) {
  CAutomationServer* server = AutoServerCreate();
  server->SetDocument(doc);
  server->SetExternal(0);
  server->SetCommitting(committing ? 1 : 0);
  const ReplayPolicy policy = {nullptr, nullptr};
  CCommandRecorder::Replay(calls.GetList(), server->GetIDispatch(FALSE), policy, nullptr);
  server->GetIDispatch(FALSE)->Release();
}

void CountCalls(benchmark::State& state, int calls) {
  state.counters["us_a_call"] = benchmark::Counter(
      double(calls) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
  state.SetItemsProcessed(int64_t(state.iterations()) * calls);
}

void Replay(benchmark::State& state) {
  const bool committing = state.range(0) != 0;
  BenchDocument bench;
  CCommandHistory calls(nullptr, SCRIPT_NAME);
  RecordToggles(&calls, kCalls);
  for (auto _ : state) {
    PlayThroughServer(calls, &bench.doc, committing);
    state.PauseTiming();
    bench.doc.history->Clear();
    state.ResumeTiming();
  }
  CountCalls(state, kCalls);
}
BENCHMARK(Replay)->ArgName("committed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void CommitOnto(benchmark::State& state) {
  constexpr int kPlayed = 1000;
  BenchDocument bench;
  CCommandHistory* history = bench.doc.history;
  RecordToggles(history, int(state.range(0)));
  CCommandHistory calls(nullptr, SCRIPT_NAME);
  RecordToggles(&calls, kPlayed);
  for (auto _ : state) {
    PlayThroughServer(calls, &bench.doc, true);
    state.PauseTiming();
    for (int i = 0; i < kPlayed; ++i) delete history->GetList().RemoveTail();
    state.ResumeTiming();
  }
  CountCalls(state, kPlayed);
}
BENCHMARK(CommitOnto)->ArgName("history")->Arg(0)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (ResLoadModule(RES_MODULE_NAME) == 0) return 1;
  CommandsRegisterMethods();
  return RunWithScratchCache(argc, argv, "replay");
}
