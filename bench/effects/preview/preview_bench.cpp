// The live preview of two effect dialogs in the started program, Blur (12151, radius 5) and Line
// smoothing (12166), over a 6000 x 4000 RGB document whose result pane shows 1920 x 1080 device
// pixels at 25, 100 and 400 % (at 25 % the whole image, 1500 x 1000): the time from a posted
// Preview (command 93, a parameter change pending) to the repainted result pane; beside it the
// engine's run of the same descriptor over the visible area (FxRun, the whole image as bounds),
// and pixman scaling that area onto the pane (PIXMAN_OP_SRC, r8g8b8). The goal is a build's
// time over the engine's run at most twice pixman's. Compare the rows of one run
// (--benchmark_repetitions=3, the minimums).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/ui/bench_app.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "effects/dialogs/effect_dialogs.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/image_view_ctl.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/table3x3.h"
#include "effects/engine/window_filter.h"
#include "effects/table_effects.h"
#include "effects/window_effects.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/wnd.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"
#include "ui/shell/image_view.h"

#ifdef LIMNER_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000, kPaneWidth = 1920, kPaneHeight = 1080;
constexpr int32_t kRes = 3779528;  // 96 dots per inch in dots per 1000 m
constexpr UINT WM_DRIVE = WM_APP + 9;

uint8_t Shade(int32_t x, int32_t y, int k) { return uint8_t((x * (k + 1) + y * (3 - k)) >> 2); }

void Pump() {
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_REMOVE);) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// The program started with the document open in a window.
CImageDocument* Document() {
  static CImageDocument* doc = [] {
    EffectDialogsInstall();  // the image view's class comes with the shell's start
    CImageApp* app = StartBenchApp("preview");
    ImageHeader* base = ImgCreate(IMG_RGB24, kWidth, kHeight, kRes, kRes, IMG_STORE_TILES, nullptr,
                                  nullptr);
    if (!base) std::abort();
    std::vector<uint8_t> row(size_t(kWidth) * 3);
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x)
        for (int k = 0; k < 3; ++k) row[size_t(x) * 3 + k] = Shade(x, y, k);
      if (!ImgWriteRect(base, 0, y, kWidth, 1, kWidth * 3, row.data(), 0)) std::abort();
    }
    DocRecord* record = DocFromBitmap(base);
    if (!record || !app->OpenDocRecord(record)) std::abort();
    Pump();
    return dynamic_cast<CImageDocument*>(record->document);
  }();
  return doc;
}

// Runs `steps` with the effect dialog once its modal loop shows it.
std::function<void(HWND)> g_steps;
LRESULT CALLBACK DriverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_DRIVE) return DefWindowProcA(window, message, wParam, lParam);
  const HWND front = GetActiveWindow();
  if (!dynamic_cast<CEffectDlg*>(CWnd::FromHandlePermanent(front))) {
    PostMessageA(window, WM_DRIVE, 0, 0);
    return 0;
  }
  auto steps = std::move(g_steps);
  g_steps = nullptr;
  steps(front);
  return 0;
}

HWND Driver() {
  static HWND driver = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DriverProc;
    wc.lpszClassName = "PreviewBenchDriver";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  }();
  return driver;
}

// Zoom = device / image of the percent.
ImageViewScale ScaleOf(int64_t percent) {
  if (percent == 25) return {4, -4, 1, 1};
  if (percent == 400) return {1, -1, 4, 4};
  return {1, -1, 1, 1};
}

// Both panes made 1920 x 1080 inside their border, side by side, the source view at the zoom
// about the image's centre.
void Arrange(HWND dialog, int64_t percent) {
  const int w = kPaneWidth + 2 * IV_BORDER, h = kPaneHeight + 2 * IV_BORDER;
  MoveWindow(dialog, 0, 0, 2 * w + 40, h + 200, TRUE);
  MoveWindow(GetDlgItem(dialog, FXD_SOURCE_VIEW), 10, 10, w, h, TRUE);
  MoveWindow(GetDlgItem(dialog, FXD_RESULT_VIEW), w + 20, 10, w, h, TRUE);
  CEffectDlg* dlg = dynamic_cast<CEffectDlg*>(CWnd::FromHandlePermanent(dialog));
  ImageViewSetImageRect(dialog, FXD_SOURCE_VIEW, dlg->sourceImage, ShellDisplay(),
                        &dlg->sourceRect);
  const ImageViewScale scale = ScaleOf(percent);
  ImageViewSetScale(dialog, FXD_SOURCE_VIEW, &scale);
  const POINT centre = {kWidth / 2, kHeight / 2};
  ImageViewSetCenter(dialog, FXD_SOURCE_VIEW, &centre);
  Pump();
}

CEffectCommand* Command(int64_t effect, CImageDocument* doc) {
  if (effect == 12151) return new CWindowEffect12151(doc);
  return new CTableEffect12166(doc);
}

double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void Cases(benchmark::internal::Benchmark* b) {
  for (int effect : {12151, 12166})
    for (int percent : {25, 100, 400}) b->Args({effect, percent});
  b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least)->UseRealTime();
}

