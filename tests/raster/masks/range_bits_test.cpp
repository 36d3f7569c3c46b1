// Bit images from colour ranges: grey and colour ranges against a plain reference, overlapping
// and empty ranges, palettes of every depth (one or two entries read no pixel; one bit copies
// or inverts), the refusals, a cancel, and the caller's records left as they were.
#include "raster/masks/range_bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <tuple>
#include <vector>

#include "raster/kernels/engine.h"
#include "raster/palettes/palette.h"
#include "tests/raster/cache/cache_fixture.h"
#include "tests/raster/masks/grow_test_util.h"
#include "tests/raster/masks/mask_test_util.h"

namespace {

using namespace mask_test;
using grow_test::ImageOf;
using grow_test::Pixels;

class RangeBitsTest : public TiledMaskTest {
 protected:
  // Each test gets its own context, so the progress callback that Refusals sets does not reach
  // another test.
  CtxPtr ctx_{CtxCreate()};
  // The bits of the result, or an empty list for null.
  std::vector<uint8_t> Bits(ImageHeader* image, const std::vector<ColorRec>& low,
                            const std::vector<ColorRec>& high, int select) {
    // The count comes from `low` alone, so `high` needs at least as many records.
    ImagePtr out(ImgBitsFromColorRanges(ctx_.get(), image, low.data(), high.data(),
                                        int32_t(low.size()), select));
    if (!out) return {};
    EXPECT_EQ(out->type, IMG_BITS1);
    EXPECT_EQ(out->width, image->width);
    return Pixels(out.get());
  }
};

ColorRec Gray(int g) { return ClrPlain(CLR_GRAY, g, 0, 0, 0); }
// The components are passed blue first, although the arguments here read red, green, blue.
ColorRec Rgb(int r, int g, int b) { return ClrPlain(CLR_RGB, b, g, r, 0); }

// Each row holds all 256 levels and starts one level higher than the row below it, so a level sits
// in a different column on neighbouring rows and a mixed-up row shows.
ImagePtr Ramp(int32_t height) {
  std::vector<uint8_t> rows;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < 256; ++x) rows.push_back(uint8_t((x + y) % 256));
  }
  return ImageOf(IMG_GRAY8, 256, height, rows, IMG_STORE_TILES);
}

TEST_F(RangeBitsTest, GreyRangesMarkTheirLevels) {
  ImagePtr gray = Ramp(300);
  const std::vector<uint8_t> levels = Pixels(gray.get());
  struct Case {
    std::vector<ColorRec> low, high;
    int select;
    int lo1, hi1, lo2, hi2;  // the levels that are in some range
  };
  // The pair {1, 0} is an empty second range, as no level is both at least 1 and at most 0. In the
  // overlapping cases levels 120 to 150 lie in both ranges; a mark flipped once per range would
  // lose them.
  const Case cases[] = {
      {{Gray(100)}, {Gray(150)}, 1, 100, 150, 1, 0},
      {{Gray(100), Gray(120)}, {Gray(150), Gray(200)}, 1, 100, 200, 1, 0},  // marked once
      {{Gray(100), Gray(120)}, {Gray(150), Gray(200)}, 0, 100, 200, 1, 0},
      {{Gray(10), Gray(200)}, {Gray(20), Gray(210)}, 1, 10, 20, 200, 210},
      {{Gray(150)}, {Gray(100)}, 1, 1, 0, 1, 0},  // low above high: nothing
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bits = Bits(gray.get(), c.low, c.high, c.select);
    ASSERT_EQ(bits.size(), levels.size());
    for (size_t i = 0; i < bits.size(); ++i) {
      const int v = levels[i];
      const bool in = (v >= c.lo1 && v <= c.hi1) || (v >= c.lo2 && v <= c.hi2);
      // select names the bit that levels in range get: with select 0, level 130 of the range 100
      // to 200 gives 0 and level 50 gives 1.
      ASSERT_EQ(bits[i], in == (c.select != 0) ? 1 : 0) << "level " << v;
    }
  }
}

