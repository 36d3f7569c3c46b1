// The colour changes of the effects engine against their peers on one 8000 x 8000 RGB image
// (tiles under the tile cache for ours, the same pixels in one block for the peers), at 1 and 8
// threads, each row's contenders in turns round by round, the order rotated each round:
// - the caller's random tables against OpenCV cv::LUT and libvips vips_maplut with the same
//   tables;
// - gamma 150, posterize 5, brightness and contrast (20, 30, 0) and a colour balance, each
//   against cv::LUT with our table, and gamma and posterize against ImageMagick's GammaImage
//   and PosterizeImage;
// - hue, saturation and lightness (20, 30, 0) against ImageMagick's ModulateImage
//   "100,130,111.1";
// - the channel levels in full (tables built, made a descriptor, run) against ImageMagick's
//   LevelImage "10%,90%,1.2" and cv::LUT with the same tables, and the automatic levels
//   (histograms, tables, run) against cv::equalizeHist of each channel, split and merged, and
//   vips_hist_equal: the same two passes over other curves, so their bytes are not compared.
// Each row gives the median time of each contender and the median of the rounds' ratios of ours
// to each peer. Before timing the program checks the bytes: ours against cv::LUT's and
// vips_maplut's, and our posterize and gamma levels against ImageMagick's (reported, with the
// gamma levels that differ). Each peer is linked into this program; without its development
// files its contenders are left out. ImageMagick works under the resource limits of
// magick/policy.xml beside this file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/effects/engine/bench_image.h"
#include "bench/raster/scratch_cache.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/hue_sat_light.h"
#include "effects/engine/level_tables.h"
#include "effects/engine/tone_tables.h"
#include "raster/composite/histogram.h"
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

namespace {

// The caller's four random tables.
const uint8_t* RandomTables() {
  static const std::vector<uint8_t> tables = [] {
    std::vector<uint8_t> t(FX_TABLE_BYTES);
    std::mt19937 rng(11);
    for (uint8_t& b : t) b = uint8_t(rng());
    return t;
  }();
  return tables.data();
}

// The colour rows: each descriptor over the RGB image.
struct Row {
  const char* name;
  std::function<EffectDesc*()> make;
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"TableMap", [] { return FxCreateTableMap(IMG_RGB24, RandomTables()); }},
      {"Gamma150", [] { return FxCreateGamma(IMG_RGB24, 150); }},
      {"Posterize5", [] { return FxCreatePosterize(IMG_RGB24, 5); }},
      {"BrightContrast", [] { return FxCreateBrightContrast(IMG_RGB24, 20, 30, 0); }},
      {"ColourBalance", [] { return FxCreateColorBalance(IMG_RGB24, 30, -20, 10, 1, 1, 1, 1); }},
      {"HueSatLight", [] { return FxCreateHueSatLight(IMG_RGB24, 20, 30, 0); }},
  };
  return rows;
}

// The bytes of the table of each pixel byte: byte 0 (blue) through table 2, byte 2 through 0.
std::vector<uint8_t> ByteTables(const EffectDesc* desc) {
  std::vector<uint8_t> lut(256 * 3);
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k) lut[3 * i + k] = desc->byteTable[256 * (2 - k) + i];
  return lut;
}

#if LIMNER_PEER_OPENCV
cv::Mat& OpenCvOut() {
  // Made once, as our destination is: no round pays for its pages.
  static cv::Mat out(kSide, kSide, CV_8UC3);
  return out;
}
#endif

#if LIMNER_PEER_MAGICK
Image* MagickInput() {
  static Image* image = [] {
    ExceptionInfo* exception = AcquireExceptionInfo();
    Image* made = ConstituteImage(kSide, kSide, "BGR", CharPixel, Pixels().data(), exception);
    DestroyExceptionInfo(exception);
    return made;
  }();
  return image;
}

// A contender working on a fresh copy of the image each round; the last copy goes with it.
Contender MagickContender(const char* name, std::function<MagickBooleanType(Image*)> op) {
  std::shared_ptr<Image*> held(new Image*(nullptr), [](Image** image) {
    if (*image) DestroyImage(*image);
    delete image;
  });
  Contender c;
  c.name = name;
  c.ready = [held] {
    if (*held) DestroyImage(*held);
    ExceptionInfo* exception = AcquireExceptionInfo();
    *held = CloneImage(MagickInput(), 0, 0, MagickTrue, exception);
    DestroyExceptionInfo(exception);
  };
  c.run = [held, op] { return *held && op(*held) == MagickTrue; };
  return c;
}
#endif