// The visible rect of the zoom about the centre, as the source view shows it.
RectL Visible(int64_t percent) {
  const ImageViewScale s = ScaleOf(percent);
  const int32_t w = std::min(kWidth, kPaneWidth * s.imageX / s.deviceX);
  const int32_t h = std::min(kHeight, kPaneHeight * s.imageX / s.deviceX);
  const int32_t x0 = (kWidth - w) / 2, y0 = (kHeight - h) / 2;
  return {x0, y0 + h - 1, x0 + w - 1, y0};
}

void BM_PreviewBuild(benchmark::State& state) {
  CImageDocument* doc = Document();
  CEffectCommand* command = Command(state.range(0), doc);
  g_effectDlgLayout = 1;
  long pixels = 0;
  g_steps = [&](HWND dialog) {
    CEffectDlg* dlg = dynamic_cast<CEffectDlg*>(CWnd::FromHandlePermanent(dialog));
    if (state.range(0) == 12151) {
      SliderSetValue(dialog, 121, 5);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(121, 0), 0);
    }
    Arrange(dialog, state.range(1));
    const HWND pane = GetDlgItem(dialog, FXD_RESULT_VIEW);
    for (auto _ : state) {
      dlg->pending = 1;  // a changed parameter: the effect runs again
      PostMessageA(dialog, WM_COMMAND, FXD_PREVIEW_1, 0);
      Pump();
      UpdateWindow(pane);
    }
    RectL visible;
    ImageViewGetVisibleRect(dialog, FXD_SOURCE_VIEW, &visible);
    pixels = long(RectWidth(visible)) * RectHeight(visible);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  };
  PostMessageA(Driver(), WM_DRIVE, 0, 0);
  command->AskParameters();
  delete command;
  state.counters["visible"] = double(pixels);
}
BENCHMARK(BM_PreviewBuild)->Apply(Cases);

void BM_EngineVisible(benchmark::State& state) {
  ImageHeader* source = Document()->record->objects->bitmap;
  const RectL visible = Visible(state.range(1));
  ImageHeader* out =
      ImgCreate(IMG_RGB24, RectWidth(visible), RectHeight(visible), kRes, kRes, IMG_STORE_STRIP,
                nullptr, nullptr);
  EffectDesc* desc = state.range(0) == 12151 ? FxMakeWindowMean(IMG_RGB24, 5, 100)
                                             : FxMakeLineSmooth(IMG_RGB24, 50);
  RectL whole, bounds;
  RectOfImage(&whole, out);
  RectOfImage(&bounds, source);
  for (auto _ : state)
    if (FxRun(out, source, &whole, &visible, &bounds, desc, nullptr) != FX_DONE) std::abort();
  FxFree(desc);
  ImgFree(out);
  state.counters["visible"] = double(RectWidth(visible)) * RectHeight(visible);
}
BENCHMARK(BM_EngineVisible)->Apply(Cases);

#ifdef LIMNER_BENCH_PIXMAN
// The visible area of an r8g8b8 copy of the document scaled nearest neighbour onto an r8g8b8
// pane of the device size.
void BM_PixmanVisible(benchmark::State& state) {
  const int32_t stride = (kWidth * 3 + 3) / 4 * 4;
  static std::vector<uint32_t>* bits = [&] {
    auto* b = new std::vector<uint32_t>(size_t(stride) / 4 * kHeight);
    auto* bytes = reinterpret_cast<uint8_t*>(b->data());
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x)
        for (int k = 0; k < 3; ++k)
          bytes[size_t(kHeight - 1 - y) * stride + size_t(x) * 3 + k] = Shade(x, y, k);
    return b;
  }();
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_r8g8b8, kWidth, kHeight, bits->data(),
                                                 stride);
  const ImageViewScale s = ScaleOf(state.range(1));
  const RectL visible = Visible(state.range(1));
  const int32_t dw = RectWidth(visible) * s.deviceX / s.imageX;
  const int32_t dh = RectHeight(visible) * s.deviceX / s.imageX;
  const int32_t dstride = (dw * 3 + 3) / 4 * 4;
  std::vector<uint32_t> pane(size_t(dstride) / 4 * dh);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_r8g8b8, dw, dh, pane.data(), dstride);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_int_to_fixed(s.imageX) / s.deviceX,
                              pixman_int_to_fixed(s.imageX) / s.deviceX);
  pixman_image_set_transform(src, &t);
  const int32_t left = visible.x0 * s.deviceX / s.imageX;
  const int32_t top = (kHeight - 1 - visible.top) * s.deviceX / s.imageX;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, left, top, 0, 0, 0, 0, dw, dh);
    benchmark::DoNotOptimize(pane.data());
  }
  pixman_image_unref(dst);
  pixman_image_unref(src);
}
BENCHMARK(BM_PixmanVisible)->Apply([](benchmark::internal::Benchmark* b) {
  for (int percent : {25, 100, 400}) b->Args({0, percent});
  b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
});
#endif

}  // namespace

BENCHMARK_MAIN();
