// Soak: four threads lock, write and unlock tiles of images of their own at random, all in the
// one cache, over a working set of four times the budget; every tile's checksum is checked at
// the end, and stopping the cache leaves no swap file.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "cache_fixture.h"
#include "raster/cache/image_fill.h"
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

// Four images sharing every tile, each written by a thread of its own in the same order, so that
// the copies of one shared tile are made at once: each thread's write lock sees the shared
// bytes, the last of the four keeps the entry itself, and every image ends with its own bytes.
TEST_F(TileCacheSoak, ThreadsWritingSharedTilesAtOnceEachGetTheirOwn) {
  ASSERT_TRUE(Start(4 * kOneBlock));
  constexpr int kTiles = 10;
  std::vector<ImageHeader*> images = {
      ImgCreate(IMG_GRAY8, 256, 256 * kTiles, 0, 0, IMG_STORE_TILES, nullptr, nullptr)};
  ASSERT_EQ(images[0]->storage, IMG_STORE_TILES);
  for (int i = 0; i < kTiles; ++i) {
    TileRec* tile = &images[0]->tileRows[i][0];
    ASSERT_TRUE(TileLockForWrite(tile));
    std::memset(tile->data, 10 + i, kPage);
    TileUnlock(tile);
  }
  for (int k = 1; k < kThreads; ++k) {
    images.push_back(ImgCloneHeader(images[0]));
    ASSERT_TRUE(ImgCopyStorage(images[k], images[0]));
  }
  std::vector<int> failures(kThreads, 0);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int i = 0; i < kTiles; ++i) {
        TileRec* tile = &images[t]->tileRows[i][0];
        if (!TileLockForWrite(tile)) {
          ++failures[t];
          continue;
        }
        std::vector<uint8_t> shared(kPage, uint8_t(10 + i));
        if (std::memcmp(tile->data, shared.data(), kPage) != 0) ++failures[t];
        std::memset(tile->data, 100 + 10 * t + i, kPage);
        TileUnlock(tile);
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(failures[t], 0) << "thread " << t;
    for (int i = 0; i < kTiles; ++i) {
      TileRec* tile = &images[t]->tileRows[i][0];
      EXPECT_FALSE(TileIsLocked(tile));
      ASSERT_TRUE(TileLockForRead(tile));
      std::vector<uint8_t> own(kPage, uint8_t(100 + 10 * t + i));
      EXPECT_EQ(std::memcmp(tile->data, own.data(), kPage), 0) << "image " << t << " tile " << i;
      TileUnlock(tile);
    }
  }
  for (ImageHeader* image : images) ImgFree(image);
}

