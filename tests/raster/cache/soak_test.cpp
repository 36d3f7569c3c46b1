// Soak: four threads lock, write and unlock tiles of images of their own at random, all in the
// one cache, over a working set of four times the budget; every tile's checksum is checked at
// the end, and stopping the cache leaves no swap file.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "cache_fixture.h"
#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/workers.h"

namespace {

constexpr int32_t kPage = 65536;
constexpr int kThreads = 4;
constexpr int kTilesPerThread = 20;  // four threads: four times a budget of 20 pages
constexpr int kSteps = 1500;

uint64_t Checksum(const uint8_t* p) {
  uint64_t h = 1469598103934665603ull;
  for (int32_t i = 0; i < kPage; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Writes one of three kinds of content (noise, a ramp, one value) so that swapped pages take
// raw, coded and solid forms.
void Write(uint8_t* p, std::mt19937& rng) {
  const uint32_t kind = rng() % 3;
  const uint8_t base = static_cast<uint8_t>(rng());
  for (int32_t i = 0; i < kPage; ++i) {
    p[i] = kind == 0 ? static_cast<uint8_t>(rng()) : kind == 1 ? static_cast<uint8_t>(base + i / 256) : base;
  }
}

struct Worker {
  std::vector<ImageHeader*> images;  // two images of ten tiles
  std::vector<uint64_t> sums;        // expected checksum of each tile
  int failures = 0;

  TileRec* Tile(int i) { return &images[i / 10]->tileRows[i % 10][0]; }

  void Run(uint32_t seed) {
    std::mt19937 rng(seed);
    for (int step = 0; step < kSteps; ++step) {
      const int i = static_cast<int>(rng() % kTilesPerThread);
      TileRec* tile = Tile(i);
      if (rng() % 2) {
        if (!TileLockForWrite(tile)) {
          ++failures;
          continue;
        }
        Write(tile->data, rng);
        sums[i] = Checksum(tile->data);
      } else {
        if (!TileLockForRead(tile)) {
          ++failures;
          continue;
        }
        if (Checksum(tile->data) != sums[i]) ++failures;
      }
      TileUnlock(tile);
    }
  }
};

class TileCacheSoak : public CacheTest {};

TEST_F(TileCacheSoak, FourThreadsOverFourTimesTheBudget) {
  ASSERT_TRUE(Start(kOneBlock));
  std::vector<Worker> workers(kThreads);
  std::vector<uint8_t> zero(kPage, 0);
  for (auto& w : workers) {
    for (int k = 0; k < 2; ++k) {
      w.images.push_back(ImgCreate(IMG_GRAY8, 256, 2560, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
      ASSERT_EQ(w.images.back()->storage, IMG_STORE_TILES);
    }
    w.sums.assign(kTilesPerThread, Checksum(zero.data()));
  }
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { workers[t].Run(1000 + t); });
  for (auto& th : threads) th.join();
  ImgWorkersDrain();  // evicted tiles may still be on their way to the swap files
  EXPECT_GT(CountFiles(folder1_) + CountFiles(folder2_), 0) << "the working set was swapped";

  for (auto& w : workers) {
    EXPECT_EQ(w.failures, 0);
    for (int i = 0; i < kTilesPerThread; ++i) {
      TileRec* tile = w.Tile(i);
      ASSERT_TRUE(TileLockForRead(tile));
      EXPECT_EQ(Checksum(tile->data), w.sums[i]) << "tile " << i;
      TileUnlock(tile);
    }
    for (ImageHeader* image : w.images) ImgFree(image);
  }
}

}  // namespace
