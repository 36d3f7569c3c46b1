// Colour-range masks beside OpenCV and libvips in one run, at 1 and 8 threads, on a tiled
// 6000 x 4000 photograph-like RGB image of noisy smooth bands (theirs the same bytes in one
// block):
// - kind 6, one hard range, beside cv::inRange and libvips' moreeq, lesseq, andimage and bandand;
// - kind 7 on the image's green channel as a grey image, beside cv::inRange on one channel;
// - kind 5, three ranges of softness 50, beside cv::cvtColor to HSV (full hue circle in 256
//   steps, so a contrast only), three cv::inRange and cv::max;
// - ours alone: kind 6 with five soft ranges; the bit image from five ranges; the edge colours
//   at widths 10 and 200 over a mask record of discs covering half the image (the final pass
//   searches the wide bands); the edge similarity at strength 128 over the discs' mask.
// Before timing, the run checks that our masks of kinds 6 and 7 equal OpenCV's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "bench/raster/scratch_cache.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/masks/color_range.h"
#include "raster/masks/color_range_tables.h"
#include "raster/masks/edge_colors.h"
#include "raster/masks/edge_similarity.h"
#include "raster/masks/mask_utils.h"
#include "raster/masks/range_bits.h"
#include "raster/runs/mask_rec.h"
#include "raster/transfer.h"
#include "raster/workers.h"

#if LIMNER_PEER_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#if LIMNER_PEER_VIPS
#include <vips/vips.h>
#endif

namespace {

// Builds one set of inputs on first use and runs each library over them, so the timings differ by
// the code under test and not by the pixels. Inputs holds the flat byte vectors that the peers
// read directly and the tiled images written from those same vectors. Small wrappers pass an
// operation to a runner, which sets the thread count from the benchmark's first argument and
// reports pixels per second. Our range masks all land in one shared mask image, so a result has to
// be read before the next mask is made. The equality check goes through the same wrappers and peer
// functions as the timed runs.
constexpr int32_t kWidth = 6000, kHeight = 4000;

// Smooth waves per channel cut into bands 24 levels apart, with noise of +-6 on every byte.
std::vector<uint8_t> Photo() {
  std::vector<uint8_t> px(size_t(kWidth) * kHeight * 3);
  std::mt19937 rng(9);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      for (int32_t c = 0; c < 3; ++c) {
        // The value stays within 128 +-110, that is 18 to 238. Each channel has its own
        // wavelengths and offsets, so the band edges of the three channels do not coincide.
        const double v = 128 +
                         70 * std::sin((x + 900 * c) / (600.0 + 150 * c)) *
                             std::cos((y - 500 * c) / (800.0 - 100 * c)) +
                         40 * std::sin((x + y + 300 * c) / 1300.0);
        // Snaps to the middle of a 24-level band: 130 gives 5 * 24 + 12 = 132, and the noise then
        // spreads the bytes over 126 to 138. Bands next to each other stay 12 levels apart at
        // their closest.
        const int band = int(v / 24) * 24 + 12;
        px[(size_t(y) * kWidth + x) * 3 + c] =
            uint8_t(std::clamp(band + int(rng() % 13) - 6, 0, 255));
      }
    }
  }
  return px;
}

// Discs of radius 30 to 150 at 255 falling to 0 over 10 pixels, added until half the pixels are
// not 0.
std::vector<uint8_t> Blobs() {
  std::vector<uint8_t> levels(size_t(kWidth) * kHeight, 0);
  std::mt19937 rng(1);
  const int64_t half = int64_t{kWidth} * kHeight / 2;
  int64_t covered = 0;
  while (covered < half) {
    const int32_t cx = int32_t(rng() % kWidth), cy = int32_t(rng() % kHeight);
    const double r = 30 + rng() % 121;
    // The fall-off ends 10 pixels outside the radius, so 11 more than the truncated radius keeps
    // every non-zero pixel inside the box.
    const int32_t reach = int32_t(r) + 11;
    for (int32_t y = std::max(0, cy - reach); y <= std::min(kHeight - 1, cy + reach); ++y) {
      for (int32_t x = std::max(0, cx - reach); x <= std::min(kWidth - 1, cx + reach); ++x) {
        const double d = std::hypot(x - cx, y - cy) - r;
        // Inside the disc d is negative and the level is full; 5 pixels outside it is int(255 *
        // 0.5) = 127.
        const int level = d <= 0 ? 255 : d >= 10 ? 0 : int(255 * (1 - d / 10));
        uint8_t& p = levels[size_t(y) * kWidth + x];
        // Counts a pixel only when it first leaves 0, so overlapping discs do not count it twice
        // and the loop ends on true coverage. The last disc is drawn whole, so the total can pass
        // half.
        if (p == 0 && level > 0) ++covered;
        // Keeps the larger level where discs overlap; plain assignment would let the soft rim of a
        // later disc cut into an earlier one and make the count wrong.
        p = uint8_t(std::max<int>(p, level));
      }
    }
  }
  return levels;
}

