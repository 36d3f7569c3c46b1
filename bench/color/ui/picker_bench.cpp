// The colour picker's field images as a drag rebuilds them: the cube, the HSB plane, the Lab
// plane and the two wheels, with a plane of N x N pixels; beside them OpenCV converting the same
// grids (HSV and Lab to RGB) on one thread.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "color/ui/picker_field.h"
#include "color/ui/picker_geometry.h"
#include "raster/image.h"

#if LIMNER_PEER_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

// A picker whose field square is N pixels wide and high, with a colour of the mode's model.
PickerState Picker(int mode, int n) {
  PickerState state{};
  state.layout = {0, 0, n + 30, n + 10};
  state.mode = mode;
  PickerLayout(&state);
  state.background = PickerButtonFace();
  switch (mode) {
    case 1: state.color = ClrPlain(CLR_RGB, 40, 90, 160, 0); break;
    case 7: state.color = ClrPlain(CLR_LAB, 150, 20, 30, 0); break;
    case 10: state.color = ClrPlain(CLR_HLS, 120, 0, 128, 200); break;
    default: state.color = ClrPlain(CLR_HSB, 200, 0, 180, 220);
  }
  return state;
}

void BM_PickerUpdateFieldImage(benchmark::State& state) {
  const int mode = int(state.range(0)), n = int(state.range(1));
  PickerState picker = Picker(mode, n);
  for (auto _ : state) {
    picker.builtMode = 0;  // the cube and the wheels rebuild too
    benchmark::DoNotOptimize(PickerUpdateFieldImage(&picker));
  }
  state.SetItemsProcessed(state.iterations() * int64_t{n} * n);
  ImgFree(picker.field);
}
// Each case warms up first, so that the first one measured is not taken on a cold processor.
BENCHMARK(BM_PickerUpdateFieldImage)
    ->ArgsProduct({{1, 3, 7, 10, 20}, {256, 512}})
    ->MinWarmUpTime(0.2)
    ->Unit(benchmark::kMillisecond);

#if LIMNER_PEER_OPENCV
// The grid of mode 3 (hue fixed, saturation across, brightness up) or of mode 7 (L fixed, a
// across, b up), converted to RGB by OpenCV.
void BM_OpenCvGrid(benchmark::State& state) {
  const bool lab = state.range(0) == 7;
  const int n = int(state.range(1));
  cv::setNumThreads(1);
  cv::Mat grid(n, n, CV_8UC3), rgb;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      cv::Vec3b& p = grid.at<cv::Vec3b>(y, x);
      p[0] = uint8_t(lab ? 150 : 200 * 255 / 359);
      p[1] = uint8_t(x * 255 / n);
      p[2] = uint8_t(255 - y * 255 / n);
    }
  }
  const int code = lab ? cv::COLOR_Lab2RGB : cv::COLOR_HSV2RGB_FULL;
  cv::cvtColor(grid, rgb, code);  // the first call builds OpenCV's tables
  for (auto _ : state) {
    cv::cvtColor(grid, rgb, code);
    benchmark::DoNotOptimize(rgb.data);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{n} * n);
}
BENCHMARK(BM_OpenCvGrid)
    ->ArgsProduct({{3, 7}, {256, 512}})
    ->MinWarmUpTime(0.2)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
