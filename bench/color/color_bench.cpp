// Colour conversion speed: ClrConvert over a million records per model pair, and the row
// converters over a megapixel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/color/noise.h"
#include "color/cms_rows.h"
#include "color/convert.h"

namespace {

// Times colour conversion record by record and by whole rows, on noise that is the same on every
// run. Each benchmark fills its buffers before the timed loop, so only the converter is measured,
// and reports colours or pixels per second. The row benchmark is a template that takes the
// converter and its pixel sizes as arguments.
constexpr int RECORDS = 1000000;
constexpr int SIDE = 1000;  // rows of SIDE pixels, SIDE rows: one megapixel

// A million records of one model, converted from random RGB colours.
std::vector<ColorRec> Records(int model) {
  const std::vector<uint8_t> noise = NoiseBytes(3 * RECORDS);
  std::vector<ColorRec> records(RECORDS);
  for (int i = 0; i < RECORDS; ++i) {
    const ColorRec rgb = {CLR_RGB, CLR_KIND_PLAIN, nullptr,
                          {noise[3 * i], noise[3 * i + 1], noise[3 * i + 2], 0}};
    // The record already holds the RGB colour when the call is made, and rgb stays a separate
    // source that writes to the record can't change.
    records[i] = rgb;
    ClrConvert(&records[i], model, &rgb);
  }
  return records;
}

void BM_ClrConvert(benchmark::State& state) {
  const int from = static_cast<int>(state.range(0));
  const int to = static_cast<int>(state.range(1));
  const std::vector<ColorRec> src = Records(from);
  std::vector<ColorRec> dst(RECORDS);
  for (auto _ : state) {
    for (int i = 0; i < RECORDS; ++i) ClrConvert(&dst[i], to, &src[i]);
    benchmark::DoNotOptimize(dst.data());
    // With DoNotOptimize on the pointer, this makes the compiler assume the buffer is read, so the
    // writes stay in the loop.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * RECORDS);
}
BENCHMARK(BM_ClrConvert)
    ->ArgNames({"from", "to"})
    ->Args({CLR_RGB, CLR_CMYK})
    ->Args({CLR_CMYK, CLR_RGB})
    ->Args({CLR_RGB, CLR_LAB})
    ->Args({CLR_LAB, CLR_RGB})
    ->Args({CLR_RGB, CLR_HSB})
    ->Args({CLR_HSB, CLR_RGB})
    ->Unit(benchmark::kMillisecond);

using RowConverter = int (*)(const CmsProfileTable*, uint8_t*, const uint8_t*, int, int);

// Source and destination rows of SIDE pixels with the given bytes per pixel (3 is padded).
template <RowConverter convert, int SrcBytes, int DstBytes>
void BM_Rows(benchmark::State& state) {
  // Three-byte rows take their length from CmsRowStride3; the others are packed, so six inks take
  // 6 * 1000 = 6000 bytes.
  const auto rowBytes = [](int bytes) { return bytes == 3 ? CmsRowStride3(SIDE) : bytes * SIDE; };
  const std::vector<uint8_t> src = NoiseBytes(static_cast<size_t>(rowBytes(SrcBytes)) * SIDE);
  std::vector<uint8_t> dst(static_cast<size_t>(rowBytes(DstBytes)) * SIDE);
  for (auto _ : state) {
    convert(nullptr, dst.data(), src.data(), SIDE, SIDE);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}
// The two numbers must fit the converter's pixel formats, since they alone size its buffers: here
// 4 bytes of CMYK in and 3 of RGB out.
BENCHMARK(BM_Rows<CmsCmykToRgbRows, 4, 3>)->Name("CmsCmykToRgbRows")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rows<CmsRgbToCmykRows, 3, 4>)->Name("CmsRgbToCmykRows")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rows<CmsCmykToLabRows, 4, 3>)->Name("CmsCmykToLabRows")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rows<CmsLabToCmykRows, 3, 4>)->Name("CmsLabToCmykRows")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rows<CmsLabToRgbRows, 3, 3>)->Name("CmsLabToRgbRows")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rows<CmsRgbToLabRows, 3, 3>)->Name("CmsRgbToLabRows")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rows<CmsRgbToSixInkRows, 3, 6>)
    ->Name("CmsRgbToSixInkRows")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
