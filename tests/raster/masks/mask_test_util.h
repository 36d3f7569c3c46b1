// Helpers of the mask tests: 8-bit images of any storage read and written whole through the
// rect transfer, so that tiled images need no lock handling in the tests; the engine and the
// tile cache for a test; test masks of soft blobs and of noise; runs at several thread counts.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "raster/composite/composite.h"
#include "raster/kernels/engine.h"
#include "raster/transfer.h"
#include "raster/workers.h"
#include "tests/raster/raster_test_util.h"

namespace mask_test {

using Levels8 = std::vector<uint8_t>;

// The engine and the tile cache over a scratch folder, so that masks made with tile storage get
// tiles of the cache.
class TiledMaskTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ImgEngineStart(), 1);
    ASSERT_TRUE(cache_.Start("masks"));
  }
  void TearDown() override {
    cache_.Stop();
    ImgEngineStop();
  }
  ScratchTileCache cache_;
};

// The thread count in force for a scope.
class ThreadCount {
 public:
  explicit ThreadCount(int32_t count) : saved_(ImgWorkersCount()) { ImgWorkersSetCount(count); }
  ~ThreadCount() { ImgWorkersSetCount(saved_); }
  ThreadCount(const ThreadCount&) = delete;
  ThreadCount& operator=(const ThreadCount&) = delete;

 private:
  int32_t saved_;
};

inline ImagePtr Mask(int32_t width, int32_t height, int32_t storage = IMG_STORE_TILES) {
  return ImagePtr(ImgCreate(IMG_MASK8, width, height, 0, 0, storage, nullptr, nullptr));
}

// The levels of an 8-bit image, row by row from the bottom, without row padding.
inline std::vector<uint8_t> Levels(ImageHeader* image) {
  const int32_t stride = int32_t(ImgRowBytesFor(image->width, 8));
  std::vector<uint8_t> rows(size_t(stride) * image->height);
  ImgReadRequest request = {image, 0, 0, image->width, image->height, rows.data()};
  EXPECT_EQ(ImgReadRect(&request), 1);
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < image->height; ++y) {
    out.insert(out.end(), rows.begin() + y * stride, rows.begin() + y * stride + image->width);
  }
  return out;
}

// Every level from fn(x, y), written past any mask or record.
template <typename Fn>
void SetLevels(ImageHeader* image, Fn fn) {
  std::vector<uint8_t> row(size_t(image->width));
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) row[size_t(x)] = uint8_t(fn(x, y));
    ASSERT_EQ(ImgWriteRect(image, 0, y, image->width, 1, image->width, row.data(), COMP_PLAIN), 1);
  }
}

// A mask holding the levels (rows from the bottom, no padding).
inline ImagePtr MaskOf(int32_t width, int32_t height, const Levels8& levels,
                       int32_t storage = IMG_STORE_TILES) {
  ImagePtr mask = Mask(width, height, storage);
  EXPECT_EQ(ImgWriteRect(mask.get(), 0, 0, width, height, width, levels.data(), COMP_PLAIN), 1);
  return mask;
}

// Discs of 255 with soft rims falling to 0 over `ramp` pixels, of radii up to `radius`.
inline Levels8 Blobs(int32_t width, int32_t height, int32_t count, int32_t radius, int32_t ramp,
                     uint32_t seed) {
  std::mt19937 rng(seed);
  Levels8 out(size_t(width) * height, 0);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t cx = int32_t(rng() % width), cy = int32_t(rng() % height);
    const double r = 2 + rng() % radius;
    const int32_t reach = int32_t(r) + ramp + 1;
    for (int32_t y = std::max(0, cy - reach); y <= std::min(height - 1, cy + reach); ++y) {
      for (int32_t x = std::max(0, cx - reach); x <= std::min(width - 1, cx + reach); ++x) {
        const double d = std::hypot(x - cx, y - cy) - r;
        const int level = d <= 0 ? 255 : d >= ramp ? 0 : int(255 * (1 - d / ramp));
        uint8_t& p = out[size_t(y) * width + x];
        p = uint8_t(std::max<int>(p, level));
      }
    }
  }
  return out;
}

inline Levels8 Noise(int32_t width, int32_t height, uint32_t seed) {
  std::mt19937 rng(seed);
  Levels8 out(size_t(width) * height);
  for (uint8_t& p : out) p = uint8_t(rng());
  return out;
}

// `op` run on a new tiled mask of the levels at 1, 3 and 8 threads, each answering 1 and giving
// the same bytes; those bytes.
template <class Op>
Levels8 AtThreadCounts(int32_t width, int32_t height, const Levels8& levels, Op op) {
  Levels8 first;
  for (int32_t threads : {1, 3, 8}) {
    ThreadCount count(threads);
    ImagePtr mask = MaskOf(width, height, levels);
    EXPECT_EQ(op(mask.get()), 1) << threads << " threads";
    const Levels8 out = Levels(mask.get());
    if (first.empty()) {
      first = out;
    } else {
      EXPECT_EQ(out, first) << threads << " threads";
    }
  }
  return first;
}

}  // namespace mask_test
