// The disc median: its disc, specks and holes, the border, and the bytes against a plain
// histogram median of each pixel's disc on noise and on soft blobs, at 1 and 8 threads and with
// every instruction set its counts may use.
#include "raster/masks/mask_median.h"

#include <gtest/gtest.h>

#include <cmath>

#include "raster/masks/mask_median_counts.h"
#include "tests/raster/masks/mask_test_util.h"

namespace {

using namespace mask_test;

class MaskMedian : public TiledMaskTest {};

// The median at every instruction set the counts may use (those the processor lacks run as the
// widest it has), then back at the widest.
template <class Fn>
void AtEveryLevel(Fn fn) {
  const int widest = MaskCountLimit(MASK_COUNT_LOGIC);
  for (int level : {MASK_COUNT_PLAIN, MASK_COUNT_AVX2, MASK_COUNT_LOGIC}) {
    MaskCountLimit(level);
    fn(level);
  }
  MaskCountLimit(widest);
}

std::vector<int32_t> HalfWidths(int32_t radius) {
  const int32_t r = std::clamp(radius, 1, MASK_MEDIAN_MAX_RADIUS);
  std::vector<int32_t> lo(size_t(2 * r + 1)), hi(lo.size()), half;
  ImgMaskDiscTable(radius, lo.data(), hi.data());
  for (size_t k = 0; k < lo.size(); ++k) {
    EXPECT_EQ(lo[k] + hi[k], 2 * r);
    half.push_back(hi[k] - r);
  }
  return half;
}

TEST_F(MaskMedian, Disc) {
  EXPECT_EQ(HalfWidths(1), (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(HalfWidths(2), (std::vector<int32_t>{1, 2, 2, 2, 1}));
  EXPECT_EQ(HalfWidths(0), HalfWidths(1));
  EXPECT_EQ(HalfWidths(-4), HalfWidths(1));
  EXPECT_EQ(HalfWidths(5000), HalfWidths(1023));
}

// The median of each pixel's disc, rows and columns beyond the mask repeating its edges: a
// histogram per row, its window at x = 0 counted pixel by pixel, then slid along (a level
// entering where the same leaves changes nothing); the median found from counts of sixteen
// levels at a time.
Levels8 PlainMedian(const Levels8& in, int32_t w, int32_t h, int32_t r) {
  const int32_t pw = w + 2 * r + 1;
  Levels8 padded(size_t(pw) * (h + 2 * r));
  for (int32_t y = 0; y < h + 2 * r; ++y) {
    for (int32_t x = 0; x < pw; ++x) {
      padded[size_t(y) * pw + x] =
          in[size_t(std::clamp(y - r, 0, h - 1)) * w + std::clamp(x - r, 0, w - 1)];
    }
  }
  std::vector<int32_t> half;
  int32_t n = 0;
  for (int32_t dy = -r; dy <= r; ++dy) {
    half.push_back(dy == 0 ? r : std::max(1, int32_t(std::sqrt(double(r * r - dy * dy)) + 0.5)));
    n += 2 * half.back() + 1;
  }
  Levels8 out(in.size());
  for (int32_t y = 0; y < h; ++y) {
    int32_t count[256] = {}, blocks[16] = {};
    const auto add = [&](uint8_t v, int32_t by) {
      count[v] += by;
      blocks[v >> 4] += by;
    };
    for (int32_t k = 0; k <= 2 * r; ++k) {
      const uint8_t* row = &padded[size_t(y + k) * pw + r];
      for (int32_t dx = -half[size_t(k)]; dx <= half[size_t(k)]; ++dx) add(row[dx], 1);
    }
    for (int32_t x = 0; x < w; ++x) {
      int32_t seen = 0, b = 0;
      while (seen + blocks[b] <= n / 2) seen += blocks[b++];
      int32_t m = b * 16;
      while (seen + count[m] <= n / 2) seen += count[m++];
      out[size_t(y) * w + x] = uint8_t(m);
      for (int32_t k = 0; k <= 2 * r; ++k) {
        const uint8_t* row = &padded[size_t(y + k) * pw + r + x];
        const uint8_t in = row[half[size_t(k)] + 1], out = row[-half[size_t(k)]];
        if (in == out) continue;
        add(in, 1);
        add(out, -1);
      }
    }
  }
  return out;
}

TEST_F(MaskMedian, SpecksHolesAndBorders) {
  const int32_t w = 9, h = 7;
  Levels8 speck(size_t(w) * h, 0), hole(size_t(w) * h, 255);
  speck[size_t(3) * w + 4] = 255;
  hole[size_t(3) * w + 4] = 0;
  for (const Levels8* levels : {&speck, &hole}) {
    ImagePtr mask = MaskOf(w, h, *levels);
    ASSERT_EQ(ImgMaskMedian(nullptr, mask.get(), 1), 1);
    EXPECT_EQ(Levels(mask.get()), Levels8(levels->size(), levels->back()));
  }
  // 255 up to the border stays 255 there, at radii small and large.
  Levels8 edge(size_t(w) * h, 0);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < 4; ++x) edge[size_t(y) * w + x] = 255;
  }
  for (int32_t r : {1, 3, 50}) {
    ImagePtr mask = MaskOf(w, h, edge);
    ASSERT_EQ(ImgMaskMedian(nullptr, mask.get(), r), 1);
    const Levels8 got = Levels(mask.get());
    for (int32_t y = 0; y < h; ++y) EXPECT_EQ(got[size_t(y) * w], 255) << r;
  }
  ImagePtr grey(ImgCreate(IMG_GRAY8, 4, 4, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  EXPECT_EQ(ImgMaskMedian(nullptr, grey.get(), 2), 0);
}

TEST_F(MaskMedian, EqualsThePlainMedian) {
  const int32_t w = 300, h = 270;
  const Levels8 noise = Noise(w, h, 11), blobs = Blobs(w, h, 16, 30, 10, 12);
  for (const Levels8* levels : {&noise, &blobs}) {
    for (int32_t r = 1; r <= 12; ++r) {
      const Levels8 expected = PlainMedian(*levels, w, h, r);
      AtEveryLevel([&](int level) {
        for (int32_t threads : {1, 8}) {
          ThreadCount count(threads);
          ImagePtr mask = MaskOf(w, h, *levels);
          ASSERT_EQ(ImgMaskMedian(nullptr, mask.get(), r), 1);
          ASSERT_TRUE(Levels(mask.get()) == expected)
              << "r " << r << ", " << threads << " threads, level " << level;
        }
      });
    }
  }
}

TEST_F(MaskMedian, EqualsThePlainMedianAtALargeRadius) {
  const int32_t side = 600;
  const Levels8 large = Blobs(side, side, 30, 120, 10, 13);
  const Levels8 expected = PlainMedian(large, side, side, 200);
  AtEveryLevel([&](int level) {
    for (int32_t threads : {1, 8}) {
      ThreadCount count(threads);
      ImagePtr mask = MaskOf(side, side, large);
      ASSERT_EQ(ImgMaskMedian(nullptr, mask.get(), 200), 1);
      EXPECT_TRUE(Levels(mask.get()) == expected) << threads << " threads, level " << level;
    }
  });
}

}  // namespace
