// Painting a 1920 x 1080 view of a 24-megapixel RGB document at 33, 100 and 300 % into a memory
// device context through the view's painting, with the base image alone (the short path) and
// with 20 half transparent objects of 800 x 600 over it; beside pixman scaling the same base and
// compositing the same objects over it, nearest neighbour, in one run (compare the minimums of
// --benchmark_repetitions=5).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/raster/scratch_cache.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/screen/blit_geometry.h"
#include "raster/screen/display_context.h"
#include "ui/shell/image_view.h"
#include "ui/shell/view_paint.h"

#ifdef LIMNER_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int32_t kImageWidth = 6000, kImageHeight = 4000;
constexpr int32_t kViewWidth = 1920, kViewHeight = 1080;
constexpr int32_t kObjectWidth = 800, kObjectHeight = 600, kObjects = 20;

uint8_t Shade(int32_t x, int32_t y, int k) { return uint8_t(x * k + y * (3 - k)); }

// Where object n lies: spread over the image's middle, where the views look.
POINT ObjectPlace(int n) {
  return {kImageWidth / 2 - 1500 + (n % 5) * 600, kImageHeight / 2 - 1000 + (n / 5) * 400};
}

ImageHeader* Filled(int32_t w, int32_t h, int salt) {
  ImageHeader* image = ImgCreate(IMG_RGB24, w, h, 0, 0, 2, nullptr, nullptr);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = ImgPixelAddress(image, 0, y);
    for (int32_t x = 0; x < w; ++x, p += 3)
      p[0] = Shade(x, y, salt), p[1] = Shade(x, y, 1), p[2] = Shade(x, y, 2);
  }
  return image;
}

// A document with its base, and with the objects when asked, shown by a view without window;
// kept to the end of the run (a document goes with its last view).
struct Scene {
  CImageDocument& doc = *new CImageDocument;
  CImageView* view = new CImageView;
  Scene(bool objects) {
    DocRecord* record = DocFromBitmap(Filled(kImageWidth, kImageHeight, 0));
    ObjectNode* below = record->objects;
    for (int n = 0; objects && n < kObjects; ++n) {
      ObjectNode* node = NodeCreate(Filled(kObjectWidth, kObjectHeight, n % 3));
      const POINT at = ObjectPlace(n);
      node->rect = {at.x, at.y + kObjectHeight - 1, at.x + kObjectWidth - 1, at.y};
      node->opacity = 50;
      node->prev = below;
      below->next = node;
      below = node;
    }
    doc.AddView(view);
    doc.AttachRecord(record);
    view->m_ctx = CtxCreate();
    view->m_display = ShellDisplay();
    view->m_ready = 1;
  }
  // The view about the image's centre.
  void Zoom(int32_t device, int32_t image) {
    CtxSetScale(view->m_ctx, device, device, image, -image);
    const POINT imageOrigin = {0, kImageHeight - 1};
    const POINT deviceOrigin = {kViewWidth / 2 - kImageWidth * device / image / 2,
                                kViewHeight / 2 - kImageHeight * device / image / 2};
    CtxSetImageOrigin(nullptr, view->m_ctx, &imageOrigin);
    CtxSetDeviceOrigin(nullptr, view->m_ctx, &deviceOrigin);
    const RectL all = {0, kImageHeight - 1, kImageWidth - 1, 0};
    ImgBlitSetup(view->m_ctx, &view->m_geometry, &all, 0, 0);
  }
};

void Ratio(int64_t percent, int32_t* device, int32_t* image) {
  *device = percent == 300 ? 3 : 1;
  *image = percent == 33 ? 3 : 1;
}

double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void Cases(benchmark::internal::Benchmark* b) {
  for (int objects : {0, 1})
    for (int percent : {33, 100, 300}) b->Args({percent, objects});
  b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
}

void BM_PaintDocumentView(benchmark::State& state) {
  static Scene* scenes[2] = {};
  Scene*& kept = scenes[state.range(1) != 0];
  if (kept == nullptr) kept = new Scene(state.range(1) != 0);
  Scene& scene = *kept;
  int32_t device, image;
  Ratio(state.range(0), &device, &image);
  scene.Zoom(device, image);
  const HDC dc = CreateCompatibleDC(0);
  const HBITMAP bitmap = CreateBitmap(kViewWidth, kViewHeight, 1, 32, nullptr);
  SelectObject(dc, bitmap);
  const RECT all = {0, 0, kViewWidth, kViewHeight};
  for (auto _ : state)
    benchmark::DoNotOptimize(PaintDocumentView(scene.view, dc, &all, &scene.view->m_geometry, 1));
  DeleteDC(dc);
  DeleteObject(bitmap);
}
BENCHMARK(BM_PaintDocumentView)->Apply(Cases);

#ifdef LIMNER_BENCH_PIXMAN
// The base and the objects as x8r8g8b8 and a8r8g8b8 pixman images, scaled nearest neighbour
// onto the view; each object OVER at half its alpha.
struct PixmanImage {
  std::vector<uint32_t> bits;
  pixman_image_t* image;
  PixmanImage(int32_t w, int32_t h, int salt, pixman_format_code_t format) : bits(size_t(w) * h) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        bits[size_t(h - 1 - y) * w + x] = 0x80000000u | uint32_t(Shade(x, y, 2)) << 16 |
                                          uint32_t(Shade(x, y, 1)) << 8 | Shade(x, y, salt);
    image = pixman_image_create_bits(format, w, h, bits.data(), w * 4);
  }
  ~PixmanImage() { pixman_image_unref(image); }
};

void BM_PixmanPaint(benchmark::State& state) {
  int32_t device, image;
  Ratio(state.range(0), &device, &image);
  PixmanImage base(kImageWidth, kImageHeight, 0, PIXMAN_x8r8g8b8);
  std::vector<PixmanImage*> objects;
  for (int n = 0; state.range(1) && n < kObjects; ++n)
    objects.push_back(new PixmanImage(kObjectWidth, kObjectHeight, n % 3, PIXMAN_a8r8g8b8));
  std::vector<uint32_t> view(size_t(kViewWidth) * kViewHeight);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kViewWidth, kViewHeight,
                                                 view.data(), kViewWidth * 4);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_int_to_fixed(image) / device,
                              pixman_int_to_fixed(image) / device);
  for (pixman_image_t* i : {base.image}) pixman_image_set_transform(i, &t);
  for (PixmanImage* o : objects) pixman_image_set_transform(o->image, &t);
  const int32_t left = kImageWidth * device / image / 2 - kViewWidth / 2;
  const int32_t top = kImageHeight * device / image / 2 - kViewHeight / 2;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, base.image, nullptr, dst, left, top, 0, 0, 0, 0,
                             kViewWidth, kViewHeight);
    for (int n = 0; n < (int)objects.size(); ++n) {
      const POINT at = ObjectPlace(n);
      const int32_t x = at.x * device / image - left;
      const int32_t y = (kImageHeight - at.y - kObjectHeight) * device / image - top;
      pixman_image_composite32(PIXMAN_OP_OVER, objects[n]->image, nullptr, dst, 0, 0, 0, 0, x,
                               y, kObjectWidth * device / image, kObjectHeight * device / image);
    }
    benchmark::DoNotOptimize(view.data());
  }
  for (PixmanImage* o : objects) delete o;
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanPaint)->Apply(Cases);
#endif

}  // namespace

int main(int argc, char** argv) { return RunWithScratchCache(argc, argv, "paint"); }
