// The four-corner effects on a 6000 x 4000 RGB document of tiles, each thread count in a process
// of its own (run.sh projection; ImageMagick takes its thread count once a process): the Do of
// the perspective onto a trapezoid whose top corners lie 600 pixels in, undo capture and
// write-back included, beside ImageMagick's DistortImage with PerspectiveDistortion over the
// same corners and OpenCV's warpPerspective with INTER_LINEAR; the Do of the cube face and of the
// mesh warp beside ImgPerspective and FxWarpMesh alone over the geometry the command computes.
// Every pairing runs in turns, round by round (bench/effects/bench_rounds.h).
#include <benchmark/benchmark.h>

#if LIMNER_PEER_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#if LIMNER_PEER_MAGICK
#include <magick/MagickCore.h>
#endif

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/effects/apply/bench_document.h"
#include "bench/effects/bench_rounds.h"
#include "bench/raster/scratch_cache.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "effects/engine/effect_desc.h"
#include "effects/engine/mesh_warp.h"
#include "effects/projection_effects.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "raster/transforms/four_corner.h"
#include "raster/workers.h"

namespace {

constexpr int32_t W = 6000, H = 4000, INSET = 600;
constexpr const char* const kPeer[3] = {"ours_ms", "peer_ms", "ours/peer"};
constexpr const char* const kAlone[3] = {"do_ms", "alone_ms", "do/alone"};

// The first 6000 x 4000 of the shared pixels, rows bottom up, blue, green, red, for the peers.
const std::vector<uint8_t>& Photo() {
  static const std::vector<uint8_t> photo = [] {
    std::vector<uint8_t> p(size_t(W) * H * 3);
    for (int32_t y = 0; y < H; ++y)
      std::memcpy(&p[size_t(y) * W * 3], &Pixels()[size_t(y) * kSide * 3], size_t(W) * 3);
    return p;
  }();
  return photo;
}

ImageHeader* TiledPhoto() { return TiledPixels(W, H); }
CImageDocument* Document() { return PixelDocument<W, H>(); }

struct Pair {
  ImageHeader* src;
  ImageHeader* dst;
};
Pair& Images() {
  static Pair images = {TiledPhoto(), TiledPhoto()};
  return images;
}

void SetThreads(int threads) {
  ImgWorkersSetCount(threads);
#if LIMNER_PEER_OPENCV
  cv::setNumThreads(threads);
#endif
#if LIMNER_PEER_MAGICK
  SetMagickResourceLimit(ThreadResource, MagickSizeType(threads));
#endif
}

// The trapezoid in the reference frame of the image's width: rows downwards.
CEffect12172* Trapezoid(CImageDocument* doc) {
  auto* command = new CEffect12172(doc);
  command->referenceSize = W;
  const float top = float(W - H) / 2, bottom = top + H;
  const float x[4] = {INSET, W - INSET, W, 0}, y[4] = {top, top, bottom, bottom};
  std::copy(x, x + 4, command->cornerX);
  std::copy(y, y + 4, command->cornerY);
  command->fitToArea = 0;
  return command;
}

bool Run(CCommand* command) { return command->Run(RUN_COMMIT) == 1; }

void PerspectiveDo() {
  if (!Run(Trapezoid(Document()))) std::abort();
}

#if LIMNER_PEER_MAGICK
void PerspectiveMagick(benchmark::State& state) {
  SetThreads(int(state.range(0)));
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* in = ConstituteImage(W, H, "BGR", CharPixel, Photo().data(), exception);
  // From each source corner to its place, rows downwards.
  const double top = 0, bottom = H - 1, right = W - 1;
  const double args[16] = {0,     top,    INSET,     top,    right, top,    right - INSET, top,
                           right, bottom, right,     bottom, 0,     bottom, 0,             bottom};
  InTurns(state, PerspectiveDo, [&] {
    Image* out = DistortImage(in, PerspectiveDistortion, 16, args, MagickFalse, exception);
    if (out) DestroyImage(out);
  }, kPeer);
  DestroyImage(in);
  DestroyExceptionInfo(exception);
}
BENCHMARK(PerspectiveMagick)->Arg(1)->Arg(8)->Iterations(5)->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

#if LIMNER_PEER_OPENCV
void PerspectiveOpenCv(benchmark::State& state) {
  SetThreads(int(state.range(0)));
  cv::Mat in(H, W, CV_8UC3, const_cast<uint8_t*>(Photo().data()));
  static cv::Mat out(H, W, CV_8UC3);
  const float top = 0, bottom = H - 1, right = W - 1;
  const cv::Point2f from[4] = {{0, top}, {right, top}, {right, bottom}, {0, bottom}};
  const cv::Point2f to[4] = {{INSET, top}, {right - INSET, top}, {right, bottom}, {0, bottom}};
  const cv::Mat m = cv::getPerspectiveTransform(from, to);
  InTurns(state, PerspectiveDo, [&] { cv::warpPerspective(in, out, m, out.size(),
                                                           cv::INTER_LINEAR); }, kPeer);
}
BENCHMARK(PerspectiveOpenCv)->Arg(1)->Arg(8)->Iterations(5)->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

// The cube turned and tilted onto its front face, and the quad its application hands over.
CEffect12171* Cube(CImageDocument* doc) {
  auto* command = new CEffect12171(doc);
  command->turn = -30;
  command->tilt = 20;
  return command;
}

void CubeBesideMapping(benchmark::State& state) {
  SetThreads(int(state.range(0)));
  CEffect12171 shape(Document());
  shape.SetAngle1(-30);
  shape.SetAngle2(-20);
  float points[24], px[4], py[4];
  CEffect12171::ProjectPoints(shape.projection, 8, shape.cubeX, shape.cubeY, shape.cubeZ,
                              points);
  CEffect12171::ComputeQuad(points, W, H, 0, 0, px, py);
  POINT quad[4];
  const int of[4] = {2, 3, 1, 0};
  for (int i = 0; i < 4; ++i) quad[i] = {LONG(px[of[i]]), LONG(py[of[i]])};
  DrawContext* ctx = CtxCreate();
  CtxSetResampleMode(ctx, CTX_RESAMPLE_SMOOTH);
  const RectL whole = {0, H - 1, W - 1, 0};
  Pair& im = Images();
  InTurns(state, [] { if (!Run(Cube(Document()))) std::abort(); },
          [&] { ImgPerspective(ctx, im.dst, im.src, &whole, quad); }, kAlone);
  CtxFree(ctx);
}
BENCHMARK(CubeBesideMapping)->Arg(1)->Arg(8)->Iterations(5)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A 7 x 7 mesh whose inner nodes move by up to a twentieth of the area.
CEffect12118* Mesh(CImageDocument* doc) {
  auto* command = new CEffect12118(doc);
  MeshGrid& m = command->mesh;
  m.meshRows = m.meshColumns = 7;
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j) {
      const bool inner = i > 0 && j > 0 && i < 6 && j < 6;
      m.movedX[i * 11 + j] = float(j) / 6 + (inner ? 0.05f * float((i + j) % 3 - 1) : 0);
      m.movedY[i * 11 + j] = float(i) / 6 + (inner ? 0.04f * float((i * j) % 3 - 1) : 0);
    }
  return command;
}

void MeshBesideWarp(benchmark::State& state) {
  SetThreads(int(state.range(0)));
  // The grids the application hands the kernel.
  CEffect12118* shape = Mesh(Document());
  shape->ResetMesh(false, W, H);
  shape->ScaleMesh(W, H);
  shape->MirrorMesh();
  shape->SeparateNodes();
  Pair& im = Images();
  InTurns(state, [] { if (!Run(Mesh(Document()))) std::abort(); },
          [&] {
            FxWarpMesh(im.dst, 0, 0, im.src, 0, 0, W, H, nullptr, 7, 7, shape->gridX,
                       shape->gridY, shape->mesh.movedX, shape->mesh.movedY);
          },
          kAlone);
  delete shape;
}
BENCHMARK(MeshBesideWarp)->Arg(1)->Arg(8)->Iterations(5)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
#if LIMNER_PEER_MAGICK
  setenv("MAGICK_CONFIGURE_PATH", LIMNER_MAGICK_POLICY, 0);
  MagickCoreGenesis(argv[0], MagickFalse);
#endif
  return RunWithScratchCache(argc, argv, "fxprojection");
}
