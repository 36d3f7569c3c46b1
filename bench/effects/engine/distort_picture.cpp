// The effects over a second picture on the 6000 x 4000 RGB image in tiles, at 1 and 8 threads:
// - the displacement (A = B = 10, a 512 x 512 map repeated, held to the edge) against
//   ImageMagick's displace composite (compose:args 300x200, the same largest shifts, the map
//   laid over the whole image), OpenCV's remap and libvips' mapim over the same map; each peer
//   builds its map in its timed run, as ours makes its descriptor;
// - the texture (A = 100, 512 x 512 repeated), which has no peer, as MPix/s of the whole image.
// The contenders of a row run in turns, round by round (contenders.h).
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

#include "effects/engine/fx_run.h"
#include "effects/engine/picture_effects.h"
#include "raster/image.h"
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
constexpr int SIDE = 512;
constexpr int AMOUNT = 10;

// The map: red and green sweeping the whole range in smooth waves, blue, green, red bytes.
const std::vector<uint8_t>& MapPixels() {
  static const std::vector<uint8_t> map = [] {
    std::vector<uint8_t> m(size_t(SIDE) * SIDE * 3);
    for (int y = 0; y < SIDE; ++y)
      for (int x = 0; x < SIDE; ++x) {
        uint8_t* p = &m[(size_t(y) * SIDE + x) * 3];
        p[0] = 128;
        p[1] = uint8_t((x + 2 * y) & 255);
        p[2] = uint8_t((3 * x + y) & 255);
      }
    return m;
  }();
  return map;
}

ImageHeader* MapImage() {
  static ImageHeader* image = [] {
    ImageHeader* made = ImgCreate(IMG_RGB24, SIDE, SIDE, 72, 72, IMG_STORE_STRIP, nullptr, nullptr);
    ImgWriteRect(made, 0, 0, SIDE, SIDE, SIDE * 3, MapPixels().data(), 0xC0000);
    return made;
  }();
  return image;
}

Contender Ours(const std::function<EffectDesc*()>& make) {
  return {"ours", nullptr, [make] {
            DistortPair& images = DistortImages();
            EffectDesc* desc = make();
            const bool done = desc && FxRunWhole(images.dst, images.src, desc, nullptr) == FX_DONE;
            FxFree(desc);
            return done;
          }};
}

#if LIMNER_PEER_OPENCV
// The shift of a map value over an extent, in pixels, as the displacement takes it.
float Shift(int value, int extent) { return float((value - 128) * AMOUNT * extent) / 25600.0f; }

// The source position of every pixel: planes for remap, or interleaved (x, y) for mapim, rows
// shared out by OpenCV's pool.
void BuildMap(float* xs, float* ys, float* pairs) {
  const std::vector<uint8_t>& map = MapPixels();
  cv::parallel_for_(cv::Range(0, H), [&](const cv::Range& range) {
    for (int y = range.start; y < range.end; ++y) {
      const uint8_t* row = &map[size_t(y % SIDE) * SIDE * 3];
      for (int x = 0; x < W; ++x) {
        const uint8_t* p = row + (x % SIDE) * 3;
        const float sx = float(x) + Shift(p[2], W), sy = float(y) + Shift(p[1], H);
        const size_t at = size_t(y) * W + x;
        if (pairs) {
          pairs[2 * at] = sx;
          pairs[2 * at + 1] = sy;
        } else {
          xs[at] = sx;
          ys[at] = sy;
        }
      }
    }
  });
}
#endif

std::vector<Contender> DisplacePeers() {
  std::vector<Contender> peers;
#if LIMNER_PEER_MAGICK
  peers.push_back({"displace", nullptr, [] {
                     static std::vector<uint8_t> whole(size_t(W) * H * 3);
                     const std::vector<uint8_t>& map = MapPixels();
                     for (int y = 0; y < H; ++y)
                       for (int x = 0; x < W; x += SIDE)
                         std::memcpy(&whole[(size_t(y) * W + x) * 3],
                                     &map[size_t(y % SIDE) * SIDE * 3],
                                     size_t(std::min(SIDE, W - x)) * 3);
                     ExceptionInfo* exception = AcquireExceptionInfo();
                     Image* canvas =
                         ConstituteImage(W, H, "BGR", CharPixel, DistortPhoto().data(), exception);
                     Image* lens = ConstituteImage(W, H, "BGR", CharPixel, whole.data(), exception);
                     bool done = canvas && lens;
                     if (done) {
                       SetImageArtifact(canvas, "compose:args", "300x200");
                       done = CompositeImage(canvas, DisplaceCompositeOp, lens, 0, 0) == MagickTrue;
                     }
                     if (lens) DestroyImage(lens);
                     if (canvas) DestroyImage(canvas);
                     DestroyExceptionInfo(exception);
                     return done;
                   }});
#endif
#if LIMNER_PEER_OPENCV
  peers.push_back({"remap", nullptr, [] {
                     static cv::Mat xs(H, W, CV_32FC1), ys(H, W, CV_32FC1), out(H, W, CV_8UC3);
                     static cv::Mat in(H, W, CV_8UC3, DistortPhoto().data());
                     BuildMap(xs.ptr<float>(), ys.ptr<float>(), nullptr);
                     cv::remap(in, out, xs, ys, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
                     return true;
                   }});
#if LIMNER_PEER_VIPS
  peers.push_back({"mapim", nullptr, [] {
                     static std::vector<float> pairs(size_t(W) * H * 2);
                     static VipsImage* in = vips_image_new_from_memory(
                         DistortPhoto().data(), DistortPhoto().size(), W, H, 3, VIPS_FORMAT_UCHAR);
                     BuildMap(nullptr, nullptr, pairs.data());
                     VipsImage* index = vips_image_new_from_memory(
                         pairs.data(), pairs.size() * sizeof(float), W, H, 2, VIPS_FORMAT_FLOAT);
                     VipsImage* result = nullptr;
                     size_t size = 0;
                     void* bytes = nullptr;
                     if (!vips_mapim(in, &result, index, nullptr)) {
                       bytes = vips_image_write_to_memory(result, &size);
                       g_object_unref(result);
                     }
                     g_object_unref(index);
                     g_free(bytes);
                     return bytes != nullptr;
                   }});
#endif
#endif
  return peers;
}

void Displace(benchmark::State& state) {
  DistortImages();
  MapImage();
  std::vector<Contender> contenders = {Ours([] {
    return FxCreateDisplace(IMG_RGB24, 0, 0, AMOUNT, AMOUNT, MapImage());
  })};
  for (Contender& c : DisplacePeers()) contenders.push_back(std::move(c));
  InTurns(state, std::move(contenders));
  state.counters["MPix"] = double(W) * H / 1e6;
}
BENCHMARK(Displace)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void Texture(benchmark::State& state) {
  SetThreads(int(state.range(0)));
  DistortPair& images = DistortImages();
  EffectDesc* desc = FxCreateTexture(IMG_RGB24, 100, 100, 0, 0, 0, 0, MapImage());
  for (auto _ : state) FxRunWhole(images.dst, images.src, desc, nullptr);
  state.counters["MPix/s"] = benchmark::Counter(double(W) * H / 1e6 * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
  FxFree(desc);
}
BENCHMARK(Texture)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
