// Redrawing a 1920 x 1080 view of a 24-megapixel B, G, R image in the tile cache at 33, 100 and
// 300 % into a memory device context, beside pixman's nearest-neighbour scaled composite of the
// same view from the image's pixels in one block (run with --benchmark_repetitions=5 on a loaded
// machine and compare the minimums); and, apart, the 100 % view drawn and
// presented through the X11 backend, on a server whose screen holds the window, for example:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/rel/bin/bench_raster_screen
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/backend/x11/x11.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/objects.h"
#include "bench/raster/scratch_cache.h"
#include "raster/cache/tile_iter.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/screen/blit_geometry.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"

#ifdef LIMNER_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int32_t kImageWidth = 6000, kImageHeight = 4000;
constexpr int32_t kViewWidth = 1920, kViewHeight = 1080;

uint8_t Blue(int32_t x, int32_t y) { return uint8_t(x + 3 * y); }
uint8_t Green(int32_t x, int32_t y) { return uint8_t(x ^ y); }
uint8_t Red(int32_t x, int32_t y) { return uint8_t(x * y >> 4); }

// The image in the tile cache, made once.
struct Picture {
  ImageHeader* image;
  Picture() {
    image =
        ImgCreate(IMG_RGB24, kImageWidth, kImageHeight, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    const RectL all = {0, kImageHeight - 1, kImageWidth - 1, 0};
    TileIter iter;
    for (TileRec* t = TileIterFirst(&iter, image, &all, 0); t; t = TileIterNext(&iter)) {
      for (int32_t y = t->rect.bottom; y <= t->rect.top; ++y) {
        uint8_t* p = TileRowAddress(t, y);
        for (int32_t x = t->rect.x0; x <= t->rect.x1; ++x, p += 3) {
          p[0] = Blue(x, y), p[1] = Green(x, y), p[2] = Red(x, y);
        }
      }
    }
    TileIterEnd(&iter);
  }
};

Picture& ThePicture() {
  static Picture picture;
  return picture;
}

// Zoom in percent as device : image extents, and the image pixel at the view's top left
// (counted from the image's top): the view about the image's centre.
struct Zoom {
  int32_t device, image;
  int32_t left, top;
};
Zoom ZoomOf(int64_t percent) {
  const int32_t device = percent == 300 ? 3 : 1, image = percent == 33 ? 3 : 1;
  const int32_t left = kImageWidth / 2 - kViewWidth * image / device / 2;
  const int32_t top = kImageHeight / 2 - kViewHeight * image / device / 2;
  // Whole multiples of the image extent, so that pixman's source offsets are whole pixels.
  return {device, image, left / image * image, top / image * image};
}

// The minimum over repetitions beside the mean and median.
double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The zooms of a redraw, in milliseconds, with that minimum.
void Zooms(benchmark::internal::Benchmark* b) {
  b->Arg(33)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
}

// The view's geometry: the image centre at the view's centre.
struct View {
  DrawContext* ctx;
  BlitGeometry g;
  explicit View(int64_t percent) : ctx(CtxCreate()) {
    const Zoom z = ZoomOf(percent);
    CtxSetScale(ctx, z.device, z.device, z.image, -z.image);
    const POINT deviceOrigin = {0, 0};
    const POINT imageOrigin = {z.left, kImageHeight - 1 - z.top};
    CtxSetDeviceOrigin(nullptr, ctx, &deviceOrigin);
    CtxSetImageOrigin(nullptr, ctx, &imageOrigin);
    const RectL all = {0, kImageHeight - 1, kImageWidth - 1, 0};
    ImgBlitSetup(ctx, &g, &all, 0, 0);
  }
  ~View() { CtxFree(ctx); }
  int Draw(DisplayContext* display, HDC dc) const {
    return ImgDisplayDrawMapped(display, ctx, dc, 0, 0, kViewWidth, kViewHeight,
                                ThePicture().image, &g, nullptr);
  }
};

void BM_DisplayRedraw(benchmark::State& state) {
  ThePicture();
  DisplayContext* display = ImgDisplayCreate();
  const HDC dc = CreateCompatibleDC(0);
  const HBITMAP bitmap = CreateBitmap(kViewWidth, kViewHeight, 1, 32, nullptr);
  SelectObject(dc, bitmap);
  const View view(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(view.Draw(display, dc));
  state.SetItemsProcessed(state.iterations() * kViewWidth * kViewHeight);
  DeleteDC(dc);
  DeleteObject(bitmap);
  ImgDisplayFree(display);
}
BENCHMARK(BM_DisplayRedraw)->Apply(Zooms);

// Drawn into the window's surface and presented, each frame ending when the server has it.
void BM_DisplayPresentX11(benchmark::State& state) {
  ThePicture();
  Backend* b = X11BackendOpen(X11Options{});
  if (b == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  BackendSurfaceDesc desc;
  desc.frame = BF_POPUP;
  desc.rect = {0, 0, kViewWidth, kViewHeight};
  const BackendSurface s = b->CreateSurface(desc);
  b->ShowSurface(s, true, false);
  // The window's backing surface, and a device context over it as the window layer makes one.
  Surface pixels;
  SurfaceInit(&pixels, kViewWidth, kViewHeight, 32);
  const HDC dc = GdiCreateSurfaceDC(&pixels, {0, 0}, nullptr);
  DisplayContext* display = ImgDisplayCreate();
  const View view(state.range(0));
  const RECT all = {0, 0, kViewWidth, kViewHeight};
  for (auto _ : state) {
    view.Draw(display, dc);
    b->Present(s, pixels, &all, 1);
  }
  state.SetItemsProcessed(state.iterations() * kViewWidth * kViewHeight);
  DeleteDC(dc);
  ImgDisplayFree(display);
  b->DestroySurface(s);
}
BENCHMARK(BM_DisplayPresentX11)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef LIMNER_BENCH_PIXMAN
// The same pixels in one block of r8g8b8 rows, and pixman's nearest-neighbour transform of the
// view onto an x8r8g8b8 destination.
void BM_PixmanRedraw(benchmark::State& state) {
  const size_t rowBytes = size_t(kImageWidth) * 3;
  std::vector<uint32_t> bits(rowBytes * kImageHeight / 4);
  auto* bytes = reinterpret_cast<uint8_t*>(bits.data());
  for (int32_t y = 0; y < kImageHeight; ++y) {
    uint8_t* p = bytes + size_t(kImageHeight - 1 - y) * rowBytes;
    for (int32_t x = 0; x < kImageWidth; ++x, p += 3) {
      p[0] = Blue(x, y), p[1] = Green(x, y), p[2] = Red(x, y);
    }
  }
  std::vector<uint32_t> view(size_t(kViewWidth) * kViewHeight);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_r8g8b8, kImageWidth, kImageHeight,
                                                 bits.data(), int(rowBytes));
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kViewWidth, kViewHeight,
                                                 view.data(), kViewWidth * 4);
  // A scale transform (none at 100 %), the view's place given as the source offset.
  const Zoom z = ZoomOf(state.range(0));
  if (z.device != z.image) {
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_int_to_fixed(z.image) / z.device,
                                pixman_int_to_fixed(z.image) / z.device);
    pixman_image_set_transform(src, &t);
  }
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  const int32_t srcX = z.left * z.device / z.image, srcY = z.top * z.device / z.image;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, srcX, srcY, 0, 0, 0, 0, kViewWidth,
                             kViewHeight);
    benchmark::DoNotOptimize(view.data());
  }
  state.SetItemsProcessed(state.iterations() * kViewWidth * kViewHeight);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanRedraw)->Apply(Zooms);
#endif

}  // namespace

int main(int argc, char** argv) { return RunWithScratchCache(argc, argv, "screen"); }
