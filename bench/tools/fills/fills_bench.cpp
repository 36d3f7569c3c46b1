// Pattern fills: a 4000 x 3000 RGB image filled with a tiled pattern, from a 64 x 64 tile at its
// own size and from a one-inch tile at 300 dpi (300 x 300), rows shifted by 50 % and the origin
// offset by 25 % both ways; beside pixman (PIXMAN_REPEAT_NORMAL, r8g8b8 onto r8g8b8) and cairo
// (CAIRO_EXTEND_REPEAT, RGB24 surfaces of 32 bits a pixel) tiling the same tile with the same
// origin and no row shift, which neither offers; and the 64 x 64 tile through the fill record
// over an area off the image's corner.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/transfer.h"
#include "tools/settings/pattern_render.h"

#ifdef LIMNER_BENCH_PIXMAN
#include <pixman.h>
#endif
#ifdef LIMNER_BENCH_CAIRO
#include <cairo.h>
#endif

namespace {

constexpr int W = 4000, H = 3000;
constexpr int32_t DPI_300 = 11811024;  // dots per 1000 m

// The tile's bytes, rows from the top, red, green, blue.
std::vector<uint8_t> TileBytes(int side) {
  std::vector<uint8_t> bytes(size_t(side) * side * 3);
  uint32_t seed = 112;
  for (uint8_t& b : bytes) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
  return bytes;
}

int Side(const benchmark::State& state) { return int(state.range(0)); }

void BM_PatternFill(benchmark::State& state) {
  const int side = Side(state);
  const std::vector<uint8_t> bytes = TileBytes(side);
  ImageHeader* tile = ImgCreate(IMG_RGB24, side, side, DPI_300, DPI_300, 2, nullptr, nullptr);
  ImgWriteRect(tile, 0, 0, side, side, side * 3, bytes.data(), 0);
  ImageHeader* target = ImgCreate(IMG_RGB24, W, H, DPI_300, DPI_300, 2, nullptr, nullptr);
  BitmapFillParams params{};
  // 64: the image's own size; 300: one inch at the target's 300 dpi.
  params.tileWidth = params.tileHeight = PATTERN_ONE_INCH;
  params.flags = side == 64 ? PATTERN_IMAGE_SIZE : 0;
  params.offsetX = params.offsetY = 25;
  params.shift = 50;
  DrawContext* ctx = CtxCreate();
  if (PatternRender({tile, &params}, ctx, target, W, H) != target) state.SkipWithError("no fill");
  for (auto _ : state) benchmark::DoNotOptimize(PatternRender({tile, &params}, ctx, target, W, H));
  CtxFree(ctx);
  ImgFree(target);
  ImgFree(tile);
  state.SetItemsProcessed(state.iterations() * int64_t(W) * H);
}
BENCHMARK(BM_PatternFill)->Arg(64)->Arg(300)->Unit(benchmark::kMillisecond);

// The same 64 x 64 tile through the fill record over the image less a one-pixel border: an area
// off the image's corner is drawn into an image of its own and then laid in place.
void BM_PatternFillArea(benchmark::State& state) {
  constexpr int side = 64;
  const std::vector<uint8_t> bytes = TileBytes(side);
  ImageHeader* tile = ImgCreate(IMG_RGB24, side, side, DPI_300, DPI_300, 2, nullptr, nullptr);
  ImgWriteRect(tile, 0, 0, side, side, side * 3, bytes.data(), 0);
  ImageHeader* target = ImgCreate(IMG_RGB24, W, H, DPI_300, DPI_300, 2, nullptr, nullptr);
  BitmapFillParams params{};
  params.flags = PATTERN_IMAGE_SIZE;
  params.offsetX = params.offsetY = 25;
  params.shift = 50;
  PatternFillContext pattern = {tile, &params};
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  const uint32_t positions[1] = {0};
  FillRec* fill = ImgFillCreate(FILL_TEXTURE, 0, 1, &white, positions, &white, &white, 0, 0, 0, 0,
                                tile, BitmapFillCallback, 0);
  fill->textureData = reinterpret_cast<intptr_t>(&pattern);
  DrawContext* ctx = CtxCreate();
  ImgFillFree(CtxSetFill(ctx, fill));
  const RectL area = {1, H - 2, W - 2, 1};
  if (!ImgFillGradedRect(ctx, target, nullptr, &area, nullptr, nullptr, nullptr, nullptr))
    state.SkipWithError("no fill");
  for (auto _ : state)
    benchmark::DoNotOptimize(
        ImgFillGradedRect(ctx, target, nullptr, &area, nullptr, nullptr, nullptr, nullptr));
  CtxFree(ctx);
  ImgFree(target);
  ImgFree(tile);
  state.SetItemsProcessed(state.iterations() * int64_t(W - 2) * (H - 2));
}
BENCHMARK(BM_PatternFillArea)->Unit(benchmark::kMillisecond);

#ifdef LIMNER_BENCH_PIXMAN
void BM_PixmanRepeat(benchmark::State& state) {
  const int side = Side(state);
  std::vector<uint8_t> bytes = TileBytes(side);
  // The bytes are taken as they stand (pixman's r8g8b8 keeps blue first: the colours trade
  // places, the work does not change).
  const int stride = (side * 3 + 3) & ~3;
  std::vector<uint8_t> rows(size_t(stride) * side);
  for (int y = 0; y < side; ++y)
    std::copy_n(bytes.data() + size_t(y) * side * 3, side * 3, rows.data() + size_t(y) * stride);
  pixman_image_t* src = pixman_image_create_bits(
      PIXMAN_r8g8b8, side, side, reinterpret_cast<uint32_t*>(rows.data()), stride);
  pixman_image_set_repeat(src, PIXMAN_REPEAT_NORMAL);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_r8g8b8, W, H, nullptr, 0);
  const int offset = side / 4;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, side - offset, side - offset, 0,
                             0, 0, 0, W, H);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(dst);
  pixman_image_unref(src);
  state.SetItemsProcessed(state.iterations() * int64_t(W) * H);
}
BENCHMARK(BM_PixmanRepeat)->Arg(64)->Arg(300)->Unit(benchmark::kMillisecond);
#endif

#ifdef LIMNER_BENCH_CAIRO
void BM_CairoRepeat(benchmark::State& state) {
  const int side = Side(state);
  const std::vector<uint8_t> bytes = TileBytes(side);
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
  uint8_t* data = cairo_image_surface_get_data(tile);
  const int stride = cairo_image_surface_get_stride(tile);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const uint8_t* p = bytes.data() + (size_t(y) * side + x) * 3;
      reinterpret_cast<uint32_t*>(data + size_t(y) * stride)[x] =
          uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
  cairo_surface_mark_dirty(tile);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
  cairo_t* cr = cairo_create(surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  const double offset = side / 4;
  for (auto _ : state) {
    cairo_set_source_surface(cr, tile, offset - side, offset - side);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_paint(cr);
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  cairo_surface_destroy(tile);
  state.SetItemsProcessed(state.iterations() * int64_t(W) * H);
}
BENCHMARK(BM_CairoRepeat)->Arg(64)->Arg(300)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!ImgEngineStart()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  ImgEngineStop();
  benchmark::Shutdown();
  return 0;
}
