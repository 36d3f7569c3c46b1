// A 24-bit DIB of 10^8 pixels (8000 x 12500: a pixel map's rows hold at most 32767 bytes, so
// 10000 pixels of 4 bytes do not fit one) converted from "BM" to "PM" and back to "BM" between
// files, and ImageMagick's `convert big.bmp out.bmp` of the same file in the same run. Both count
// the DIB's bytes once a run; the ratio of the times is ours over ImageMagick's.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "io/metafile/bmc_convert.h"
#include "platform/base/bytes.h"

extern char** environ;

namespace {

constexpr int32_t WIDTH = 8000;
constexpr int32_t HEIGHT = 12500;

std::string Scratch(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/limner-bench-" + std::to_string(getpid()) +
         "-" + name;
}

// Smooth colours with noise, written once as a DIB file.
const std::string& BigBmp() {
  static const std::string path = [] {
    const std::string p = Scratch("big.bmp");
    const uint32_t row = WIDTH * 3, image = row * HEIGHT;
    uint8_t h[54] = {'B', 'M'};
    LePutU32(h + 2, 54 + image);
    LePutU32(h + 10, 54);
    LePutU32(h + 14, 40);
    LePutU32(h + 18, WIDTH);
    LePutU32(h + 22, HEIGHT);
    LePutU16(h + 26, 1);
    LePutU16(h + 28, 24);
    LePutU32(h + 34, image);
    LePutU32(h + 38, 2835);
    LePutU32(h + 42, 2835);
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(h, 1, sizeof h, f);
    std::mt19937 random(3);
    std::vector<uint8_t> bytes(row);
    for (int32_t y = 0; y < HEIGHT; ++y) {
      for (int32_t x = 0; x < WIDTH * 3; ++x) bytes[size_t(x)] = uint8_t((x + y) / 64 + (random() & 7));
      std::fwrite(bytes.data(), 1, bytes.size(), f);
    }
    std::fclose(f);
    return p;
  }();
  return path;
}

int64_t DibBytes() { return 54 + int64_t(WIDTH) * 3 * HEIGHT; }

bool Convert(const std::string& from, uint16_t fromMark, const std::string& to, uint16_t toMark) {
  HMMIO src = mmioOpenA(from.c_str(), nullptr, MMIO_READ);
  HMMIO dst = mmioOpenA(to.c_str(), nullptr, MMIO_CREATE | MMIO_READWRITE);
  const LONG size = src ? mmioSeek(src, 0, SEEK_END) : -1;
  bool done = false;
  if (src && dst && size > 0 && mmioSeek(src, 0, SEEK_SET) == 0) {
    const BmcEnd source{fromMark, src, size};
    BmcEnd dest{toMark, dst, 0};
    done = BmcConvert(&source, &dest, BMC_SOURCE_HEADER) == 0;
  }
  if (src) mmioClose(src, 0);
  if (dst) mmioClose(dst, 0);
  return done;
}

void ours_dib_pm_dib(benchmark::State& state) {
  const std::string& big = BigBmp();
  const std::string pm = Scratch("big.pm"), back = Scratch("back.bmp");
  for (auto _ : state) {
    if (!Convert(big, BMC_MARK_BM, pm, BMC_MARK_PM) || !Convert(pm, BMC_MARK_PM, back, BMC_MARK_BM))
      state.SkipWithError("conversion failed");
  }
  state.SetBytesProcessed(state.iterations() * DibBytes());
  std::remove(pm.c_str());
  std::remove(back.c_str());
}

void magick_convert_bmp(benchmark::State& state) {
  const std::string& big = BigBmp();
  const std::string out = Scratch("magick.bmp");
  const char* convert = access("/usr/bin/convert", X_OK) == 0 ? "/usr/bin/convert" : "convert";
  for (auto _ : state) {
    char* argv[] = {const_cast<char*>(convert), const_cast<char*>(big.c_str()),
                    const_cast<char*>(out.c_str()), nullptr};
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, convert, nullptr, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || status != 0)
      state.SkipWithError("convert failed");
  }
  state.SetBytesProcessed(state.iterations() * DibBytes());
  std::remove(out.c_str());
}

BENCHMARK(ours_dib_pm_dib)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(magick_convert_bmp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(BigBmp().c_str());
  return 0;
}
