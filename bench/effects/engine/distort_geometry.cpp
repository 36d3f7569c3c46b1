// The whole-image geometric kernels on a 6000 x 4000 RGB image in tiles, at 1 and 8 threads:
// - the mesh warp 11 x 11 (inner nodes moved by up to a third of a cell) against OpenCV's remap
//   run twice, rows then columns, and libvips' mapim run twice, over the same line maps inverted
//   into sampling maps, the maps built inside the timed run;
// - the sphere (both axes, amount 50) against ImageMagick's ImplodeImage 0.5, and against remap
//   and mapim over the same map, built inside the timed run;
// - the page curl (a corner of 50 % by 50 %), the smear and the flow streaks (R = 3, 10, 30),
//   which have no peer, as MPix/s of the whole image.
// Every pairing runs in turns, round by round (bench/effects/bench_rounds.h): ours_ms, peer_ms
// and the median ratio ours/peer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>

#include "bench/effects/bench_rounds.h"
#include "effects/engine/flow_streaks.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/mesh_warp.h"
#include "effects/engine/page_curl.h"
#include "effects/engine/smear.h"
#include "effects/engine/sphere.h"
#include "effects/engine/spline_slopes.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "raster/workers.h"

#if LIMNER_PEER_VIPS
#include <vips/vips.h>
#endif
#if LIMNER_PEER_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#if LIMNER_PEER_MAGICK
#include <magick/MagickCore.h>
#endif

#include "bench/effects/engine/contenders.h"
#include "bench/effects/engine/distort_images.h"

