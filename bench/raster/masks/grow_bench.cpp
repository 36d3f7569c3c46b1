// Region growing beside OpenCV's floodFill in one run, one thread each, 1-bit output against
// OpenCV's mask-only fixed-range fill with the same tolerances, at 4 and 8 neighbours:
// - a uniform 10000 x 10000 RGB image (ours held in solid tiles, as a new image of one colour);
// - a 1-pixel serpentine maze of 8000 x 8000;
// - a noisy 8000 x 6000 picture of smooth bands, seeded in a large band.
// Our 8-bit variant (soft edges) runs beside them. Before timing, the run checks that our bits
// equal OpenCV's mask on every image; counters report the stacks' peak and reallocations.
// --write-inputs=DIR writes each image's grey channel as a PGM with its seed and tolerance for
// the scikit-image peer (skimage_peer.py), which times flood in its own process.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/raster/scratch_cache.h"
#include "raster/composite/composite.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/masks/grow_region.h"
#include "raster/transfer.h"

#if LIMNER_PEER_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

// One test image: grey levels (all three channels alike), the seed and the tolerance.
struct Input {
  const char* name;
  int32_t width;
  int32_t height;
  int32_t seedX;
  int32_t seedY;
  int tolerance;
  bool uniform;
  std::vector<uint8_t> gray;  // empty for the uniform image
  ImageHeader* image = nullptr;
};

std::vector<uint8_t> Maze(int32_t w, int32_t h) {
  // Corridors on even rows, walls on odd rows opened at the right and left ends in turn.
  std::vector<uint8_t> g(size_t(w) * h, 0);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = &g[size_t(y) * w];
    if (y % 2 == 0) {
      std::memset(row, 200, size_t(w));
    } else {
      row[(y / 2) % 2 == 0 ? w - 1 : 0] = 200;
    }
  }
  return g;
}

std::vector<uint8_t> NoisyBands(int32_t w, int32_t h) {
  // Smooth waves cut into bands 40 levels apart, with noise of +-6 on every pixel.
  std::vector<uint8_t> g(size_t(w) * h);
  std::mt19937 rng(5);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const double v =
          128 + 60 * std::sin(x / 700.0) * std::cos(y / 900.0) + 40 * std::sin((x + y) / 1500.0);
      const int band = int(v / 40) * 40 + 20;
      g[size_t(y) * w + x] = uint8_t(std::clamp(band + int(rng() % 13) - 6, 0, 255));
    }
  }
  return g;
}

