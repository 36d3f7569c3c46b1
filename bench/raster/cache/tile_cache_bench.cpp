// The tile cache over an image of twice its budget: an 18,918 x 18,918 RGB image (about 1 GiB)
// under a budget of 512 MiB (the memory figure is set through the kernel layer's hook), every
// tile written, then read back and checksummed, with the peak resident memory and the swap
// bytes reported beside the budget, and the time the benchmark spends on its own painting and
// checksums (timed around those calls), to be taken off the fill and the read. Also lock and
// unlock of a resident tile, and the tile codec on smooth, noisy and paletted tiles. The swap
// folder is $LIMNER_SWAP_DIR (else /tmp); it needs about 1 GiB free.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/kernel/memory.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_cache.h"
#include "raster/cache/tile_codec.h"
#include "raster/cache/tile_form.h"
#include "raster/image.h"

namespace {

constexpr int64_t kBudget = int64_t{512} << 20;
constexpr int32_t kSide = 18918;
constexpr int32_t kPage = 65536;

std::string SwapFolder() {
  const char* dir = getenv("LIMNER_SWAP_DIR");
  std::string folder = dir && dir[0] ? dir : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

// Physical memory for which 60 percent of what lies beyond 10,000,000 bytes is the budget.
void SetBudget(int64_t budget) {
  MEMORYSTATUS figures = {};
  figures.dwLength = sizeof(figures);
  figures.dwTotalPhys = figures.dwAvailPhys =
      static_cast<SIZE_T>((budget * 100 + 59) / 60 + 10000000);
  figures.dwTotalPageFile = figures.dwAvailPageFile = figures.dwTotalPhys;
  MemStatusSetHook(&figures);
}

double PeakResidentMiB() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// Bytes of the swap files in the folder (named by the cache's prefix).
double SwapMiB(const std::string& folder) {
  double bytes = 0;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      struct stat st;
      if (std::string(e->d_name).rfind("lsw", 0) == 0 &&
          stat((folder + e->d_name).c_str(), &st) == 0) {
        bytes += static_cast<double>(st.st_size);
      }
    }
    closedir(dir);
  }
  return bytes / (1 << 20);
}

// A photograph-like tile: a ramp with a little noise.
void Paint(uint8_t* data, int32_t rowBytes, const RectL& rect, std::mt19937& rng) {
  for (int32_t y = rect.bottom; y <= rect.top; ++y) {
    uint8_t* p = data + int64_t{y - rect.bottom} * rowBytes;
    for (int32_t x = rect.x0; x <= rect.x1; ++x, p += 3) {
      const uint32_t noise = rng();
      p[0] = static_cast<uint8_t>(x / 64 + (noise & 7));
      p[1] = static_cast<uint8_t>(y / 64 + (noise >> 3 & 7));
      p[2] = static_cast<uint8_t>((x + y) / 128 + (noise >> 6 & 7));
    }
  }
}

