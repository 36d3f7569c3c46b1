// The masked-area distortions on one 6000 x 4000 RGB image (tiles under the tile cache for ours,
// the same pixels in one block for the peers), at the thread count of the row's argument, each
// row's contenders in turns round by round:
// - the twirl (90 degrees) against ImageMagick's SwirlImage 90, the wave (columns, amplitude 20,
//   600 pixels long) against WaveImage 20, 600, the spherize (100) against ImplodeImage 0.5;
//   these, the ripple (along the radius) and the curve shift against OpenCV's remap and
//   libvips' mapim over the same map, which each computes in its timed run from our formula
//   (rows shared out by cv::parallel_for_);
// - the offset with wrap against RollImage and vips_wrap (the program first checks that our
//   bytes equal RollImage's), the vignette against VignetteImage (sigma 10, one round), the
//   block scatter against SpreadImage 10; the drip alone, in megapixels a second.
// ImageMagick sets its thread count once a process: run each count in a process of its own
// (run.sh distort does).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/effects/bench_rounds.h"
#include "effects/engine/curve_wave.h"
#include "effects/engine/distort_constants.h"
#include "effects/engine/ripple.h"
#include "effects/engine/scatter_drip.h"
#include "effects/engine/spherize_offset.h"
#include "effects/engine/twirl.h"
#include "effects/engine/vignette.h"
#include "raster/cache/tile_cache.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/transfer.h"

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

constexpr int W = kDistortWidth, H = kDistortHeight;
const RectL WHOLE = {0, H - 1, W - 1, 0};


// The source position of each pixel of a row, as the effect computes it.
using MapRow = std::function<void(int y, float* xs, float* ys)>;

MapRow TwirlMap() {
  return [](int y, float* xs, float* ys) {
    const double angle = 90 * FX_PI / 180;
    const int hw = W / 2, hh = H / 2, cx = hw, cy = hh;
    const double v = double(y - cy) / hh;
    for (int x = 0; x < W; ++x) {
      const double u = double(x - cx) / hw, q = u * u + v * v;
      xs[x] = float(x);
      ys[x] = float(y);
      if (q >= 1) continue;
      const double t = (1 - std::sin(std::sqrt(q) * (FX_PI / 2))) * angle;
      xs[x] = float(cx + hw * (u * std::cos(t) - v * std::sin(t)));
      ys[x] = float(cy + hh * (u * std::sin(t) + v * std::cos(t)));
    }
  };
}

constexpr int RIPPLE_WAVES = 20, RIPPLE_AMPLITUDE = 50;
MapRow RippleMap() {
  static std::vector<double> table = [] {
    std::vector<double> t(size_t(std::min(W, H) / 2));
    FxRippleTable(t.data(), int32_t(t.size()), RIPPLE_WAVES, RIPPLE_AMPLITUDE * 150 / 100);
    return t;
  }();
  return [](int y, float* xs, float* ys) {
    const int cx = (W - 1) / 2, cy = (H - 1) / 2, r = int(table.size());
    const double sx = double(H) / W;
    const int s = cy - y;
    for (int x0 = 0; x0 < W; ++x0) {
      const int x = x0 - cx;
      const double rho = std::sqrt((x * sx) * (x * sx) + double(s) * s);
      const int u = int(rho);
      xs[x0] = float(x0);
      ys[x0] = float(y);
      if (u >= r) continue;
      const double d = u + 1 < r ? (1 - (rho - u)) * table[u] + (rho - u) * table[u + 1] : table[u];
      const double theta = std::atan2(double(s), double(x));
      xs[x0] = float(cx + x - d * std::cos(theta));
      ys[x0] = float(cy - s + d * std::sin(theta));
    }
  };
}

const uint8_t* Curve() {
  static const std::vector<uint8_t> curve = [] {
    std::vector<uint8_t> c(256);
    for (int i = 0; i < 256; ++i) c[i] = uint8_t(128 + 90 * std::sin(i / 40.0));
    return c;
  }();
  return curve.data();
}
MapRow CurveMap() {
  return [](int y, float* xs, float* ys) {
    const uint8_t* c = Curve();
    const int64_t t8 = int64_t{y} * 256, n = std::min<int64_t>(t8 / H, 255);
    const int64_t c0 = c[n], c1 = c[std::min<int64_t>(n + 1, 255)];
    const int shift = int(((c0 - c1) * (t8 - n * H) + (128 - c0) * H) * W / H * 100 / 25500);
    for (int x = 0; x < W; ++x) {
      xs[x] = float(FxWrapInto(x + shift, 0, W));
      ys[x] = float(y);
    }
  };
}