TEST_F(RangeBitsTest, ColourPixelsAgainstAPlainReference) {
  std::mt19937 rng(8);
  for (int32_t type : {IMG_RGB24, IMG_CMYK32}) {
    const int32_t bytes = ImgBytesPerPixel(type), w = 333, h = 170;
    std::vector<uint8_t> px(size_t(w) * h * bytes);
    // Bytes run from 96 to 159 and lower bounds from 96 to 135, with upper bounds at least 10
    // above. Each range thus takes 11 or more of the 64 values per byte, enough for hits among
    // 56,610 pixels even when four bytes must all match.
    for (uint8_t& p : px) p = uint8_t(rng() % 64 + 96);
    ImagePtr image = ImageOf(type, w, h, px, IMG_STORE_TILES);
    std::vector<ColorRec> low, high;
    for (int k = 0; k < 3; ++k) {
      ColorRec lo = ClrPlain(type == IMG_CMYK32 ? CLR_CMYK : CLR_RGB, 0, 0, 0, 0), hi = lo;
      for (int32_t i = 0; i < bytes; ++i) {
        lo.comp[i] = uint8_t(96 + rng() % 40);
        hi.comp[i] = uint8_t(lo.comp[i] + 10 + rng() % 30);
      }
      low.push_back(lo);
      high.push_back(hi);
    }
    for (int select : {1, 0}) {
      const std::vector<uint8_t> bits = Bits(image.get(), low, high, select);
      ASSERT_EQ(bits.size(), size_t(w) * h);
      int64_t marked = 0;
      for (size_t i = 0; i < bits.size(); ++i) {
        bool in = false;
        // All bytes of a pixel must fit the same range; one byte in the first range and another in
        // the second is no match. The search ends at the first range that fits.
        for (size_t k = 0; k < low.size() && !in; ++k) {
          in = true;
          for (int32_t b = 0; b < bytes; ++b) {
            const uint8_t v = px[i * bytes + b];
            in = in && v >= low[k].comp[b] && v <= high[k].comp[b];
          }
        }
        ASSERT_EQ(bits[i], in == (select != 0) ? 1 : 0) << type << " pixel " << i;
        marked += in;
      }
      // Without a pixel in range, a function that finds nothing would pass the comparison above.
      EXPECT_GT(marked, 0);
    }
  }
}

// Entries keep the order of the list, so a pixel index in a test is a position in the braces.
PalettePtr PaletteOf(std::vector<std::array<int, 3>> rgb) {
  PalettePtr palette(PalCreate(2, int(rgb.size())));
  for (size_t i = 0; i < rgb.size(); ++i)
    PalSetEntry(palette.get(), int(i), rgb[i][0], rgb[i][1], rgb[i][2]);
  return palette;
}

TEST_F(RangeBitsTest, PalettedImagesByTheirDepth) {
  // Entry 1 (green) alone lies in the range.
  const std::vector<ColorRec> low = {Rgb(0, 200, 0)}, high = {Rgb(50, 255, 50)};
  PalettePtr palette = PaletteOf({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}});
  const std::vector<int> indices = {0, 1, 2, 3, 1, 1, 0, 3};
  ImagePtr eight =
      ImageOf(IMG_PALETTED, 8, 1, {0, 1, 2, 3, 1, 1, 0, 3}, IMG_STORE_TILES, palette.get(), 8);
  // Two indices share a byte: 0x23 is index 2 followed by index 3, so these four bytes spell the
  // same eight pixels as the image above.
  ImagePtr four =
      ImageOf(IMG_PALETTED, 8, 1, {0x01, 0x23, 0x11, 0x03}, IMG_STORE_TILES, palette.get(), 4);
  for (int select : {1, 0}) {
    std::vector<uint8_t> want;
    for (int i : indices) want.push_back((i == 1) == (select != 0) ? 1 : 0);
    EXPECT_EQ(Bits(eight.get(), low, high, select), want) << select;
    EXPECT_EQ(Bits(four.get(), low, high, select), want) << "high half first, " << select;
  }
  // One bit: the image's bits copied or inverted, as the entry in range and select ask, which
  // is what the same indices at 8 bits give.
  PalettePtr two = PaletteOf({{255, 0, 0}, {0, 255, 0}});
  // The leftmost pixel is the top bit: 01101100 reads as 0, 1, 1, 0, 1, 1, 0, 0, the indices
  // listed for the 8-bit image below.
  ImagePtr oneBit = ImageOf(IMG_PALETTED, 8, 1, {0b01101100}, IMG_STORE_TILES, two.get(), 1);
  ImagePtr sameAt8 =
      ImageOf(IMG_PALETTED, 8, 1, {0, 1, 1, 0, 1, 1, 0, 0}, IMG_STORE_TILES, two.get(), 8);
  const std::vector<uint8_t> image = {0, 1, 1, 0, 1, 1, 0, 0}, inverse = {1, 0, 0, 1, 0, 0, 1, 1};
  struct Row {
    int inRange;  // the entry that lies in the range
    int select;
    const std::vector<uint8_t>* want;
  };
  const std::vector<ColorRec> redLow = {Rgb(200, 0, 0)}, redHigh = {Rgb(255, 50, 50)};
  // A pixel's index is its bit, so the result is a copy when the entry in range equals select and
  // the inverse otherwise. With entry 0 in range and select 1, the pixels of index 0 become 1,
  // which is the inverse.
  for (const Row& r : {Row{0, 1, &inverse}, {0, 0, &image}, {1, 1, &image}, {1, 0, &inverse}}) {
    const auto& lo = r.inRange ? low : redLow;
    const auto& hi = r.inRange ? high : redHigh;
    EXPECT_EQ(Bits(oneBit.get(), lo, hi, r.select), *r.want) << r.inRange << " " << r.select;
    EXPECT_EQ(Bits(sameAt8.get(), lo, hi, r.select), *r.want) << r.inRange << " " << r.select;
  }
}

