// ImgHandleCopyOut of a 6000 x 4000 24-bit handle in tiles through a per-channel filter, beside
// vips_maplut with the same table on one thread.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "color/filter.h"
#include "color/filter_chain.h"
#include "raster/cache/tile_cache.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "render/image_handle.h"

#ifdef LIMNER_PEER_VIPS
#include <vips/vips.h>
#endif

namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000;

// A pattern every row of which differs.
void FillRows(ImageHeader* image) {
  std::vector<uint8_t> row(size_t(image->rowBytes));
  for (int32_t y = 0; y < kHeight; ++y) {
    // Bytes wrap modulo 256. Each row starts 13 higher than the one below it: row 0 at 0, row 1 at
    // 13.
    for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i * 7 + size_t(y) * 13);
    ImgWriteRect(image, 0, y, kWidth, 1, int32_t(row.size()), row.data(), 0);
  }
}

// The cache is started and stopped inside the function, outside the timed loop, because the
// library may call it several times while it settles the iteration count. Image, handle and filter
// chain are released before the cache stops.
void BM_ImgHandleCopyOut(benchmark::State& state) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string swap = std::string(tmp ? tmp : "/tmp") + "/";
  TileCacheStart(60, 0, 65536, 20, 0, swap.c_str(), swap.c_str(), nullptr);
  ImgHandle* handle = ImgHandleCreate(IMG_RGB24, nullptr, kWidth, kHeight, 0, 0, IMG_HANDLE_TILES);
  FillRows(handle->image);
  const ColorRec grey = ClrPlain(CLR_RGB, 128, 128, 128, 0);
  ClrFilterChain* filter = ClrFilterChainCreate();
  ClrFilterChainAdd(filter, ClrFilterCreate(&grey, 100, CLR_FILTER_INVERT));
  // The chain remains this function's to free, which it does only after the handle that uses it is
  // gone.
  ImgHandleSetFilter(handle, filter);
  // One output image serves all iterations, so its creation is not timed.
  ImageHeader* out = ImgHandleNewStripOutImage(handle, kWidth, kHeight);
  for (auto _ : state) benchmark::DoNotOptimize(ImgHandleCopyOut(out, 0, 0, kWidth, kHeight, handle, 0, 0));
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 3);
  ImgFree(out);
  ImgHandleFree(handle);
  ClrFilterChainFree(filter);
  TileCacheStop();
}
BENCHMARK(BM_ImgHandleCopyOut)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef LIMNER_PEER_VIPS
void BM_VipsMapLut(benchmark::State& state) {
  VIPS_INIT("bench");
  vips_concurrency_set(1);
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 3);
  // The quotient is the row number, as a row holds 18000 bytes.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + i / (kWidth * 3) * 13);
  uint8_t table[256 * 3];
  // All three bands get the same inversion: level 0 maps to 255, level 200 to 55.
  for (int i = 0; i < 256; ++i) table[3 * i] = table[3 * i + 1] = table[3 * i + 2] = uint8_t(255 - i);
  // libvips does not copy this memory, so pixels and table must outlive the images made over them.
  VipsImage* in = vips_image_new_from_memory(pixels.data(), pixels.size(), kWidth, kHeight, 3,
                                             VIPS_FORMAT_UCHAR);
  VipsImage* lut = vips_image_new_from_memory(table, sizeof table, 256, 1, 3, VIPS_FORMAT_UCHAR);
  for (auto _ : state) {
    VipsImage* mapped = nullptr;
    vips_maplut(in, &mapped, lut, nullptr);
    size_t bytes = 0;
    // vips_maplut only sets up the operation; the pixels are computed here, into a new buffer that
    // g_free releases.
    void* result = vips_image_write_to_memory(mapped, &bytes);
    benchmark::DoNotOptimize(result);
    g_free(result);
    g_object_unref(mapped);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 3);
  g_object_unref(lut);
  g_object_unref(in);
}
BENCHMARK(BM_VipsMapLut)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

// The library's own main is enough, since the benchmark above starts the tile cache itself.
BENCHMARK_MAIN();
