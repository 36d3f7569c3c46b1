// Paint kernel throughput in pixels per second: every (format, merge code, coverage variant) on
// runs of 256 and 4096 pixels; and the serpentine error diffusion of a 4096 × 4096 B, G, R image
// to a fixed 256-entry palette. With --write-inputs=DIR the program instead writes that image
// (in.ppm) and palette (palette.ppm) for the same diffusion by another program, and stops.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/raster/kernels/kernel_bench.h"
#include "bench/raster/ppm.h"
#include "foundation/memory/memory.h"
#include "raster/kernels/diffuse.h"
#include "raster/kernels/engine.h"
#include "raster/kernels/paint_tables.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"

namespace {

using Format = KernelFormat<PaintTable>;

const Format kFormats[] = {
    {"gray", &g_paintTableGrayExact, 1, false}, {"gray_first", &g_paintTableGray, 1, true},
    {"bgr", &g_paintTableBgrExact, 3, false},   {"bgr_first", &g_paintTableBgr, 3, true},
    {"lab", &g_paintTableLabExact, 3, false},   {"cmyk", &g_paintTableCmykExact, 4, false},
    {"cmyk_first", &g_paintTableCmyk, 4, true}, {"bits", &g_paintTableBits, 0, false},
    {"pal8", &g_paintTablePal8, 1, false},
};

// The 3-3-2 palette: eight levels of red and green, four of blue.
PaletteRec* FixedPalette() {
  PaletteRec* palette = PalCreate(PAL_COLORS, 256);
  for (int i = 0; i < 256; ++i) {
    PalSetEntry(palette, i, (i >> 5) * 255 / 7, ((i >> 2) & 7) * 255 / 7, (i & 3) * 255 / 3);
  }
  PalSetLookupMode(palette, PAL_LOOKUP_INVERSE_MAP);
  return palette;
}

void KernelRun(benchmark::State& state, const Format& format, int code, int variant) {
  const uint32_t count = uint32_t(state.range(0));
  // 1-bit runs start at bit 5 of their first byte.
  const size_t bytes = format.pixelBytes ? size_t(count) * format.pixelBytes : count / 8 + 2;
  PaletteRec* palette = FixedPalette();
  std::vector<uint8_t> dst = RandomBytes(bytes, 1);
  std::vector<uint8_t> row0 = RandomBytes(count, 3), row1 = RandomBytes(count, 4);
  const KernelCoverage cov = {row0.data(), row1.data(), 160};
  PaintArgs args = {};
  args.palette = palette;
  args.bitOffset = 5;
  const uint8_t colour[4] = {200, 90, 30, 140};
  std::memcpy(args.color.comp, colour, 4);
  const PaintKernel kernel = (*format.table)[code].entry[variant];
  for (auto _ : state) {
    kernel(&args, count, dst.data(), &cov);
    benchmark::ClobberMemory();
  }
  SetPixelRate(state, count);
  PalFree(palette);
}

constexpr int kSide = 4096;

// A smooth field of colours with some noise, like a photograph more than like random bytes.
std::vector<uint8_t> DiffusionImage() {
  std::mt19937 rng(9);
  std::vector<uint8_t> image(size_t(kSide) * kSide * 3);
  uint8_t* p = image.data();
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x, p += 3) {
      const int noise = int(rng() % 17) - 8;
      auto level = [&](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
      p[0] = level((x + y) / 32 + noise);
      p[1] = level(y / 16 + noise);
      p[2] = level(x / 16 + noise);
    }
  }
  return image;
}

void Diffusion(benchmark::State& state) {
  const std::vector<uint8_t> image = DiffusionImage();
  std::vector<uint8_t> out(size_t(kSide) * kSide);
  PaletteRec* palette = FixedPalette();
  int16_t* errors = ImgErrorRowAlloc(kSide);
  for (auto _ : state) {
    // Every pass starts with an empty inverse map, as a conversion to a new palette does.
    PalResetLookup(palette);
    std::memset(errors, 0, size_t(kSide) * 6 + 24);
    ImgDiffuseToPalette(nullptr, kSide, kSide, out.data(), palette, kSide, image.data(), kSide * 3,
                        errors, 0, palette->invMap);
    benchmark::ClobberMemory();
  }
  SetPixelRate(state, double(kSide) * kSide);
  MemFree(errors);
  PalFree(palette);
}

int WriteInputs(const std::string& folder) {
  const std::vector<uint8_t> image = DiffusionImage();
  PaletteRec* palette = FixedPalette();
  const bool ok = WritePpm(folder + "/in.ppm", image.data(), kSide, kSide) &&
                  WritePpm(folder + "/palette.ppm", PalEntries(palette), 256, 1);
  PalFree(palette);
  return ok ? 0 : 1;
}

void RegisterAll() {
  RegisterKernelRuns("Paint", kFormats, KernelRun);
  benchmark::RegisterBenchmark("Diffusion/bgr_4096x4096_to_256", Diffusion)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string writeFlag = "--write-inputs=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], writeFlag.c_str(), writeFlag.size()) == 0) {
      return WriteInputs(argv[i] + writeFlag.size());
    }
  }
  ImgEngineStart();
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ImgEngineStop();
  return 0;
}