namespace {

constexpr int32_t W = kDistortWidth, H = kDistortHeight;

// Runs `body(first, last)` over 0 .. count - 1 on the peer's threads where OpenCV is there.
void ParallelRows(int32_t count, const std::function<void(int32_t, int32_t)>& body) {
#if LIMNER_PEER_OPENCV
  cv::parallel_for_(cv::Range(0, count), [&](const cv::Range& r) { body(r.start, r.end); });
#else
  body(0, count);
#endif
}

// The meshes: regular, and the destination's inner nodes moved by up to a third of a cell.
struct Meshes {
  float sx[121], sy[121], dx[121], dy[121];
};
const Meshes& Mesh() {
  static const Meshes m = [] {
    Meshes made = {};
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> third(-1.0f / 3, 1.0f / 3);
    const float cw = float(W - 1) / 10, ch = float(H - 1) / 10;
    for (int32_t j = 0; j < 11; ++j)
      for (int32_t k = 0; k < 11; ++k) {
        const int32_t at = j * FX_MESH_STRIDE + k;
        made.sx[at] = made.dx[at] = k * cw;
        made.sy[at] = made.dy[at] = j * ch;
        if (j && k && j < 10 && k < 10) {
          made.dx[at] += third(rng) * cw;
          made.dy[at] += third(rng) * ch;
        }
      }
    return made;
  }();
  return m;
}

// A spline through `n` knots sampled at `samples` positions.
void Sample(const float* knots, const float* values, int32_t n, float* out, int32_t samples) {
  float t[4][FX_MESH_STRIDE], slopes[FX_MESH_STRIDE];
  FxSplineWork work = {{t[0], t[1], t[2], t[3]}, slopes};
  FxSplineSample(&work, knots, values, n, out, samples);
}

// For every destination position along a line the source position the forward map sends
// there, the first interval that reaches it; unreached positions sample themselves.
void Invert(const float* forward, int32_t length, float* back) {
  for (int32_t d = 0; d < length; ++d) back[d] = -1;
  for (int32_t i = 0; i + 1 < length; ++i) {
    const double a = forward[i], b = forward[i + 1];
    const int32_t lo = std::max(0, int32_t(std::ceil(std::min(a, b))));
    const int32_t hi = std::min(length - 1, int32_t(std::floor(std::max(a, b))));
    for (int32_t d = lo; d <= hi; ++d)
      if (back[d] < 0) back[d] = float(a == b ? i : i + (d - a) / (b - a));
  }
  for (int32_t d = 0; d < length; ++d)
    if (back[d] < 0) back[d] = float(d);
}

// The sampling maps of the mesh warp's two passes (x then y), as remap takes them: the first
// pass's x of every pixel (y its own), the second's y (x its own).
struct WarpMaps {
  std::vector<float> x1, y1, x2, y2;
};
void BuildWarpMaps(WarpMaps* maps) {
  const Meshes& m = Mesh();
  maps->x1.resize(size_t(W) * H);
  maps->y1.resize(size_t(W) * H);
  maps->x2.resize(size_t(W) * H);
  maps->y2.resize(size_t(W) * H);
  // Each mesh column's source and destination x at every row, each mesh row's y at every column.
  std::vector<float> rowsSrc(size_t(H) * 11), rowsDst(size_t(H) * 11), colsSrc(size_t(W) * 11),
      colsDst(size_t(W) * 11), line(std::max(W, H));
  float knots[11], values[11];
  for (int32_t k = 0; k < 11; ++k) {
    for (int32_t pass = 0; pass < 2; ++pass) {
      for (int32_t j = 0; j < 11; ++j) {
        knots[j] = (pass ? m.dy : m.sy)[j * 11 + k];
        values[j] = (pass ? m.dx : m.sx)[j * 11 + k];
      }
      Sample(knots, values, 11, line.data(), H);
      for (int32_t y = 0; y < H; ++y) (pass ? rowsDst : rowsSrc)[size_t(y) * 11 + k] = line[y];
    }
  }
  for (int32_t j = 0; j < 11; ++j) {
    for (int32_t pass = 0; pass < 2; ++pass) {
      for (int32_t k = 0; k < 11; ++k) {
        knots[k] = (pass ? m.dx : m.sx)[j * 11 + k];
        values[k] = (pass ? m.dy : m.sy)[j * 11 + k];
      }
      Sample(knots, values, 11, line.data(), W);
      for (int32_t x = 0; x < W; ++x) (pass ? colsDst : colsSrc)[size_t(x) * 11 + j] = line[x];
    }
  }
  ParallelRows(H, [&](int32_t first, int32_t last) {
    std::vector<float> forward(W), back(W);
    for (int32_t y = first; y < last; ++y) {
      Sample(&rowsSrc[size_t(y) * 11], &rowsDst[size_t(y) * 11], 11, forward.data(), W);
      Invert(forward.data(), W, back.data());
      for (int32_t x = 0; x < W; ++x) {
        maps->x1[size_t(y) * W + x] = back[x];
        maps->y1[size_t(y) * W + x] = float(y);
      }
    }
  });
  ParallelRows(W, [&](int32_t first, int32_t last) {
    std::vector<float> forward(H), back(H);
    for (int32_t x = first; x < last; ++x) {
      Sample(&colsSrc[size_t(x) * 11], &colsDst[size_t(x) * 11], 11, forward.data(), H);
      Invert(forward.data(), H, back.data());
      for (int32_t y = 0; y < H; ++y) {
        maps->x2[size_t(y) * W + x] = float(x);
        maps->y2[size_t(y) * W + x] = back[y];
      }
    }
  });
}

// The sphere's sampling map (both axes, amount 50) over the whole image.
void BuildSphereMap(std::vector<float>* mx, std::vector<float>* my) {
  mx->resize(size_t(W) * H);
  my->resize(size_t(W) * H);
  const double* profile = FxSphereProfile(true);
  const int32_t hw = W / 2, hh = H / 2;
  ParallelRows(H, [&](int32_t first, int32_t last) {
    for (int32_t y = first; y < last; ++y)
      for (int32_t x = 0; x < W; ++x) {
        const double X = double(x - hw) / hw, V = double(y - hh) / hh, r2 = X * X + V * V;
        double f = 1;
        if (r2 < 1 && r2 > 0) f = 1 + (profile[int32_t(r2 * 100)] - 1) * 0.5;
        (*mx)[size_t(y) * W + x] = float((x - hw) * f + hw);
        (*my)[size_t(y) * W + x] = float((y - hh) * f + hh);
      }
  });
}

constexpr const char* kNames[3] = {"ours_ms", "peer_ms", "ours/peer"};

// The warp leaves its first pass in the source: the mesh rows put the photo back when they end,
// so that the rows after them read the same pixels as their peers.
bool MeshOurs() {
  DistortPair& im = DistortImages();
  const Meshes& m = Mesh();
  return FxWarpMesh(im.dst, 0, 0, im.src, 0, 0, W, H, nullptr, 11, 11, m.sx, m.sy, m.dx, m.dy) ==
         FX_DONE;
}

bool SphereOurs() {
  DistortPair& im = DistortImages();
  const RectL whole = {0, H - 1, W - 1, 0};
  return FxSphereRun(im.dst, &whole, im.src, &whole, &whole, nullptr, 50, 0, 0, 1, 2) == FX_DONE;
}

#if LIMNER_PEER_OPENCV
void Remap2(const WarpMaps& maps) {
  static cv::Mat mid(H, W, CV_8UC3), out(H, W, CV_8UC3);
  cv::Mat in(H, W, CV_8UC3, const_cast<uint8_t*>(DistortPhoto().data()));
  cv::remap(in, mid, cv::Mat(H, W, CV_32F, const_cast<float*>(maps.x1.data())),
            cv::Mat(H, W, CV_32F, const_cast<float*>(maps.y1.data())), cv::INTER_LINEAR,
            cv::BORDER_REPLICATE);
  cv::remap(mid, out, cv::Mat(H, W, CV_32F, const_cast<float*>(maps.x2.data())),
            cv::Mat(H, W, CV_32F, const_cast<float*>(maps.y2.data())), cv::INTER_LINEAR,
            cv::BORDER_REPLICATE);
}

void MeshRemap(benchmark::State& state) {
  SetThreads(int(state.range(0)));
  WarpMaps maps;
  InTurns(state, [] { MeshOurs(); }, [&] {
    BuildWarpMaps(&maps);
    Remap2(maps);
  }, kNames);
  DistortRestoreSource();
}
BENCHMARK(MeshRemap)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void SphereRemap(benchmark::State& state) {
  SetThreads(int(state.range(0)));
  std::vector<float> mx, my;
  static cv::Mat out(H, W, CV_8UC3);
  cv::Mat in(H, W, CV_8UC3, const_cast<uint8_t*>(DistortPhoto().data()));
  InTurns(state, [] { SphereOurs(); }, [&] {
    BuildSphereMap(&mx, &my);
    cv::remap(in, out, cv::Mat(H, W, CV_32F, mx.data()), cv::Mat(H, W, CV_32F, my.data()),
              cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  }, kNames);
}
BENCHMARK(SphereRemap)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#if LIMNER_PEER_VIPS
// The picture through index images of (x, y) pairs, one after another; the result written out.
void Mapim(const std::vector<const float*>& xs, const std::vector<const float*>& ys) {
  VipsImage* image = vips_image_new_from_memory(DistortPhoto().data(), DistortPhoto().size(), W, H, 3,
                                                VIPS_FORMAT_UCHAR);
  std::vector<float> index(size_t(W) * H * 2);
  for (size_t pass = 0; pass < xs.size(); ++pass) {
    for (size_t i = 0; i < size_t(W) * H; ++i) {
      index[2 * i] = xs[pass][i];
      index[2 * i + 1] = ys[pass][i];
    }
    VipsImage* map = vips_image_new_from_memory(index.data(), index.size() * 4, W, H, 2,
                                                VIPS_FORMAT_FLOAT);
    VipsImage* out = nullptr;
    vips_mapim(image, &out, map, nullptr);
    // Each pass made whole before the next, as remap's are.
    size_t size = 0;
    void* bytes = vips_image_write_to_memory(out, &size);
    g_object_unref(out);
    g_object_unref(map);
    g_object_unref(image);
    image = vips_image_new_from_memory_copy(bytes, size, W, H, 3, VIPS_FORMAT_UCHAR);
    g_free(bytes);
  }
  g_object_unref(image);
}

void MeshMapim(benchmark::State& state) {
  SetThreads(int(state.range(0)));
  WarpMaps maps;
  InTurns(state, [] { MeshOurs(); }, [&] {
    BuildWarpMaps(&maps);
    Mapim({maps.x1.data(), maps.x2.data()}, {maps.y1.data(), maps.y2.data()});
  }, kNames);
  DistortRestoreSource();
}
BENCHMARK(MeshMapim)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void SphereMapim(benchmark::State& state) {
  SetThreads(int(state.range(0)));
  std::vector<float> mx, my;
  InTurns(state, [] { SphereOurs(); }, [&] {
    BuildSphereMap(&mx, &my);
    Mapim({mx.data()}, {my.data()});
  }, kNames);
}
BENCHMARK(SphereMapim)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#if LIMNER_PEER_MAGICK
void SphereImplode(benchmark::State& state) {
  SetThreads(int(state.range(0)));
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* in = ConstituteImage(W, H, "BGR", CharPixel, DistortPhoto().data(), exception);
  InTurns(state, [] { SphereOurs(); }, [&] {
    Image* out = ImplodeImage(in, 0.5, exception);
    if (out) DestroyImage(out);
  }, kNames);
  DestroyImage(in);
  DestroyExceptionInfo(exception);
}
BENCHMARK(SphereImplode)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// The kernels without a peer: MPix/s of the whole image.
void Alone(benchmark::State& state, const std::function<EffectDesc*()>& make) {
  SetThreads(int(state.range(0)));
  DistortPair& im = DistortImages();
  EffectDesc* desc = make();
  for (auto _ : state) FxRunWhole(im.dst, im.src, desc, nullptr);
  state.counters["MPix/s"] = benchmark::Counter(double(W) * H / 1e6 * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
  FxFree(desc);
}

void PageCurl(benchmark::State& state) {
  Alone(state, [] {
    return FxCreatePageCurl(IMG_RGB24, 0, 50, 50, 0, 1, ClrPlain(CLR_RGB, 127, 127, 127, 0),
                            ClrPlain(CLR_RGB, 255, 255, 255, 0), 0);
  });
}
BENCHMARK(PageCurl)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void Smear(benchmark::State& state) {
  Alone(state, [] { return FxCreateSmear(IMG_RGB24, 75, 10, 30); });
}
BENCHMARK(Smear)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void FlowStreaks(benchmark::State& state) {
  const int32_t r = int32_t(state.range(1));
  Alone(state, [r] { return FxCreateFlowStreaks(IMG_RGB24, 0, 0, 5, r, 0, 1); });
}
BENCHMARK(FlowStreaks)
    ->ArgsProduct({{1, 8}, {3, 10, 30}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
