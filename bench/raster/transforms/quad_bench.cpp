// Four-corner mapping of an 8000 x 6000 B, G, R image in the tile cache into an 8000 x 6000
// destination: onto a convex trapezoid whose top corners lie 800 pixels in, and onto a bow tie,
// nearest and smoothed, on 1 and 8 threads, in milliseconds per mapping with the megapixels of
// the destination per second; beside OpenCV's warpPerspective onto the same trapezoid with
// INTER_NEAREST and INTER_LINEAR at 1 and 8 threads (a projective mapping: a speed contrast).
// Each side maps once before it is timed, so that neither counts its destination's first pages.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/raster/scratch_cache.h"
#include "bench/raster/transforms/noise_pixels.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "raster/transforms/four_corner.h"
#include "raster/workers.h"

#if LIMNER_PEER_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kWidth = kNoiseWidth, kHeight = kNoiseHeight, kInset = 800;

// The destination corners (top-left, top-right, bottom-right, bottom-left; y grows upwards).
void Corners(int shape, POINT* q) {
  const int32_t top = kHeight - 1, right = kWidth - 1;
  if (shape == 0) {
    q[0] = {kInset, top}, q[1] = {right - kInset, top}, q[2] = {right, 0}, q[3] = {0, 0};
  } else {
    q[0] = {0, top}, q[1] = {right, 0}, q[2] = {right, top}, q[3] = {0, 0};
  }
}

void Configurations(benchmark::internal::Benchmark* b) {
  for (const int threads : {1, 8})
    for (const int smooth : {0, 1}) b->Args({smooth, threads});
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

// Arguments: smoothed (0, 1), threads; `shape` 0 the trapezoid, 1 the bow tie.
void RunQuad(benchmark::State& state, int shape) {
  const int smooth = int(state.range(0));
  ImgWorkersSetCount(int32_t(state.range(1)));
  ImageHeader* src =
      ImgCreate(IMG_RGB24, kWidth, kHeight, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
  ImageHeader* dst =
      ImgCreate(IMG_RGB24, kWidth, kHeight, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
  ImgWriteRect(src, 0, 0, kWidth, kHeight, kWidth * 3, NoisePixels().data(), COMP_PLAIN);
  DrawContext* ctx = CtxCreate();
  ctx->resampleMode = smooth ? CTX_RESAMPLE_SMOOTH : CTX_RESAMPLE_POINT;
  POINT q[4];
  Corners(shape, q);
  const RectL rect = {0, kHeight - 1, kWidth - 1, 0};
  // One mapping uncounted, as on the peer's side: the first gives the destination its pages.
  if (!ImgPerspective(ctx, dst, src, &rect, q)) state.SkipWithError("mapping failed");
  for (auto _ : state) {
    if (!ImgPerspective(ctx, dst, src, &rect, q)) {
      state.SkipWithError("mapping failed");
      break;
    }
  }
  state.counters["MPix/s"] =
      benchmark::Counter(double(kWidth) * kHeight / 1e6 * double(state.iterations()),
                         benchmark::Counter::kIsRate);
  CtxFree(ctx);
  ImgFree(dst);
  ImgFree(src);
  ImgWorkersSetCount(0);
}

void BM_QuadTrapezoid(benchmark::State& state) { RunQuad(state, 0); }
void BM_QuadBowTie(benchmark::State& state) { RunQuad(state, 1); }
BENCHMARK(BM_QuadTrapezoid)->ArgNames({"smooth", "threads"})->Apply(Configurations);
BENCHMARK(BM_QuadBowTie)->ArgNames({"smooth", "threads"})->Apply(Configurations);

#if LIMNER_PEER_OPENCV
// Arguments: linear (0, 1), threads. The same trapezoid in OpenCV's rows, which run downwards.
void BM_OpenCvPerspective(benchmark::State& state) {
  cv::setNumThreads(int(state.range(1)));
  cv::Mat in(kHeight, kWidth, CV_8UC3, const_cast<uint8_t*>(NoisePixels().data()));
  cv::Mat out(kHeight, kWidth, CV_8UC3);
  const float top = 0, bottom = kHeight - 1, right = kWidth - 1;
  const cv::Point2f from[4] = {{0, top}, {right, top}, {right, bottom}, {0, bottom}};
  const cv::Point2f to[4] = {{kInset, top}, {right - kInset, top}, {right, bottom}, {0, bottom}};
  const cv::Mat m = cv::getPerspectiveTransform(from, to);
  const int flags = state.range(0) ? cv::INTER_LINEAR : cv::INTER_NEAREST;
  cv::warpPerspective(in, out, m, out.size(), flags);  // uncounted, as on our side
  for (auto _ : state) cv::warpPerspective(in, out, m, out.size(), flags);
  state.counters["MPix/s"] =
      benchmark::Counter(double(kWidth) * kHeight / 1e6 * double(state.iterations()),
                         benchmark::Counter::kIsRate);
  cv::setNumThreads(-1);
}
BENCHMARK(BM_OpenCvPerspective)->ArgNames({"linear", "threads"})->Apply(Configurations);
#endif

}  // namespace

int main(int argc, char** argv) { return RunWithScratchCache(argc, argv, "quad-bench"); }
