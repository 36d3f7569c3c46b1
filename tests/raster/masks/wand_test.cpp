// Similar-colour selection: the values learnt under a selection with their extremes cut off,
// the tolerance widening, palettes of every depth, 1-bit images, and the contiguous selection.
#include "raster/masks/wand.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/cache/image_fill.h"
#include "raster/fill.h"
#include "tests/raster/masks/grow_test_util.h"
#include "tests/raster/masks/mask_test_util.h"

namespace {

using namespace mask_test;
using grow_test::ImageOf;
using grow_test::Pixels;
using grow_test::Selection;

// The tests run in two stages: ImgWandLearnColors marks, in one table per channel, the values
// found under a selection, and ImgWandGrowBits turns an image and those tables into a new
// selection record. The record is converted back to a 1-bit image so that its pixels can be
// compared one by one. The last two tests call ImgWandSelect, which takes the tolerance from a
// context and changes the given selection in place, or returns 0 and leaves it as it was.
class WandTest : public TiledMaskTest {};

// Any nonzero entry counts as accepted. The values come out in ascending order, so a test can
// compare them with a sorted list.
std::vector<int> Accepted(const uint32_t* table) {
  std::vector<int> out;
  for (int v = 0; v < 256; ++v) {
    if (table[v]) out.push_back(v);
  }
  return out;
}

// The tolerances travel as the two colours of a uniform fill, below first and above second.
// CtxSetFill's return value is freed at once, while the new fill stays with the context.
CtxPtr ToleranceContext(const ColorRec& below, const ColorRec& above) {
  CtxPtr ctx(CtxCreate());
  ImgFillFree(CtxSetFill(ctx.get(), ImgFillCreate(FILL_UNIFORM, 1, 1, &below, nullptr, &below,
                                                  &above, 0, 0, 0, 0, nullptr, nullptr, 0)));
  return ctx;
}

TEST_F(WandTest, ExtremesAreCutFromLargeSelections) {
  // 640 pixels: cut-off 10. From below 5 x 1, 4 x 2, 3 x 3 (the count reaches 10 at 3); from
  // above 4 x 252, 6 x 251 (it reaches 10 at 251); 3 x 250 and the rest 100.
  std::vector<uint8_t> levels(640, 100);
  // The 25 special values go first, so they all lie in row 0 of the 64-wide image: pixels 0 to 4
  // hold 1, 5 to 8 hold 2, and so on. The smaller selections further down rely on this order.
  size_t i = 0;
  for (auto [value, count] : {std::pair{1, 5}, {2, 4}, {3, 3}, {252, 4}, {251, 6}, {250, 3}}) {
    for (int n = 0; n < count; ++n) levels[i++] = uint8_t(value);
  }
  ImagePtr image = ImageOf(IMG_GRAY8, 64, 10, levels);
  RecordPtr all = Selection(64, 10, [](int32_t, int32_t) { return true; });
  WandTables tables;
  // Without a context there is no tolerance. From below 5 + 4 = 9 stays under the cut-off, so 1
  // and 2 go; from above 4 + 6 = 10 reaches it, so only 252 goes.
  ImgWandLearnColors(image.get(), all.get(), nullptr, &tables);
  EXPECT_EQ(Accepted(tables.t[0]), (std::vector<int>{3, 100, 250, 251}));

  // Tolerance 0 and 0 selects exactly those values.
  RecordPtr similar(ImgWandGrowBits(nullptr, image.get(), &tables));
  ASSERT_NE(similar, nullptr);
  ImagePtr bits(ImgFromMaskRec1(similar.get()));
  const auto set = Pixels(bits.get());
  for (size_t p = 0; p < levels.size(); ++p) {
    const int v = levels[p];
    EXPECT_EQ(set[p], v == 3 || v == 100 || v == 250 || v == 251) << p;
  }

  // 63 pixels keep every value present; the tolerance widens each one.
  RecordPtr few = Selection(64, 10, [](int32_t x, int32_t y) { return y == 0 && x < 63; });
  ImgWandLearnColors(image.get(), few.get(), nullptr, &tables);
  EXPECT_EQ(Accepted(tables.t[0]), (std::vector<int>{1, 2, 3, 100, 250, 251, 252}));
  // The five pixels selected next all hold 1. With 2 below and 1 above they accept 1 - 2 to 1 + 1,
  // and the low end stops at 0 instead of wrapping round to 255.
  CtxPtr tol = ToleranceContext(ClrPlain(CLR_GRAY, 2, 0, 0, 0), ClrPlain(CLR_GRAY, 1, 0, 0, 0));
  RecordPtr lows = Selection(64, 10, [](int32_t x, int32_t y) { return y == 0 && x < 5; });
  // The tables are used again without being cleared here, so learning has to drop the values of
  // the previous call, or 100 and 250 would still be accepted.
  ImgWandLearnColors(image.get(), lows.get(), tol.get(), &tables);
  EXPECT_EQ(Accepted(tables.t[0]), (std::vector<int>{0, 1, 2}));
}

TEST_F(WandTest, RgbChannelsAreLearntApart) {
  // Blue, green, red bytes of two colours: each channel accepts its own values.
  std::vector<uint8_t> rgb = {10, 20, 30, 11, 22, 33, 10, 22, 30, 99, 99, 99};
  ImagePtr image = ImageOf(IMG_RGB24, 4, 1, rgb);
  RecordPtr two = Selection(4, 1, [](int32_t x, int32_t) { return x < 2; });
  WandTables tables;
  ImgWandLearnColors(image.get(), two.get(), nullptr, &tables);
  EXPECT_EQ(Accepted(tables.t[0]), (std::vector<int>{10, 11}));
  EXPECT_EQ(Accepted(tables.t[1]), (std::vector<int>{20, 22}));
  EXPECT_EQ(Accepted(tables.t[2]), (std::vector<int>{30, 33}));
  // The third pixel, 10 22 30, takes blue and red from the first colour and green from the second.
  // It is selected because each channel is looked up alone, not as a whole colour.
  RecordPtr similar(ImgWandGrowBits(nullptr, image.get(), &tables));
  ImagePtr bits(ImgFromMaskRec1(similar.get()));
  EXPECT_EQ(Pixels(bits.get()), (std::vector<uint8_t>{1, 1, 1, 0}));  // a mix of both passes
}

TEST_F(WandTest, PalettesOfEveryDepth) {
  PalettePtr palette(PalCreate(PAL_COLORS, 16));
  for (int i = 0; i < 16; ++i) PalSetEntry(palette.get(), i, 0, 0, i * 16);
  // Entry 5 would have been 5 * 16 = 80; now it equals entry 3, 3 * 16 = 48.
  PalSetEntry(palette.get(), 5, 0, 0, 48);  // the colour of entry 3
  const CtxPtr zero =
      ToleranceContext(ClrPlain(CLR_RGB, 0, 0, 0, 0), ClrPlain(CLR_RGB, 0, 0, 0, 0));
  for (int32_t depth : {4, 8}) {
    // Indices 3 on the left half and 12 on the right; the selection covers the left half.
    std::vector<uint8_t> rows;
    for (int32_t y = 0; y < 2; ++y) {
      // At depth 4 a byte holds two pixels, so x moves by 2 and a row takes 4 bytes: 0x33 is two
      // pixels of index 3. At depth 8 a row takes 8 bytes.
      for (int32_t x = 0; x < 8; x += depth == 4 ? 2 : 1) {
        rows.push_back(depth == 4 ? uint8_t(x < 4 ? 0x33 : 0xCC) : uint8_t(x < 4 ? 3 : 12));
      }
    }
    ImagePtr image = ImageOf(IMG_PALETTED, 8, 2, rows, IMG_STORE_STRIP, palette.get(), depth);
    // The selection stops at column 2, so column 3 can only be set by matching its index.
    RecordPtr left = Selection(8, 2, [](int32_t x, int32_t) { return x < 3; });
    WandTables tables;
    ImgWandLearnColors(image.get(), left.get(), zero.get(), &tables);
    // No pixel uses index 5. It is accepted because palette entries are compared by colour, and
    // the tables are then indexed by entry.
    EXPECT_EQ(Accepted(tables.t[0]), (std::vector<int>{3, 5})) << depth;
    RecordPtr similar(ImgWandGrowBits(nullptr, image.get(), &tables));
    ASSERT_NE(similar, nullptr);
    ImagePtr bits(ImgFromMaskRec1(similar.get()));
    const auto set = Pixels(bits.get());
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(set[size_t(i)], i % 8 < 4) << depth << " " << i;
  }
}

TEST_F(WandTest, OneBitImages) {
  // Pixels 0 to 7 are 0 and pixels 8 to 15 are 1.
  ImagePtr image = ImageOf(IMG_BITS1, 16, 1, {0x00, 0xFF});
  RecordPtr zeros = Selection(16, 1, [](int32_t x, int32_t) { return x < 4; });
  struct Case {
    int above;
    std::vector<uint8_t> selected;
  };
  std::vector<uint8_t> low(16, 0), both(16, 1);
  for (int32_t x = 0; x < 8; ++x) low[size_t(x)] = 1;
  // A tolerance of 0 above accepts only bit 0, hence the first eight pixels. With 1 above, 0 + 1
  // takes in bit 1 too and the whole row is selected.
  for (const Case& c : {Case{0, low}, Case{1, both}}) {
    CtxPtr tol = ToleranceContext(ClrPlain(CLR_BW, 0, 0, 0, 0), ClrPlain(CLR_BW, c.above, 0, 0, 0));
    WandTables tables;
    ImgWandLearnColors(image.get(), zeros.get(), tol.get(), &tables);
    RecordPtr similar(ImgWandGrowBits(nullptr, image.get(), &tables));
    ASSERT_NE(similar, nullptr);
    ImagePtr bits(ImgFromMaskRec1(similar.get()));
    EXPECT_EQ(Pixels(bits.get()), c.selected) << c.above;
  }
}

TEST_F(WandTest, ContiguousSelectionKeepsToTheAreasItTouches) {
  // Two squares of 200 on 50, apart; the selection is three pixels inside the left one, and
  // the right square is never added.
  const int32_t w = 300, h = 200;
  ImagePtr image = ImageOf(IMG_GRAY8, w, h, {}, IMG_STORE_TILES);
  auto inLeft = [](int32_t x, int32_t y) { return x >= 20 && x < 80 && y >= 20 && y < 80; };
  auto inRight = [](int32_t x, int32_t y) { return x >= 200 && x < 280 && y >= 100 && y < 180; };
  SetLevels(image.get(),
            [&](int32_t x, int32_t y) { return inLeft(x, y) || inRight(x, y) ? 200 : 50; });
  RecordPtr selection =
      Selection(w, h, [](int32_t x, int32_t y) { return y == 40 && x >= 30 && x < 33; });
  // Around 200 this accepts 195 to 205, so the background of 50 separates the two squares.
  CtxPtr tol = ToleranceContext(ClrPlain(CLR_GRAY, 5, 0, 0, 0), ClrPlain(CLR_GRAY, 5, 0, 0, 0));
  ASSERT_EQ(ImgWandSelect(tol.get(), image.get(), selection.get()), 1);
  ImagePtr bits(ImgFromMaskRec1(selection.get()));
  const auto set = Pixels(bits.get());
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      // ASSERT ends the test at the first wrong pixel, where EXPECT could report up to 60000 of
      // them.
      ASSERT_EQ(set[size_t(y) * w + x], inLeft(x, y) ? 1 : 0) << x << "," << y;
    }
  }
}

