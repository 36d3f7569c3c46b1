// Effect commands on an 8000 x 8000 RGB document of tiles: the Do of the mean of radius 1
// (CWindowEffect12151) and of the line smoothing (CTableEffect12166), its undo capture and
// write-back included, and FxRun of the same descriptor alone from the document's current pixels
// into a tiled image, run in turns round by round (a host whose speed swings leaves the ratio
// steadier than separate cases do), with the median ratio Do / engine; OpenCV's blur (ksize 3)
// over the photo's pixels in one block beside them; on a 6000 x 4000 RGB document, the
// masked-area distortions and the curve shift, each class's Do beside its run function from the
// document's current pixels into a tiled image, and the page curl, smear, flow streaks, cells
// and bell blur beside their factories' runs, and the step lists beside their steps' runs in
// turn; each at 1 and 8 threads. Every case runs one round that is not counted, so that both
// sides begin warm, then rounds for about two seconds (7 at least, 61 at most), and counts its
// median times and ratio (do_ms, engine_ms, ratio) and its rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/effects/apply/bench_document.h"
#include "bench/effects/bench_rounds.h"
#include "bench/raster/scratch_cache.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "effects/curve_shift_effect.h"
#include "effects/descriptor_effects.h"
#include "effects/distort_effects.h"
#include "effects/engine/curve_wave.h"
#include "effects/engine/flow_streaks.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/gaussian.h"
#include "effects/engine/mosaic.h"
#include "effects/engine/page_curl.h"
#include "effects/engine/ripple.h"
#include "effects/engine/scatter_drip.h"
#include "effects/engine/smear.h"
#include "effects/engine/spherize_offset.h"
#include "effects/engine/twirl.h"
#include "effects/engine/table3x3.h"
#include "effects/engine/vignette.h"
#include "effects/engine/window_filter.h"
#include "effects/step_list_effect.h"
#include "effects/table_effects.h"
#include "effects/window_effects.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "raster/workers.h"

#if LIMNER_PEER_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