constexpr int WAVE_AMPLITUDE = 20, WAVE_PERCENT = 10;  // 600 pixels of 6000
MapRow WaveMap() {
  return [](int y, float* xs, float* ys) {
    const int t = WAVE_PERCENT * W / 100;
    for (int x = 0; x < W; ++x) {
      const double shift = WAVE_AMPLITUDE * std::sin(2 * FX_PI / t * (x % t));
      xs[x] = float(x);
      ys[x] = float(int(shift + y));
    }
  };
}

MapRow SpherizeMap() {
  return [](int y, float* xs, float* ys) {
    const int hw = W / 2, hh = H / 2;
    const int yr = y - hh;
    const double v = double(yr) / hh;
    for (int x = 0; x < W; ++x) {
      const int xr = x - hw;
      const double u = double(xr) / hw, q = u * u + v * v;
      xs[x] = float(x);
      ys[x] = float(y);
      if (q >= 1) continue;
      const double sn = std::sin(std::sqrt(q) * (FX_PI / 2)), m = FX_DISTORT_KE - sn * sn - 1;
      xs[x] = float(hw + xr + m * xr);
      ys[x] = float(hh + yr + m * yr);
    }
  };
}

#if LIMNER_PEER_OPENCV
// The map's rows shared out by OpenCV's pool: as planes for remap, or interleaved (x, y) for
// mapim.
void ComputeMap(const MapRow& row, cv::Mat& xs, cv::Mat& ys, float* pairs) {
  cv::parallel_for_(cv::Range(0, H), [&](const cv::Range& range) {
    std::vector<float> bx(W), by(W);
    for (int y = range.start; y < range.end; ++y) {
      float* px = pairs ? bx.data() : xs.ptr<float>(y);
      float* py = pairs ? by.data() : ys.ptr<float>(y);
      row(y, px, py);
      if (!pairs) continue;
      float* out = pairs + size_t(y) * W * 2;
      for (int x = 0; x < W; ++x) {
        out[2 * x] = px[x];
        out[2 * x + 1] = py[x];
      }
    }
  });
}
#endif

#if LIMNER_PEER_VIPS
VipsImage* VipsInput() {
  static VipsImage* image =
      vips_image_new_from_memory(DistortPhoto().data(), DistortPhoto().size(), W, H, 3,
                                                       VIPS_FORMAT_UCHAR);
  return image;
}
// A result's pixels made by writing it out, then dropped: false when none came.
bool Written(VipsImage* out) {
  size_t size = 0;
  void* bytes = vips_image_write_to_memory(out, &size);
  g_free(bytes);
  g_object_unref(out);
  return bytes != nullptr;
}
#endif

// The remap and mapim contenders over a map of the row function.
void AddMapPeers(std::vector<Contender>* contenders, const MapRow& map, bool bilinear) {
#if LIMNER_PEER_OPENCV
  static cv::Mat xs(H, W, CV_32FC1), ys(H, W, CV_32FC1), out(H, W, CV_8UC3);
  static cv::Mat in(H, W, CV_8UC3, DistortPhoto().data());
  contenders->push_back({bilinear ? "remap_linear" : "remap_nearest", nullptr, [map, bilinear] {
                           ComputeMap(map, xs, ys, nullptr);
                           cv::remap(in, out, xs, ys, bilinear ? cv::INTER_LINEAR : cv::INTER_NEAREST,
                                     cv::BORDER_REPLICATE);
                           return true;
                         }});
#if LIMNER_PEER_VIPS
  static std::vector<float> pairs(size_t(W) * H * 2);
  contenders->push_back({"mapim", nullptr, [map] {
                           ComputeMap(map, xs, ys, pairs.data());
                           VipsImage* index = vips_image_new_from_memory(
                               pairs.data(), pairs.size() * sizeof(float), W, H, 2,
                               VIPS_FORMAT_FLOAT);
                           VipsImage* result = nullptr;
                           const bool done = !vips_mapim(VipsInput(), &result, index, nullptr) &&
                                             Written(result);
                           g_object_unref(index);
                           return done;
                         }});
#endif
#else
  (void)contenders;
  (void)map;
  (void)bilinear;
#endif
}

