// The open dialog's preview: a 6000 x 4000 photo-like RGB image as JPEG (quality 90) and PNG,
// read as the dialog reads it when the file is chosen (`ReadFilePreview` into 96 x 96 pixels)
// and drawn into a 96 x 96 bitmap as the dialog paints it; beside `vipsthumbnail --size 96` of
// the same file. Each benchmark is named <who>_preview/<format>; bench/io/dialogs/run.sh prints
// our time over vips's. Vips's times run from starting the program to its exit. The frame
// preview's step is in frame_step_bench.cpp.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/io/register.h"
#include "bench/raster/photo_like.h"
#include "bench/raster/ppm.h"
#include "foundation/temp_storage.h"
#include "io/dialogs/flt_open_dialog.h"
#include "io/filter/filter_api.h"
#include "io/import/row_sinks.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"
#include "raster/image.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"
#include "bench/io/dialogs/file_layer.h"
#include "tests/io/formats/format_harness.h"

namespace {

constexpr int WIDTH = 6000, HEIGHT = 4000, SIDE = 96;

struct Format {
  const char* name;
  const char* vipsSuffix;  // the file name's end that makes vips save so
};
const Format FORMATS[] = {{"jpeg", ".jpg[Q=90]"}, {"png", ".png[compression=6]"}};

struct Shared {
  std::string photo[2];
  DisplayContext* display = nullptr;
  HDC dc = 0;
};

}  // namespace

void StartFileLayer() {
  static const bool started = [] {
    if (!IoFixtureStart() || !TempStorageStartup() || !IoStartTileCache() || !StartShippedLayer())
      std::abort();
    FltSetImportSinks(ImportSinkImage, ImportSinkTempFile, ImportSinkHost);
    std::atexit(IoFixtureStop);
    return true;
  }();
  (void)started;
}

namespace {

const Shared& Setup() {
  static const Shared shared = [] {
    Shared s;
    StartFileLayer();
    const std::vector<uint8_t> bgr = PhotoLike(WIDTH, HEIGHT, 13);
    const std::string ppm = IoScratchFolder() + "source.ppm";
    if (!WritePpm(ppm, bgr.data(), WIDTH, HEIGHT)) std::abort();
    for (int i = 0; i < 2; ++i) {
      const std::string file = IoScratchFolder() + "photo" + FORMATS[i].vipsSuffix;
      int status = -1;
      RunProgram({"vips", "copy", ppm, file}, &status);
      if (status != 0) std::abort();
      s.photo[i] = file.substr(0, file.find('['));
    }
    std::remove(ppm.c_str());
    // The preview area's pixels: a bitmap of its size in a memory context of the screen.
    s.display = ImgDisplayCreate();
    s.dc = CreateCompatibleDC(0);
    if (s.display == nullptr || s.dc == 0) std::abort();
    SelectObject(s.dc, CreateCompatibleBitmap(GetDC(0), SIDE, SIDE));
    return s;
  }();
  return shared;
}

int32_t Going(int32_t, void*) { return 1; }

void OursPreview(benchmark::State& state, int format) {
  const Shared& s = Setup();
  for (auto _ : state) {
    int32_t width = 0, height = 0;
    ImageHeader* image = ReadFilePreview(s.photo[format].c_str(), 0, SIDE, Going, &width, &height);
    const RECT fit = FitPreview({0, 0, SIDE, SIDE}, width, height);
    const RECT dest = {fit.left, fit.top, fit.right - 1, fit.bottom - 1};
    if (image == nullptr || !ImgDisplayDraw(s.display, s.dc, image, &dest, nullptr))
      state.SkipWithError("no preview");
    ImgFree(image);
  }
}

void VipsPreview(benchmark::State& state, int format) {
  const std::string& path = Setup().photo[format];
  const std::string out = IoScratchFolder() + "thumb.png";
  for (auto _ : state) {
    int status = -1;
    RunProgram({"vipsthumbnail", "--size", std::to_string(SIDE), "-o", out, path}, &status);
    if (status != 0) state.SkipWithError("vipsthumbnail failed");
  }
}

const int REGISTERED = [] {
  for (int i = 0; i < 2; ++i) {
    const std::string name = FORMATS[i].name;
    Register("ours_preview/" + name, [i](benchmark::State& s) { OursPreview(s, i); });
    Register("vips_preview/" + name, [i](benchmark::State& s) { VipsPreview(s, i); });
  }
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
