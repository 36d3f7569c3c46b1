// The painting commands. Recording and committing a stroke of 10 000 points: the points added
// as a tool adds them, then the commit that records the settings and one call a point into the
// document's history (time per point, no peer). The plug-in interface's row conversion of a
// 4000 x 3000 RGB block (rows exchanged top to bottom, each pixel's bytes reversed) beside
// pixman converting the same rows from b8g8r8 to r8g8b8 read bottom-up (a negative stride).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "automation/command_history.h"
#include "bench/raster/scratch_cache.h"
#include "document/commands/command_tool.h"
#include "document/commands/stroke_command.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "io/plugins/plugin_pixels.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"

#ifdef LIMNER_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int kPoints = 10000;
constexpr int32_t kBlockW = 4000, kBlockH = 3000;

// A paint brush that only keeps its state: the stroke is recorded, not painted.
class CRecordingTool : public CCommandTool {
 public:
  CRecordingTool() {
    state.toolId = TOOL_PAINT_FAMILY;
    ToolStateLoad(&state, 0);
    m_toolState = &state;
  }
  ToolState state = {};
};

void BM_StrokeRecordAndCommit(benchmark::State& state) {
  auto* doc = new CImageDocument;
  doc->record = DocFromBitmap(ImgCreate(IMG_RGB24, 256, 256, 0, 0, IMG_STORE_TILES, nullptr,
                                        nullptr));
  doc->record->document = doc;
  CRecordingTool tool;
  for (auto _ : state) {
    auto* command = new CStrokeCommand(doc, &tool, nullptr);
    for (int i = 0; i < kPoints; ++i)
      command->AddPointEx({(i % 250) * 256, (i / 40) * 256 % 65536, i & 255, 128}, 0);
    command->BeginRecording();
    command->Commit();
    benchmark::DoNotOptimize(doc->history->GetCount());
    state.PauseTiming();
    delete command;
    doc->history->Clear();
    state.ResumeTiming();
  }
  state.counters["time_per_point"] = benchmark::Counter(
      double(kPoints) * double(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  DocFree(&doc->record);
}
BENCHMARK(BM_StrokeRecordAndCommit)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> Block() {
  std::vector<uint8_t> bytes(size_t(kBlockW) * 3 * kBlockH);
  uint32_t s = 12345;
  for (uint8_t& b : bytes) b = uint8_t((s = s * 1664525u + 1013904223u) >> 24);
  return bytes;
}

void BM_FlipRowsAndOrder(benchmark::State& state) {
  std::vector<uint8_t> block = Block();
  for (auto _ : state) {
    FlipRowsAndOrder(block.data(), kBlockW * 3, kBlockH, kBlockW, IMG_RGB24, 3);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
}
BENCHMARK(BM_FlipRowsAndOrder)->Unit(benchmark::kMillisecond);

#ifdef LIMNER_BENCH_PIXMAN
void BM_PixmanFlipConvert(benchmark::State& state) {
  std::vector<uint8_t> source = Block(), target(source.size());
  const int stride = kBlockW * 3;
  // The source read from its last row up: a vertical flip.
  pixman_image_t* src = pixman_image_create_bits(
      PIXMAN_b8g8r8, kBlockW, kBlockH,
      reinterpret_cast<uint32_t*>(source.data() + size_t(stride) * (kBlockH - 1)), -stride);
  pixman_image_t* dst = pixman_image_create_bits(
      PIXMAN_r8g8b8, kBlockW, kBlockH, reinterpret_cast<uint32_t*>(target.data()), stride);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kBlockW,
                             kBlockH);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanFlipConvert)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) { return RunWithScratchCache(argc, argv, "tool-commands-bench"); }