using OurRun = std::function<int(ImageHeader* dst, ImageHeader* src)>;

Contender OursContender(const OurRun& run) {
  return {"ours", nullptr, [run] {
            DistortPair& images = DistortImages();
            return run(images.dst, images.src) == FX_DONE;
          }};
}

void Row(benchmark::State& state, const OurRun& run, std::vector<Contender> peers) {
  DistortImages();
  std::vector<Contender> contenders = {OursContender(run)};
  for (Contender& c : peers) contenders.push_back(std::move(c));
  // One run of each first, not timed: a first run pays once what the counted rounds do not
  // (the first touch of remap's and mapim's maps and outputs, each program's thread start),
  // and would make one of a row's few rounds a measure of that.
  SetThreads(int(state.range(0)));
  for (Contender& c : contenders) {
    if (c.ready) c.ready();
    if (!c.run()) {
      state.SkipWithError((c.name + " failed").c_str());
      return;
    }
  }
  InTurns(state, std::move(contenders));
  state.counters["MPix"] = double(W) * H / 1e6;
}

#if LIMNER_PEER_MAGICK
// Our wrapped offset against RollImage over the whole image: rows run bottom up in our buffer
// and top down in theirs, so the same move goes the other way in y.
bool OffsetEqualsRoll(int dx, int dy) {
  DistortPair& images = DistortImages();
  if (FxOffsetRun(images.dst, &WHOLE, images.src, &WHOLE, &WHOLE, nullptr, dx, dy, 0, 1,
                  nullptr) != FX_DONE) {
    return false;
  }
  std::vector<uint8_t> ours(size_t(W) * H * 3), theirs(ours.size());
  ImgReadRequest request = {images.dst, 0, 0, W, H, ours.data()};
  if (!ImgReadRect(&request)) return false;
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* rolled = RollImage(DistortMagickInput(), dx, -dy, exception);
  const bool read = rolled && ExportImagePixels(rolled, 0, 0, W, H, "BGR", CharPixel,
                                                theirs.data(), exception);
  if (rolled) DestroyImage(rolled);
  DestroyExceptionInfo(exception);
  return read && ours == theirs;
}
#endif

constexpr int OFFSET_X = 1000, OFFSET_Y = 700;

