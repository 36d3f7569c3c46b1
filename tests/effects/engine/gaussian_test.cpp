// Gaussian blur: the product table, and the separable convolution against the scatter of table
// rows (the blur as first described) on random images, tiled and strip, masked and not, in
// every vector form.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/engine/gaussian.h"
#include "engine_test_util.h"

namespace {

// For every radius the table holds 257 rows of 2r + 1 entries. Row v spreads the byte value v over
// the window in 16-bit fixed point, so its entries must add up to exactly v * 65536. That
// exactness lets a flat area come out of the blur unchanged.
TEST(Gaussian, EveryTableRowSumsToItsValueTimes65536) {
  std::vector<int32_t> table;
  for (int32_t r = 1; r <= FX_GAUSS_MAX_RADIUS; ++r) {
    const int32_t n = 2 * r + 1;
    // Zeroing the buffer for each radius keeps entries of the previous, smaller table from
    // standing in for ones the call did not write.
    table.assign(size_t(n) * 257, 0);
    FxGaussianTable(r, table.data());
    for (int32_t v = 0; v < 256; ++v) {
      int64_t sum = 0;
      for (int32_t k = 0; k < n; ++k) sum += table[size_t(v) * n + k];
      ASSERT_EQ(sum, int64_t{v} * 65536) << "r " << r << " row " << v;
    }
    // Row 256, the one after the byte values, is checked for shape instead of its sum: the same
    // weight at equal distances on both sides and no rise going outwards.
    const int32_t* w = table.data() + 256 * n;
    for (int32_t k = 1; k <= r; ++k) {
      ASSERT_EQ(w[r - k], w[r + k]) << "symmetric, r " << r;
      // The first step out from the centre is left out of this comparison, so nothing here asserts
      // that the centre weight is the largest.
      if (k > 1) {
        ASSERT_LE(w[r + k], w[r + k - 1]) << "falling, r " << r;
      }
    }
    // As the weights fall outwards, bounding the first neighbour bounds all off-centre weights.
    // 32767 is the largest signed 16-bit value and 65534 is twice that, so the centre weight can
    // be split into two such halves.
    ASSERT_LE(w[r + 1], 32767) << r;
    ASSERT_LE(w[r], 65534) << r;
  }
  // Radii out of range are clamped when the descriptor is made: 100000 becomes the maximum and 0
  // becomes 1.
  DescPtr huge(FxMakeGaussianBlur(IMG_GRAY8, 100000));
  EXPECT_EQ(huge->param[0], FX_GAUSS_MAX_RADIUS);
  DescPtr none(FxMakeGaussianBlur(IMG_GRAY8, 0));
  EXPECT_EQ(none->param[0], 1);
}

// The blur as the scatter of table rows: each sample adds its value's row to the accumulators
// it reaches, positions past the bounds taking the edge; with masks, uncovered samples add their
// weight to an uncovered sum instead and the mask is blurred like a colour.
struct Scatter {
  // The radius must be the one the table was built with, since it sets the row length. For r = 2,
  // row 3 starts at entry 15 and its centre is entry 17.
  int32_t w, h, bpp, r;
  std::vector<int32_t> table;
  const int32_t* Row(int32_t v) const { return table.data() + size_t(v) * (2 * r + 1); }