TEST_F(WandTest, RefusalsLeaveTheSelectionAlone) {
  ImagePtr image = ImageOf(IMG_GRAY8, 10, 10, std::vector<uint8_t>(100, 7));
  RecordPtr selection = Selection(10, 10, [](int32_t x, int32_t) { return x < 3; });
  // The pixels are copied out before the refused calls, since each of them is handed a record it
  // could have changed.
  ImagePtr before(ImgFromMaskRec1(selection.get()));
  image->type = IMG_PAL4_STD;  // a creation code, no pixel type
  EXPECT_EQ(ImgWandSelect(nullptr, image.get(), selection.get()), 0);
  // The real type is put back so that the next refusal can only come from the selection being 9
  // wide instead of 10.
  image->type = IMG_GRAY8;
  RecordPtr other = Selection(9, 10, [](int32_t, int32_t) { return true; });
  EXPECT_EQ(ImgWandSelect(nullptr, image.get(), other.get()), 0);
  EXPECT_EQ(ImgWandSelect(nullptr, nullptr, selection.get()), 0);
  ImagePtr after(ImgFromMaskRec1(selection.get()));
  EXPECT_EQ(Pixels(after.get()), Pixels(before.get()));
  EXPECT_EQ(ImgWandGrowBits(nullptr, nullptr, nullptr), nullptr);
}

}  // namespace
