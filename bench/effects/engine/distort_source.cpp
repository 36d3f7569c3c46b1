// Source effects of the engine on the distort program's 6000 x 4000 RGB image (tiles under the
// tile cache for ours, the same pixels in one block for the peers), at the thread count of the
// row's argument, each row's contenders in turns round by round:
// - oil paint at radius 3 against ImageMagick's OilPaintImage 3;
// - the band filter (sizes 25 and 50, gains 100, 100 and 0) against OpenCV's dft and inverse
//   dft of each channel padded to 8192 x 4096 with the same gains, and against ImageMagick's
//   ForwardFourierTransformImage (forward only);
// - relief (radius 2, amount 100) against EmbossImage 2 x 1.
// ImageMagick sets its thread count once a process: run each count in a process of its own
// (run.sh distort does).
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "effects/engine/band_filter.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/oil_paint.h"
#include "effects/engine/window_filter.h"

#if LIMNER_PEER_VIPS
#include <vips/vips.h>
#endif
#if LIMNER_PEER_OPENCV
#include <opencv2/core.hpp>
#endif
#if LIMNER_PEER_MAGICK
#include <magick/MagickCore.h>
#endif

#include "bench/effects/engine/contenders.h"
#include "bench/effects/engine/distort_images.h"

namespace {

constexpr int INNER = 25, OUTER = 50;

// Ours over the whole image from the descriptor the row makes for each run.
Contender Ours(const std::function<EffectDesc*()>& make) {
  return {"ours", nullptr, [make] {
            DistortPair& images = DistortImages();
            return FxRunOnce(images.dst, images.src, make(), nullptr) == FX_DONE;
          }};
}

#if LIMNER_PEER_OPENCV
constexpr int W = kDistortWidth, H = kDistortHeight;

// Each channel padded to the band filter's extension, through the forward and inverse
// transforms with the same gains.
bool OpenCvBand() {
  const int pw = FxBandFilterSide(W), ph = FxBandFilterSide(H);
  static cv::Mat in(H, W, CV_8UC3, DistortPhoto().data());
  static cv::Mat gains = [pw, ph] {
    cv::Mat g(ph, pw, CV_32FC2);
    for (int v = 0; v < ph; ++v)
      for (int u = 0; u < pw; ++u) {
        const double su = u < pw / 2 ? u : u - pw, sv = v < ph / 2 ? v : v - ph;
        const double rho2 = su * su + sv * sv;
        const float gain = !u && !v ? 1.f : rho2 <= double(OUTER) * OUTER ? 1.f : 0.f;
        g.at<cv::Vec2f>(v, u) = {gain, gain};
      }
    return g;
  }();
  std::vector<cv::Mat> channels;
  cv::split(in, channels);
  for (cv::Mat& c : channels) {
    cv::Mat padded, spectrum, back;
    cv::copyMakeBorder(c, padded, 0, ph - H, 0, pw - W, cv::BORDER_REFLECT);
    padded.convertTo(padded, CV_32F);
    cv::dft(padded, spectrum, cv::DFT_COMPLEX_OUTPUT);
    cv::multiply(spectrum, gains, spectrum);
    cv::idft(spectrum, back, cv::DFT_REAL_OUTPUT | cv::DFT_SCALE);
    back(cv::Rect(0, 0, W, H)).convertTo(c, CV_8U);
  }
  return true;
}
#endif

void Register() {
  using Peers = std::function<std::vector<Contender>()>;
  struct Entry {
    const char* name;
    std::function<EffectDesc*()> ours;
    Peers peers;
    int rounds;
  };
  const std::vector<Entry> rows = {
      {"OilPaint3", [] { return FxCreateOilPaint(IMG_RGB24, 3, 0, 0); },
       [] {
         std::vector<Contender> p;
#if LIMNER_PEER_MAGICK
         p.push_back(DistortMagick("oilpaint", [](const Image* i, ExceptionInfo* e) {
           return OilPaintImage(i, 3, e);
         }));
#endif
         return p;
       },
       3},
      {"BandFilter",
       [] { return FxCreateBandFilter(IMG_RGB24, INNER, OUTER, 100, 100, 0, nullptr, 0); },
       [] {
         std::vector<Contender> p;
#if LIMNER_PEER_OPENCV
         p.push_back({"dft", nullptr, OpenCvBand});
#endif
#if LIMNER_PEER_MAGICK
         p.push_back(DistortMagick("fft", [](const Image* i, ExceptionInfo* e) {
           return ForwardFourierTransformImage(i, MagickTrue, e);
         }));
#endif
         return p;
       },
       3},
      {"Relief2",
       [] { return FxMakeRelief(IMG_RGB24, 2, 100, 0, 0, ColorRec{}); },
       [] {
         std::vector<Contender> p;
#if LIMNER_PEER_MAGICK
         p.push_back(DistortMagick("emboss", [](const Image* i, ExceptionInfo* e) {
           return EmbossImage(i, 2, 1, e);
         }));
#endif
         return p;
       },
       3},
  };
  for (const Entry& e : rows) {
    benchmark::RegisterBenchmark((std::string("Source/") + e.name).c_str(),
                                 [e](benchmark::State& state) {
                                   DistortImages();
                                   std::vector<Contender> all = {Ours(e.ours)};
                                   for (Contender& c : e.peers()) all.push_back(std::move(c));
                                   InTurns(state, std::move(all));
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