  // One pass along `count` samples (got by `at`), into `out` (bpp colour bytes and a mask per
  // position); false at positions where no sample was covered.
  template <class At>
  void Pass(int32_t count, At at, bool masks, uint8_t* colour, uint8_t* mask, bool* any) const {
    // Colour sums, mask sums and uncovered weight are kept apart, because the final division needs
    // to know how much of each window was covered.
    std::vector<int64_t> acc(size_t(count) * bpp, 0), macc(count, 0), unc(count, 0);
    // Running r positions past both ends gives every output position its full 2r + 1
    // contributions. With 5 samples and r = 2, position 0 is reached by p = -2 to 2, which read
    // samples 0, 0, 0, 1 and 2.
    for (int32_t p = -r; p < count + r; ++p) {
      const int32_t q = std::clamp(p, 0, count - 1);
      const uint8_t* v;
      int32_t m;
      at(q, &v, &m);
      for (int32_t k = -r; k <= r; ++k) {
        const int32_t x = p - k;
        if (x < 0 || x >= count) continue;
        // Row 1 holds the plain weights, adding up to 65536, so the uncovered sum is a fraction of
        // the window. The sample's colour and mask add nothing.
        if (masks && !m) {
          unc[x] += Row(1)[k + r];
          continue;
        }
        for (int32_t c = 0; c < bpp; ++c) acc[size_t(x) * bpp + c] += Row(v[c])[k + r];
        // Coverage decides only whether a sample counts for the colour: mask 10 and mask 255 give
        // it the same weight there. Without masks m is 255 throughout, so the blurred mask stays
        // 255.
        macc[x] += Row(m)[k + r];
      }
    }
    for (int32_t x = 0; x < count; ++x) {
      mask[x] = uint8_t(macc[x] / 65536);
      // An uncovered sum of 65536 means that the whole window was uncovered. Testing for it here
      // also keeps the division below from having a zero divisor.
      any[x] = unc[x] < 65536;
      for (int32_t c = 0; c < bpp; ++c) {
        const int64_t a = acc[size_t(x) * bpp + c];
        // The colour is divided by the covered weight alone, so holes do not darken it. If 16384
        // of the weight is uncovered and the sum is 9830400, the result is 9830400 / 49152 = 200,
        // where dividing by 65536 would give 150.
        colour[size_t(x) * bpp + c] =
            uint8_t(!any[x] ? 0 : unc[x] ? a / (65536 - unc[x]) : a / 65536);
      }
    }
  }

