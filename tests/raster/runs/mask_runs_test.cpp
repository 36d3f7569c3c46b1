// Mask record runs: new records, inversion, copies, building from 1-bit and 8-bit images across
// tiles, writing back into 1-bit images, rects, scaling and wide records.
#include "raster/runs/mask_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "raster/image.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_rec.h"
#include "tests/raster/raster_test_util.h"
#include "tests/raster/runs/grid_bits.h"

namespace {

using Runs = std::vector<std::pair<int, int>>;  // state, length

// Copies the row's runs out in order and does not merge neighbours of equal state, so a test can
// see where a row is split. The record must have runs, and y is not checked against the row count.
Runs RunsOf(const MaskRec* record, int y) {
  Runs out;
  const CovRow& row = record->runs->row[y];
  for (int i = 0; i < row.count; ++i) out.push_back({row.runs[i].state, row.runs[i].length});
  return out;
}

// The record's pixels as 0/1, row by row.
std::vector<std::vector<int>> PixelsOf(const MaskRec* record) {
  std::vector<std::vector<int>> rows;
  for (int y = 0; y < record->height; ++y) {
    rows.emplace_back();
    int total = 0;
    for (const auto& [state, length] : RunsOf(record, y)) {
      // A partial run has no 0/1 value, so a record passed here may hold set and clear runs only.
      EXPECT_NE(state, COV_PARTIAL);
      // The count is an int and the value a bool, so this picks the overload that inserts length
      // copies, not the one that takes two iterators.
      rows.back().insert(rows.back().end(), length, state == COV_SET);
      total += length;
    }
    // Callers index these rows up to width - 1, so the lengths must add up to exactly the width.
    EXPECT_EQ(total, record->width) << "row " << y;
  }
  return rows;
}

TEST(MaskRuns, NewRecordIsSetAndInvertsBothWays) {
  RecordPtr record(MaskRecCreate(100, 10));
  ASSERT_NE(record->runs, nullptr);
  // A new record counts as built from bits with threshold 128, the same labels MaskRecFromLevels
  // leaves below.
  EXPECT_EQ(record->runs->sourceKind, COV_FROM_BITS);
  EXPECT_EQ(record->runs->threshold, 128);
  ASSERT_EQ(record->runs->rows, 10);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(RunsOf(record.get(), y), (Runs{{COV_SET, 100}}));

  // Inversion works in place and swaps the state of a run but not its length, so doing it twice
  // restores the row.
  ASSERT_EQ(MaskRecInvert(record.get()), 1);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(RunsOf(record.get(), y), (Runs{{COV_CLEAR, 100}}));
  ASSERT_EQ(MaskRecInvert(record.get()), 1);
  EXPECT_EQ(RunsOf(record.get(), 9), (Runs{{COV_SET, 100}}));

  EXPECT_EQ(MaskRecInvert(nullptr), 0);
  RecordPtr empty(MaskRecCreate(5, 0));
  EXPECT_EQ(MaskRecInvert(empty.get()), 0);  // no rows
  RecordPtr bare(MaskRecAlloc(5, 5));
  EXPECT_EQ(MaskRecInvert(bare.get()), 0);  // no runs
  // Changing the label alone is enough for a refusal, although the runs are still those that were
  // inverted above.
  record->runs->sourceKind = COV_FROM_BYTES;
  EXPECT_EQ(MaskRecInvert(record.get()), 0);
}

TEST(MaskRuns, BitsRoundTripAcrossTiles) {
  // Tiles 12 pixels wide cut bytes of bits; the tile rows are 5 high.
  std::mt19937 rng(7);
  // 41 columns make four tiles across, the last 5 pixels wide, and 13 rows make three tile rows,
  // the last 3 high. Runs therefore have to be joined over full and short tiles.
  GridImage img(ImgWrapBuffer(IMG_BITS1, 41, 13, 0, 0, nullptr), 12, 5);
  for (int y = 0; y < 13; ++y) {
    // Each row starts in a random state and flips with a chance of one in four, which gives runs
    // of about four pixels. The fixed seed repeats the same picture on each run.
    bool on = rng() & 1;
    for (int x = 0; x < 41; ++x) {
      if (rng() % 4 == 0) on = !on;
      SetGridBit(img, x, y, on);
    }
  }
  RecordPtr record(MaskRecFromBitImage(img.image()));
  ASSERT_NE(record, nullptr);
  const auto pixels = PixelsOf(record.get());
  for (int y = 0; y < 13; ++y) {
    for (int x = 0; x < 41; ++x) ASSERT_EQ(pixels[y][x], GridBit(img, x, y)) << x << "," << y;
  }

  RecordPtr copy(MaskRecCopy(record.get()));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(PixelsOf(copy.get()), pixels);
  // Equal pixels are not enough: the copy needs a run array of its own, since each record is
  // released separately.
  EXPECT_NE(copy->runs->row[0].runs, record->runs->row[0].runs);

  GridImage back(ImgWrapBuffer(IMG_BITS1, 41, 13, 0, 0, nullptr), 12, 5);
  // The last column is overwritten in full.
  for (int y = 0; y < 13; ++y) SetGridBit(back, 40, y, !GridBit(img, 40, y));
  // Column 40 starts as the opposite of the source, so the write has to clear bits as well as set
  // them, right up to the last pixel of the short tile.
  ASSERT_EQ(MaskRecToBits(record.get(), back.image()), 1);
  for (int y = 0; y < 13; ++y) {
    for (int x = 0; x < 41; ++x) {
      ASSERT_EQ(GridBit(back, x, y), GridBit(img, x, y)) << x << "," << y;
    }
  }

  // The image made here belongs to the caller, hence the ImgFree once it has been read back.
  ImageHeader* one = ImgFromMaskRec1(record.get());
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->type, IMG_BITS1);
  RecordPtr again(MaskRecFromBitImage(one));
  EXPECT_EQ(PixelsOf(again.get()), pixels);
  ImgFree(one);