struct Inputs {
  std::vector<uint8_t> rgb = Photo();  // rows from the bottom, blue, green, red
  std::vector<uint8_t> gray;
  ImageHeader* rgbImage = nullptr;
  ImageHeader* grayImage = nullptr;
  ImageHeader* mask = nullptr;
  ImageHeader* blobs = nullptr;  // the discs' 8-bit mask
  MaskRec* record = nullptr;     // where the discs reach 128
  Inputs() {
    gray.resize(size_t(kWidth) * kHeight);
    // Byte 1 of each blue, green, red triple is green.
    for (size_t i = 0; i < gray.size(); ++i) gray[i] = rgb[3 * i + 1];
    rgbImage = ImgCreate(IMG_RGB24, kWidth, kHeight, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
    grayImage = ImgCreate(IMG_GRAY8, kWidth, kHeight, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
    mask = ImgCreate(IMG_MASK8, kWidth, kHeight, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
    ImgWriteRect(rgbImage, 0, 0, kWidth, kHeight, kWidth * 3, rgb.data(), COMP_PLAIN);
    ImgWriteRect(grayImage, 0, 0, kWidth, kHeight, kWidth, gray.data(), COMP_PLAIN);
    const std::vector<uint8_t> discs = Blobs();
    blobs = ImgCreate(IMG_MASK8, kWidth, kHeight, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
    ImgWriteRect(blobs, 0, 0, kWidth, kHeight, kWidth, discs.data(), COMP_PLAIN);
    record = MaskRecFromGray(blobs, nullptr, 128);
  }
};

// The static is built on the first call, which takes long. The runners therefore call this before
// their timed loops, and the later calls inside the loops only fetch the reference.
Inputs& In() {
  static Inputs inputs;
  return inputs;
}

// Takes red first but stores blue first, so comp[0] is blue and comp[2] is red, the same order as
// the image bytes.
ColorRec Rgb(int r, int g, int b) { return ClrPlain(CLR_RGB, b, g, r, 0); }
// The hue is written as a word because it can exceed a byte, as 320 does below; saturation and
// brightness stay in comp[2] and comp[3].
ColorRec Hsb(int hue, int s, int b) {
  ColorRec c = ClrPlain(CLR_HSB, 0, 0, s, b);
  ClrSetWord(&c, 0, hue);
  return c;
}

// The hard range of kind 6 (red 100..180, green 90..170, blue 110..190) and of kind 7.
const ColorRec kRgbLow = Rgb(40, 40, 40), kRgbCentre = Rgb(140, 130, 150), kRgbHigh = kRgbLow;
// The same range as absolute bounds for the peers, written out by hand. A change to the centre or
// distances above must be repeated here, or the check against OpenCV fails.
const uint8_t kRgbLo[3] = {110, 90, 100}, kRgbHi[3] = {190, 170, 180};  // blue, green, red
const ColorRec kGrayLow = ClrPlain(CLR_GRAY, 30, 0, 0, 0);
// 120 with 30 each way selects 90..150, both ends included.
const ColorRec kGrayCentre = ClrPlain(CLR_GRAY, 120, 0, 0, 0), kGrayHigh = kGrayLow;

// Parallel lists of distances below, centres and distances above; entry k of each describes range
// k. The count is taken from centre alone, so low and high must be as long.
struct RangeList {
  std::vector<ColorRec> low, centre, high;
};

// Three hue, saturation and brightness ranges, and five soft RGB ranges.
RangeList HsbRanges() {
  return {{Hsb(20, 60, 60), Hsb(30, 50, 80), Hsb(15, 70, 50)},
          {Hsb(40, 120, 160), Hsb(200, 90, 120), Hsb(320, 150, 200)},
          {Hsb(20, 60, 60), Hsb(30, 50, 80), Hsb(15, 70, 50)}};
}
RangeList FiveRanges() {
  RangeList list;
  const int centres[5][3] = {
      {90, 100, 110}, {150, 130, 120}, {60, 170, 140}, {200, 80, 90}, {128, 128, 128}};
  for (const auto& c : centres) {
    list.low.push_back(Rgb(30, 25, 35));
    list.centre.push_back(Rgb(c[0], c[1], c[2]));
    list.high.push_back(Rgb(35, 30, 25));
  }
  return list;
}

// Overwrites the shared mask in Inputs and returns non-zero on success. A softness of 0 gives the
// hard ranges that can be compared with cv::inRange.
int OurMask(ImageHeader* source, const RangeList& r, int32_t softness, int32_t kind) {
  return ImgColorRangeMask(nullptr, In().mask, source, r.low.data(), r.centre.data(), r.high.data(),
                           int32_t(r.centre.size()), softness, 1, kind);
}

template <class Op>
void RunOurs(benchmark::State& state, Op op) {
  // Builds the inputs before the timed loop, so that the first benchmark to run does not pay for
  // them.
  In();
  ImgWorkersSetCount(int32_t(state.range(0)));
  for (auto _ : state) {
    if (!op()) state.SkipWithError("failed");
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}

void OurRgbRange(benchmark::State& state) {
  const RangeList one = {{kRgbLow}, {kRgbCentre}, {kRgbHigh}};
  RunOurs(state, [&] { return OurMask(In().rgbImage, one, 0, RANGE_KIND_RGB); });
}

void OurGrayRange(benchmark::State& state) {
  const RangeList one = {{kGrayLow}, {kGrayCentre}, {kGrayHigh}};
  RunOurs(state, [&] { return OurMask(In().grayImage, one, 0, RANGE_KIND_GRAY); });
}

void OurHsbRanges(benchmark::State& state) {
  const RangeList three = HsbRanges();
  RunOurs(state, [&] { return OurMask(In().rgbImage, three, 50, RANGE_KIND_HSB); });
}

void OurFiveSoftRanges(benchmark::State& state) {
  const RangeList five = FiveRanges();
  RunOurs(state, [&] { return OurMask(In().rgbImage, five, 50, RANGE_KIND_RGB); });
}

// This call takes absolute bounds where the mask call takes distances, so the ranges are converted
// first, outside the timing. The fourth range's red, centre 200 with 30 below and 35 above,
// becomes 170..235.
void OurBitsFromFiveRanges(benchmark::State& state) {
  const RangeList five = FiveRanges();
  std::vector<ColorRec> low, high;
  for (size_t k = 0; k < five.centre.size(); ++k) {
    ColorRec lo = five.centre[k], hi = lo;
    for (int i = 0; i < 3; ++i) {
      // Limits the result before narrowing it to a byte, since a negative bound would otherwise
      // wrap round to a high one.
      lo.comp[i] = uint8_t(std::max(0, lo.comp[i] - five.low[k].comp[i]));
      hi.comp[i] = uint8_t(std::min(255, hi.comp[i] + five.high[k].comp[i]));
    }
    low.push_back(lo);
    high.push_back(hi);
  }
  DrawContext* ctx = CtxCreate();
  RunOurs(state, [&] {
    // Each pass makes and frees its own bit image, so both costs are in the time. The 5 must match
    // the number of ranges in FiveRanges.
    ImageHeader* bits = ImgBitsFromColorRanges(ctx, In().rgbImage, low.data(), high.data(), 5, 1);
    ImgFree(bits);
    return bits != nullptr;
  });
  CtxFree(ctx);
}

// The operation on a fresh copy of an image each time, made and freed outside the timing.
template <class Op>
void OnCopies(benchmark::State& state, ImageHeader* image, Op op) {
  In();
  ImgWorkersSetCount(int32_t(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    // The operation changes its image in place. Without a new copy, later passes would work on
    // already altered pixels, and the shared inputs would be spoilt for the other benchmarks.
    ImageHeader* copy = ImgDuplicate(image);
    state.ResumeTiming();
    if (!op(copy)) state.SkipWithError("failed");
    state.PauseTiming();
    ImgFree(copy);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}

void OurEdgeColors(benchmark::State& state) {
  // The second argument is the edge width; the first is the thread count, read in OnCopies.
  const int32_t width = int32_t(state.range(1));
  OnCopies(state, In().rgbImage,
           [&](ImageHeader* image) { return ImgReplaceEdgeColors(image, In().record, width); });
}

void OurEdgeSimilarity(benchmark::State& state) {
  OnCopies(state, In().blobs, [&](ImageHeader* mask) {
    return ImgMaskEdgeSimilarity(nullptr, mask, nullptr, In().rgbImage, 0, 0, kWidth, kHeight, 128);
  });
}

#if LIMNER_PEER_OPENCV
// Our mask's levels, row by row from the bottom.
std::vector<uint8_t> MaskBytes() {
  std::vector<uint8_t> out(size_t(kWidth) * kHeight);
  ImgReadRequest request = {In().mask, 0, 0, kWidth, kHeight, out.data()};
  ImgReadRect(&request);
  return out;
}

// Wraps the vector's memory without copying it, which works because the inputs live as long as the
// process. The bottom row comes first, which does not matter to operations on single pixels.
cv::Mat RgbMat() { return cv::Mat(kHeight, kWidth, CV_8UC3, In().rgb.data()); }
cv::Mat GrayMat() { return cv::Mat(kHeight, kWidth, CV_8UC1, In().gray.data()); }

// cv::inRange includes both bounds and writes 255 inside and 0 outside, the same levels as a hard
// mask. The bounds go in blue, green, red order to match the channels.
void RgbInRange(cv::Mat& out) {
  cv::inRange(RgbMat(), cv::Scalar(kRgbLo[0], kRgbLo[1], kRgbLo[2]),
              cv::Scalar(kRgbHi[0], kRgbHi[1], kRgbHi[2]), out);
}

void GrayInRange(cv::Mat& out) {
  cv::inRange(GrayMat(), cv::Scalar(kGrayCentre.comp[0] - kGrayLow.comp[0]),
              cv::Scalar(kGrayCentre.comp[0] + kGrayHigh.comp[0]), out);
}

template <class Op>
void RunOpenCv(benchmark::State& state, Op op) {
  In();
  cv::setNumThreads(int(state.range(0)));
  // Kept across passes, so OpenCV can reuse the buffer after the first one.
  cv::Mat out;
  for (auto _ : state) op(out);
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}

void OpenCvRgbRange(benchmark::State& state) { RunOpenCv(state, RgbInRange); }
void OpenCvGrayRange(benchmark::State& state) { RunOpenCv(state, GrayInRange); }

// OpenCV's hue runs 0..255 round the circle with COLOR_BGR2HSV_FULL.
void OpenCvHsbRanges(benchmark::State& state) {
  const RangeList three = HsbRanges();
  cv::Mat hsv, one;
  RunOpenCv(state, [&](cv::Mat& out) {
    cv::cvtColor(RgbMat(), hsv, cv::COLOR_BGR2HSV_FULL);
    for (size_t r = 0; r < three.centre.size(); ++r) {
      const ColorRec& c = three.centre[r];
      // Scales degrees to 256 steps: 40 becomes 28, 200 becomes 142 and 320 becomes 227. With 20
      // steps either way, none of the three crosses the ends of the hue circle, so one interval
      // each is enough.
      const int h = ClrGetWord(c, 0) * 256 / 360;
      // The first range writes straight to the output and so replaces the previous pass's result;
      // the later ones go to a second buffer and are merged by maximum, which leaves 255 where at
      // least one range matches.
      cv::inRange(hsv, cv::Scalar(h - 20, c.comp[2] - 60, c.comp[3] - 60),
                  cv::Scalar(h + 20, c.comp[2] + 60, c.comp[3] + 60), r == 0 ? out : one);
      if (r > 0) cv::max(out, one, out);
    }
  });
}

bool SameAsOpenCv() {
  cv::setNumThreads(1);
  ImgWorkersSetCount(1);
  cv::Mat theirs;
  const RangeList rgb = {{kRgbLow}, {kRgbCentre}, {kRgbHigh}};
  const RangeList gray = {{kGrayLow}, {kGrayCentre}, {kGrayHigh}};
  struct Check {
    const char* name;
    ImageHeader* source;
    const RangeList* ranges;
    int32_t kind;
    // The peer has its image and bounds built in, so each row must pair it with the matching
    // source and ranges.
    void (*peer)(cv::Mat&);
  };
  const Check checks[] = {{"kind 6", In().rgbImage, &rgb, RANGE_KIND_RGB, RgbInRange},
                          {"kind 7", In().grayImage, &gray, RANGE_KIND_GRAY, GrayInRange}};
  for (const Check& c : checks) {
    if (!OurMask(c.source, *c.ranges, 0, c.kind)) return false;
    c.peer(theirs);
    // Copies the shared mask out before the next round overwrites it.
    const std::vector<uint8_t> ours = MaskBytes();
    const int64_t selected = std::count(ours.begin(), ours.end(), 255);
    // The byte comparison needs rows without padding, hence the test for continuity first. Both
    // sides hold the bottom row first.
    if (!theirs.isContinuous() || std::memcmp(theirs.data, ours.data(), ours.size()) != 0) {
      std::fprintf(stderr, "%s: our mask differs from cv::inRange\n", c.name);
      return false;
    }
    std::fprintf(stderr, "%s: masks equal, %.1f %% selected\n", c.name,
                 100.0 * double(selected) / double(ours.size()));
  }
  return true;
}
#endif

#if LIMNER_PEER_VIPS
void VipsRgbRange(benchmark::State& state) {
  In();
  vips_concurrency_set(int(state.range(0)));
  // libvips does not copy this memory, so the vector must outlive the image.
  VipsImage* in = vips_image_new_from_memory(In().rgb.data(), In().rgb.size(), kWidth, kHeight, 3,
                                             VIPS_FORMAT_UCHAR);
  double lo[3], hi[3];
  for (int i = 0; i < 3; ++i) lo[i] = kRgbLo[i], hi[i] = kRgbHi[i];
  for (auto _ : state) {
    VipsImage *above, *below, *both, *all;
    // These calls return non-zero on failure, and the chain stops at the first one. They mostly
    // set up a pipeline; bandand then joins the three per-channel results into one band, so a
    // pixel passes only if all its channels do.
    if (vips_moreeq_const(in, &above, lo, 3, nullptr) ||
        vips_lesseq_const(in, &below, hi, 3, nullptr) ||
        vips_andimage(above, below, &both, nullptr) || vips_bandand(both, &all, nullptr)) {
      state.SkipWithError(vips_error_buffer());
      break;
    }
    size_t bytes = 0;
    // Asking for the pixels is what makes libvips compute them; without this the loop would time
    // little more than the set-up.
    void* memory = vips_image_write_to_memory(all, &bytes);
    g_free(memory);
    for (VipsImage* image : {above, below, both, all}) g_object_unref(image);
  }
  g_object_unref(in);
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}
#endif

// The arguments 1 and 8 are the thread counts that the runners read. Wall-clock time is used
// because the main thread's processor time would miss the work done by other threads.
void Register(const char* name, void (*fn)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name, fn)
      ->Arg(1)
      ->Arg(8)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

// Without OpenCV there is nothing to compare with, so the check passes.
bool Check() {
#if LIMNER_PEER_OPENCV
  return SameAsOpenCv();
#else
  return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
#if LIMNER_PEER_VIPS
  if (VIPS_INIT(argv[0])) return 1;
  // Turns off libvips' operation cache, which could otherwise answer repeated calls on the same
  // input with the operations of an earlier pass.
  vips_cache_set_max(0);
#endif
  Register("OurRgbRange", OurRgbRange);
#if LIMNER_PEER_OPENCV
  Register("OpenCvRgbRange", OpenCvRgbRange);
#endif
#if LIMNER_PEER_VIPS
  Register("VipsRgbRange", VipsRgbRange);
#endif
  Register("OurGrayRange", OurGrayRange);
#if LIMNER_PEER_OPENCV
  Register("OpenCvGrayRange", OpenCvGrayRange);
#endif
  Register("OurHsbRanges", OurHsbRanges);
#if LIMNER_PEER_OPENCV
  Register("OpenCvHsbRanges", OpenCvHsbRanges);
#endif
  Register("OurFiveSoftRanges", OurFiveSoftRanges);
  Register("OurBitsFromFiveRanges", OurBitsFromFiveRanges);
  // Registered directly because it needs a second argument, the width; both runs use one thread.
  benchmark::RegisterBenchmark("OurEdgeColors", OurEdgeColors)
      ->Args({1, 10})
      ->Args({1, 200})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("OurEdgeSimilarity", OurEdgeSimilarity)
      ->Arg(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return RunWithScratchCache(argc, argv, "rangebench", Check);
}
