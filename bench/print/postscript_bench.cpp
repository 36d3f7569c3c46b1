// One 6000 x 4000 RGB image as a PostScript page: PsWriteImage in hexadecimal and in ASCII85
// text of run-length packed rows, and cairo's level-2 PostScript surface painting the same
// pixels once. Each run writes a file; the counter `bytes` is its size.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "geometry/matrix.h"
#include "platform/mmio/mmio.h"
#include "print/postscript/ps_image.h"
#include "print/print_job.h"
#include "raster/image.h"
#include "raster/rect.h"
#include "render/image_ref.h"

#if LIMNER_PEER_CAIRO
#include <cairo-ps.h>
#include <cairo.h>
#endif

namespace {

// Times writing one synthetic page image to a file under /tmp by two routes that take their pixels
// from the same formula. The image is made before the timed loop, which covers opening, writing
// and closing the file. After the loop the finished file is measured, then removed, so the next
// case can reuse its path.
constexpr int kW = 6000, kH = 4000;

// A photograph-like image: smooth gradients with some noise, so that runs are short.
uint8_t Sample(int x, int y, int c) {
  // The shift keeps the top three bits of a 32-bit hash, so the noise is 0 to 7 and the same on
  // every run.
  const uint32_t noise = (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 29;
  // The sum can pass 255 and wraps: x = 5999, y = 3999, c = 2 gives 249 + 249 + 120 = 618 plus
  // noise, stored as 106 plus noise.
  return uint8_t((x / 24 + y / 16 + c * 60) + noise);
}

ImageRef* TestImage() {
  // Made on the first call and kept until the process ends, so both argument runs share it.
  static ImageRef* image = [] {
    ImageHeader* pixels = ImgCreate(IMG_RGB24, kW, kH, 300, 300, IMG_STORE_STRIP, nullptr, nullptr);
    for (int y = 0; y < kH; ++y) {
      uint8_t* row = ImgPixelAddress(pixels, 0, y);
      for (int x = 0; x < kW; ++x)
        for (int c = 0; c < 3; ++c) row[3 * x + c] = Sample(x, y, c);
    }
    ImageRef* ref = ImageRefFromImage(pixels);
    ImgFree(pixels);
    return ref;
  }();
  return image;
}

std::string OutPath() { return "/tmp/limner-bench-ps-" + std::to_string(getpid()) + ".ps"; }

// A file that cannot be examined counts as 0 bytes.
int64_t FileBytes(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? int64_t(info.st_size) : 0;
}

void BM_PsWriteImage(benchmark::State& state) {
  ImageRef* image = TestImage();
  const std::string path = OutPath();
  const RectL rect{0, kH * 847, kW * 847, 0};
  const Matrix2D identity{1, 0, 0, 0, 1, 0};
  for (auto _ : state) {
    PrintJob* job = PrnJobCreate();
    PrnOutputStateCreate(job);
    PrnSetOutputMode(job, PRN_MODE_FILE);
    // Argument 0 gives 0x400; argument 1 adds bit 17, giving 0x20400, for ASCII85.
    job->colorFlags = (1u << 10) | (state.range(0) ? (1u << 17) : 0);
    job->imageRect = PrnRect{0, 0, 0, 0};
    job->printerDevice = mmioOpenA(path.c_str(), nullptr, MMIO_CREATE | MMIO_WRITE);
    PsWriteImage(job, image, kW, -kH, &rect, &identity, nullptr, nullptr);
    mmioClose(job->printerDevice, 0);
    // The handle is already closed, so the job must not carry it into PrnJobFree.
    job->printerDevice = 0;
    PrnJobFree(job);
  }
  state.counters["bytes"] = double(FileBytes(path));
  unlink(path.c_str());
}
BENCHMARK(BM_PsWriteImage)->Arg(0)->Arg(1)->ArgNames({"ascii85"})->Unit(benchmark::kMillisecond)
    ->Iterations(1);

#if LIMNER_PEER_CAIRO
void BM_CairoPsImage(benchmark::State& state) {
  cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
  uint8_t* data = cairo_image_surface_get_data(pixels);
  const int stride = cairo_image_surface_get_stride(pixels);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t* p = data + y * stride + 4 * x;
      p[0] = Sample(x, y, 0), p[1] = Sample(x, y, 1), p[2] = Sample(x, y, 2), p[3] = 255;
    }
  cairo_surface_mark_dirty(pixels);
  const std::string path = OutPath();
  for (auto _ : state) {
    // The page is sized in points: at 0.24 point a pixel it measures 1440 x 960, and the scale
    // below matches.
    cairo_surface_t* ps = cairo_ps_surface_create(path.c_str(), kW * 0.24, kH * 0.24);
    cairo_ps_surface_restrict_to_level(ps, CAIRO_PS_LEVEL_2);
    cairo_t* cr = cairo_create(ps);
    cairo_scale(cr, 0.24, 0.24);
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Finishing writes out the rest of the document, so that work is timed too.
    cairo_surface_finish(ps);
    cairo_surface_destroy(ps);
  }
  state.counters["bytes"] = double(FileBytes(path));
  unlink(path.c_str());
  cairo_surface_destroy(pixels);
}
BENCHMARK(BM_CairoPsImage)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace

BENCHMARK_MAIN();
