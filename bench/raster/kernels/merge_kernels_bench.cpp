// Merge kernel throughput in pixels per second: every (format, merge code, coverage variant) on
// runs of 256 and 4096 pixels, and the B, G, R MERGE_NORMAL merge of one 4096 × 4096 image onto
// another through an 8-bit coverage image, beside pixman's OVER of an x8r8g8b8 source through an
// a8 mask onto x8r8g8b8.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/raster/kernels/kernel_bench.h"
#include "raster/kernels/engine.h"
#include "raster/kernels/merge_tables.h"

#ifdef LIMNER_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

using Format = KernelFormat<MergeTable>;

// RegisterKernelRuns walks these rows: a true last field limits a row to MERGE_NORMAL, and a
// pixelBytes of 0 makes KernelRun size its buffers by bits.
const Format kFormats[] = {
    {"gray", &g_mergeTableGrayExact, 1, false},   {"gray_first", &g_mergeTableGray, 1, true},
    {"channel", &g_channelMergeTable, 3, false},  {"bgr", &g_mergeTableBgrExact, 3, false},
    {"bgr_first", &g_mergeTableBgr, 3, true},     {"lab", &g_mergeTableLabExact, 3, false},
    {"cmyk", &g_mergeTableCmykExact, 4, false},   {"cmyk_first", &g_mergeTableCmyk, 4, true},
    {"bits", &g_mergeTableBits, 0, false},
};

// RegisterKernelRuns registers only table entries that are not null, so the kernel fetched here is
// called without a check.
void KernelRun(benchmark::State& state, const Format& format, int code, int variant) {
  const uint32_t count = uint32_t(state.range(0));
  // 1-bit runs start at bit 5 of their first byte (bit 3 for the source).
  const size_t bytes = format.pixelBytes ? size_t(count) * format.pixelBytes : count / 8 + 2;
  // The two spare bytes cover the shifted start: 256 one-bit pixels from bit 5 end in the 33rd
  // byte, and 256 / 8 + 2 gives 34.
  std::vector<uint8_t> dst = RandomBytes(bytes, 1), src = RandomBytes(bytes, 2);
  std::vector<uint8_t> row0 = RandomBytes(count, 3), row1 = RandomBytes(count, 4);
  // Both rows and the constant are filled in, so one record serves every coverage variant.
  KernelCoverage cov = {row0.data(), row1.data(), 160};
  MergeArgs args = {3, nullptr, 5, nullptr, format.pixelBytes, format.pixelBytes};
  MergeKernel kernel = (*format.table)[code].entry[variant];
  for (auto _ : state) {
    // dst is not refilled between iterations, so each merge after the first works on the previous
    // result.
    kernel(&args, count, dst.data(), src.data(), &cov);
    // Makes the compiler treat the written pixels as observed, so it can't drop the stores.
    benchmark::ClobberMemory();
  }
  SetPixelRate(state, count);
}

constexpr int kSide = 4096;

void ImageMerge(benchmark::State& state) {
  const size_t rowBytes = size_t(kSide) * 3;
  std::vector<uint8_t> dst = RandomBytes(rowBytes * kSide, 5);
  std::vector<uint8_t> src = RandomBytes(rowBytes * kSide, 6);
  std::vector<uint8_t> mask = RandomBytes(size_t(kSide) * kSide, 7);
  // Looked up once outside the timed loop; the result is indexed by coverage variant.
  const MergeKernel* row = ImgKernelTable(1, 24, MERGE_NORMAL);
  MergeArgs args = {0, nullptr, 0, nullptr, 3, 3};
  for (auto _ : state) {
    for (int y = 0; y < kSide; ++y) {
      // The mask holds one byte per pixel, so row y starts at y * 4096, while the image rows are
      // 12288 bytes apart.
      KernelCoverage cov = {mask.data() + size_t(y) * kSide, nullptr, 255};
      row[COV_ROW](&args, kSide, dst.data() + y * rowBytes, src.data() + y * rowBytes, &cov);
    }
    benchmark::ClobberMemory();
  }
  SetPixelRate(state, double(kSide) * kSide);
}

#ifdef LIMNER_BENCH_PIXMAN
void ImagePixman(benchmark::State& state) {
  // pixman takes strides in bytes and needs multiples of 4; 16384 here and 4096 for the mask both
  // qualify.
  const int stride = kSide * 4;
  std::vector<uint8_t> dst = RandomBytes(size_t(stride) * kSide, 5);
  std::vector<uint8_t> src = RandomBytes(size_t(stride) * kSide, 6);
  std::vector<uint8_t> mask = RandomBytes(size_t(kSide) * kSide, 7);
  // pixman draws straight into the vectors' memory without copying it, so they must outlive the
  // three images.
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, kSide, kSide,
                                               reinterpret_cast<uint32_t*>(dst.data()), stride);
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_x8r8g8b8, kSide, kSide,
                                               reinterpret_cast<uint32_t*>(src.data()), stride);
  pixman_image_t* m = pixman_image_create_bits(PIXMAN_a8, kSide, kSide,
                                               reinterpret_cast<uint32_t*>(mask.data()), kSide);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, m, d, 0, 0, 0, 0, 0, 0, kSide, kSide);
    benchmark::ClobberMemory();
  }
  // Counted in pixels, not bytes, so the rate compares directly with ImageMerge although pixels
  // here take 4 bytes instead of 3.
  SetPixelRate(state, double(kSide) * kSide);
  pixman_image_unref(m);
  pixman_image_unref(s);
  pixman_image_unref(d);
}
#endif

int RegisterAll() {
  RegisterKernelRuns("Merge", kFormats, KernelRun);
  benchmark::RegisterBenchmark("Image/bgr_NORMAL_COV_ROW", ImageMerge)
      ->Unit(benchmark::kMillisecond);
#ifdef LIMNER_BENCH_PIXMAN
  benchmark::RegisterBenchmark("Image/pixman_OVER_x8r8g8b8_a8", ImagePixman)
      ->Unit(benchmark::kMillisecond);
#endif
  return 0;
}

}  // namespace

// Registration has to come before RunSpecifiedBenchmarks, which runs only what is registered by
// then, and the engine stays started until the last benchmark has finished.
int main(int argc, char** argv) {
  ImgEngineStart();
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ImgEngineStop();
  return 0;
}