  // An 8-bit image is refused in both directions: reading gives a null record, writing gives 0.
  ImageHeader* grey = ImgCreate(IMG_GRAY8, 4, 4, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  EXPECT_EQ(MaskRecFromBitImage(grey), nullptr);
  EXPECT_EQ(MaskRecToBits(record.get(), grey), 0);
  ImgFree(grey);
}

TEST(MaskRuns, LevelsAgainstAThreshold) {
  ImageHeader* image = ImgCreate(IMG_MASK8, 4, 2, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  // The values sit on both sides of 128: 127 must come out clear and 128 set, so the threshold
  // itself counts as reached.
  const uint8_t levels[2][4] = {{0, 0, 128, 255}, {127, 128, 1, 0}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) *ImgPixelAddress(image, x, y) = levels[y][x];
  }
  RecordPtr record(MaskRecAlloc(4, 2));
  ASSERT_EQ(MaskRecFromLevels(record.get(), image, 128, nullptr), 1);
  EXPECT_EQ(RunsOf(record.get(), 0), (Runs{{COV_CLEAR, 2}, {COV_SET, 2}}));
  // 127 is clear, 128 is set, and the unequal levels 1 and 0 share one clear run because only the
  // state matters.
  EXPECT_EQ(RunsOf(record.get(), 1), (Runs{{COV_CLEAR, 1}, {COV_SET, 1}, {COV_CLEAR, 2}}));
  EXPECT_EQ(record->runs->sourceKind, COV_FROM_BITS);
  EXPECT_EQ(record->runs->threshold, 128);
  EXPECT_EQ(record->runs->row[0].runs[1].source, nullptr);  // records keep no sources

  // Filling the same record again replaces its runs instead of adding to them.
  ASSERT_EQ(MaskRecFromLevels(record.get(), image, 0, nullptr), 1);  // every level reaches 0
  EXPECT_EQ(RunsOf(record.get(), 1), (Runs{{COV_SET, 4}}));
  EXPECT_EQ(MaskRecFromBits(record.get(), image, nullptr), 0);  // not a 1-bit image
  ImgFree(image);
}

TEST(MaskRuns, RectsPairTheirCorners) {
  // In this diagonal pattern a shift by one pixel in x or in y gives a different picture, so a
  // wrong corner shows up.
  GridImage img(ImgWrapBuffer(IMG_BITS1, 20, 6, 0, 0, nullptr), 8, 4);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 20; ++x) SetGridBit(img, x, y, (x + y) % 3 == 0);
  }
  // Record row i from image row 2 + i, image pixels 5.. placed from record x 0.
  RecordPtr record(MaskRecCreate(6, 3));
  // Rect corners are inclusive, with the higher row second and the lower row last. This one spans
  // 15 x 4 pixels, more than the 6 x 3 record, so only columns 5..10 of rows 2..4 are used.
  const RectL from = {5, 5, 19, 2};
  ASSERT_EQ(MaskRecFromBits(record.get(), img.image(), &from), 1);
  auto pixels = PixelsOf(record.get());
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) {
      ASSERT_EQ(pixels[y][x], GridBit(img, 5 + x, 2 + y)) << x << "," << y;
    }
  }

  // Only the record rect changes: rows 1..2, x 2..4, from image rect corner (10, 0).
  RecordPtr part(MaskRecCreate(6, 3));
  // The lower left corners are paired: record pixel (3, 2) is one right and one up from (2, 1), so
  // it reads image pixel (11, 1).
  const RectL inRecord = {2, 2, 4, 1}, inImage = {10, 5, 19, 0};
  ASSERT_EQ(MaskRecFromBitsRect(part.get(), img.image(), &inRecord, &inImage), 1);
  pixels = PixelsOf(part.get());
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) {
      // Pixels outside the rect stay 1 because MaskRecCreate starts with every pixel set.
      const bool inside = y >= 1 && x >= 2 && x <= 4;
      ASSERT_EQ(pixels[y][x], inside ? GridBit(img, 10 + x - 2, y - 1) : 1) << x << "," << y;
    }
  }
}