TEST_F(RangeBitsTest, Refusals) {
  const std::vector<ColorRec> low = {Gray(0)}, high = {Gray(255)};
  ImagePtr lab = ImageOf(IMG_LAB24, 4, 4, {});
  ImagePtr bits = ImageOf(IMG_BITS1, 4, 4, {});
  ImagePtr gray = Ramp(2);
  EXPECT_TRUE(Bits(lab.get(), low, high, 1).empty());
  EXPECT_TRUE(Bits(bits.get(), low, high, 1).empty());
  // The grey image and the full range 0 to 255 are valid, so each null result comes from the one
  // bad argument: a count of 0, no context, or no list of lower bounds.
  EXPECT_EQ(ImgBitsFromColorRanges(ctx_.get(), gray.get(), low.data(), high.data(), 0, 1), nullptr);
  EXPECT_EQ(ImgBitsFromColorRanges(nullptr, gray.get(), low.data(), high.data(), 1, 1), nullptr);
  EXPECT_EQ(ImgBitsFromColorRanges(ctx_.get(), gray.get(), nullptr, high.data(), 1, 1), nullptr);
  // A callback answering 0 cancels the run. It stays set on ctx_, so it has to come after the
  // other checks, which would otherwise get their null from the cancel.
  ctx_->progress = [](uint32_t, uint32_t, void*) { return 0; };
  EXPECT_TRUE(Bits(gray.get(), low, high, 1).empty()) << "cancelled";
}

TEST_F(RangeBitsTest, TheCallersRecordsStayAsTheyWere) {
  PalettePtr palette = PaletteOf({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
  ImagePtr image = ImageOf(IMG_PALETTED, 3, 1, {0, 1, 2}, IMG_STORE_TILES, palette.get(), 8);
  ColorRec index = ClrPlain(CLR_PALETTE_INDEX, 0, 0, 0, 0);
  ClrSetWord(&index, 0, 2);
  // The lower bound names palette entry 2, blue, so it stands for (0, 0, 255), and the upper bound
  // is white. Entries 0 and 1 have a blue of 0, below 255, which leaves index 2 alone in range.
  const std::vector<ColorRec> low = {index}, high = {Rgb(255, 255, 255)};
  const std::vector<ColorRec> savedLow = low, savedHigh = high;
  const std::vector<uint8_t> first = Bits(image.get(), low, high, 1);
  EXPECT_EQ(first, (std::vector<uint8_t>{0, 0, 1}));
  EXPECT_EQ(std::memcmp(low.data(), savedLow.data(), sizeof(ColorRec)), 0);
  EXPECT_EQ(std::memcmp(high.data(), savedHigh.data(), sizeof(ColorRec)), 0);
  // A second call with the same records has to answer the same, which also shows that the first
  // left nothing behind in them.
  EXPECT_EQ(Bits(image.get(), low, high, 1), first);
}

// A palette image whose tiles come from a source that counts them.
int g_loads = 0;
// Fills a page with index 1, a valid entry of the two-colour palette below, and counts the call;
// the count is what the test looks at.
int CountingLoader(uint8_t* page, int32_t, int32_t, int* solid, void*) {
  ++g_loads;
  std::memset(page, 1, 65536);
  *solid = 0;
  return 1;
}

class RangeBitsReads : public CacheTest {};

TEST_F(RangeBitsReads, PalettesOfOneLikeEntryReadNoPixel) {
  // The engine is started and stopped in the test body here, since this test uses CacheTest and
  // not TiledMaskTest.
  ASSERT_EQ(ImgEngineStart(), 1);
  ASSERT_TRUE(Start(4 * kOneBlock, 1, CountingLoader));
  PalettePtr palette = PaletteOf({{10, 20, 30}, {12, 22, 32}});
  static int tag;
  ImagePtr image(
      ImgCreatePaletted(palette.get(), 700, 600, 8, 1, 0, 0, IMG_STORE_TILES, nullptr, &tag));
  CtxPtr ctx(CtxCreate());
  const ColorRec low = Rgb(0, 0, 0), high = Rgb(40, 40, 40), none = Rgb(200, 200, 200);
  // Cleared after the image is made, so that the count covers the range calls alone.
  g_loads = 0;
  // Both entries lie between 0 and 40, so `low` puts the whole palette in range and the image is
  // filled with select. `none` starts at 200, above the upper bound of 40, so no entry is in range
  // and select 0 gives all ones.
  for (auto [lo, select, level] : {std::tuple{low, 0, 0}, {low, 1, 1}, {none, 0, 1}}) {
    ImagePtr out(ImgBitsFromColorRanges(ctx.get(), image.get(), &lo, &high, 1, select));
    ASSERT_NE(out, nullptr);
    const std::vector<uint8_t> bits = Pixels(out.get());
    EXPECT_EQ(std::count(bits.begin(), bits.end(), level), int64_t(bits.size()));
  }
  EXPECT_EQ(g_loads, 0);
  // The image is released while the engine is still running; the results are already gone at the
  // end of each loop step.
  image.reset();
  ImgEngineStop();
}

}  // namespace