#if LIMNER_PEER_VIPS
// A result's pixels made by writing it out, then dropped: false when none came.
bool VipsWritten(VipsImage* out) {
  size_t size = 0;
  void* bytes = vips_image_write_to_memory(out, &size);
  g_free(bytes);
  g_object_unref(out);
  return bytes != nullptr;
}
#endif

void RowInTurns(benchmark::State& state, size_t index) {
  const Row& row = Rows()[index];
  EffectDesc* desc = row.make();
  Images& images = Ours();
  std::vector<Contender> contenders;
  contenders.push_back(
      {"ours", nullptr, [&] { return FxRunWhole(images.dst, images.src, desc, nullptr) == 0; }});
  const std::string name = row.name;
#if LIMNER_PEER_OPENCV
  cv::Mat in(kSide, kSide, CV_8UC3, Pixels().data());
  const std::vector<uint8_t> tables = desc->byteTable ? ByteTables(desc) : std::vector<uint8_t>(768);
  cv::Mat lut(1, 256, CV_8UC3, const_cast<uint8_t*>(tables.data()));
  if (desc->byteTable) {
    contenders.push_back({"lut", nullptr, [&] {
                            cv::LUT(in, lut, OpenCvOut());
                            return true;
                          }});
  }
#endif
#if LIMNER_PEER_VIPS
  VipsImage* vin = nullptr;
  VipsImage* vlut = nullptr;
  if (name == "TableMap") {
    vin = vips_image_new_from_memory(Pixels().data(), Pixels().size(), kSide, kSide, 3,
                                     VIPS_FORMAT_UCHAR);
    vlut = vips_image_new_from_memory_copy(ByteTables(desc).data(), 256 * 3, 256, 1, 3,
                                           VIPS_FORMAT_UCHAR);
    contenders.push_back({"maplut", nullptr, [&] {
                            VipsImage* out = nullptr;
                            return !vips_maplut(vin, &out, vlut, nullptr) && VipsWritten(out);
                          }});
  }
#endif
#if LIMNER_PEER_MAGICK
  if (name == "Gamma150")
    contenders.push_back(MagickContender("magick", [](Image* i) { return GammaImage(i, "1.5"); }));
  if (name == "Posterize5")
    contenders.push_back(
        MagickContender("magick", [](Image* i) { return PosterizeImage(i, 5, MagickFalse); }));
  if (name == "HueSatLight")
    contenders.push_back(MagickContender(
        "magick", [](Image* i) { return ModulateImage(i, "100,130,111.1"); }));
#endif
  FxRunWhole(images.dst, images.src, desc, nullptr);  // the destination's pages made
  InTurns(state, std::move(contenders));
#if LIMNER_PEER_VIPS
  if (vin) g_object_unref(vin);
  if (vlut) g_object_unref(vlut);
#endif
  FxFree(desc);
}

// Levels 25.5..229.5 of 255 at gamma 1.2, as "10%,90%,1.2" sets them.
FxLevelSettings TenToNinety() {
  FxLevelSettings s = {};
  for (int c = 0; c < FX_LEVEL_CHANNELS; ++c) {
    s.inHigh[c] = s.outHigh[c] = s.limitHigh[c] = 255;
    s.gamma[c] = 100;
  }
  s.inLow[0] = 25;
  s.inHigh[0] = 229;
  s.gamma[0] = 120;
  return s;
}

// The caller's tables over our image: false when the descriptor cannot be made or fails.
bool RunTables(const uint8_t* tables) {
  Images& images = Ours();
  EffectDesc* desc = FxCreateTableMap(IMG_RGB24, tables);
  const bool done = desc && FxRunWhole(images.dst, images.src, desc, nullptr) == 0;
  FxFree(desc);
  return done;
}

// The full levels: the tables built, the descriptor made and run.
void LevelsInTurns(benchmark::State& state) {
  const FxLevelSettings settings = TenToNinety();
  uint8_t tables[FX_TABLE_BYTES];
  const auto ours = [&] {
    FxBuildLevelTables(tables, IMG_RGB24, nullptr, settings);
    return RunTables(tables);
  };
  std::vector<Contender> contenders = {{"ours", nullptr, ours}};
#if LIMNER_PEER_OPENCV
  FxBuildLevelTables(tables, IMG_RGB24, nullptr, settings);
  EffectDesc* made = FxCreateTableMap(IMG_RGB24, tables);
  const std::vector<uint8_t> lutBytes = ByteTables(made);
  FxFree(made);
  cv::Mat in(kSide, kSide, CV_8UC3, Pixels().data());
  cv::Mat lut(1, 256, CV_8UC3, const_cast<uint8_t*>(lutBytes.data()));
  contenders.push_back({"lut", nullptr, [&] {
                          cv::LUT(in, lut, OpenCvOut());
                          return true;
                        }});
#endif
#if LIMNER_PEER_MAGICK
  contenders.push_back(
      MagickContender("magick", [](Image* i) { return LevelImage(i, "10%,90%,1.2"); }));
#endif
  ours();
  InTurns(state, std::move(contenders));
}

