// Files opened as documents: `ImportFile` of an 8000 x 6000 photo-like RGB image as PNG, JPEG
// (quality 90) and LZW TIFF, beside `vips copy` of the same file into a vips image; and
// `ImportFileArea` of a 1000 x 1000 area in the middle of a 20000 x 20000 tiled LZW TIFF beside
// `vips crop` of it. Vips writes every file from the same pixels. Each benchmark is named
// <who>_<step>/<format>; bench/io/import/run.sh prints our time over vips's.
// The times are whole calls: ours from the path to the document record, vips's from starting
// the program to its exit.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/io/register.h"
#include "bench/raster/photo_like.h"
#include "bench/raster/ppm.h"
#include "document/doc_record.h"
#include "foundation/temp_storage.h"
#include "io/filter/filter_api.h"
#include "io/import/import_run.h"
#include "io/import/row_sinks.h"
#include "tests/io/formats/format_harness.h"

namespace {

constexpr int WIDTH = 8000, HEIGHT = 6000;
constexpr int AREA_SIDE = 20000, AREA = 1000, AREA_AT = 9000;

struct Format {
  const char* name;
  const char* vipsSuffix;  // the file name's end that makes vips save so
};
const Format FORMATS[] = {{"png", ".png[compression=6]"},
                          {"jpeg", ".jpg[Q=90]"},
                          {"tiff", ".tif[compression=lzw,predictor=horizontal]"}};

void Vips(const std::vector<std::string>& argv) {
  int status = -1;
  RunProgram(argv, &status);
  if (status != 0) std::abort();
}

// The files, written once by vips: the photo in each format and the large tiled TIFF.
struct Files {
  std::string photo[3];
  std::string tiled;
};

const Files& Shared() {
  static const Files files = [] {
    Files f;
    // The program's services an import uses: the swap folders an area is read through, the
    // tile cache, and the filter layer with the program's row sinks.
    if (!IoFixtureStart() || !TempStorageStartup() || !IoStartTileCache() || !StartShippedLayer())
      std::abort();
    FltSetImportSinks(ImportSinkImage, ImportSinkTempFile, ImportSinkHost);
    std::atexit(IoFixtureStop);
    std::vector<uint8_t> bgr = PhotoLike(WIDTH, HEIGHT, 11);
    const std::string ppm = IoScratchFolder() + "source.ppm";
    if (!WritePpm(ppm, bgr.data(), WIDTH, HEIGHT)) std::abort();
    bgr = {};
    for (int i = 0; i < 3; ++i) {
      const std::string file = IoScratchFolder() + "photo" + FORMATS[i].vipsSuffix;
      Vips({"vips", "copy", ppm, file});
      f.photo[i] = file.substr(0, file.find('['));
    }
    // The photo repeated past 20000 pixels a side, cut to that size, in 256-pixel tiles.
    const std::string repeated = IoScratchFolder() + "repeated.v";
    Vips({"vips", "replicate", ppm, repeated, "3", "4"});
    f.tiled = IoScratchFolder() + "tiled.tif";
    Vips({"vips", "crop", repeated, f.tiled + "[tile,tile-width=256,tile-height=256,compression=lzw,predictor=horizontal]",
          "0", "0", std::to_string(AREA_SIDE), std::to_string(AREA_SIDE)});
    std::remove(repeated.c_str());
    std::remove(ppm.c_str());
    return f;
  }();
  return files;
}

void OursRead(benchmark::State& state, int format) {
  const std::string& path = Shared().photo[format];
  for (auto _ : state) {
    DocRecord* record = ImportFile(nullptr, path.c_str(), IMPORT_PROGRESS_WAIT);
    if (record == nullptr) state.SkipWithError("the file was not read");
    else DocFree(&record);
  }
}

void OursArea(benchmark::State& state) {
  const std::string& path = Shared().tiled;
  const int32_t area[4] = {AREA_AT, AREA_AT, AREA_AT + AREA - 1, AREA_AT + AREA - 1};
  for (auto _ : state) {
    DocRecord* record = ImportFileArea(nullptr, path.c_str(), area, IMPORT_PROGRESS_WAIT);
    if (record == nullptr || record->width != AREA) state.SkipWithError("the area was not read");
    if (record) DocFree(&record);
  }
}

void VipsRun(benchmark::State& state, const std::vector<std::string>& argv) {
  for (auto _ : state) {
    int status = -1;
    RunProgram(argv, &status);
    if (status != 0) state.SkipWithError("vips failed");
  }
}

const int REGISTERED = [] {
  for (int i = 0; i < 3; ++i) {
    const std::string name = FORMATS[i].name;
    Register("ours_read/" + name, [i](benchmark::State& s) { OursRead(s, i); });
    Register("vips_read/" + name, [i](benchmark::State& s) {
      VipsRun(s, {"vips", "copy", Shared().photo[i], IoScratchFolder() + "read.v"});
    });
  }
  Register("ours_area/tiff_tiled", OursArea);
  Register("vips_area/tiff_tiled", [](benchmark::State& s) {
    const std::string at = std::to_string(AREA_AT), side = std::to_string(AREA);
    VipsRun(s, {"vips", "crop", Shared().tiled, IoScratchFolder() + "area.v", at, at, side, side});
  });
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
