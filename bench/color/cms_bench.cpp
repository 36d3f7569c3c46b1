// RGB to the monitor's RGB over a megapixel through the display slot's lookup table
// (CmsApplyLut3), through the engine module (CmsApplyTable3) and through Little CMS's
// cmsDoTransform called directly with the same profiles, in turns in one run; Lab rows to RGB
// and back through the engine; and the lookup table's accuracy against the exact transform
// (mean and maximum CIE 1976 difference in the display's Lab over the megapixel of noise),
// printed once before the timings for a monitor of the sRGB primaries with gamma 2.2 (the one
// timed) and for a wide-gamut one.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/color/noise.h"
#include "color/cms_module.h"
#include "color/cms_rows.h"
#include "color/cms_slots.h"
#include "color/cms_state.h"
#include "tests/color/cms_fixture.h"
#include "tests/color/cms_icc_profiles.h"

namespace {

constexpr int SIDE = 1024;
constexpr int PIXELS = SIDE * SIDE;
constexpr int STRIDE = 3 * SIDE;
constexpr int DISPLAY_SLOT = 1;

// The installation with the real engine and a device profile of the display given; the
// direct transform goes between the same profiles.
struct Setup {
  std::vector<uint8_t> image = NoiseBytes(static_cast<size_t>(STRIDE) * SIDE);
  std::vector<uint8_t> out = std::vector<uint8_t>(image.size());
  std::string display;
  cmsHPROFILE srgb = nullptr;
  cmsHPROFILE monitor = nullptr;
  cmsHTRANSFORM direct = nullptr;
  CmsProfileTable* table = nullptr;

  Setup() {
    if (!InstallFixtureStart(COLOR_TEXTS_MODULE)) std::abort();
    UseEngine(LIMNER_CMS_MODULE);
    UseNamedProfiles();
    table = CmsTableCreate();
    srgb = cmsOpenProfileFromFile((InstallFixtureFolder() + "color/srgb.icc").c_str(), "r");
  }
  ~Setup() {
    Forget();
    cmsCloseProfile(srgb);
    CmsTableFree(table);
    InstallFixtureStop();
  }
  void Use(const std::string& icc) {
    Forget();
    display = icc;
    const std::string device = RealDeviceProfile(display);
    UseDeviceProfile(&device);
    CmsReset();
    if (!CmsEnabled() || !CmsBuildLut(DISPLAY_SLOT)) std::abort();
    monitor = cmsOpenProfileFromMem(display.data(), static_cast<cmsUInt32Number>(display.size()));
    direct = cmsCreateTransform(srgb, TYPE_BGR_8, monitor, TYPE_BGR_8, CmsIntent(1), 0);
    if (!direct) std::abort();
  }
  void Forget() {
    if (direct) cmsDeleteTransform(direct);
    if (monitor) cmsCloseProfile(monitor);
    direct = nullptr;
    monitor = nullptr;
  }
};

Setup& S() {
  static Setup setup;
  return setup;
}

void SetRate(benchmark::State& state) {
  state.counters["Mpx/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * PIXELS / 1e6, benchmark::Counter::kIsRate);
}

void BM_Lut3(benchmark::State& state) {
  Setup& s = S();
  for (auto _ : state) {
    CmsApplyLut3(s.out.data(), s.image.data(), SIDE, SIDE, STRIDE, DISPLAY_SLOT, 0);
    benchmark::DoNotOptimize(s.out.data());
  }
  SetRate(state);
}

void BM_Table3(benchmark::State& state) {
  Setup& s = S();
  for (auto _ : state) {
    CmsApplyTable3(s.out.data(), STRIDE, s.image.data(), STRIDE, 0, SIDE, SIDE, DISPLAY_SLOT, 0);
    benchmark::DoNotOptimize(s.out.data());
  }
  SetRate(state);
}

void BM_DirectTransform(benchmark::State& state) {
  Setup& s = S();
  for (auto _ : state) {
    cmsDoTransform(s.direct, s.image.data(), s.out.data(), PIXELS);
    benchmark::DoNotOptimize(s.out.data());
  }
  SetRate(state);
}

// The lookup table against the exact transform, both taken to Lab through the display.
void ReportAccuracy(const char* what) {
  Setup& s = S();
  std::vector<uint8_t> fast(s.image.size()), exact(s.image.size());
  CmsApplyLut3(fast.data(), s.image.data(), SIDE, SIDE, STRIDE, DISPLAY_SLOT, 0);
  cmsDoTransform(s.direct, s.image.data(), exact.data(), PIXELS);
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM toLab =
      cmsCreateTransform(s.monitor, TYPE_BGR_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  std::vector<cmsCIELab> a(PIXELS), b(PIXELS);
  cmsDoTransform(toLab, fast.data(), a.data(), PIXELS);
  cmsDoTransform(toLab, exact.data(), b.data(), PIXELS);
  double sum = 0, most = 0;
  for (int i = 0; i < PIXELS; ++i) {
    const double d = cmsDeltaE(&a[i], &b[i]);
    sum += d;
    most = std::max(most, d);
  }
  std::printf("lookup table against the exact transform, %s: mean dE %.3f, max dE %.3f\n", what,
              sum / PIXELS, most);
  cmsDeleteTransform(toLab);
  cmsCloseProfile(lab);
}

// Lab rows to RGB and RGB rows to Lab through the engine (slots 23 and 24), as Image > Mode
// and the display of a Lab image convert them.
void BM_LabToRgb(benchmark::State& state) {
  Setup& s = S();
  for (auto _ : state) {
    CmsLabToRgbRowsEx(nullptr, s.out.data(), STRIDE, s.image.data(), STRIDE, SIDE, SIDE);
    benchmark::DoNotOptimize(s.out.data());
  }
  SetRate(state);
}

void BM_RgbToLab(benchmark::State& state) {
  Setup& s = S();
  for (auto _ : state) {
    CmsRgbToLabRowsEx(nullptr, s.out.data(), STRIDE, s.image.data(), STRIDE, SIDE, SIDE);
    benchmark::DoNotOptimize(s.out.data());
  }
  SetRate(state);
}

BENCHMARK(BM_Lut3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Table3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectTransform)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabToRgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RgbToLab)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  S().Use(IccRgbProfile("adobe", 2.2));
  ReportAccuracy("wide-gamut monitor");
  S().Use(IccRgbProfile("srgb", 2.2));
  ReportAccuracy("monitor of the sRGB primaries, gamma 2.2");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
