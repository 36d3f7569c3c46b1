// The transforms of a selected object and of the mask: a 30 degree turn of an 8000 x 6000 B, G,
// R object with a mask (DocTransformObjects: bitmap and mask resampled, the rect placed) and of an
// 8000 x 6000 mask (DocTransformMask: copied out, resampled, cleared and put back), nearest and
// smoothed, on 1 and 8 threads, in milliseconds per turn; beside the engine's own turn of the
// same picture (ImgRotate) and libvips' vips_rotate of it, written to memory, in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/raster/scratch_cache.h"
#include "bench/raster/transforms/noise_pixels.h"
#include "bench/raster/transforms/vips_rotate.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/mask_transforms.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/object_transforms.h"
#include "document/transform_steps.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "raster/transforms/rotate.h"
#include "raster/workers.h"


namespace {

constexpr int32_t kWidth = kNoiseWidth, kHeight = kNoiseHeight;
constexpr int32_t kTenths = 300;

void Configurations(benchmark::internal::Benchmark* b) {
  for (const int threads : {1, 8})
    for (const int smooth : {0, 1}) b->Args({smooth, threads});
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

ImageHeader* Noise() {
  ImageHeader* image =
      ImgCreate(IMG_RGB24, kWidth, kHeight, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
  ImgWriteRect(image, 0, 0, kWidth, kHeight, kWidth * 3, NoisePixels().data(), COMP_PLAIN);
  return image;
}

// A record of the picture's size whose one selected object is the picture with a full mask.
DocRecord* Scene() {
  DocRecord* record = DocCreate(nullptr, DOC_FORMAT_DEFAULT, 0, 1, 1, kWidth, kHeight, 24, 1,
                                int32_t(ImgRowBytesFor(kWidth, 24)), 2834646, 2834646, nullptr,
                                nullptr);
  ObjectNode* node = NodeCreate(Noise());
  node->rect = node->box = {0, kHeight - 1, kWidth - 1, 0};
  node->nodeMask = ImgCreate(IMG_MASK8, kWidth, kHeight, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ImgFill(node->nodeMask, 255);
  node->selected = 1;
  DocAppendObject(record, node);
  return record;
}

// Arguments: smoothed, threads. Each turn starts from the untouched object.
void BM_ObjectTurn(benchmark::State& state) {
  ImgWorkersSetCount(int32_t(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    DocRecord* record = Scene();
    DocTransformBlock block = {record, {}, {0, kHeight - 1, kWidth - 1, 0}, 0, 0,
                               int32_t(state.range(0)), nullptr};
    MakeRotateMatrix(&block.matrix, kTenths, kWidth / 2, kHeight / 2);
    state.ResumeTiming();
    if (!DocTransformObjects(&block)) state.SkipWithError("transform failed");
    state.PauseTiming();
    DocFree(&record);
    state.ResumeTiming();
  }
  ImgWorkersSetCount(0);
}
BENCHMARK(BM_ObjectTurn)->ArgNames({"smooth", "threads"})->Apply(Configurations);

void BM_MaskTurn(benchmark::State& state) {
  ImgWorkersSetCount(int32_t(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    DocRecord* record = DocCreate(nullptr, DOC_FORMAT_DEFAULT, 0, 1, 1, kWidth, kHeight, 24, 1,
                                  int32_t(ImgRowBytesFor(kWidth, 24)), 2834646, 2834646, nullptr,
                                  nullptr);
    ImageHeader* mask = DocGetMask(record, 1, 0);
    ImgWriteRect(mask, 0, 0, kWidth, kHeight, kWidth * 3, NoisePixels().data(), COMP_PLAIN);
    record->maskBounds = {0, kHeight - 1, kWidth - 1, 0};
    state.ResumeTiming();
    if (!DocRotateMask(record, kWidth / 2, kHeight / 2, kTenths, int(state.range(0)))) {
      state.SkipWithError("transform failed");
    }
    state.PauseTiming();
    DocFree(&record);
    state.ResumeTiming();
  }
  ImgWorkersSetCount(0);
}
BENCHMARK(BM_MaskTurn)->ArgNames({"smooth", "threads"})->Apply(Configurations);

// The engine's turn of the object's picture alone.
void BM_EngineTurn(benchmark::State& state) {
  ImgWorkersSetCount(int32_t(state.range(1)));
  ImageHeader* src = Noise();
  DrawContext* ctx = CtxCreate();
  CtxSetSmoothing(ctx, int(state.range(0)));
  for (auto _ : state) {
    ImageHeader* turned = ImgRotate(ctx, src, kTenths / 10, 0);
    if (!turned) state.SkipWithError("rotation failed");
    ImgFree(turned);
  }
  CtxFree(ctx);
  ImgFree(src);
  ImgWorkersSetCount(0);
}
BENCHMARK(BM_EngineTurn)->ArgNames({"smooth", "threads"})->Apply(Configurations);

#ifdef LIMNER_BENCH_VIPS
// Arguments: bilinear (0, 1), concurrency.
void BM_VipsRotate(benchmark::State& state) { VipsRotateNoise(state, double(kTenths) / 10); }
BENCHMARK(BM_VipsRotate)->ArgNames({"bilinear", "threads"})->Apply(Configurations);
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef LIMNER_BENCH_VIPS
  if (VIPS_INIT(argv[0])) return 1;
  vips_cache_set_max(0);
#endif
  return RunWithScratchCache(argc, argv, "document-transforms-bench");
}
