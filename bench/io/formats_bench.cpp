// A 5000 x 5000 photo-like RGB image written and read as PNG, JPEG (quality 90) and TIFF (LZW,
// and uncompressed) through the filter layer, and the same work done by `vips copy` in one run:
// vips writes the same pixels from an uncompressed vips file, and reads the files we wrote into
// one. Each benchmark is named <who>_<direction>/<format>; bench/io/run.sh prints our time over
// vips's.
// The times are whole calls: ours from the request to the image in the tile cache (or to the
// file replaced), vips's from starting the program to its exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/io/register.h"
#include "bench/raster/ppm.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "raster/workers.h"
#include "tests/io/formats/format_harness.h"

namespace {

constexpr int32_t SIDE = 5000;
constexpr int32_t RES_300DPI = 11811024;

struct Format {
  const char* name;
  int32_t id;
  int32_t option;     // our option word
  const char* vipsSuffix;  // the file name's end that makes vips save so
  // A second way for vips to save, closer to ours (benchmark <format>+<name>): vips writes PNG
  // rows unfiltered unless asked, we filter them; our save flushes the file to the disk before
  // it replaces the old one, vips does not unless it is followed by an fsync.
  const char* variantName;
  const char* variantSuffix;
  bool variantSyncs;
};
const Format FORMATS[] = {
    {"png", 0x322, 0, ".png[compression=6]", "all_filters", ".png[compression=6,filter=all]", false},
    {"jpeg", 0x306, 90, ".jpg[Q=90]", nullptr, nullptr, false},
    {"tiff", 0x304, 5, ".tif[compression=lzw,predictor=horizontal]", nullptr, nullptr, false},
    {"tiff_none", 0x304, 1, ".tif[compression=none]", "fsync", ".tif[compression=none]", true}};

// Smooth colour fields with a little noise, rows top down, blue, green, red.
std::vector<uint8_t> PhotoLike() {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> noise(-6, 6);
  std::vector<float> across[3], down[3];
  for (int c = 0; c < 3; ++c) {
    across[c].resize(SIDE);
    down[c].resize(SIDE);
    for (int i = 0; i < SIDE; ++i) {
      across[c][size_t(i)] = float(60 * std::sin(i * (0.0011 + 0.0007 * c) + c));
      down[c][size_t(i)] = float(50 * std::cos(i * (0.0017 - 0.0004 * c) + 2 * c));
    }
  }
  std::vector<uint8_t> bgr(size_t(SIDE) * SIDE * 3);
  uint8_t* p = bgr.data();
  for (int y = 0; y < SIDE; ++y)
    for (int x = 0; x < SIDE; ++x)
      for (int c = 0; c < 3; ++c) {
        const int v = 128 + int(across[c][size_t(x)] + down[c][size_t(y)]) + noise(rng);
        *p++ = uint8_t(std::clamp(v, 0, 255));
      }
  return bgr;
}

struct Setup {
  ImageHeader* image = nullptr;
  std::string vipsSource;  // the same pixels as an uncompressed vips file
};

const Setup& Shared() {
  static const Setup setup = [] {
    Setup s;
    if (!IoFixtureStart() || !IoStartTileCache() || !StartShippedLayer()) std::abort();
    std::atexit(IoFixtureStop);
    const std::vector<uint8_t> bgr = PhotoLike();
    s.image = ImgCreate(IMG_RGB24, SIDE, SIDE, RES_300DPI, RES_300DPI, 1, nullptr, nullptr);
    const int32_t rowBytes = s.image->rowBytes;
    std::vector<uint8_t> rows(size_t(rowBytes) * SIDE);
    for (int y = 0; y < SIDE; ++y)
      std::copy_n(bgr.data() + size_t(y) * SIDE * 3, SIDE * 3, rows.data() + size_t(y) * rowBytes);
    // Rows are given top down: the buffer starts at the image's top row.
    ImgWriteRect(s.image, 0, 0, SIDE, SIDE, -rowBytes, rows.data() + size_t(SIDE - 1) * rowBytes,
                 0x80000);
    const std::string ppm = IoScratchFolder() + "source.ppm";
    s.vipsSource = IoScratchFolder() + "source.v";
    int status = -1;
    if (!WritePpm(ppm, bgr.data(), SIDE, SIDE)) std::abort();
    RunProgram({"vips", "copy", ppm, s.vipsSource}, &status);
    if (status != 0) std::abort();
    std::remove(ppm.c_str());
    return s;
  }();
  return setup;
}

std::string OursPath(const Format& f) { return IoScratchFolder() + "ours." + f.name; }

// Our file of the format, written when no benchmark wrote it yet.
const std::string& OursFile(const Format& f) {
  static std::map<std::string, std::string> paths;
  std::string& path = paths[f.name];
  if (path.empty()) {
    Shared();  // the scratch folder is there from now on
    path = OursPath(f);
    const SavePage page = {Shared().image, FPK_IMAGE, ""};
    if (IoReadFile(path).empty() && SaveFile(path, f.id, {page}, f.option) != 0) std::abort();
  }
  return path;
}

void OursWrite(benchmark::State& state, const Format& f) {
  const Setup& s = Shared();
  for (auto _ : state)
    if (SaveFile(OursPath(f), f.id, {{s.image, FPK_IMAGE, ""}}, f.option) != 0)
      state.SkipWithError("the save failed");
  state.counters["MB"] = double(IoReadFile(OursPath(f)).size()) / 1e6;
}

void OursRead(benchmark::State& state, const Format& f) {
  const std::string& path = OursFile(f);
  for (auto _ : state) {
    LoadedPage page = LoadFile(path);
    if (page.image == nullptr) state.SkipWithError(page.text.c_str());
  }
}

// Flushes the file to the disk, as our save does before it renames its new file.
bool Sync(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && fsync(fd) == 0;
  if (fd >= 0) close(fd);
  return synced;
}

// Runs vips, then flushes `synced` when it is named.
void Vips(benchmark::State& state, const std::vector<std::string>& argv, const std::string& synced = "") {
  for (auto _ : state) {
    int status = -1;
    RunProgram(argv, &status);
    if (status != 0 || (!synced.empty() && !Sync(synced))) state.SkipWithError("vips failed");
  }
}

void VipsWrite(benchmark::State& state, const char* suffix, bool sync) {
  const std::string& source = Shared().vipsSource;
  const std::string file = IoScratchFolder() + "vips" + suffix;
  const std::string path = file.substr(0, file.find('['));
  Vips(state, {"vips", "copy", source, file}, sync ? path : "");
  state.counters["MB"] = double(IoReadFile(path).size()) / 1e6;
}

void VipsRead(benchmark::State& state, const Format& f) {
  Vips(state, {"vips", "copy", OursFile(f), IoScratchFolder() + "read.v"});
}

const int REGISTERED = [] {
  // What the figures depend on: the processor's vector level and the worker threads that share a
  // PNG save's compression.
  benchmark::AddCustomContext("vector level", __builtin_cpu_supports("avx512bw") ? "AVX-512BW"
                                              : __builtin_cpu_supports("avx2")   ? "AVX2"
                                                                                 : "SSE2");
  benchmark::AddCustomContext("worker threads", std::to_string(ImgWorkersCount()));
  for (const Format& f : FORMATS) {
    const std::string name = f.name;
    Register("ours_write/" + name, [f](benchmark::State& s) { OursWrite(s, f); });
    Register("vips_write/" + name, [f](benchmark::State& s) { VipsWrite(s, f.vipsSuffix, false); });
    if (f.variantName != nullptr)
      Register("vips_write/" + name + "+" + f.variantName,
               [f](benchmark::State& s) { VipsWrite(s, f.variantSuffix, f.variantSyncs); });
    Register("ours_read/" + name, [f](benchmark::State& s) { OursRead(s, f); });
    Register("vips_read/" + name, [f](benchmark::State& s) { VipsRead(s, f); });
  }
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