// The automatic levels: the histograms counted, the tables built, the descriptor made and run.
void AutoLevelsInTurns(benchmark::State& state) {
  Images& images = Ours();
  std::vector<uint32_t> counts(HIST_COUNTERS);
  uint8_t tables[FX_TABLE_BYTES];
  const auto ours = [&] {
    uint32_t total = 0;
    HistogramRequest request = {};
    request.image = images.src;
    request.area = {0, kSide - 1, kSide - 1, 0};
    request.counts = counts.data();
    request.total = &total;
    std::fill(counts.begin(), counts.end(), 0u);
    if (!ImgHistogram(request)) return false;
    FxBuildAutoLevelTables(tables, IMG_RGB24, counts.data(), 5, 5);
    return RunTables(tables);
  };
  std::vector<Contender> contenders = {{"ours", nullptr, ours}};
#if LIMNER_PEER_OPENCV
  cv::Mat in(kSide, kSide, CV_8UC3, Pixels().data());
  std::vector<cv::Mat> planes(3);
  contenders.push_back({"equalizeHist", nullptr, [&] {
                          cv::split(in, planes);
                          for (cv::Mat& plane : planes) cv::equalizeHist(plane, plane);
                          cv::merge(planes, OpenCvOut());
                          return true;
                        }});
#endif
#if LIMNER_PEER_VIPS
  VipsImage* vin = vips_image_new_from_memory(Pixels().data(), Pixels().size(), kSide, kSide, 3,
                                              VIPS_FORMAT_UCHAR);
  contenders.push_back({"hist_equal", nullptr, [&] {
                          VipsImage* out = nullptr;
                          return !vips_hist_equal(vin, &out, nullptr) && VipsWritten(out);
                        }});
#endif
  ours();
  InTurns(state, std::move(contenders));
#if LIMNER_PEER_VIPS
  g_object_unref(vin);
#endif
}