uint64_t Sum(const uint8_t* data, int32_t rowBytes, const RectL& rect) {
  uint64_t h = 1469598103934665603ull;
  const int32_t bytes = (rect.x1 - rect.x0 + 1) * 3;
  for (int32_t y = rect.bottom; y <= rect.top; ++y) {
    const uint8_t* p = data + int64_t{y - rect.bottom} * rowBytes;
    for (int32_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  return h;
}

// Argument: whether swapped tiles are coded.
void BM_ImageOfTwiceTheBudget(benchmark::State& state) {
  const std::string folder = SwapFolder();
  const int compress = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SetBudget(kBudget);
    if (!TileCacheStart(60, 1024, kPage, 20, compress, folder.c_str(), "", nullptr)) {
      state.SkipWithError("the tile cache does not start");
      break;
    }
    ImageHeader* image = ImgCreate(IMG_RGB24, kSide, kSide, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    if (!image) {
      state.SkipWithError("no image");
      TileCacheStop();
      break;
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::mt19937 rng(1);
    uint64_t written = 0, read = 0;
    Clock::duration ownFill{}, ownRead{};
    bool ok = true;
    for (int32_t r = 0; r < image->tilesDown && ok; ++r) {
      for (int32_t c = 0; c < image->tilesAcross && ok; ++c) {
        TileRec* tile = &image->tileRows[r][c];
        ok = TileLockForWrite(tile);
        if (!ok) break;
        const auto before = Clock::now();
        Paint(tile->data, tile->rowBytes, tile->rect, rng);
        written ^= Sum(tile->data, tile->rowBytes, tile->rect) + r * 7919 + c;
        ownFill += Clock::now() - before;
        TileUnlock(tile);
      }
    }
    const auto filled = Clock::now();
    const double swap = SwapMiB(folder);
    for (int32_t r = 0; r < image->tilesDown && ok; ++r) {
      for (int32_t c = 0; c < image->tilesAcross && ok; ++c) {
        TileRec* tile = &image->tileRows[r][c];
        ok = TileLockForRead(tile);
        if (!ok) break;
        const auto before = Clock::now();
        read ^= Sum(tile->data, tile->rowBytes, tile->rect) + r * 7919 + c;
        ownRead += Clock::now() - before;
        TileUnlock(tile);
      }
    }
    const auto done = Clock::now();
    if (!ok || read != written) state.SkipWithError("a tile failed or came back changed");
    state.counters["image_MiB"] = static_cast<double>(image->totalBytes) / (1 << 20);
    state.counters["budget_MiB"] = static_cast<double>(kBudget >> 20);
    state.counters["usage_MiB"] = static_cast<double>(TileCacheUsage()) / (1 << 20);
    state.counters["peak_rss_MiB"] = PeakResidentMiB();
    state.counters["swap_MiB"] = swap;
    state.counters["fill_s"] = std::chrono::duration<double>(filled - start).count();
    state.counters["read_s"] = std::chrono::duration<double>(done - filled).count();
    state.counters["own_fill_s"] = std::chrono::duration<double>(ownFill).count();
    state.counters["own_read_s"] = std::chrono::duration<double>(ownRead).count();
    ImgFree(image);
    TileCacheStop();
    MemStatusSetHook(nullptr);
  }
}
BENCHMARK(BM_ImageOfTwiceTheBudget)
    ->ArgName("compress")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void BM_LockUnlockResident(benchmark::State& state) {
  SetBudget(64 << 20);
  TileCacheStart(60, 1024, kPage, 20, 1, SwapFolder().c_str(), "", nullptr);
  ImageHeader* image = ImgCreate(IMG_GRAY8, 512, 512, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  TileRec* tile = &image->tileRows[1][1];
  for (auto _ : state) {
    TileLockForRead(tile);
    benchmark::DoNotOptimize(tile->data);
    TileUnlock(tile);
  }
  state.SetItemsProcessed(state.iterations());
  ImgFree(image);
  TileCacheStop();
  MemStatusSetHook(nullptr);
}
BENCHMARK(BM_LockUnlockResident);

// Tile contents for the codec: 0 smooth RGB, 1 noisy RGB, 2 a paletted tile of flat areas.
std::vector<uint8_t> CodecTile(int kind) {
  std::vector<uint8_t> page(kPage, 0);
  std::mt19937 rng(kind);
  for (int32_t i = 0; i < 151 * 432; ++i) {
    const int32_t x = i % 432, y = i / 432;
    switch (kind) {
      case 0: page[i] = static_cast<uint8_t>(x / 3 + y + (rng() & 3)); break;
      case 1: page[i] = static_cast<uint8_t>(rng()); break;
      default: page[i] = static_cast<uint8_t>((x / 40 + y / 30) % 6); break;
    }
  }
  return page;
}

const char* const kKindNames[] = {"smooth_rgb", "noisy_rgb", "flat_paletted"};

void BM_TileEncode(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  std::vector<uint8_t> page = CodecTile(kind);
  const int32_t type = kind == 2 ? IMG_PALETTED : IMG_RGB24;
  const int32_t rowBytes = kind == 2 ? 256 : 432;
  TileCodecState* codec = TileCodecCreate();
  std::vector<uint8_t> out(kPage);
  int32_t length = 0;
  for (auto _ : state) {
    TileEncodeForm(codec, out.data(), page.data(), rowBytes, type, nullptr, &length, kPage);
    benchmark::DoNotOptimize(length);
  }
  state.SetBytesProcessed(state.iterations() * kPage);
  state.counters["ratio"] = static_cast<double>(kPage) / length;
  state.SetLabel(kKindNames[kind]);
  TileCodecFree(codec);
}
BENCHMARK(BM_TileEncode)->DenseRange(0, 2);

void BM_TileDecode(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  std::vector<uint8_t> page = CodecTile(kind);
  const int32_t type = kind == 2 ? IMG_PALETTED : IMG_RGB24;
  const int32_t rowBytes = kind == 2 ? 256 : 432;
  TileCodecState* codec = TileCodecCreate();
  std::vector<uint8_t> form(kPage), back(kPage);
  int32_t length = 0;
  TileEncodeForm(codec, form.data(), page.data(), rowBytes, type, nullptr, &length, kPage);
  for (auto _ : state) {
    if (length >= kPage) {
      std::copy(form.begin(), form.end(), back.begin());
    } else {
      TileDecode(codec, back.data(), form.data() + 4, length - 4, kPage, type, rowBytes,
                 TileFormKind(form.data()));
      TilePredict(back.data(), rowBytes, type, kPage, TileFormMode(form.data()));
    }
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(state.iterations() * kPage);
  state.SetLabel(kKindNames[kind]);
  TileCodecFree(codec);
}
BENCHMARK(BM_TileDecode)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
