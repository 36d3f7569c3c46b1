// Halftone screens: the screen sides, the threshold sequence and offsets of the supercell, the
// visiting orders, the extremes, the phase at angle 0 and the refused cell sizes and types.
#include "raster/convert/halftone.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "foundation/memory/memory.h"
#include "tests/raster/convert/convert_fixture.h"

namespace {

using Halftone = ConvertTest;

// The unique_ptr calls this only for a non-null pointer, so the null answer of a refused screen
// never reaches MemFree.
struct ScreenFree {
  void operator()(uint8_t* p) const { MemFree(p); }
};
using ScreenPtr = std::unique_ptr<uint8_t, ScreenFree>;

// `side` works both ways: it carries the cell size into ImgHalftoneScreen and brings back the side
// of the screen. Index the screen by the side that comes back, not by n.
ScreenPtr Screen(int32_t type, int32_t n, int32_t* side) {
  *side = n;
  return ScreenPtr(ImgHalftoneScreen(type, side));
}

TEST_F(Halftone, ScreenSidesHoldAtLeast253Thresholds) {
  // Pairs of cell size and expected side. Each side is a whole multiple of its cell, such as 4
  // cells of 5 in 20, or a single cell of 17 with 289 positions. It is not simply the smallest
  // multiple whose square reaches 253: cells of 4 and 16 give 32, although 16 x 16 is already 256.
  const int sizes[][2] = {{2, 16}, {4, 32},  {5, 20},  {8, 32},
                          {9, 18}, {12, 24}, {16, 32}, {17, 17}};
  // Walks the types as consecutive integers, so a new type is covered here only if its value lies
  // between these two.
  for (int32_t type = HALFTONE_SQUARE; type <= HALFTONE_SQUARE_EDGE; ++type) {
    for (const auto& s : sizes) {
      int32_t side;
      ScreenPtr screen = Screen(type, s[0], &side);
      ASSERT_NE(screen, nullptr);
      EXPECT_EQ(side, s[1]) << s[0];
      // Every position of every cell is assigned, none above 254.
      for (int32_t i = 0; i < side * side; ++i) ASSERT_LE(screen.get()[i], 254) << type << " " << i;
    }
  }
}

TEST_F(Halftone, ThresholdsRunDownAndCopiesTakeMatrixOffsets) {
  int32_t side;
  ScreenPtr screen = Screen(HALFTONE_SQUARE, 4, &side);
  const uint8_t* s = screen.get();
  // The copy at the origin, read row by row, so first[i] lies at row i / 4 and column i % 4. It is
  // the unshifted base for the other 63 copies.
  std::vector<int> first;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) first.push_back(s[r * side + c]);
  }
  // 239 leaves room for the largest offset: 239 + 15 = 254, the ceiling tested above.
  EXPECT_EQ(*std::max_element(first.begin(), first.end()), 239);
  EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 16u);
  std::set<int> offsets;
  for (int cr = 0; cr < 8; ++cr) {
    for (int cc = 0; cc < 8; ++cc) {
      const int offset = s[(cr * 4) * side + cc * 4] - first[0];
      offsets.insert(offset);
      for (int i = 0; i < 16; ++i) {
        // One offset must hold for a whole copy. For cr = 1, cc = 2 and i = 6 this reads row 5,
        // column 10, and compares it with first[6] plus that copy's offset.
        EXPECT_EQ(s[(cr * 4 + i / 4) * side + cc * 4 + i % 4], first[i] + offset);
      }
    }
  }
  // Sixteen different offsets between 0 and 15 mean that each value of that range occurs somewhere
  // among the 64 copies.
  EXPECT_EQ(offsets.size(), 16u);
  EXPECT_EQ(*offsets.begin(), 0);
  EXPECT_EQ(*offsets.rbegin(), 15);
}

TEST_F(Halftone, LinesFillTheMiddleRowFirst) {
  int32_t side;
  ScreenPtr screen = Screen(HALFTONE_LINES, 4, &side);
  auto at = [&](int r, int c) { return int(screen.get()[r * side + c]); };
  // Rows in the order 2, 1, 3, 0; inside a row columns 0 and 2 before 1 and 3.
  const int order[4] = {2, 1, 3, 0};
  for (int k = 0; k + 1 < 4; ++k) {
    // Column 3 is the last visited of its row. If it still exceeds all four columns of the next
    // row, the two rows do not interleave.
    for (int c = 0; c < 4; ++c) EXPECT_GT(at(order[k], 3), at(order[k + 1], c));
  }
  EXPECT_GT(at(2, 0), at(2, 2));
  EXPECT_GT(at(2, 2), at(2, 1));
  EXPECT_GT(at(2, 1), at(2, 3));
}

// Halftones a flat grey over a strip of 40 x 20 bits and answers the bits.
std::vector<int> Flat(int level, int32_t type, int32_t n, int32_t angle) {
  ImagePtr grey = Strip(IMG_GRAY8, 40, 20);
  Fill(grey.get(), [level](int32_t, int32_t, int) { return level; });
  ImagePtr bits = Strip(IMG_BITS1, 40, 20);
  // The order is destination with x and y, source with x and y, width, height, type, angle, cell
  // size. Most of these are plain integers, so swapped values would still compile.
  const HalftoneRequest request = {bits.get(), 0, 0, grey.get(), 0, 0, 40, 20, type, angle, n};
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_EQ(ImgHalftone(request), 1);
  return Values(bits.get());
}

