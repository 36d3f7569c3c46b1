// Dither converters: which mode and target make one, the matrices, and the tables they fill.
#include "raster/convert/dither.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/raster/raster_test_util.h"

namespace {

// Lets unique_ptr release converters through ImgDitherFree; it is not called for a null result.
// The tests declare a palette before the converter made from it, so the converter is destroyed
// first.
struct DitherFree {
  void operator()(DitherRec* d) const { ImgDitherFree(d); }
};
using DitherPtr = std::unique_ptr<DitherRec, DitherFree>;

TEST(Dither, CombinationsWithoutATableAreNull) {
  PalettePtr std236(PalCreate(PAL_STD236, 0));
  PalettePtr noKind(PalCreate(PAL_COLORS, 4));
  // Clearing the kind is what makes mode 3 fail here; a PAL_COLORS palette that keeps its kind
  // gets a table in the last test.
  noKind->kind = 0;
  EXPECT_EQ(ImgDitherCreate(3, noKind.get(), DITHER_KIND_PALETTE), nullptr);
  EXPECT_EQ(ImgDitherCreate(4, std236.get(), DITHER_KIND_PALETTE), nullptr);
  EXPECT_EQ(ImgDitherCreate(5, std236.get(), DITHER_KIND_PALETTE), nullptr);
  EXPECT_EQ(ImgDitherCreate(6, nullptr, DITHER_KIND_TRUE), nullptr);
  EXPECT_EQ(ImgDitherCreate(7, nullptr, DITHER_KIND_BITS), nullptr);
  EXPECT_EQ(ImgDitherCreate(1, nullptr, 3), nullptr);
  EXPECT_EQ(ImgDitherMode(nullptr), 0);
  // Without a palette, 1 to 6 all work for bits, so the nulls above for 4, 5 and 6 come from the
  // target and not from the mode.
  for (int32_t mode = 1; mode <= 6; ++mode) {
    DitherPtr d(ImgDitherCreate(mode, nullptr, DITHER_KIND_BITS));
    ASSERT_NE(d, nullptr) << mode;
    EXPECT_EQ(ImgDitherMode(d.get()), mode);
  }
}

TEST(Dither, OrderedModesShareTheirMatrices) {
  DitherPtr three(ImgDitherCreate(3, nullptr, DITHER_KIND_BITS));
  DitherPtr six(ImgDitherCreate(6, nullptr, DITHER_KIND_BITS));
  DitherPtr four(ImgDitherCreate(4, nullptr, DITHER_KIND_BITS));
  DitherPtr cube(ImgDitherCreate(2, nullptr, DITHER_KIND_BITS));
  // Compared by address: modes 3 and 6 point at one shared matrix, while mode 2 uses none.
  EXPECT_EQ(ImgDitherMatrix(three.get()), &g_ditherMatrix6);
  EXPECT_EQ(ImgDitherMatrix(six.get()), ImgDitherMatrix(three.get()));
  EXPECT_EQ(ImgDitherMatrix(four.get()), &g_ditherMatrix4);
  EXPECT_EQ(ImgDitherMatrix(cube.get()), nullptr);

  // Each matrix holds every threshold of its levels once.
  for (const DitherMatrix* m : {&g_ditherMatrix4, &g_ditherMatrix5, &g_ditherMatrix6}) {
    std::vector<int> values(m->values, m->values + m->size * m->size);
    std::sort(values.begin(), values.end());
    // After sorting, value i must sit at place i, so a missing or repeated threshold shifts the
    // rest and fails.
    for (int i = 0; i < m->levels; ++i) EXPECT_EQ(values[i], i) << m->size;
  }
  // The standard matrix is the Bayer recursion; the alternate one its transpose.
  EXPECT_EQ(std::vector<int>(g_ditherStandard8, g_ditherStandard8 + 8),
            (std::vector<int>{0, 32, 8, 40, 2, 34, 10, 42}));
  // Added per 4 x 4 quadrant, to four times the small matrix. In row 0, x = 1 gives 4 x 8 + 0 = 32
  // and x = 5 gives 4 x 8 + 2 = 34.
  const int add[2][2] = {{0, 2}, {3, 1}};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int m8 = g_ditherStandard8[y * 8 + x];
      EXPECT_EQ(m8, 4 * g_ditherMatrix4.values[(y % 4) * 4 + x % 4] + add[y / 4][x / 4]);
      EXPECT_EQ(g_ditherAlternate8[x * 8 + y], m8);
    }
  }
}