TEST(MaskRuns, ScaleRect) {
  RecordPtr src(MaskRecCreate(10, 10));
  // Row y: y + 1 set pixels, then clear; the rows tell themselves apart.
  GridImage img(ImgWrapBuffer(IMG_BITS1, 10, 10, 0, 0, nullptr), 10, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x <= y; ++x) SetGridBit(img, x, y, true);
  }
  ASSERT_EQ(MaskRecFromBits(src.get(), img.image(), nullptr), 1);

  // Twice as wide: every run doubles.
  RecordPtr wide(MaskRecAlloc(0, 0));
  const RectL all = {0, 9, 9, 0}, twice = {0, 9, 19, 0};
  ASSERT_EQ(MaskRecScaleRect(wide.get(), &twice, src.get(), &all), 1);
  // A record allocated as 0 x 0 takes its size from the target rect, here columns 0..19.
  ASSERT_EQ(wide->width, 20);
  for (int y = 0; y < 10; ++y) {
    Runs expected = {{COV_SET, 2 * (y + 1)}};
    // Row 3 becomes 8 set and 12 clear pixels. Row 9 is set throughout, so it has no clear run to
    // expect.
    if (y < 9) expected.push_back({COV_CLEAR, 20 - 2 * (y + 1)});
    EXPECT_EQ(RunsOf(wide.get(), y), expected) << y;
  }

  // Half as high: every second source row (1, 3, 5, 7, 9) survives.
  RecordPtr low(MaskRecAlloc(0, 0));
  const RectL half = {0, 4, 9, 0};
  ASSERT_EQ(MaskRecScaleRect(low.get(), &half, src.get(), &all), 1);
  ASSERT_EQ(low->height, 5);
  for (int y = 0; y < 5; ++y) EXPECT_EQ(RunsOf(low.get(), y), RunsOf(src.get(), 2 * y + 1)) << y;

  // Into a rect of a larger record: the rows and pixels around it keep their runs.
  RecordPtr into(MaskRecCreate(30, 12));
  // Cleared first, so that the set pixels written next stand out from the surroundings.
  MaskRecInvert(into.get());
  const RectL target = {5, 10, 24, 1};
  ASSERT_EQ(MaskRecScaleRect(into.get(), &target, src.get(), &all), 1);
  EXPECT_EQ(RunsOf(into.get(), 0), (Runs{{COV_CLEAR, 30}}));
  EXPECT_EQ(RunsOf(into.get(), 11), (Runs{{COV_CLEAR, 30}}));
  // Target row 1 takes source row 0, whose 1 set and 9 clear pixels double to 2 and 18. The clear
  // run of 5 to the right stays separate instead of joining the 18.
  EXPECT_EQ(RunsOf(into.get(), 1),
            (Runs{{COV_CLEAR, 5}, {COV_SET, 2}, {COV_CLEAR, 18}, {COV_CLEAR, 5}}));
  // Column 35 lies past the record's last column, 29, and the call is refused.
  const RectL outside = {25, 10, 35, 1};
  EXPECT_EQ(MaskRecScaleRect(into.get(), &outside, src.get(), &all), 0);

  // A shrink far below a pixel a run still fills the row.
  RecordPtr tiny(MaskRecAlloc(0, 0));
  const RectL onePixel = {0, 0, 0, 0};
  ASSERT_EQ(MaskRecScaleRect(tiny.get(), &onePixel, src.get(), &all), 1);
  // PixelsOf also checks that the runs of the one row left add up to a width of 1.
  EXPECT_EQ(PixelsOf(tiny.get()).size(), 1u);
}

