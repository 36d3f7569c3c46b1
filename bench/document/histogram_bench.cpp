// The histogram dialog's scan of a 4000 x 3000 RGB image: counted in the dialog's bands of
// 300 x 300 pixels, one histogram request a band, beside the whole image in one request and
// beside libvips' hist_find over the same pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/raster/scratch_cache.h"
#include "document/dialogs/histogram_stats.h"
#include "raster/cache/tile_iter.h"
#include "raster/composite/histogram.h"
#include "raster/image.h"
#include "raster/image_rec.h"

#ifdef LIMNER_BENCH_VIPS
#include <vips/vips.h>
#endif

namespace {

// Measures counting the levels of one large image in three ways: band by band with the counts
// summed, in a single request, and with libvips. The first two share a tiled image that is built
// on first use; libvips gets a flat buffer filled by the same level formula. All three report
// pixels per second over the same 12 million pixels, so their rates compare directly.
constexpr int32_t kWidth = 4000, kHeight = 3000;

// Gives each channel its own pattern, cut to the low 8 bits: x = 100, y = 10, channel 2 gives 300
// ^ 30 = 306, stored as 50.
uint8_t Level(int32_t x, int32_t y, int channel) { return uint8_t((x * (channel + 1)) ^ (y * 3)); }

ImageHeader* TheImage() {
  static ImageHeader* image = [] {
    ImageHeader* im =
        ImgCreate(IMG_RGB24, kWidth, kHeight, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    const RectL all = {0, kHeight - 1, kWidth - 1, 0};
    TileIter iter;
    for (TileRec* tile = TileIterFirst(&iter, im, &all, 0); tile; tile = TileIterNext(&iter)) {
      for (int32_t y = tile->rect.bottom; y <= tile->rect.top; ++y) {
        uint8_t* row = tile->data + int64_t{y - tile->rect.bottom} * tile->rowBytes;
        for (int32_t x = tile->rect.x0; x <= tile->rect.x1; ++x) {
          uint8_t* p = row + int64_t{x - tile->rect.x0} * 3;
          for (int c = 0; c < 3; ++c) p[c] = Level(x, y, c);
        }
      }
    }
    TileIterEnd(&iter);
    return im;
  }();
  return image;
}

// Returns false when the request fails. The total is asked for but dropped, as the callers use
// only the counters.
bool Count(ImageHeader* image, const RectL& area, uint32_t* counts) {
  uint32_t total = 0;
  return ImgHistogram({image, area, nullptr, {}, nullptr, {}, counts, &total}) != 0;
}

void BM_ScanInBands(benchmark::State& state) {
  ImageHeader* image = TheImage();
  const RectL scan = {0, kHeight - 1, kWidth - 1, 0};
  std::vector<uint32_t> counts(HIST_COUNTERS), tables(HIST_COUNTERS);
  for (auto _ : state) {
    // The sums start from zero in every pass. A 32-bit counter has ample room, since a level can
    // occur at most 12 million times in a channel.
    std::fill(tables.begin(), tables.end(), 0u);
    RectL band = HistFirstBand(scan);
    do {
      RectL area;
      // 300 does not divide 4000, so the band is cut to the scan before counting. The cut goes
      // into a separate rectangle, which leaves band whole for HistNextBand to step from. The sum
      // relies on each request leaving only its own area's counts.
      if (RectIntersect(&area, &band, &scan) && Count(image, area, counts.data()))
        for (int i = 0; i < HIST_COUNTERS; ++i) tables[size_t(i)] += counts[size_t(i)];
    } while (HistNextBand(&band, scan));
    benchmark::DoNotOptimize(tables.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}

void BM_ScanInOnePass(benchmark::State& state) {
  ImageHeader* image = TheImage();
  std::vector<uint32_t> counts(HIST_COUNTERS);
  const RectL all = {0, kHeight - 1, kWidth - 1, 0};
  for (auto _ : state) benchmark::DoNotOptimize(Count(image, all, counts.data()));
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}

BENCHMARK(BM_ScanInBands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanInOnePass)->Unit(benchmark::kMillisecond);

#ifdef LIMNER_BENCH_VIPS
void BM_VipsHistFind(benchmark::State& state) {
  // Static because libvips reads the pixels in place and the buffer must outlive the image made
  // from it.
  static std::vector<uint8_t> pixels = [] {
    std::vector<uint8_t> p(size_t(kWidth) * kHeight * 3);
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x)
        for (int c = 0; c < 3; ++c) p[(size_t(y) * kWidth + x) * 3 + size_t(c)] = Level(x, y, c);
    return p;
  }();
  if (VIPS_INIT("histogram-bench")) {
    state.SkipWithError("libvips does not start");
    return;
  }
  // Each pass counts again rather than taking the cached answer.
  vips_cache_set_max(0);
  VipsImage* in = vips_image_new_from_memory(pixels.data(), pixels.size(), kWidth, kHeight, 3,
                                             VIPS_FORMAT_UCHAR);
  for (auto _ : state) {
    VipsImage* out = nullptr;
    if (vips_hist_find(in, &out, nullptr) == 0) {
      size_t size = 0;
      // Writing to memory makes libvips deliver the finished bins. The buffer belongs to the
      // caller, so it is freed in each pass along with the output image.
      void* bins = vips_image_write_to_memory(out, &size);
      benchmark::DoNotOptimize(bins);
      g_free(bins);
      g_object_unref(out);
    }
  }
  g_object_unref(in);
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_VipsHistFind)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) { return RunWithScratchCache(argc, argv, "histogram-bench"); }
