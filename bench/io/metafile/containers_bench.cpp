// A 24-bit DIB of 10^8 pixels (8000 x 12500: a pixel map's rows hold at most 32767 bytes, so
// 10000 pixels of 4 bytes do not fit one) converted from "BM" to "PM" and back to "BM" between
// files, and ImageMagick's `convert big.bmp out.bmp` of the same file in the same run. Both count
// the DIB's bytes once a run; the ratio of the times is ours over ImageMagick's.
// At 10000 x 10000 the pixel map is refused (shown once, by its answer); what goes out there is
// the DIB itself: the file read into a packed DIB and written as "BM" into a little-endian
// exchange file, beside `convert` of that file. The same pixels as an engine image in tiles
// under a tile cache of 60 MB, so that tiles swap: the file's rows read into the tiles band by
// band, and the image written as "RI" from its tiles, each beside that `convert`.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "io/metafile/bmc_convert.h"
#include "io/metafile/bmc_write.h"
#include "platform/base/bytes.h"
#include "platform/kernel/memory.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_cache.h"
#include "raster/image.h"
#include "render/image_handle.h"

extern char** environ;

namespace {

std::string Scratch(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/limner-bench-" + std::to_string(getpid()) +
         "-" + name;
}

struct BigDib {
  int32_t width, height;
  std::string path;

  int64_t Bytes() const { return 54 + int64_t(width) * 3 * height; }
};

// The files made, removed at the end.
std::vector<std::string>& MadeFiles() {
  static std::vector<std::string> files;
  return files;
}

// Smooth colours with noise, written once as a DIB file.
BigDib MakeBmp(int32_t width, int32_t height, const char* name) {
  const BigDib dib{width, height, Scratch(name)};
  const uint32_t row = uint32_t(width) * 3, image = row * uint32_t(height);
  uint8_t h[54] = {'B', 'M'};
  LePutU32(h + 2, 54 + image);
  LePutU32(h + 10, 54);
  LePutU32(h + 14, 40);
  LePutU32(h + 18, uint32_t(width));
  LePutU32(h + 22, uint32_t(height));
  LePutU16(h + 26, 1);
  LePutU16(h + 28, 24);
  LePutU32(h + 34, image);
  LePutU32(h + 38, 2835);
  LePutU32(h + 42, 2835);
  FILE* f = std::fopen(dib.path.c_str(), "wb");
  std::fwrite(h, 1, sizeof h, f);
  std::mt19937 random(3);
  std::vector<uint8_t> bytes(row);
  for (int32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < row; ++x) bytes[x] = uint8_t((x + uint32_t(y)) / 64 + (random() & 7));
    std::fwrite(bytes.data(), 1, bytes.size(), f);
  }
  std::fclose(f);
  MadeFiles().push_back(dib.path);
  return dib;
}

const BigDib& Big() {
  static const BigDib dib = MakeBmp(8000, 12500, "big.bmp");
  return dib;
}

const BigDib& Square() {
  static const BigDib dib = MakeBmp(10000, 10000, "square.bmp");
  return dib;
}

bool Convert(const std::string& from, uint16_t fromMark, const std::string& to, uint16_t toMark) {
  HMMIO src = mmioOpenA(from.c_str(), nullptr, MMIO_READ);
  HMMIO dst = mmioOpenA(to.c_str(), nullptr, MMIO_CREATE | MMIO_READWRITE);
  const LONG size = src ? mmioSeek(src, 0, SEEK_END) : -1;
  bool done = false;
  if (src && dst && size > 0 && mmioSeek(src, 0, SEEK_SET) == 0) {
    const BmcEnd source{fromMark, src, size};
    BmcEnd dest{toMark, dst, 0};
    done = BmcConvert(&source, &dest, BMC_SOURCE_HEADER) == 0;
  }
  if (src) mmioClose(src, 0);
  if (dst) mmioClose(dst, 0);
  return done;
}

void ours_dib_pm_dib(benchmark::State& state) {
  const BigDib& big = Big();
  const std::string pm = Scratch("big.pm"), back = Scratch("back.bmp");
  for (auto _ : state) {
    if (!Convert(big.path, BMC_MARK_BM, pm, BMC_MARK_PM) ||
        !Convert(pm, BMC_MARK_PM, back, BMC_MARK_BM))
      state.SkipWithError("conversion failed");
  }
  state.SetBytesProcessed(state.iterations() * big.Bytes());
  std::remove(pm.c_str());
  std::remove(back.c_str());
}

void RunConvert(benchmark::State& state, const BigDib& dib) {
  const std::string out = Scratch("magick.bmp");
  const char* convert = access("/usr/bin/convert", X_OK) == 0 ? "/usr/bin/convert" : "convert";
  for (auto _ : state) {
    char* argv[] = {const_cast<char*>(convert), const_cast<char*>(dib.path.c_str()),
                    const_cast<char*>(out.c_str()), nullptr};
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, convert, nullptr, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || status != 0)
      state.SkipWithError("convert failed");
  }
  state.SetBytesProcessed(state.iterations() * dib.Bytes());
  std::remove(out.c_str());
}

void magick_convert_bmp(benchmark::State& state) { RunConvert(state, Big()); }

// 40000-byte rows: the conversion must answer 259, having written no pixel map.
void ours_dib_pm_refused_10k(benchmark::State& state) {
  const BigDib& dib = Square();
  const std::string pm = Scratch("square.pm");
  for (auto _ : state) {
    if (Convert(dib.path, BMC_MARK_BM, pm, BMC_MARK_PM))
      state.SkipWithError("a pixel map of 40000-byte rows was written");
  }
  std::remove(pm.c_str());
}