Input& Get(int which) {
  static Input inputs[3] = {
      {"uniform", 10000, 10000, 5000, 5000, 0, true, {}},
      {"maze", 8000, 8000, 0, 0, 0, false, {}},
      {"noisy", 8000, 6000, 4000, 3000, 10, false, {}},
  };
  Input& in = inputs[which];
  if (in.image) return in;
  if (in.uniform) {
    const ColorRec gray = ClrPlain(CLR_RGB, 90, 90, 90, 0);
    in.image = ImgCreate(IMG_RGB24, in.width, in.height, 0, 0, IMG_STORE_TILES, &gray, nullptr);
    return in;
  }
  in.gray = which == 1 ? Maze(in.width, in.height) : NoisyBands(in.width, in.height);
  in.image = ImgCreate(IMG_RGB24, in.width, in.height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  std::vector<uint8_t> row(size_t(in.width) * 3);
  for (int32_t y = 0; y < in.height; ++y) {
    for (int32_t x = 0; x < in.width; ++x) {
      std::memset(&row[size_t(x) * 3], in.gray[size_t(y) * in.width + x], 3);
    }
    ImgWriteRect(in.image, 0, y, in.width, 1, in.width * 3, row.data(), COMP_PLAIN);
  }
  return in;
}

FillRec Tolerance(const Input& in, int connectivity) {
  FillRec fill = {};
  fill.kind = FILL_UNIFORM;
  fill.color1 = ClrPlain(CLR_RGB, in.tolerance, in.tolerance, in.tolerance, 0);
  fill.color2 = fill.color1;
  fill.fillRule = connectivity == 8 ? 2 : 0;
  return fill;
}

ImageHeader* Output(const Input& in, int32_t type) {
  ImageHeader* out = ImgCreate(type, in.width, in.height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  return out;
}

void Ours(benchmark::State& state, int32_t type) {
  Input& in = Get(int(state.range(0)));
  const FillRec tol = Tolerance(in, int(state.range(1)));
  GrowStats stats = {};
  for (auto _ : state) {
    state.PauseTiming();
    ImageHeader* out = Output(in, type);
    state.ResumeTiming();
    if (!ImgGrowRegionStats(nullptr, out, in.image, &tol, in.seedX, in.seedY, nullptr, &stats)) {
      state.SkipWithError("grow failed");
    }
    state.PauseTiming();
    ImgFree(out);
    state.ResumeTiming();
  }
  state.SetLabel(in.name);
  state.counters["peak_entries"] = stats.peakEntries;
  state.counters["reallocations"] = stats.regrowths;
}

void OurBits(benchmark::State& state) { Ours(state, IMG_BITS1); }
void OurSoft(benchmark::State& state) { Ours(state, IMG_MASK8); }

#if LIMNER_PEER_OPENCV
cv::Mat& Pixels(Input& in) {
  static cv::Mat mats[3];
  cv::Mat& m = mats[&in - &Get(0)];
  if (m.empty()) {
    m.create(in.height, in.width, CV_8UC3);
    if (in.uniform) {
      m.setTo(cv::Scalar(90, 90, 90));
    } else {
      // Rows top down: OpenCV row r is our row height - 1 - r.
      for (int32_t y = 0; y < in.height; ++y) {
        uint8_t* row = m.ptr<uint8_t>(in.height - 1 - y);
        for (int32_t x = 0; x < in.width; ++x) {
          std::memset(row + size_t(x) * 3, in.gray[size_t(y) * in.width + x], 3);
        }
      }
    }
  }
  return m;
}

int OpenCvFlags(int connectivity) {
  return connectivity | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8);
}

void OpenCvFill(Input& in, int connectivity, cv::Mat& mask) {
  mask.create(in.height + 2, in.width + 2, CV_8UC1);
  mask.setTo(0);
  const cv::Scalar diff(in.tolerance, in.tolerance, in.tolerance);
  cv::floodFill(Pixels(in), mask, cv::Point(in.seedX, in.height - 1 - in.seedY), cv::Scalar(),
                nullptr, diff, diff, OpenCvFlags(connectivity));
}

void OpenCv(benchmark::State& state) {
  Input& in = Get(int(state.range(0)));
  cv::setNumThreads(1);
  cv::Mat mask;
  for (auto _ : state) OpenCvFill(in, int(state.range(1)), mask);
  state.SetLabel(in.name);
}

// Our bits against OpenCV's mask on every image and connectivity; false on any difference.
bool SameAsOpenCv() {
  bool same = true;
  for (int which = 0; which < 3; ++which) {
    Input& in = Get(which);
    for (int connectivity : {4, 8}) {
      const FillRec tol = Tolerance(in, connectivity);
      ImageHeader* out = Output(in, IMG_BITS1);
      ImgGrowRegionBits(nullptr, out, in.image, &tol, in.seedX, in.seedY, nullptr);
      cv::Mat mask;
      OpenCvFill(in, connectivity, mask);
      const int32_t stride = int32_t(ImgRowBytesFor(in.width, 1));
      std::vector<uint8_t> row(static_cast<size_t>(stride));
      int64_t differ = 0, grown = 0;
      for (int32_t y = 0; y < in.height; ++y) {
        ImgReadRequest request = {out, 0, y, in.width, 1, row.data()};
        ImgReadRect(&request);
        const uint8_t* theirs = mask.ptr<uint8_t>(in.height - y) + 1;
        for (int32_t x = 0; x < in.width; ++x) {
          const bool ours = (row[size_t(x >> 3)] >> (7 - (x & 7))) & 1;
          grown += ours;
          differ += ours != (theirs[x] != 0);
        }
      }
      ImgFree(out);
      std::printf("%s, %d neighbours: %lld pixels grown, %lld differ from OpenCV\n", in.name,
                  connectivity, static_cast<long long>(grown), static_cast<long long>(differ));
      same = same && differ == 0;
    }
  }
  return same;
}
#endif

// The grey channel of each image as a binary PGM (rows top down) and a line of its seed (in
// the PGM's rows), tolerance and name in inputs.txt.
int WriteInputs(const std::string& folder) {
  FILE* list = std::fopen((folder + "/inputs.txt").c_str(), "w");
  if (!list) return 1;
  for (int which = 0; which < 3; ++which) {
    Input& in = Get(which);
    const std::string path = folder + "/" + in.name + ".pgm";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 1;
    std::fprintf(f, "P5\n%d %d\n255\n", in.width, in.height);
    std::vector<uint8_t> row(size_t(in.width), 90);
    for (int32_t y = in.height - 1; y >= 0; --y) {
      if (!in.uniform) std::memcpy(row.data(), &in.gray[size_t(y) * in.width], row.size());
      std::fwrite(row.data(), 1, row.size(), f);
    }
    std::fclose(f);
    std::fprintf(list, "%s %s %d %d %d\n", in.name, path.c_str(), in.height - 1 - in.seedY,
                 in.seedX, in.tolerance);
  }
  std::fclose(list);
  return 0;
}

void Register(const char* name, void (*fn)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name, fn)
      ->ArgsProduct({{0, 1, 2}, {4, 8}})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--write-inputs=", 15) == 0) return WriteInputs(argv[i] + 15);
  }
  Register("OurGrowBits", OurBits);
#if LIMNER_PEER_OPENCV
  Register("OpenCvFloodFill", OpenCv);
#endif
  Register("OurGrowSoft", OurSoft);
#if LIMNER_PEER_OPENCV
  benchmark::RegisterBenchmark("CheckSameAsOpenCv", [](benchmark::State& state) {
    const bool same = SameAsOpenCv();
    for (auto _ : state) {
    }
    if (!same) state.SkipWithError("our bits differ from OpenCV's mask");
  })->Iterations(1);
#endif
  return RunWithScratchCache(argc, argv, "growbench");
}