// Four threads read-lock overlapping runs of the same tiles over and over, as the blocks of an
// effect do with their source, while a fifth writes tiles of its own over the budget, so that
// the shared tiles go to the swap store whenever they are idle and come back on their next
// lock: every read sees its tile's bytes, and once all are done no tile or record holds a lock.
TEST_F(TileCacheSoak, ThreadsReadingTheSameTilesWhileAnotherEvictsThem) {
  ASSERT_TRUE(Start(kOneBlock));
  constexpr int kShared = 8, kOwn = 30, kRun = 3;
  ImageHeader* shared = ImgCreate(IMG_GRAY8, 256, 256 * kShared, 0, 0, IMG_STORE_TILES, nullptr,
                                  nullptr);
  ImageHeader* own = ImgCreate(IMG_GRAY8, 256, 256 * kOwn, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_EQ(shared->storage, IMG_STORE_TILES);
  ASSERT_EQ(own->storage, IMG_STORE_TILES);
  for (int i = 0; i < kShared; ++i) {
    TileRec* tile = &shared->tileRows[i][0];
    ASSERT_TRUE(TileLockForWrite(tile));
    for (int32_t b = 0; b < kPage; ++b) tile->data[b] = uint8_t(i * 31 + b / 256);
    TileUnlock(tile);
  }
  std::vector<int> failures(kThreads + 1, 0);
  std::atomic<int> readersDone{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937 rng(77 + t);
      for (int step = 0; step < kSteps; ++step) {
        const int first = int(rng() % (kShared - kRun + 1));
        int locked = 0;
        while (locked < kRun && TileLockForRead(&shared->tileRows[first + locked][0])) ++locked;
        if (locked < kRun) ++failures[t];
        for (int k = 0; k < locked; ++k) {
          const uint8_t* data = shared->tileRows[first + k][0].data;
          const int i = first + k;
          if (data[0] != uint8_t(i * 31) || data[kPage - 1] != uint8_t(i * 31 + 255)) ++failures[t];
        }
        for (int k = 0; k < locked; ++k) TileUnlock(&shared->tileRows[first + k][0]);
      }
      readersDone.fetch_add(1);
    });
  }
  threads.emplace_back([&] {
    std::mt19937 rng(5);
    while (readersDone.load() < kThreads) {
      TileRec* tile = &own->tileRows[rng() % kOwn][0];
      if (!TileLockForWrite(tile)) {
        ++failures[kThreads];
        continue;
      }
      Write(tile->data, rng);
      TileUnlock(tile);
    }
  });
  for (auto& th : threads) th.join();
  for (int t = 0; t <= kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
  for (int i = 0; i < kShared; ++i) {
    TileRec* tile = &shared->tileRows[i][0];
    EXPECT_EQ(tile->lockCount, 0) << "tile " << i;
    EXPECT_FALSE(TileIsLocked(tile)) << "tile " << i;
  }
  // Idle again, every shared tile can leave memory and come back with its bytes.
  for (int i = 0; i < kOwn; ++i) {
    ASSERT_TRUE(TileLockForWrite(&own->tileRows[i][0]));
    TileUnlock(&own->tileRows[i][0]);
  }
  for (int i = 0; i < kShared; ++i) {
    TileRec* tile = &shared->tileRows[i][0];
    ASSERT_TRUE(TileLockForRead(tile));
    EXPECT_EQ(tile->data[kPage / 2], uint8_t(i * 31 + 128)) << "tile " << i;
    TileUnlock(tile);
  }
  ImgFree(shared);
  ImgFree(own);
}

// Two threads lock the same tiles of one colour at once, one to read and one to write, round
// after round with the colour changed between rounds: whichever of the two fills a tile's page
// with its colour, the other sees every byte of the tile in that colour.
TEST_F(TileCacheSoak, ReadAndWriteLocksOfTheSameSolidTileSeeItsColourEverywhere) {
  ASSERT_TRUE(Start(kOneBlock));
  constexpr int kAcross = 4, kDown = 4, kRounds = 300;
  ImageHeader* image = ImgCreate(IMG_RGB24, 144 * kAcross, 151 * kDown, 0, 0, IMG_STORE_TILES,
                                 nullptr, nullptr);
  ASSERT_EQ(image->storage, IMG_STORE_TILES);
  int round = 0;
  uint8_t level = 0;
  bool filled = true;
  // Between rounds, with both threads waiting: the tiles made solid in the round's colour.
  auto next = [&]() noexcept {
    ++round;
    level = uint8_t(20 + round % 200);
    filled = filled && ImgFill(image, level) == 1;
  };
  next();
  ASSERT_TRUE(filled);
  std::barrier turn(2, next);
  int failures[2] = {0, 0};
  auto run = [&](int t) {
    while (round <= kRounds) {
      for (int r = 0; r < kDown; ++r) {
        for (int c = 0; c < kAcross; ++c) {
          TileRec* tile = &image->tileRows[r][c];
          if (!(t ? TileLockForWrite(tile) : TileLockForRead(tile))) {
            ++failures[t];
            continue;
          }
          for (int32_t b = 0; b < 151 * 432; ++b) failures[t] += tile->data[b] != level;
          TileUnlock(tile);
        }
      }
      turn.arrive_and_wait();
    }
  };
  std::thread writer(run, 1);
  run(0);
  writer.join();
  EXPECT_TRUE(filled);
  EXPECT_EQ(failures[0], 0) << "reader";
  EXPECT_EQ(failures[1], 0) << "writer";
  for (int r = 0; r < kDown; ++r) {
    for (int c = 0; c < kAcross; ++c) EXPECT_FALSE(TileIsLocked(&image->tileRows[r][c]));
  }
  ImgFree(image);
}

}  // namespace
