// A 16000 x 16000 RGB document saved in the native format, its image handed over tile by tile,
// and `vips tiffsave --tile` of the same pixels (uncompressed, and with deflate beside it) in
// one run (bench/io/run_export.sh prints the
// ratio). The tile cache runs with a small memory budget, so the image does not fit in memory
// and the save must stream it; the peak resident size after our save is reported beside the
// budget.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/doc_record.h"
#include "io/export/export_run.h"
#include "raster/cache/tile_cache.h"
#include "raster/kernels/engine.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/io/formats/format_harness.h"

namespace {

constexpr int32_t SIDE = 16000;
constexpr int32_t BAND = 400;
constexpr int CACHE_PERCENT = 2;  // of the physical memory: well below the image's 768 MB

// One band of rows of smooth ramps with a little texture, top down, blue, green, red.
void Band(int32_t top, int32_t rows, std::vector<uint8_t>* bgr) {
  bgr->resize(size_t(SIDE) * rows * 3);
  uint8_t* p = bgr->data();
  for (int32_t y = top; y < top + rows; ++y)
    for (int32_t x = 0; x < SIDE; ++x) {
      *p++ = uint8_t((x >> 6) + (y >> 7));
      *p++ = uint8_t((y >> 6) ^ (x & 7));
      *p++ = uint8_t(((x + y) >> 7) + ((x * 31 + y * 17) & 3));
    }
}

// The peak resident size of this process in bytes.
int64_t PeakResident() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
  return 0;
}

struct Setup {
  DocRecord* record = nullptr;
  std::string vipsSource;
  int64_t budget = 0;
};

const Setup& Shared() {
  static const Setup setup = [] {
    Setup s;
    if (!IoFixtureStart() || !ImgEngineStart()) std::abort();
    const std::string swap = IoScratchFolder() + "swap/";
    std::filesystem::create_directories(swap);
    if (!TileCacheStart(CACHE_PERCENT, 0, 65536, 20, 0, swap.c_str(), swap.c_str(), nullptr) ||
        !StartShippedLayer())
      std::abort();
    std::atexit(IoFixtureStop);
    // The cache's budget: its percent of the physical memory beyond the first 10,000,000 bytes.
    const int64_t physical = int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGESIZE);
    s.budget = (physical - 10000000) / 100 * CACHE_PERCENT;
    // The image and a PPM of the same pixels, band by band.
    ImageHeader* image = ImgCreate(IMG_RGB24, SIDE, SIDE, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    const std::string ppm = IoScratchFolder() + "source.ppm";
    std::FILE* out = std::fopen(ppm.c_str(), "wb");
    if (image == nullptr || out == nullptr) std::abort();
    std::fprintf(out, "P6\n%d %d\n255\n", SIDE, SIDE);
    std::vector<uint8_t> bgr, rgb;
    for (int32_t top = 0; top < SIDE; top += BAND) {
      Band(top, BAND, &bgr);
      const int32_t stride = SIDE * 3;
      // Rows are given top down: the buffer starts at the band's top row.
      ImgWriteRect(image, 0, SIDE - top - BAND, SIDE, BAND, -stride,
                   bgr.data() + size_t(BAND - 1) * stride, 0x80000);
      rgb = bgr;
      for (size_t i = 0; i < rgb.size(); i += 3) std::swap(rgb[i], rgb[i + 2]);
      std::fwrite(rgb.data(), 1, rgb.size(), out);
    }
    std::fclose(out);
    s.record = DocFromBitmap(image);
    s.vipsSource = IoScratchFolder() + "source.v";
    int status = -1;
    RunProgram({"vips", "copy", ppm, s.vipsSource}, &status);
    if (status != 0) std::abort();
    std::remove(ppm.c_str());
    return s;
  }();
  return setup;
}

void OursSave(benchmark::State& state) {
  const Setup& s = Shared();
  const std::string path = IoScratchFolder() + "ours.lmn";
  for (auto _ : state)
    if (ExportFile(path.c_str(), nullptr, 1799, 0, s.record, 0, 3) != 1)
      state.SkipWithError("the save failed");
  state.counters["peak_MB"] = double(PeakResident()) / 1e6;
  state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
  state.counters["budget_MB"] = double(s.budget) / 1e6;
  std::remove(path.c_str());
}

// vips's tiled TIFF, uncompressed as asked, or with a compression (our tiles are compressed).
void VipsSave(benchmark::State& state, const std::vector<std::string>& extra) {
  const Setup& s = Shared();
  const std::string path = IoScratchFolder() + "vips.tif";
  std::vector<std::string> argv = {"vips", "tiffsave", s.vipsSource, path, "--tile"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  for (auto _ : state) {
    int status = -1;
    RunProgram(argv, &status);
    if (status != 0) state.SkipWithError("vips failed");
  }
  state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
  std::remove(path.c_str());
}

const int REGISTERED = [] {
  benchmark::AddCustomContext("vector level", __builtin_cpu_supports("avx512bw") ? "AVX-512BW"
                                              : __builtin_cpu_supports("avx2")   ? "AVX2"
                                                                                 : "SSE2");
  benchmark::RegisterBenchmark("ours_save/native_tiled", OursSave)
      ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
  benchmark::RegisterBenchmark("vips_save/tiff_tiled", VipsSave, std::vector<std::string>{})
      ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
  benchmark::RegisterBenchmark("vips_save/tiff_tiled+deflate", VipsSave,
                               std::vector<std::string>{"--compression", "deflate"})
      ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
