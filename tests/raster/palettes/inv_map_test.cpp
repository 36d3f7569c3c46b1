#include "raster/palettes/inv_map.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/palettes/std_palettes.h"

namespace {

using Entries = std::vector<uint8_t>;  // blue, green, red triples

int BruteNearest(const Entries& e, int r, int g, int b) {
  int best = 1 << 30, index = 0;
  for (size_t i = 0; i < e.size() / 3; ++i) {
    const int db = e[3 * i] - b, dg = e[3 * i + 1] - g, dr = e[3 * i + 2] - r;
    const int d = db * db + dg * dg + dr * dr;
    if (d < best) best = d, index = int(i);
  }
  return index;
}

struct MapDeleter {
  void operator()(PalInvMap* m) const { PalInvMapFree(m); }
};
using MapPtr = std::unique_ptr<PalInvMap, MapDeleter>;

MapPtr MapFor(const Entries& e) { return MapPtr(PalInvMapCreate(int(e.size() / 3))); }

TEST(InvMap, EntryCountLimits) {
  EXPECT_EQ(PalInvMapCreate(257), nullptr);
  EXPECT_EQ(PalInvMapCreate(0), nullptr);
  MapPtr map(PalInvMapCreate(256));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->cellSide, 8);
  EXPECT_EQ(map->cellBits, 5);
  PalInvMapFree(nullptr);
}

TEST(InvMap, MatchesBruteForceOnRandomColours) {
  std::mt19937 rng(9);
  Entries e(3 * 256);
  for (auto& v : e) v = uint8_t(rng());
  // Duplicates and colours that share cells, where ties and long candidate lists arise.
  for (int i = 200; i < 256; ++i) {
    const int from = int(rng() % 200);
    for (int c = 0; c < 3; ++c)
      e[3 * i + c] = uint8_t(e[3 * from + c] + (i % 3 == 0 ? 0 : rng() % 5));
  }
  MapPtr map = MapFor(e);
  ASSERT_NE(map, nullptr);
  for (int n = 0; n < 1000000; ++n) {
    const uint32_t v = rng();
    const int r = v & 255, g = v >> 8 & 255, b = v >> 16 & 255;
    ASSERT_EQ(PalMapNearest(map.get(), r, g, b, e.data()), BruteNearest(e, r, g, b))
        << r << "," << g << "," << b;
  }
}

TEST(InvMap, TiesGoToTheLowerIndex) {
  // Two equal entries, and colours that lie exactly half way between two entries.
  Entries e = {10, 10, 10, 200, 100, 50, 200, 100, 50, 0, 0, 0, 20, 20, 20};
  MapPtr map = MapFor(e);
  EXPECT_EQ(PalMapNearest(map.get(), 50, 100, 200, e.data()), 1);
  EXPECT_EQ(PalMapNearest(map.get(), 10, 10, 10, e.data()), 0);
  EXPECT_EQ(PalMapNearest(map.get(), 5, 5, 5, e.data()), 0);
  EXPECT_EQ(PalMapNearest(map.get(), 15, 15, 15, e.data()), 0);

  // (8, 8, 8) is as near to (1, 1, 1) as to (15, 15, 15), and it is the colour of its cell
  // farthest from the second and nearest to the first: the first must stay a candidate.
  Entries corner = {1, 1, 1, 15, 15, 15};
  MapPtr cornerMap = MapFor(corner);
  EXPECT_EQ(PalMapNearest(cornerMap.get(), 8, 8, 8, corner.data()), 0);

  // The standard 236-colour palette: a cube of equal steps with greys between them has many
  // colours at equal distance from two entries.
  Entries std236(3 * PAL_STD236_COUNT);
  PalFillStd236(std236.data());
  MapPtr stdMap = MapFor(std236);
  for (int r = 0; r < 256; r += 3) {
    for (int g = 0; g < 256; g += 3) {
      for (int b = 0; b < 256; b += 3) {
        ASSERT_EQ(PalMapNearest(stdMap.get(), r, g, b, std236.data()),
                  BruteNearest(std236, r, g, b))
            << r << "," << g << "," << b;
      }
    }
  }
  // Cube entries come first, so they win their ties against the extra greys.
  EXPECT_EQ(PalMapNearest(stdMap.get(), 0, 0, 0, std236.data()), 0);
  EXPECT_EQ(PalMapNearest(stdMap.get(), 255, 255, 255, std236.data()), 215);
}

TEST(InvMap, ResetRebuildsOnDemand) {
  Entries e = {0, 0, 0, 255, 255, 255};
  MapPtr map = MapFor(e);
  EXPECT_EQ(PalMapNearest(map.get(), 200, 200, 200, e.data()), 1);
  ASSERT_NE(map->root, nullptr);
  // The entries change: the map answers from the new ones only after a reset.
  e = {255, 255, 255, 0, 0, 0};
  ASSERT_EQ(PalInvMapReset(map.get()), 1);
  EXPECT_EQ(map->root, nullptr);
  EXPECT_EQ(PalMapNearest(map.get(), 200, 200, 200, e.data()), 0);
  EXPECT_EQ(PalMapNearest(map.get(), 20, 20, 20, e.data()), 1);
}

TEST(InvMap, ErrorBound) {
  // One entry at black: the farthest colour is white.
  Entries one = {0, 0, 0};
  MapPtr map = MapFor(one);
  EXPECT_EQ(PalInvMapErrorBound(map.get(), one.data()), 3 * 255 * 255);

  // For any palette the bound covers the worst miss of every colour, and lookups made after
  // the bound still answer the nearest entry.
  std::mt19937 rng(3);
  Entries e(3 * 40);
  for (auto& v : e) v = uint8_t(rng());
  MapPtr m = MapFor(e);
  const int32_t bound = PalInvMapErrorBound(m.get(), e.data());
  EXPECT_EQ(PalInvMapErrorBound(m.get(), e.data()), bound);
  int32_t worst = 0;
  for (int r = 0; r < 256; r += 5) {
    for (int g = 0; g < 256; g += 5) {
      for (int b = 0; b < 256; b += 5) {
        const int i = BruteNearest(e, r, g, b);
        const int db = e[3 * i] - b, dg = e[3 * i + 1] - g, dr = e[3 * i + 2] - r;
        worst = std::max(worst, db * db + dg * dg + dr * dr);
        ASSERT_EQ(PalMapNearest(m.get(), r, g, b, e.data()), i);
      }
    }
  }
  EXPECT_GE(bound, worst);
  EXPECT_LT(bound, 3 * 255 * 255);
}

}  // namespace