void Register() {
  using Peers = std::function<std::vector<Contender>()>;
  struct Entry {
    const char* name;
    OurRun ours;
    Peers peers;
    int rounds;
  };
  const std::vector<Entry> rows = {
      {"Twirl90",
       [](ImageHeader* d, ImageHeader* s) {
         return FxTwirlRun(d, &WHOLE, s, &WHOLE, &WHOLE, nullptr, 90);
       },
       [] {
         std::vector<Contender> p;
#if LIMNER_PEER_MAGICK
         p.push_back(DistortMagick("swirl", [](const Image* i, ExceptionInfo* e) { return SwirlImage(i, 90, e); }));
#endif
         AddMapPeers(&p, TwirlMap(), false);
         return p;
       },
       3},
      {"Wave",
       [](ImageHeader* d, ImageHeader* s) {
         return FxWaveRun(d, &WHOLE, s, &WHOLE, &WHOLE, nullptr, 2, 0, WAVE_PERCENT,
                          WAVE_AMPLITUDE, 0);
       },
       [] {
         std::vector<Contender> p;
#if LIMNER_PEER_MAGICK
         p.push_back(DistortMagick("wave", [](const Image* i, ExceptionInfo* e) {
           return WaveImage(i, WAVE_AMPLITUDE, WAVE_PERCENT * W / 100.0, e);
         }));
#endif
         AddMapPeers(&p, WaveMap(), false);
         return p;
       },
       3},
      {"Spherize100",
       [](ImageHeader* d, ImageHeader* s) {
         return FxSpherizeRun(d, &WHOLE, s, &WHOLE, &WHOLE, nullptr, 100);
       },
       [] {
         std::vector<Contender> p;
#if LIMNER_PEER_MAGICK
         p.push_back(DistortMagick("implode", [](const Image* i, ExceptionInfo* e) { return ImplodeImage(i, 0.5, e); }));
#endif
         AddMapPeers(&p, SpherizeMap(), true);
         return p;
       },
       3},
      {"RippleRadial",
       [](ImageHeader* d, ImageHeader* s) {
         return FxRippleRun(d, &WHOLE, s, &WHOLE, &WHOLE, nullptr, RIPPLE_WAVES,
                            RIPPLE_AMPLITUDE, 80, 1);
       },
       [] {
         std::vector<Contender> p;
         AddMapPeers(&p, RippleMap(), true);
         return p;
       },
       3},
      {"CurveShift",
       [](ImageHeader* d, ImageHeader* s) {
         return FxCurveShiftRun(d, &WHOLE, s, &WHOLE, &WHOLE, nullptr, 100, 0, 0, Curve(),
                                ColorRec{});
       },
       [] {
         std::vector<Contender> p;
         AddMapPeers(&p, CurveMap(), false);
         return p;
       },
       3},
      {"OffsetWrap",
       [](ImageHeader* d, ImageHeader* s) {
         return FxOffsetRun(d, &WHOLE, s, &WHOLE, &WHOLE, nullptr, OFFSET_X, OFFSET_Y, 0, 1,
                            nullptr);
       },
       [] {
         std::vector<Contender> p;
#if LIMNER_PEER_MAGICK
         std::fprintf(stderr, "offset (%d, %d) with wrap: our bytes %s RollImage's\n", OFFSET_X,
                      OFFSET_Y, OffsetEqualsRoll(OFFSET_X, OFFSET_Y) ? "equal" : "differ from");
         p.push_back(DistortMagick("roll", [](const Image* i, ExceptionInfo* e) {
           return RollImage(i, OFFSET_X, -OFFSET_Y, e);
         }));
#endif
#if LIMNER_PEER_VIPS
         p.push_back({"wrap", nullptr, [] {
                        VipsImage* out = nullptr;
                        return !vips_wrap(VipsInput(), &out, "x", OFFSET_X, "y", OFFSET_Y,
                                          nullptr) &&
                               Written(out);
                      }});
#endif
         return p;
       },
       5},
      {"Vignette",
       [](ImageHeader* d, ImageHeader* s) {
         return FxVignetteRun(d, &WHOLE, s, &WHOLE, &WHOLE, nullptr, 1, 1, 100, 75, ColorRec{});
       },
       [] {
         std::vector<Contender> p;
#if LIMNER_PEER_MAGICK
         p.push_back(DistortMagick("vignette", [](const Image* i, ExceptionInfo* e) {
           return VignetteImage(i, 0, 10, 0, 0, e);
         }));
#endif
         return p;
       },
       1},
      {"Scatter",
       [](ImageHeader* d, ImageHeader* s) {
         return FxScatterRun(d, &WHOLE, s, &WHOLE, &WHOLE, nullptr, 10, 10, 100, 4, ColorRec{}, 1);
       },
       [] {
         std::vector<Contender> p;
#if LIMNER_PEER_MAGICK
         p.push_back(DistortMagick("spread", [](const Image* i, ExceptionInfo* e) { return SpreadImage(i, 10, e); }));
#endif
         return p;
       },
       3},
      {"Drip",
       [](ImageHeader* d, ImageHeader* s) {
         return FxDripRun(d, &WHOLE, s, &WHOLE, &WHOLE, nullptr, 70, 45, 1);
       },
       [] { return std::vector<Contender>(); }, 5},
  };
  for (const Entry& e : rows) {
    benchmark::RegisterBenchmark((std::string("Distort/") + e.name).c_str(),
                                 [e](benchmark::State& state) {
                                   Row(state, e.ours, e.peers());
                                   if (state.counters.count("ours_ms"))
                                     state.counters["ours_MPix/s"] =
                                         double(W) * H / 1e3 / state.counters["ours_ms"];
                                 })
        ->Arg(1)
        ->Arg(8)
        ->Iterations(e.rounds)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

const bool registered = (Register(), true);

}  // namespace
