// Presenting a 1920 x 1080 surface on an X server: the backend through MIT-SHM and through
// XPutImage, and, as the peer, cairo's Xlib surface painting the same pixels. Every frame
// changes a row and ends when the server has drawn it. Run it on a server whose screen holds
// the whole window, for example:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/rel/bin/bench_platform_x11
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/backend/x11/x11.h"

#ifdef LIMNER_BENCH_CAIRO
#include <cairo-xlib.h>
#endif

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void Fill(Surface* s) {
  SurfaceInit(s, kWidth, kHeight, 32);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) SurfaceRow(*s, y)[x] = (uint32_t)(x * 7 + y * 13) & 0xFFFFFF;
}

// A new row each frame, so that nothing can be kept from the frame before.
void Touch(Surface* s, int64_t frame) {
  uint32_t* row = SurfaceRow(*s, (int)(frame % kHeight));
  for (int x = 0; x < kWidth; ++x) row[x] ^= 0x010101;
}

void Present(benchmark::State& state, bool sharedMemory) {
  X11Options options;
  options.sharedMemory = sharedMemory;
  Backend* b = X11BackendOpen(options);
  if (b == nullptr || X11PresentsThroughSharedMemory(b) != sharedMemory) {
    state.SkipWithError("no X server, or it lacks MIT-SHM");
    return;
  }
  BackendSurfaceDesc desc;
  desc.frame = BF_POPUP;
  desc.rect = {0, 0, kWidth, kHeight};
  const BackendSurface s = b->CreateSurface(desc);
  b->ShowSurface(s, true, false);
  Surface pixels;
  Fill(&pixels);
  const RECT all = {0, 0, kWidth, kHeight};
  int64_t frame = 0;
  for (auto _ : state) {
    Touch(&pixels, frame++);
    b->Present(s, pixels, &all, 1);  // returns once the server has the pixels
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  b->DestroySurface(s);
}

void BM_PresentSharedMemory(benchmark::State& state) { Present(state, true); }
BENCHMARK(BM_PresentSharedMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PresentPutImage(benchmark::State& state) { Present(state, false); }
BENCHMARK(BM_PresentPutImage)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef LIMNER_BENCH_CAIRO
void BM_CairoXlibPaint(benchmark::State& state) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  XSetWindowAttributes a = {};
  a.override_redirect = True;
  a.background_pixmap = None;
  const int screen = DefaultScreen(d);
  const Window w =
      XCreateWindow(d, RootWindow(d, screen), 0, 0, kWidth, kHeight, 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWBackPixmap, &a);
  XMapWindow(d, w);
  XSync(d, False);
  cairo_surface_t* target =
      cairo_xlib_surface_create(d, w, DefaultVisual(d, screen), kWidth, kHeight);
  Surface pixels;
  Fill(&pixels);
  cairo_surface_t* image =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.pixels),
                                          CAIRO_FORMAT_RGB24, kWidth, kHeight, kWidth * 4);
  cairo_t* cr = cairo_create(target);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  int64_t frame = 0;
  for (auto _ : state) {
    Touch(&pixels, frame++);
    cairo_surface_mark_dirty(image);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_surface_flush(target);
    XSync(d, False);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  cairo_destroy(cr);
  cairo_surface_destroy(image);
  cairo_surface_destroy(target);
  XDestroyWindow(d, w);
  XCloseDisplay(d);
}
BENCHMARK(BM_CairoXlibPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