// Every case at 1 and 8 threads, its rounds in one iteration.
void Rows(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The rounds of a case go on until the Do and the engine have taken this long in all.
constexpr double kSpanMs = 2000;

// The document the Do runs on, and the images of the engine's own run, of one size. The engine
// reads the document's current pixels, which every Do changes, so that its kernel sees what the
// Do's sees.
struct EngineImages {
  ImageHeader* dst;
};
template <int32_t Width, int32_t Height>
EngineImages& Engine() {
  static EngineImages images = {TiledPixels(Width, Height)};
  return images;
}
ImageHeader* DocumentPixels(CImageDocument* doc) { return doc->record->objects->bitmap; }

CImageDocument* Document() { return PixelDocument<kSide, kSide>(); }
EngineImages& WholeEngine() { return Engine<kSide, kSide>(); }

// The masked effects' size.
constexpr int32_t kMaskedWidth = 6000, kMaskedHeight = 4000;

// The Do and the engine alone in turns, on the whole photo or at the masked effects' size.
template <class Make>
void DoBesideEngine(benchmark::State& state, Make make, EffectDesc* desc, bool masked = false) {
  ImgWorkersSetCount(int32_t(state.range(0)));
  CImageDocument* doc =
      masked ? PixelDocument<kMaskedWidth, kMaskedHeight>() : Document();
  EngineImages& images = masked ? Engine<kMaskedWidth, kMaskedHeight>() : WholeEngine();
  static const char* const names[3] = {"do_ms", "engine_ms", "ratio"};
  InTurnsOver(
      state,
      [&] {
        if (make(doc)->Run(RUN_COMMIT) != 1) state.SkipWithError("the Do failed");
      },
      [&] {
        if (FxRunWhole(images.dst, DocumentPixels(doc), desc, nullptr) != FX_DONE) {
          state.SkipWithError("the engine failed");
        }
      },
      names, kSpanMs);
  FxFree(desc);
}

void Mean(benchmark::State& state) {
  DoBesideEngine(
      state,
      [](CImageDocument* doc) {
        auto* command = new CWindowEffect12151(doc);
        command->param[0] = 100;  // strength
        command->param[1] = 1;    // radius
        return command;
      },
      FxMakeWindowMean(IMG_RGB24, 1, 100));
}
BENCHMARK(Mean)->Apply(Rows);

void LineSmooth(benchmark::State& state) {
  DoBesideEngine(
      state,
      [](CImageDocument* doc) {
        auto* command = new CTableEffect12166(doc);
        command->param[0] = 50;
        return command;
      },
      FxMakeLineSmooth(IMG_RGB24, 50));
}
BENCHMARK(LineSmooth)->Apply(Rows);

// A masked effect's Do (the command `make` builds) and its run function over the whole image
// in turns.
template <class Make, class Run>
void RunBesideEngine(benchmark::State& state, Make make, Run run) {
  ImgWorkersSetCount(int32_t(state.range(0)));
  CImageDocument* doc = PixelDocument<kMaskedWidth, kMaskedHeight>();
  EngineImages& images = Engine<kMaskedWidth, kMaskedHeight>();
  const RectL whole = {0, kMaskedHeight - 1, kMaskedWidth - 1, 0};
  static const char* const names[3] = {"do_ms", "engine_ms", "ratio"};
  InTurnsOver(
      state,
      [&] {
        if (make(doc)->Run(RUN_COMMIT) != 1) state.SkipWithError("the Do failed");
      },
      [&] {
        if (run(images.dst, &whole, DocumentPixels(doc), &whole, &whole) != FX_DONE) {
          state.SkipWithError("the engine failed");
        }
      },
      names, kSpanMs);
}

// A distortion with its values in `param`.
template <class Effect>
auto MakeWith(std::vector<int32_t> params) {
  return [params](CImageDocument* doc) {
    auto* command = new Effect(doc);
    for (size_t i = 0; i < params.size(); ++i) command->param[i] = params[i];
    return command;
  };
}

#define DISTORT_CASE(name, Effect, params, call)                                              \
  void name(benchmark::State& state) {                                                        \
    RunBesideEngine(state, MakeWith<Effect>(params),                                          \
                    [](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr,      \
                       const RectL* a) { return call; });                                     \
  }                                                                                           \
  BENCHMARK(name)->Apply(Rows);

const ColorRec kBlack = ClrPlain(CLR_RGB, 0, 0, 0, 0);

DISTORT_CASE(Twirl, CEffect12103, {90}, FxTwirlRun(d, dr, s, sr, a, nullptr, 90))
DISTORT_CASE(Wave, CEffect12134, (std::vector<int32_t>{20, 20, 90, 0, 0}),
             FxWaveRun(d, dr, s, sr, a, nullptr, 1, 0, 20, 20, 90))
DISTORT_CASE(Drip, CEffect12119, (std::vector<int32_t>{100, 45}),
             FxDripRun(d, dr, s, sr, a, nullptr, 100, 45, 1))
DISTORT_CASE(Ripple, CEffect12145, (std::vector<int32_t>{40, 40, 80, 1}),
             FxRippleRun(d, dr, s, sr, a, nullptr, 40, 40, 80, 1))
DISTORT_CASE(Tiles, CEffect12133, (std::vector<int32_t>{10, 10, 50, 0, 0}),
             FxScatterRun(d, dr, s, sr, a, nullptr, 10, 10, 50, 1, kBlack, 1))
DISTORT_CASE(Spherize, CEffect12143, {100}, FxSpherizeRun(d, dr, s, sr, a, nullptr, 100))
DISTORT_CASE(Vignette, CEffect12127, (std::vector<int32_t>{100, 75, 0, 0}),
             FxVignetteRun(d, dr, s, sr, a, nullptr, 1, 1, 100, 75, kBlack))
DISTORT_CASE(Offset, CEffect12131, (std::vector<int32_t>{500, 300, 0, 1}),
             FxOffsetRun(d, dr, s, sr, a, nullptr, 500, 300, 0, 1, nullptr))

// The curve shift of rows by a ramp at its full amount.
const uint8_t* Ramp() {
  static const std::vector<uint8_t> curve = [] {
    std::vector<uint8_t> c(256);
    for (int i = 0; i < 256; ++i) c[size_t(i)] = uint8_t(i);
    return c;
  }();
  return curve.data();
}

void CurveShift(benchmark::State& state) {
  const ColorRec paint = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  RunBesideEngine(
      state,
      [](CImageDocument* doc) {
        auto* command = new CEffect12112(doc);
        std::copy(Ramp(), Ramp() + 256, command->curve);
        return command;
      },
      [&](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
        return FxCurveShiftRun(d, dr, s, sr, a, nullptr, 100, 0, 0, Ramp(), paint);
      });
}
BENCHMARK(CurveShift)->Apply(Rows);

// The masked effects over one descriptor, each beside its factory's run.
void PageCurl(benchmark::State& state) {
  const ColorRec back = ClrPlain(CLR_RGB, 127, 127, 127, 0);
  const ColorRec ground = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  DoBesideEngine(
      state, [](CImageDocument* doc) { return new CEffect12142(doc); },
      FxCreatePageCurl(IMG_RGB24, 0, 50, 50, 0, 1, back, ground, 0), true);
}
BENCHMARK(PageCurl)->Apply(Rows);

void Smear(benchmark::State& state) {
  DoBesideEngine(
      state, [](CImageDocument* doc) { return new CEffect12130(doc); },
      FxCreateSmear(IMG_RGB24, 75, 10, 0), true);
}
BENCHMARK(Smear)->Apply(Rows);

void FlowStreaks(benchmark::State& state) {
  DoBesideEngine(
      state,
      [](CImageDocument* doc) {
        auto* command = new CEffect12144(doc);
        command->seed = 5;
        return command;
      },
      FxCreateFlowStreaks(IMG_RGB24, 0, 0, 5, 3, 0, 5), true);
}
BENCHMARK(FlowStreaks)->Apply(Rows);

void Cells(benchmark::State& state) {
  DoBesideEngine(
      state, [](CImageDocument* doc) { return new CEffect12132(doc); },
      FxCreateMosaic(IMG_RGB24, 0, 10, 10, 100), true);
}
BENCHMARK(Cells)->Apply(Rows);

void BellBlur(benchmark::State& state) {
  DoBesideEngine(
      state, [](CImageDocument* doc) { return new CEffect12168(doc); },
      FxMakeGaussianBlur(IMG_RGB24, 5), true);
}
BENCHMARK(BellBlur)->Apply(Rows);

// The step lists: each class's Do over a list of one, two and three steps (the 3 x 3 blur, the
// softening, the blur again, at 50) beside the steps' descriptors run one after another
// alone, through a scratch image, ending in the destination.
template <class Effect>
void StepsBesideEngine(benchmark::State& state, std::vector<int32_t> kinds) {
  ImgWorkersSetCount(int32_t(state.range(0)));
  CImageDocument* doc = PixelDocument<kMaskedWidth, kMaskedHeight>();
  EngineImages& images = Engine<kMaskedWidth, kMaskedHeight>();
  static ImageHeader* scratch = TiledPixels(kMaskedWidth, kMaskedHeight);
  std::vector<EffectDesc*> descs;
  for (int32_t kind : kinds) {
    descs.push_back(kind == 2 ? FxMakeSoften3(IMG_RGB24, 50) : FxMakeBlur3(IMG_RGB24, 50));
  }
  static const char* const names[3] = {"do_ms", "engine_ms", "ratio"};
  InTurnsOver(
      state,
      [&] {
        auto* command = new Effect(doc);
        command->stepValueA = 50;
        for (int32_t kind : kinds) command->AddStep(kind);
        if (command->Run(RUN_COMMIT) != 1) state.SkipWithError("the Do failed");
      },
      [&] {
        // The last step writes the destination.
        ImageHeader* from = DocumentPixels(doc);
        for (size_t i = 0; i < descs.size(); ++i) {
          ImageHeader* to = (descs.size() - i) % 2 ? images.dst : scratch;
          if (FxRunWhole(to, from, descs[i], nullptr) != FX_DONE) {
            state.SkipWithError("the engine failed");
          }
          from = to;
        }
      },
      names, kSpanMs);
  for (EffectDesc* desc : descs) FxFree(desc);
}

void StepListOne(benchmark::State& state) { StepsBesideEngine<CStepEffect12173>(state, {3}); }
BENCHMARK(StepListOne)->Apply(Rows);

void StepListTwo(benchmark::State& state) { StepsBesideEngine<CStepEffect12174>(state, {3, 2}); }
BENCHMARK(StepListTwo)->Apply(Rows);

void StepListThree(benchmark::State& state) {
  StepsBesideEngine<CStepEffect12175>(state, {3, 2, 3});
}
BENCHMARK(StepListThree)->Apply(Rows);

#if LIMNER_PEER_OPENCV
void OpenCvBlur(benchmark::State& state) {
  cv::Mat in(kSide, kSide, CV_8UC3, Pixels().data());
  // Made once, as our destination is: no case pays for its pages.
  static cv::Mat out(kSide, kSide, CV_8UC3);
  cv::setNumThreads(int(state.range(0)));
  for (auto _ : state) cv::blur(in, out, cv::Size(3, 3));
}
BENCHMARK(OpenCvBlur)->Arg(1)->Arg(8)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) { return RunWithScratchCache(argc, argv, "fxapply"); }
