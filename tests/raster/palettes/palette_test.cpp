// Palettes: creation by kind, entry access and classification by contents.
#include "raster/palettes/palette.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Rgb {
  int red, green, blue;
};

// The palette is created as PAL_COLORS whatever its entries are, so any other kind seen later
// comes from PalClassify. The caller owns the result and must free it.
PaletteRec* Make(const std::vector<Rgb>& entries) {
  PaletteRec* palette = PalCreate(PAL_COLORS, static_cast<int>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    PalSetEntry(palette, static_cast<int>(i), entries[i].red, entries[i].green, entries[i].blue);
  }
  return palette;
}

// Each entry equals its own index, which is what makes a grey ramp, even one shorter than 256
// entries.
std::vector<Rgb> Levels(int count) {
  std::vector<Rgb> entries;
  for (int i = 0; i < count; ++i) entries.push_back({i, i, i});
  return entries;
}

struct ClassifyCase {
  const char* what;
  std::vector<Rgb> entries;
  int kind;
};

TEST(Palette, Classify) {
  // The order of the entries matters, not just their set: black then white is PAL_BW, the reverse
  // is merely greys. A single 0 already counts as a ramp, and one entry with unequal components
  // makes the whole palette PAL_COLORS.
  const ClassifyCase cases[] = {
      {"black, white", {{0, 0, 0}, {255, 255, 255}}, PAL_BW},
      {"white, black", {{255, 255, 255}, {0, 0, 0}}, PAL_GRAYS},
      {"two colours", {{0, 0, 0}, {255, 0, 255}}, PAL_COLORS},
      {"levels 0..15", Levels(16), PAL_GRAY_RAMP},
      {"one grey 0", {{0, 0, 0}}, PAL_GRAY_RAMP},
      {"greys out of order", {{0, 0, 0}, {2, 2, 2}, {1, 1, 1}}, PAL_GRAYS},
      {"a colour among greys", {{0, 0, 0}, {1, 1, 1}, {2, 2, 3}}, PAL_COLORS},
  };
  for (const auto& c : cases) {
    PaletteRec* palette = Make(c.entries);
    ASSERT_NE(palette, nullptr) << c.what;
    // The result is 1 whichever kind is found; it is 0 only for the null palette below.
    EXPECT_EQ(PalClassify(palette), 1);
    EXPECT_EQ(PalGetKind(palette), c.kind) << c.what;
    PalFree(palette);
  }
  EXPECT_EQ(PalClassify(nullptr), 0);
}

TEST(Palette, CreateByKind) {
  // An expected count of 0 stands for a refused creation. Kinds of fixed size ignore the count
  // asked for, so a ramp of 7 gets 256 entries and PAL_STD16 with 300 gets 16; the others take it
  // as given, within limits.
  struct {
    int kind, count, expected;
  } const cases[] = {
      {PAL_BW, 0, 2},          {PAL_GRAY_RAMP, 7, 256}, {PAL_STD236, 0, 236},
      {PAL_STD16, 300, 16},    {PAL_GRAYS, 5, 5},       {PAL_COLORS, 1, 1},
      {PAL_COLORS, 0, 0},      {PAL_COLORS, 32768, 0},  {7, 10, 0},
      {0, 10, 0},
  };
  for (const auto& c : cases) {
    PaletteRec* palette = PalCreate(c.kind, c.count);
    if (c.expected == 0) {
      EXPECT_EQ(palette, nullptr) << c.kind << " " << c.count;
      continue;
    }
    ASSERT_NE(palette, nullptr) << c.kind;
    EXPECT_EQ(PalGetKind(palette), c.kind);
    EXPECT_EQ(PalGetCount(palette), c.expected);
    EXPECT_EQ(palette->lookupMode, PAL_LOOKUP_NONE);
    EXPECT_EQ(palette->invMap, nullptr);
    PalFree(palette);
  }
  // The count of a null palette is 0xFFFF, not 0, so it must not be used as a loop limit
  // unchecked.
  EXPECT_EQ(PalGetCount(nullptr), 0xFFFF);
  EXPECT_EQ(PalGetKind(nullptr), 0);
  EXPECT_EQ(PalFree(nullptr), 1);
}

TEST(Palette, EntriesAndCopy) {
  PaletteRec* palette = PalCreate(PAL_COLORS, 3);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(PalSetEntry(palette, 2, 10, 20, 30), 1);
  // Entry 2 starts at byte 2 * 3 = 6.
  const uint8_t* e = PalEntries(palette) + 6;
  EXPECT_EQ(e[0], 30);  // stored blue, green, red
  EXPECT_EQ(e[1], 20);
  EXPECT_EQ(e[2], 10);
  // With three entries the valid indices are 0 to 2.
  EXPECT_EQ(PalSetEntry(palette, 3, 1, 1, 1), 0);
  EXPECT_EQ(PalSetEntry(palette, -1, 1, 1, 1), 0);  // 0xFFFF as an unsigned index
  EXPECT_EQ(PalSetEntry(nullptr, 0, 1, 1, 1), 0);

  PaletteRec* copy = PalCopy(palette);
  ASSERT_NE(copy, nullptr);
  int r = 0, g = 0, b = 0;
  // The values come back as red, green, blue, although the bytes are stored the other way round.
  EXPECT_EQ(PalGetEntry(copy, &r, &g, &b, 2), 1);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 20);
  EXPECT_EQ(b, 30);
  EXPECT_EQ(PalGetEntry(copy, &r, &g, &b, 3), 0);
  EXPECT_EQ(PalGetKind(copy), PAL_COLORS);
  EXPECT_EQ(PalGetCount(copy), 3);
  EXPECT_EQ(PalCopy(nullptr), nullptr);
  // The copy and its source are separate palettes, and each needs its own PalFree.
  PalFree(copy);
  PalFree(palette);
}

}  // namespace