void RegisterRows() {
  using Fn = void (*)(benchmark::State&);
  for (const auto& [name, fn] : {std::pair<const char*, Fn>{"InTurns/Levels", LevelsInTurns},
                                 std::pair<const char*, Fn>{"InTurns/AutoLevels", AutoLevelsInTurns}}) {
    benchmark::RegisterBenchmark(name, fn)
        ->Arg(1)
        ->Arg(8)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  for (size_t i = 0; i < Rows().size(); ++i) {
    const std::string name = Rows()[i].name;
    const bool slowPeer = name == "Posterize5" || name == "HueSatLight" || name == "Gamma150";
    benchmark::RegisterBenchmark(("InTurns/" + name).c_str(),
                                 [i](benchmark::State& state) { RowInTurns(state, i); })
        ->Arg(1)
        ->Arg(8)
        ->Iterations(slowPeer ? 3 : 10)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

// Our bytes against the peers' before anything is timed: false when they differ from the
// lookup tables'; ImageMagick's levels are reported.
bool CheckBytes() {
  bool same = true;
#if LIMNER_PEER_OPENCV
  Images& images = Ours();
  std::vector<uint8_t> ours(Pixels().size());
  const auto readOurs = [&] {
    ImgReadRequest request = {images.dst, 0, 0, kSide, kSide, ours.data()};
    ImgReadRect(&request);
  };
  cv::Mat in(kSide, kSide, CV_8UC3, Pixels().data());
  for (const Row& row : Rows()) {
    if (std::string(row.name) == "HueSatLight") continue;
    EffectDesc* desc = row.make();
    FxRunWhole(images.dst, images.src, desc, nullptr);
    readOurs();
    const std::vector<uint8_t> tables = ByteTables(desc);
    cv::Mat lut(1, 256, CV_8UC3, const_cast<uint8_t*>(tables.data()));
    cv::LUT(in, lut, OpenCvOut());
    const bool equal = std::memcmp(OpenCvOut().data, ours.data(), ours.size()) == 0;
    std::fprintf(stderr, "%s: our bytes %s cv::LUT's\n", row.name, equal ? "equal" : "differ from");
    same &= equal;
#if LIMNER_PEER_VIPS
    if (std::string(row.name) == "TableMap") {
      VipsImage* vin = vips_image_new_from_memory(Pixels().data(), Pixels().size(), kSide, kSide,
                                                  3, VIPS_FORMAT_UCHAR);
      VipsImage* vlut = vips_image_new_from_memory_copy(tables.data(), 256 * 3, 256, 1, 3,
                                                        VIPS_FORMAT_UCHAR);
      VipsImage* out = nullptr;
      size_t size = 0;
      void* bytes = nullptr;
      if (!vips_maplut(vin, &out, vlut, nullptr)) bytes = vips_image_write_to_memory(out, &size);
      const bool alike = bytes && size == ours.size() && std::memcmp(bytes, ours.data(), size) == 0;
      std::fprintf(stderr, "%s: our bytes %s vips_maplut's\n", row.name,
                   alike ? "equal" : "differ from");
      same &= alike;
      g_free(bytes);
      if (out) g_object_unref(out);
      g_object_unref(vlut);
      g_object_unref(vin);
    }
#endif
    FxFree(desc);
  }
#endif
#if LIMNER_PEER_MAGICK
  // Every level once in each channel: ImageMagick's posterize and gamma levels beside ours.
  std::vector<uint8_t> levels(256 * 3);
  for (int i = 0; i < 256; ++i) levels[3 * i] = levels[3 * i + 1] = levels[3 * i + 2] = uint8_t(i);
  const auto magick = [&](const std::function<void(Image*)>& op) {
    ExceptionInfo* exception = AcquireExceptionInfo();
    Image* image = ConstituteImage(256, 1, "BGR", CharPixel, levels.data(), exception);
    op(image);
    std::vector<uint8_t> out(256 * 3);
    ExportImagePixels(image, 0, 0, 256, 1, "BGR", CharPixel, out.data(), exception);
    DestroyImage(image);
    DestroyExceptionInfo(exception);
    return out;
  };
  int posterizeDiffers = 0, posterizeBeyondOne = 0, posterizeNs = 0;
  for (int n = 2; n <= 32; ++n) {
    bool differs = false;
    EffectDesc* desc = FxCreatePosterize(IMG_RGB24, n);
    const std::vector<uint8_t> theirs = magick([n](Image* i) { PosterizeImage(i, size_t(n), MagickFalse); });
    for (int i = 0; i < 256; ++i) {
      const int d = int(theirs[3 * i]) - int(desc->byteTable[i]);
      if (!d) continue;
      ++posterizeDiffers;
      posterizeBeyondOne += std::abs(d) > 1;
      differs = true;
    }
    posterizeNs += differs;
    FxFree(desc);
  }
  std::fprintf(stderr,
               "posterize 2..32: %d of %d levels differ from ImageMagick's, %d by more than 1, "
               "for %d of the 31 counts\n",
               posterizeDiffers, 31 * 256, posterizeBeyondOne, posterizeNs);
  int gammaDiffers = 0, nearInteger = 0, beyondOne = 0;
  for (int g = 10; g <= 300; g += 10) {
    EffectDesc* desc = FxCreateGamma(IMG_RGB24, g);
    char level[16];
    std::snprintf(level, sizeof level, "%g", g / 100.0);
    const std::vector<uint8_t> theirs = magick([&](Image* i) { GammaImage(i, level); });
    for (int i = 0; i < 256; ++i) {
      const int d = int(theirs[3 * i]) - int(desc->byteTable[i]);
      if (!d) continue;
      ++gammaDiffers;
      beyondOne += std::abs(d) > 1;
      const double exact = 255.0 * std::pow(i / 255.0, 100.0 / g);
      nearInteger += std::ceil(exact) - exact < 0.002;
    }
    FxFree(desc);
  }
  std::fprintf(stderr,
               "gamma 0.1..3.0 (30 gammas): %d of 7680 levels differ from ImageMagick's, %d by "
               "more than 1, %d where the exact level lies less than 0.002 below an integer\n",
               gammaDiffers, beyondOne, nearInteger);
#endif
  return same;
}

}  // namespace

int main(int argc, char** argv) {
#if LIMNER_PEER_VIPS
  if (VIPS_INIT(argv[0])) return 1;
  vips_cache_set_max(0);  // every run computes anew
#endif
#if LIMNER_PEER_MAGICK
  // The resource limits of bench/effects/engine/magick/policy.xml, unless the caller names
  // others.
  setenv("MAGICK_CONFIGURE_PATH", LIMNER_MAGICK_POLICY, 0);
  MagickCoreGenesis(argv[0], MagickFalse);
#endif
  RegisterRows();
  const int status = RunWithScratchCache(argc, argv, "fxcolour", CheckBytes);
#if LIMNER_PEER_MAGICK
  MagickCoreTerminus();
#endif
  return status;
}
