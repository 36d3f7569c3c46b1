// Pixel-type conversion and optimised palettes, on the same pixels that bench/raster/run.sh hands
// ImageMagick and pngquant:
// - ImgConvert of a 4096 x 4096 photo-like RGB image (tiles under the tile cache) to an 8-bit
//   palette in modes 1 and 2 (the 3-3-2 palette), mode 3 (the standard 236 palette's six-level
//   dither) and to 1 bit in modes 2 and 3;
// - the three palette builders on a seeded 6000 x 4000 photo-like image for 16, 64 and 256
//   colours: PalOptimize alone, and with the nearest-colour mapping of the image to its palette,
//   whose PSNR against the image is the "psnr" counter.
// With --write-inputs=DIR the program writes convert.ppm, photo.ppm and palette.ppm there and
// stops; with --psnr=A,B it prints the PSNR of PPM file B against A.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/raster/photo_like.h"
#include "bench/raster/ppm.h"
#include "raster/cache/tile_cache.h"
#include "raster/composite/composite.h"
#include "raster/convert/convert.h"
#include "raster/convert/pal_builders.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/runs/row_access.h"
#include "raster/transfer.h"

namespace {

constexpr int kConvertSide = 4096;
constexpr int kPhotoWidth = 6000, kPhotoHeight = 4000;

// The 3-3-2 palette: eight levels of red and green, four of blue.
PaletteRec* FixedPalette() {
  PaletteRec* palette = PalCreate(PAL_COLORS, 256);
  for (int i = 0; i < 256; ++i) {
    PalSetEntry(palette, i, (i >> 5) * 255 / 7, ((i >> 2) & 7) * 255 / 7, (i & 3) * 255 / 3);
  }
  return palette;
}

// A tiled RGB image of the pixels.
ImageHeader* TiledImage(const std::vector<uint8_t>& bgr, int width, int height) {
  ImageHeader* image = ImgCreate(IMG_RGB24, width, height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  if (image) ImgWriteRect(image, 0, 0, width, height, width * 3, bgr.data(), COMP_PLAIN);
  return image;
}

double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += double(a[i] - b[i]) * double(a[i] - b[i]);
  const double mse = sum / double(a.size());
  return mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99.0;
}

// The image's pixels, rows bottom up, packed.
std::vector<uint8_t> PixelsOf(ImageHeader* rgb) {
  const int stride = (rgb->width * 3 + 3) & ~3;
  std::vector<uint8_t> rows(size_t(stride) * rgb->height),
      packed(size_t(rgb->width) * 3 * rgb->height);
  const ImgReadRequest read = {rgb, 0, 0, rgb->width, rgb->height, rows.data()};
  ImgReadRect(&read);
  for (int y = 0; y < rgb->height; ++y) {
    std::memcpy(packed.data() + size_t(y) * rgb->width * 3, rows.data() + size_t(y) * stride,
                size_t(rgb->width) * 3);
  }
  return packed;
}

struct Inputs {
  ImageHeader* convert = nullptr;  // 4096 x 4096
  ImageHeader* photo = nullptr;    // 6000 x 4000
  std::vector<uint8_t> photoPixels;
};

Inputs& TheInputs() {
  static Inputs inputs;
  return inputs;
}

struct Target {
  const char* name;
  int32_t mode;
  int32_t kind;  // 0: 1 bit, PAL_COLORS: the 3-3-2 palette, PAL_STD236: the standard palette
};

void Convert(benchmark::State& state, Target target) {
  ImageHeader* src = TheInputs().convert;
  PaletteRec* palette = target.kind == PAL_COLORS   ? FixedPalette()
                        : target.kind == PAL_STD236 ? PalCreate(PAL_STD236, 0)
                                                    : nullptr;
  ImageHeader* dst = palette ? ImgCreatePaletted(palette, kConvertSide, kConvertSide, 8, 1, 0, 0,
                                                 IMG_STORE_TILES, nullptr, nullptr)
                             : ImgCreate(IMG_BITS1, kConvertSide, kConvertSide, 0, 0,
                                         IMG_STORE_TILES, nullptr, nullptr);
  DrawContext* ctx = CtxCreate();
  CtxSetDitherMode(ctx, target.mode);
  for (auto _ : state) {
    // Each pass starts with an empty inverse map, as a conversion to a new palette does.
    if (palette) PalResetLookup(palette);
    if (!ImgConvert(ctx, dst, 0, 0, src, 0, 0, kConvertSide, kConvertSide)) {
      state.SkipWithError("conversion failed");
      break;
    }
  }
  state.counters["ms/Mpixel"] =
      benchmark::Counter(double(kConvertSide) * kConvertSide / 1e6 * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  CtxFree(ctx);
  ImgFree(dst);
  PalFree(palette);
}

void Build(benchmark::State& state, int32_t method, bool map) {
  const int32_t colours = int32_t(state.range(0));
  ImageHeader* photo = TheInputs().photo;
  double psnr = 0;
  for (auto _ : state) {
    PaletteRec* palette = PalOptimize(photo, method, colours);
    if (!palette) {
      state.SkipWithError("no palette");
      break;
    }
    if (map) {
      ImageHeader* indices = ImgCreatePaletted(palette, kPhotoWidth, kPhotoHeight, 8, 1, 0, 0,
                                               IMG_STORE_TILES, nullptr, nullptr);
      DrawContext* ctx = CtxCreate();
      CtxSetDitherMode(ctx, 1);
      ImgConvert(ctx, indices, 0, 0, photo, 0, 0, kPhotoWidth, kPhotoHeight);
      state.PauseTiming();
      ImageHeader* back =
          ImgCreate(IMG_RGB24, kPhotoWidth, kPhotoHeight, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
      ImgConvert(nullptr, back, 0, 0, indices, 0, 0, kPhotoWidth, kPhotoHeight);
      psnr = Psnr(TheInputs().photoPixels, PixelsOf(back));
      ImgFree(back);
      state.ResumeTiming();
      CtxFree(ctx);
      ImgFree(indices);
    }
    PalFree(palette);
  }
  if (map) state.counters["psnr"] = psnr;
}

void RegisterAll() {
  const Target targets[] = {{"rgb_to_pal8_mode1", 1, PAL_COLORS},
                            {"rgb_to_pal8_mode2", 2, PAL_COLORS},
                            {"rgb_to_std236_mode3", 3, PAL_STD236},
                            {"rgb_to_pal8_mode3", 3, PAL_COLORS},
                            {"rgb_to_bits_mode2", 2, 0},
                            {"rgb_to_bits_mode3", 3, 0}};
  for (const Target& t : targets) {
    benchmark::RegisterBenchmark((std::string("Convert/") + t.name).c_str(), Convert, t)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
  }
  const char* methods[] = {"median_cut", "octree", "popularity"};
  for (int32_t method = 0; method < 3; ++method) {
    for (bool map : {false, true}) {
      const std::string name = std::string("Palette/") + methods[method] + (map ? "_mapped" : "");
      benchmark::RegisterBenchmark(name.c_str(), Build, method, map)
          ->Arg(16)
          ->Arg(64)
          ->Arg(256)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(map ? 1 : 3);
    }
  }
}

int WriteInputs(const std::string& folder) {
  const std::vector<uint8_t> convert = PhotoLike(kConvertSide, kConvertSide, 9);
  const std::vector<uint8_t> photo = PhotoLike(kPhotoWidth, kPhotoHeight, 24);
  PaletteRec* palette = FixedPalette();
  // PPM rows go top down: the bottom-up rows are written in reverse.
  auto topDown = [](const std::vector<uint8_t>& bottomUp, int width, int height) {
    std::vector<uint8_t> out(bottomUp.size());
    for (int y = 0; y < height; ++y) {
      std::memcpy(out.data() + size_t(height - 1 - y) * width * 3,
                  bottomUp.data() + size_t(y) * width * 3, size_t(width) * 3);
    }
    return out;
  };
  const bool ok =
      WritePpm(folder + "/convert.ppm", topDown(convert, kConvertSide, kConvertSide).data(),
               kConvertSide, kConvertSide) &&
      WritePpm(folder + "/photo.ppm", topDown(photo, kPhotoWidth, kPhotoHeight).data(), kPhotoWidth,
               kPhotoHeight) &&
      WritePpm(folder + "/palette.ppm", PalEntries(palette), 256, 1);
  PalFree(palette);
  return ok ? 0 : 1;
}

int PrintPsnr(const std::string& pair) {
  const size_t comma = pair.find(',');
  int wa, ha, wb, hb;
  std::vector<uint8_t> a, b;
  if (comma == std::string::npos || !ReadPpm(pair.substr(0, comma), &wa, &ha, &a) ||
      !ReadPpm(pair.substr(comma + 1), &wb, &hb, &b) || wa != wb || ha != hb) {
    std::fprintf(stderr, "psnr: two PPM files of one size expected\n");
    return 1;
  }
  std::printf("%.2f\n", Psnr(a, b));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string writeFlag = "--write-inputs=", psnrFlag = "--psnr=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], writeFlag.c_str(), writeFlag.size()) == 0) {
      return WriteInputs(argv[i] + writeFlag.size());
    }
    if (std::strncmp(argv[i], psnrFlag.c_str(), psnrFlag.size()) == 0) {
      return PrintPsnr(argv[i] + psnrFlag.size());
    }
  }
  ImgEngineStart();
  char folder[] = "/tmp/limner-convert-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string swap = std::string(folder) + "/";
  if (!TileCacheStart(60, 0, 65536, 20, 0, swap.c_str(), swap.c_str(), nullptr)) return 1;
  Inputs& inputs = TheInputs();
  inputs.convert = TiledImage(PhotoLike(kConvertSide, kConvertSide, 9), kConvertSide, kConvertSide);
  inputs.photoPixels = PhotoLike(kPhotoWidth, kPhotoHeight, 24);
  inputs.photo = TiledImage(inputs.photoPixels, kPhotoWidth, kPhotoHeight);
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ImgFree(inputs.convert);
  ImgFree(inputs.photo);
  TileCacheStop();
  std::filesystem::remove_all(folder);
  ImgEngineStop();
  return 0;
}
