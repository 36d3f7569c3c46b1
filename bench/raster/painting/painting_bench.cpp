// Painting throughput: a colour painted into a whole 2048 × 2048 B, G, R image through an 8-bit
// mask image (a gradient of partial levels, and halves of 0 and 255, each scanned from its tiles
// and read from its coverage runs), in pixels per second beside pixman's OVER of a solid colour
// through an a8 mask onto x8r8g8b8; and brush dab stamps per second, one per pixel with varying
// levels along a 4096-pixel diagonal across the tiles of a 4096 × 4096 B, G, R image, with and
// without a mask image; and one-pixel segments per second, 4096 pixels wide and 64 or 1024
// rows high, across the same image.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/raster/scratch_cache.h"
#include "raster/cache/tile.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/brush_dab.h"
#include "raster/painting/paint_region.h"
#include "raster/painting/segment.h"
#include "raster/runs/coverage.h"

#ifdef LIMNER_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

const ColorRec kOrange = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 128, 255, 0}};

ImageHeader* MakeTiled(int32_t type, int32_t size) {
  return ImgCreate(type, size, size, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
}

// Writes level(x, y) into every pixel of an 8-bit image, tile by tile.
template <typename Level>
void FillMask(ImageHeader* mask, Level level) {
  for (int32_t r = 0; r < mask->tilesDown; ++r) {
    for (int32_t c = 0; c < mask->tilesAcross; ++c) {
      TileRec* tile = &mask->tileRows[r][c];
      TileLockForWrite(tile);
      for (int32_t y = tile->rect.bottom; y <= tile->rect.top; ++y) {
        uint8_t* row = tile->data + int64_t{y - tile->rect.bottom} * tile->rowBytes;
        for (int32_t x = tile->rect.x0; x <= tile->rect.x1; ++x) row[x - tile->rect.x0] = level(x, y);
      }
      TileUnlock(tile);
    }
  }
}

// Arguments: mask kind (0 a gradient, 1 halves of 0 and 255), coverage runs (0 none, 1 built).
void BM_RectThroughMask(benchmark::State& state) {
  constexpr int32_t kSize = 2048;
  ImageHeader* image = MakeTiled(IMG_RGB24, kSize);
  ImageHeader* mask = MakeTiled(IMG_MASK8, kSize);
  if (state.range(0) == 0) {
    FillMask(mask, [](int32_t x, int32_t y) { return uint8_t(1 + (x + y) % 254); });
  } else {
    FillMask(mask, [](int32_t x, int32_t) { return uint8_t(x < kSize / 2 ? 0 : 255); });
  }
  if (state.range(1)) ImgBuildCoverage(mask);
  const RectL at = {0, kSize - 1, kSize - 1, 0};
  DrawContext* ctx = CtxCreate();
  for (auto _ : state) {
    const int ok = ImgPaintRegion(ctx, image, 0, 0, kSize, kSize, nullptr, nullptr, mask, &at,
                                  &kOrange, PAINT_EXTRA_MASK);
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kSize} * kSize);
  static const char* const kLabels[2][2] = {{"gradient tiles", "gradient runs"},
                                            {"halves tiles", "halves runs"}};
  state.SetLabel(kLabels[state.range(0)][state.range(1)]);
  CtxFree(ctx);
  ImgFree(mask);
  ImgFree(image);
}
BENCHMARK(BM_RectThroughMask)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

#ifdef LIMNER_BENCH_PIXMAN
void BM_PixmanSolidThroughA8(benchmark::State& state) {
  constexpr int32_t kSize = 2048;
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kSize, kSize, nullptr, 0);
  pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, kSize, kSize, nullptr, 0);
  auto* bytes = reinterpret_cast<uint8_t*>(pixman_image_get_data(mask));
  const int stride = pixman_image_get_stride(mask);
  for (int32_t y = 0; y < kSize; ++y) {
    for (int32_t x = 0; x < kSize; ++x) {
      bytes[int64_t{y} * stride + x] =
          state.range(0) ? uint8_t(x < kSize / 2 ? 0 : 255) : uint8_t(1 + (x + y) % 254);
    }
  }
  const pixman_color_t orange = {0xFFFF, 0x8080, 0, 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&orange);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, solid, mask, dst, 0, 0, 0, 0, 0, 0, kSize, kSize);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kSize} * kSize);
  state.SetLabel(state.range(0) ? "halves" : "gradient");
  pixman_image_unref(solid);
  pixman_image_unref(mask);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanSolidThroughA8)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

// Argument: 1 with a mask image of partial levels attached to the image.
void BM_DabDiagonal(benchmark::State& state) {
  constexpr int32_t kSize = 4096;
  ImageHeader* image = MakeTiled(IMG_RGB24, kSize);
  ImageHeader* mask = nullptr;
  if (state.range(0)) {
    mask = MakeTiled(IMG_MASK8, kSize);
    FillMask(mask, [](int32_t x, int32_t y) { return uint8_t((x * 3 + y) % 256); });
    ImgSetMask(nullptr, nullptr, image, mask, nullptr);
  }
  BrushDab* dab = ImgDabCreate(image, &kOrange, 0);
  for (auto _ : state) {
    for (int32_t i = 0; i < kSize; ++i) {
      benchmark::DoNotOptimize(ImgDabStamp(dab, i, i, nullptr, 1 + (i * 7) % 255));
    }
  }
  state.SetItemsProcessed(state.iterations() * kSize);
  state.SetLabel(state.range(0) ? "mask image" : "no mask");
  ImgDabFree(dab);
  ImgSetMask(nullptr, nullptr, image, nullptr, nullptr);
  ImgFree(mask);
  ImgFree(image);
}
BENCHMARK(BM_DabDiagonal)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Argument: the rows the segment crosses.
void BM_ShallowSegment(benchmark::State& state) {
  constexpr int32_t kSize = 4096;
  ImageHeader* image = MakeTiled(IMG_RGB24, kSize);
  DrawContext* ctx = CtxCreate();
  const POINT start = {0, 0}, end = {kSize - 1, int32_t(state.range(0)) - 1};
  for (auto _ : state) {
    benchmark::DoNotOptimize(ImgDrawSegment(ctx, image, &start, &end, 0, 0, &kOrange));
  }
  state.SetItemsProcessed(state.iterations());
  CtxFree(ctx);
  ImgFree(image);
}
BENCHMARK(BM_ShallowSegment)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunWithScratchCache(argc, argv, "paint-bench"); }