// The file read into a packed DIB and written as "BM" into an exchange file of its own.
void ours_dib_write_10k(benchmark::State& state) {
  const BigDib& dib = Square();
  const std::string out = Scratch("square.out");
  std::vector<char> packed(size_t(dib.Bytes() - 14));
  for (auto _ : state) {
    HMMIO in = mmioOpenA(dib.path.c_str(), nullptr, MMIO_READ);
    HMMIO file = mmioOpenA(out.c_str(), nullptr, MMIO_CREATE | MMIO_READWRITE);
    BmcWriterState writer;
    BmcWriterStateInit(&writer, file, 1);
    const LONG packedBytes = LONG(packed.size());
    int32_t written = 0;
    const bool done = in && file && mmioSeek(in, 14, SEEK_SET) == 14 &&
                      mmioRead(in, packed.data(), packedBytes) == packedBytes &&
                      BmcWriteDib(&writer, packed.data(), int32_t(dib.Bytes()), &written) == 0 &&
                      written == dib.Bytes();
    if (in) mmioClose(in, 0);
    if (file) mmioClose(file, 0);
    if (!done) state.SkipWithError("the DIB was not written");
  }
  state.SetBytesProcessed(state.iterations() * dib.Bytes());
  std::remove(out.c_str());
}

void magick_convert_bmp_10k(benchmark::State& state) { RunConvert(state, Square()); }

// The tile cache over a budget of 60 MB (60 % of a reported 110 MB), its swap files in a folder
// of its own.
struct SmallCache {
  std::string folder = Scratch("swap") + "/";
  bool started = false;

  SmallCache() {
    std::filesystem::create_directories(folder);
    MEMORYSTATUS figures = {};
    figures.dwLength = sizeof figures;
    figures.dwTotalPhys = figures.dwAvailPhys = figures.dwTotalPageFile =
        figures.dwAvailPageFile = 110000000;
    MemStatusSetHook(&figures);
    started = TileCacheStart(60, 0, 65536, 20, 1, folder.c_str(), folder.c_str(), nullptr) == 1;
  }
  ~SmallCache() {
    if (started) TileCacheStop();
    MemStatusSetHook(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

int32_t ReadRows(void* file, void* data, int32_t bytes) {
  return mmioRead(HMMIO(reinterpret_cast<uintptr_t>(file)), static_cast<char*>(data), bytes);
}

// The square's rows from its file into the handle's tiles.
bool LoadSquare(ImgHandle* handle) {
  HMMIO in = mmioOpenA(Square().path.c_str(), nullptr, MMIO_READ);
  const bool done = in && mmioSeek(in, 54, SEEK_SET) == 54 &&
                    BmcImageRowsIn(ReadRows, reinterpret_cast<void*>(uintptr_t(in)), handle, 24, Square().width * 3);
  if (in) mmioClose(in, 0);
  return done;
}

// Tiles whose pixels are not in memory pages: in the swap files, or held as one colour.
double TilesOut(const ImgHandle* handle) {
  const ImageHeader* image = handle ? handle->image : nullptr;
  int out = 0;
  for (int32_t r = 0; image && r < image->tilesDown; ++r)
    for (int32_t c = 0; c < image->tilesAcross; ++c) out += !TileInMemory(&image->tileRows[r][c]);
  return out;
}

ImgHandle* TiledSquare() {
  const BigDib& dib = Square();
  return ImgHandleWrap(ImgCreate(IMG_RGB24, dib.width, dib.height, 2835000, 2835000,
                                 IMG_STORE_TILES, nullptr, nullptr),
                       1);
}

void ours_tiled_rows_in_10k(benchmark::State& state) {
  const BigDib& dib = Square();
  SmallCache cache;
  ImgHandle* handle = cache.started ? TiledSquare() : nullptr;
  for (auto _ : state) {
    if (!handle || !LoadSquare(handle)) state.SkipWithError("the rows were not stored");
  }
  state.SetBytesProcessed(state.iterations() * dib.Bytes());
  state.counters["tiles_out"] = TilesOut(handle);
  ImgHandleFree(handle);
}

void ours_tiled_write_image_10k(benchmark::State& state) {
  const BigDib& dib = Square();
  SmallCache cache;
  ImgHandle* handle = cache.started ? TiledSquare() : nullptr;
  if (!handle || !LoadSquare(handle)) state.SkipWithError("the rows were not stored");
  const std::string out = Scratch("square.ri");
  for (auto _ : state) {
    if (!handle) break;
    HMMIO file = mmioOpenA(out.c_str(), nullptr, MMIO_CREATE | MMIO_READWRITE);
    BmcWriterState writer;
    BmcWriterStateInit(&writer, file, 1);
    int32_t written = 0;
    const bool done = file && BmcWriteImage(&writer, handle->image, nullptr, 0, &written) == 0 &&
                      written > dib.width * 3 * dib.height;
    if (file) mmioClose(file, 0);
    if (!done) state.SkipWithError("the image was not written");
  }
  state.SetBytesProcessed(state.iterations() * dib.Bytes());
  state.counters["tiles_out"] = TilesOut(handle);
  ImgHandleFree(handle);
  std::remove(out.c_str());
}

BENCHMARK(ours_dib_pm_dib)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(magick_convert_bmp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ours_dib_pm_refused_10k)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(3);
BENCHMARK(ours_dib_write_10k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(magick_convert_bmp_10k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ours_tiled_rows_in_10k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ours_tiled_write_image_10k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const std::string& file : MadeFiles()) std::remove(file.c_str());
  return 0;
}