TEST_F(Halftone, BlackAndWhiteStayFlat) {
  for (int32_t type = HALFTONE_SQUARE; type <= HALFTONE_SQUARE_EDGE; ++type) {
    for (int32_t n : {2, 5, 17}) {
      for (int32_t angle : {0, 15, 45}) {
        EXPECT_EQ(Flat(0, type, n, angle), std::vector<int>(800, 0));
        EXPECT_EQ(Flat(255, type, n, angle), std::vector<int>(800, 1));
      }
    }
  }
  // Pins the level at which this screen starts to set bits, between 47 and 48. The 40 x 20 area
  // covers the whole 16 x 16 screen, so no threshold is missed.
  for (int level : {1, 30, 47})
    EXPECT_EQ(Flat(level, HALFTONE_ROUND, 2, 0), std::vector<int>(800, 0));
  const std::vector<int> some = Flat(48, HALFTONE_ROUND, 2, 0);
  EXPECT_GT(std::count(some.begin(), some.end(), 1), 0);
}

TEST_F(Halftone, SplitCallsAtAngleZeroGiveTheSameBits) {
  ImagePtr grey = Strip(IMG_GRAY8, 64, 24);
  Fill(grey.get(), [](int32_t x, int32_t y, int) { return (x * 4 + y * 3) % 256; });
  ImagePtr whole = Strip(IMG_BITS1, 70, 24);
  // Starting at x = 5 puts the area off a byte boundary. It ends at column 68 of 70, which leaves
  // untouched columns on both sides for the comparison of whole images.
  const HalftoneRequest all = {whole.get(), 5, 0, grey.get(), 0, 0, 64, 24, HALFTONE_ROUND, 0, 5};
  ASSERT_EQ(ImgHalftone(all), 1);
  for (int32_t split : {1, 3, 8, 21, 63}) {
    ImagePtr parts = Strip(IMG_BITS1, 70, 24);
    // Both halves start as copies of the full request, and destination and source move together.
    // With split 3 the left part fills columns 5 to 7 and the right part goes on at 8, so a
    // pattern that started afresh at each rectangle would differ.
    HalftoneRequest left = all, right = all;
    left.destination = right.destination = parts.get();
    left.width = split;
    right.destinationX = 5 + split;
    right.sourceX = split;
    right.width = 64 - split;
    ASSERT_EQ(ImgHalftone(left), 1);
    ASSERT_EQ(ImgHalftone(right), 1);
    EXPECT_EQ(Values(parts.get()), Values(whole.get())) << split;
  }
  // At angle 0 a flat grey repeats every screen side (20 for n = 5) from the origin.
  const std::vector<int> flat = Flat(100, HALFTONE_ROUND, 5, 0);
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      // The strip is two screen sides wide, so each pixel of the left half has its repeat 20
      // columns further on.
      ASSERT_EQ(flat[size_t(y) * 40 + x], flat[size_t(y) * 40 + x + 20]) << x << " " << y;
    }
  }
}

TEST_F(Halftone, TilesOfBothImagesJoinWithoutSeams) {
  auto gradient = [](int32_t x, int32_t y, int) { return (x + 2 * y) % 256; };
  ImagePtr tiledGrey = Tiled(IMG_GRAY8, 1000, 300);
  ImagePtr stripGrey = Strip(IMG_GRAY8, 1000, 300);
  Fill(tiledGrey.get(), gradient);
  Fill(stripGrey.get(), gradient);
  ImagePtr tiledBits = Tiled(IMG_BITS1, 1000, 300);
  ImagePtr stripBits = Strip(IMG_BITS1, 1000, 300);
  ASSERT_GT(tiledBits->tilesAcross, 1);
  // The shift of 3, 2 between the images keeps their tile edges from lining up, so runs are cut at
  // different places on each side.
  HalftoneRequest request = {tiledBits.get(), 3, 2, tiledGrey.get(), 0, 0, 990, 290,
                             HALFTONE_SQUARE, 0, 8};
  ASSERT_EQ(ImgHalftone(request), 1);
  request.destination = stripBits.get();
  request.source = stripGrey.get();
  ASSERT_EQ(ImgHalftone(request), 1);
  EXPECT_EQ(Values(tiledBits.get()), Values(stripBits.get()));
}

TEST_F(Halftone, CellsBelowTwoAndUnknownTypesAreRefused) {
  ImagePtr grey = Strip(IMG_GRAY8, 8, 8);
  // White input, so a refused call that wrote anyway would leave ones in the destination.
  Fill(grey.get(), [](int32_t, int32_t, int) { return 255; });
  ImagePtr bits = Strip(IMG_BITS1, 8, 8);
  HalftoneRequest request = {bits.get(), 0, 0, grey.get(), 0, 0, 8, 8, HALFTONE_SQUARE, 0, 1};
  EXPECT_EQ(ImgHalftone(request), 0);
  request.cellSize = 0;
  EXPECT_EQ(ImgHalftone(request), 0);
  // A valid cell size again, so that the type alone causes the next refusal.
  request.cellSize = 4;
  request.screenType = 5;
  EXPECT_EQ(ImgHalftone(request), 0);
  request.screenType = HALFTONE_SQUARE;
  request.source = bits.get();
  EXPECT_EQ(ImgHalftone(request), 0);
  EXPECT_EQ(Values(bits.get()), std::vector<int>(64, 0));
  // A refused size must also leave the caller's variable alone, not just answer null.
  int32_t side = 1;
  EXPECT_EQ(ImgHalftoneScreen(HALFTONE_SQUARE, &side), nullptr);
  EXPECT_EQ(side, 1);
}

}  // namespace