TEST(Dither, TablesFollowTheirLevels) {
  PalettePtr std236(PalCreate(PAL_STD236, 0));
  DitherPtr cube(ImgDitherCreate(2, std236.get(), DITHER_KIND_PALETTE));
  const uint8_t* t = cube->table;
  // Six equal bands of 256 / 6, about 42.7 values each, so 42 is still level 0 and 43 is level 1.
  // The first three sections hold the level times 36, 6 and 1, and the highest sum is 5 x 36 + 5 x
  // 6 + 5 = 215.
  EXPECT_EQ(t[42], 0);
  EXPECT_EQ(t[43], 36);
  EXPECT_EQ(t[256 + 43], 6);
  EXPECT_EQ(t[512 + 42], 0);
  EXPECT_EQ(t[512 + 43], 1);
  EXPECT_EQ(t[512 + 255], 5);
  EXPECT_EQ(t[768 + 0], 0);
  EXPECT_EQ(t[768 + 255], 215);

  // Six levels: from 127 (level 2, 25 of 51 on) the positions whose threshold m has
  // 51 m < 63 x 25 go up, 31 of the 64.
  DitherPtr six(ImgDitherCreate(3, std236.get(), DITHER_KIND_PALETTE));
  DitherPtr thirtyTwo(ImgDitherCreate(3, nullptr, DITHER_KIND_TRUE));
  int up = 0, eights = 0;
  for (int p = 0; p < 64; ++p) {
    // One 256-byte map for each position of the 8 x 8 matrix, eight maps (2048 bytes) to a row.
    const uint8_t* at = six->table + (p / 8) * 2048 + (p % 8) * 256;
    EXPECT_EQ(at[0], 0);
    EXPECT_EQ(at[255], 5);
    up += at[127] == 3;
    EXPECT_TRUE(at[127] == 2 || at[127] == 3);
    const uint8_t* level = thirtyTwo->table + (p / 8) * 2048 + (p % 8) * 256;
    // Levels here are 8 apart and end at 248, so 250 has nothing higher to go to. 4 lies halfway
    // between 0 and 8, so half of the positions go up.
    EXPECT_EQ(level[250], 248);
    eights += level[4] == 8;
  }
  EXPECT_EQ(up, 31);
  EXPECT_EQ(eights, 32);
}

TEST(Dither, AlternateEntryIsTheNearestOtherEntry) {
  PalettePtr palette(PalCreate(PAL_COLORS, 4));
  PalSetEntry(palette.get(), 0, 0, 0, 0);
  PalSetEntry(palette.get(), 1, 10, 0, 0);
  PalSetEntry(palette.get(), 2, 10, 0, 0);  // same as 1: not at a positive distance
  PalSetEntry(palette.get(), 3, 200, 200, 200);
  DitherPtr d(ImgDitherCreate(3, palette.get(), DITHER_KIND_PALETTE));
  ASSERT_NE(d, nullptr);
  // Entry 0 takes 1, the lower of two equally near entries; 1 and 2 skip each other and take 0; 3
  // is nearer to 1 than to 0. Index 4 is past the palette and maps to itself.
  EXPECT_EQ((std::vector<int>(d->table, d->table + 5)), (std::vector<int>{1, 0, 0, 1, 4}));
  PalettePtr one(PalCreate(PAL_COLORS, 1));
  DitherPtr alone(ImgDitherCreate(3, one.get(), DITHER_KIND_PALETTE));
  // With no other entry to choose, the only one stands for itself.
  EXPECT_EQ(alone->table[0], 0);
}

}  // namespace