TEST(MaskRuns, WideRecordsKeepTheirRuns) {
  // Lengths and counts past 32767.
  constexpr int kWidth = 40000;
  ImageHeader* image = ImgCreate(IMG_BITS1, kWidth, 2, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  for (int x = 0; x < 100; ++x) ImgPixelAddress(image, 0, 0)[x / 8] |= uint8_t(0x80 >> (x % 8));
  for (int x = 33000; x < kWidth; ++x)
    ImgPixelAddress(image, 0, 0)[x / 8] |= uint8_t(0x80 >> (x % 8));
  // Every second pixel is set, so row 1 has 40000 runs of length 1 and the count, not a length,
  // passes 32767.
  for (int x = 0; x < kWidth; x += 2)
    ImgPixelAddress(image, 0, 1)[x / 8] |= uint8_t(0x80 >> (x % 8));
  RecordPtr record(MaskRecFromBitImage(image));
  ASSERT_NE(record, nullptr);
  // The clear run covers columns 100..32999, which is 32900 pixels and itself longer than 32767.
  EXPECT_EQ(RunsOf(record.get(), 0), (Runs{{COV_SET, 100}, {COV_CLEAR, 32900}, {COV_SET, 7000}}));
  EXPECT_EQ(record->runs->row[1].count, kWidth);
  EXPECT_TRUE(CovIsSet(record->runs, 39999, 0));
  EXPECT_FALSE(CovIsSet(record->runs, 39999, 1));

  RecordPtr half(MaskRecAlloc(0, 0));
  const RectL all = {0, 1, kWidth - 1, 0}, halfWidth = {0, 1, kWidth / 2 - 1, 0};
  ASSERT_EQ(MaskRecScaleRect(half.get(), &halfWidth, record.get(), &all), 1);
  EXPECT_EQ(RunsOf(half.get(), 0), (Runs{{COV_SET, 50}, {COV_CLEAR, 16450}, {COV_SET, 3500}}));
  ImgFree(image);
}

// A write may leave an image's record out where the record lets every pixel through.
TEST(MaskRuns, ARecordIsOpenOverARectOnlyWhereEveryPixelIsSet) {
  // 100 x 10 bits, set but for the columns 40..49 of rows 3..5.
  ImageHeader* bits = ImgCreate(IMG_BITS1, 100, 10, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(bits, nullptr);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 100; ++x)
      if (y < 3 || y > 5 || x < 40 || x > 49)
        ImgPixelAddress(bits, 0, y)[x / 8] |= uint8_t(0x80 >> (x % 8));
  // The image is 20 columns wider than the record, so columns 100..119 have no record pixels. A
  // rect reaching into them is not open.
  ImagePtr image(ImgCreate(IMG_RGB24, 120, 10, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  // The second case crosses the clear columns 40..49 but only in rows 6..9, above the clear rows,
  // so it is open. One shared pixel, (49, 3), is enough to close the third.
  const struct {
    const char* what;
    RectL rect;
    bool open;
  } cases[] = {
      {"away from the clear part", {0, 9, 39, 0}, true},
      {"above it", {30, 9, 60, 6}, true},
      {"touching it", {49, 3, 49, 3}, false},
      {"around it", {0, 9, 99, 0}, false},
      {"past the record's side", {90, 9, 105, 0}, false},
  };
  EXPECT_TRUE(ImgTransparencyOpen(image.get(), {0, 9, 119, 0}));  // no record
  // The image had no record before, so there is no earlier one to take back and free here.
  ImgSetTransparency(image.get(), MaskRecFromBitImage(bits));
  for (const auto& c : cases) {
    EXPECT_EQ(ImgTransparencyOpen(image.get(), c.rect), c.open) << c.what;
  }
  // Setting null hands the attached record back, and the caller then has to free it.
  MaskRecFree(ImgSetTransparency(image.get(), nullptr));
  ImgFree(bits);
}

}  // namespace