  // The blurred colours and mask of an image; `dst` gives the colours where nothing counts.
  void Run(const Bytes& src, const Bytes* srcMask, const Bytes& dst, Bytes* out,
           Bytes* outMask) const {
    const bool masks = srcMask != nullptr;
    Bytes mid(src.size()), midMask(size_t(w) * h);
    std::vector<uint8_t> colour(std::max(w, h) * bpp), mask(std::max(w, h));
    std::vector<char> any(std::max(w, h));
    for (int32_t y = 0; y < h; ++y) {
      Pass(w,
           [&](int32_t x, const uint8_t** v, int32_t* m) {
             *v = &src[(size_t(y) * w + x) * bpp];
             *m = masks ? (*srcMask)[size_t(y) * w + x] : 255;
           },
           masks, colour.data(), mask.data(), reinterpret_cast<bool*>(any.data()));
      std::copy(colour.begin(), colour.begin() + w * bpp, mid.begin() + size_t(y) * w * bpp);
      // The flags of the row pass need not be kept: a position without coverage has mask 0 here,
      // which the column pass takes as uncovered. A mask that truncates to 0 is treated the same
      // way.
      std::copy(mask.begin(), mask.begin() + w, midMask.begin() + size_t(y) * w);
    }
    *out = dst;
    outMask->assign(size_t(w) * h, 0);
    // Columns read the row results, already truncated to bytes, so the order of the two passes is
    // part of the expected output.
    for (int32_t x = 0; x < w; ++x) {
      Pass(h,
           [&](int32_t y, const uint8_t** v, int32_t* m) {
             *v = &mid[(size_t(y) * w + x) * bpp];
             *m = masks ? midMask[size_t(y) * w + x] : 255;
           },
           masks, colour.data(), mask.data(), reinterpret_cast<bool*>(any.data()));
      for (int32_t y = 0; y < h; ++y) {
        if (!any[y]) continue;
        for (int32_t c = 0; c < bpp; ++c)
          (*out)[(size_t(y) * w + x) * bpp + c] = colour[size_t(y) * bpp + c];
        (*outMask)[size_t(y) * w + x] = mask[y];
      }
    }
  }
};

// The radius goes to the table unclamped, so it must lie between 1 and FX_GAUSS_MAX_RADIUS.
Scatter MakeScatter(int32_t type, int32_t w, int32_t h, int32_t r) {
  Scatter s{w, h, ImgBytesPerPixel(type), r, {}};
  s.table.assign(size_t(2 * r + 1) * 257, 0);
  FxGaussianTable(r, s.table.data());
  return s;
}

class GaussianVectors : public ::testing::Test {
 protected:
  // The vector level is set without an object and outlives a test, so it is put back here, which
  // googletest does even after a failed ASSERT.
  void TearDown() override { FxGaussianUseVectors(2); }
};

TEST_F(GaussianVectors, TheConvolutionEqualsTheScatter) {
  const int32_t w = 71, h = 57;
  for (int32_t type : {IMG_RGB24, IMG_GRAY8, IMG_CMYK32}) {
    const Bytes src = RandomBytes(size_t(w) * h * ImgBytesPerPixel(type), uint32_t(type));
    for (int32_t r : {1, 2, 3, 5, 8, 13, 20, 33, 50}) {
      // The expected bytes are computed once per radius, outside the level loop, so every level
      // and both layouts must agree to the last bit. At radius 50 the window of 101 samples is
      // longer than either side of the image.
      const Scatter scatter = MakeScatter(type, w, h, r);
      Bytes expected, unusedMask;
      scatter.Run(src, nullptr, src, &expected, &unusedMask);
      DescPtr desc(FxMakeGaussianBlur(type, r));
      for (int32_t level = 0; level <= 2; ++level) {
        FxGaussianUseVectors(level);
        // Neither side is a multiple of the tile size (71 = 37 + 34, 57 = 29 + 28), so the last
        // tiles are only partly filled.
        auto tiled = Grid(type, w, h, 37, 29);
        WriteAll(tiled->image(), src);
        EXPECT_EQ(Apply(desc.get(), tiled->image()), expected)
            << "tiled, type " << type << " r " << r << " vectors " << level;
        ImagePtr strip = Strip(type, w, h);
        WriteAll(strip.get(), src);
        ImagePtr out = Strip(type, w, h);
        ASSERT_EQ(FxRunWhole(out.get(), strip.get(), desc.get(), nullptr), FX_DONE);
        EXPECT_EQ(ReadAll(out.get()), expected)
            << "strip, type " << type << " r " << r << " vectors " << level;
      }
    }
  }
}

// The masked blur: random coverage with holes, against the scatter, colours and mask.
TEST(Gaussian, TheMaskedBlurEqualsTheScatter) {
  const int32_t w = 53, h = 47;
  for (int32_t type : {IMG_RGB24, IMG_GRAY8}) {
    const int32_t bpp = ImgBytesPerPixel(type);
    const Bytes src = RandomBytes(size_t(w) * h * bpp, 20 + uint32_t(type));
    const Bytes before = RandomBytes(size_t(w) * h * bpp, 30 + uint32_t(type));
    Bytes cover = RandomBytes(size_t(w) * h, 40);
    // Besides scattered holes, columns 21 to 31 are emptied. With radius 3 the windows of columns
    // 24 to 28 lie wholly in that gap, so the destination must show through, while from radius 8
    // on every window reaches past it.
    for (size_t i = 0; i < cover.size(); ++i)
      if (cover[i] < 90 || (i % w > 20 && i % w < 32)) cover[i] = 0;
    for (int32_t r : {1, 3, 8, 20, 50}) {
      const Scatter scatter = MakeScatter(type, w, h, r);
      Bytes expected, expectedMask;
      scatter.Run(src, &cover, before, &expected, &expectedMask);
      DescPtr desc(FxMakeGaussianBlur(type, r));
      for (bool tiled : {false, true}) {
        auto srcGrid = Grid(type, w, h, 23, 19);
        auto dstGrid = Grid(type, w, h, 23, 19);
        ImagePtr srcStrip = Strip(type, w, h), dstStrip = Strip(type, w, h);
        ImageHeader* s = tiled ? srcGrid->image() : srcStrip.get();
        ImageHeader* d = tiled ? dstGrid->image() : dstStrip.get();
        WriteAll(s, src);
        WriteAll(d, before);
        // The mask is filled before release(), which leaves the pointer empty. The destination
        // needs a mask of its own to receive the blurred coverage.
        ImagePtr sm = Strip(IMG_MASK8, w, h);
        WriteAll(sm.get(), cover);
        ImgSetMask(nullptr, nullptr, s, sm.release(), nullptr);
        ImgSetMask(nullptr, nullptr, d, Strip(IMG_MASK8, w, h).release(), nullptr);
        ASSERT_EQ(FxRunWhole(d, s, desc.get(), nullptr), FX_DONE);
        EXPECT_EQ(ReadAll(d), expected) << "type " << type << " r " << r << " tiled " << tiled;
        EXPECT_EQ(ReadAll(d->mask), expectedMask) << "type " << type << " r " << r;
      }
    }
  }
}

TEST(Gaussian, FlatAreasLoneCoveredPixelsAndUncoveredWindows) {
  // Radius 1 on a flat image keeps every level.
  ImagePtr ramp = Strip(IMG_GRAY8, 256, 3);
  Bytes levels(256 * 3);
  for (int32_t i = 0; i < 256 * 3; ++i) levels[i] = uint8_t(i % 256);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 256; ++x) levels[y * 256 + x] = uint8_t(x);
  DescPtr one(FxMakeGaussianBlur(IMG_GRAY8, 1));
  // Every sample in the window has the value v, so the sum is v * 65536 and the division loses
  // nothing.
  for (int32_t v : {0, 1, 127, 254, 255}) {
    WriteAll(ramp.get(), Bytes(256 * 3, uint8_t(v)));
    EXPECT_EQ(Apply(one.get(), ramp.get()), Bytes(256 * 3, uint8_t(v))) << v;
  }
  // One covered pixel among uncovered ones keeps its colour and spreads its mask; far from it
  // nothing is covered, so the destination keeps its colour and gets mask 0.
  ImagePtr src = Strip(IMG_RGB24, 40, 40), dst = Strip(IMG_RGB24, 40, 40);
  Bytes in = RandomBytes(40 * 40 * 3, 50), cover(40 * 40, 0);
  cover[10 * 40 + 10] = 255;
  WriteAll(src.get(), in);
  WriteAll(dst.get(), Bytes(40 * 40 * 3, 9));
  ImagePtr sm = Strip(IMG_MASK8, 40, 40);
  WriteAll(sm.get(), cover);
  ImgSetMask(nullptr, nullptr, src.get(), sm.release(), nullptr);
  ImgSetMask(nullptr, nullptr, dst.get(), Strip(IMG_MASK8, 40, 40).release(), nullptr);
  // Radius 4 reaches the pixel at column 12, row 11, but not the one at column 30, row 30, which
  // is 20 away from the covered pixel.
  DescPtr desc(FxMakeGaussianBlur(IMG_RGB24, 4));
  ASSERT_EQ(FxRunWhole(dst.get(), src.get(), desc.get(), nullptr), FX_DONE);
  const Bytes out = ReadAll(dst.get()), mask = ReadAll(dst->mask);
  for (int32_t c = 0; c < 3; ++c) {
    // A single covered sample is divided by its own weight, so its colour returns undiluted
    // wherever it reaches.
    EXPECT_EQ(out[(10 * 40 + 10) * 3 + c], in[(10 * 40 + 10) * 3 + c]);
    EXPECT_EQ(out[(11 * 40 + 12) * 3 + c], in[(10 * 40 + 10) * 3 + c]);
    EXPECT_EQ(out[(30 * 40 + 30) * 3 + c], 9);
  }
  // The mask is not divided by the covered weight, so even at the covered pixel it drops below
  // 255.
  EXPECT_GT(mask[10 * 40 + 10], 0);
  EXPECT_LT(mask[10 * 40 + 10], 255);
  EXPECT_GT(mask[11 * 40 + 12], 0);
  EXPECT_EQ(mask[30 * 40 + 30], 0);
}

TEST(Gaussian, BlocksAreAtMost256Square) {
  struct Case {
    int32_t type, width, height, storage, blockWidth, blockHeight;
  };
  // The expected height is not bounded by the image: the strip 100 wide and 50 high gives blocks
  // of 100 x 100.
  const Case cases[] = {{IMG_GRAY8, 5000, 300, IMG_STORE_STRIP, 256, 256},
                        {IMG_RGB24, 100, 50, IMG_STORE_STRIP, 100, 100}};
  for (const Case& c : cases) {
    ImagePtr image(ImgCreate(c.type, c.width, c.height, 72, 72, c.storage, nullptr, nullptr));
    int32_t w, h;
    FxGaussianBlockSize(image.get(), &w, &h);
    EXPECT_EQ(w, c.blockWidth);
    EXPECT_EQ(h, c.blockHeight);
  }
  auto tiled = Grid(IMG_RGB24, 1000, 1000, 144, 151);
  int32_t w, h;
  FxGaussianBlockSize(tiled->image(), &w, &h);
  // For tiles the width follows the tile, 144, while the height is 256 and not the tile's 151.
  EXPECT_EQ(w, 144);
  EXPECT_EQ(h, 256);
}

}  // namespace
