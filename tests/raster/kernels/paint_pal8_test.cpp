// Paint kernels for 8-bit paletted pixels.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "raster/palettes/inv_map.h"
#include "raster/palettes/std_palettes.h"
#include "tests/foundation/memory/memory_ceiling.h"
#include "tests/raster/kernels/kernel_test_util.h"
#include "tests/raster/kernels/paint_test_util.h"
#include "tests/raster/kernels/palette_test_util.h"

namespace {

uint32_t Blend(uint32_t e, uint32_t c, uint32_t a) {
  return ((255 - a) * e + 127) / 255 + (a * c + 127) / 255;
}

// Each covered pixel takes the nearest entry to its entry blended toward the colour's; pixels of
// coverage 0 keep their index.
TEST(PaintPal8, BlendsToTheNearestEntry) {
  std::mt19937 rng(53);
  PalettePtr palette = RandomMappedPalette(rng, 50);
  const uint32_t n = 400;
  for (int v = COV_ROW; v < COV_VARIANTS; ++v) {
    for (int round = 0; round < 4; ++round) {
      Bytes d(n);
      for (auto& i : d) i = uint8_t(rng() % 50);
      Bytes r0 = RandomCoverage(rng, n), r1 = RandomCoverage(rng, n);
      const KernelCoverage cov = {r0.data(), r1.data(), uint8_t(round == 0 ? 0 : rng())};
      const uint8_t colour = uint8_t(rng() % 50);
      const uint8_t* c = PalEntries(palette.get()) + 3 * colour;
      Bytes expected = d;
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t a = ReferenceCoverage(v, cov, i);
        if (a == 0) continue;
        const uint8_t* e = PalEntries(palette.get()) + 3 * d[i];
        expected[i] = uint8_t(SearchNearest(palette.get(), Blend(e[0], c[0], a),
                                            Blend(e[1], c[1], a), Blend(e[2], c[2], a)));
      }
      CallPaint(g_paintTablePal8, MERGE_NORMAL, v, d.data(), n,
                PaintColour({colour}, 0, palette.get()), cov);
      ASSERT_EQ(d, expected) << "variant " << v << " round " << round;
    }
  }
}

// Entries 0 and 1 are the same colour, so a lookup of pixel 1's own colour answers 0: a pixel of
// coverage 0 must not be looked up at all.
TEST(PaintPal8, UncoveredPixelsAreNotRewritten) {
  PalettePtr palette(PalCreate(PAL_COLORS, 3));
  PalSetEntry(palette.get(), 0, 30, 20, 10);
  PalSetEntry(palette.get(), 1, 30, 20, 10);
  PalSetEntry(palette.get(), 2, 250, 250, 250);
  PalSetLookupMode(palette.get(), PAL_LOOKUP_INVERSE_MAP);
  const PaintArgs args = PaintColour({2}, 0, palette.get());
  const Bytes one = {1}, zero = {0}, many = {200};
  struct Case { int variant; KernelCoverage cov; };
  const Case cases[] = {
      {COV_CONST, {nullptr, nullptr, 0}},
      {COV_ROW, {zero.data(), nullptr, 0}},
      {COV_TWO_ROWS, {one.data(), one.data(), 0}},  // 1 × 1 / 255 rounds to 0
      {COV_ROW_CONST, {many.data(), nullptr, 0}},
      {COV_TWO_ROWS_CONST, {many.data(), zero.data(), 255}},
  };
  for (const auto& c : cases) {
    uint8_t pixel = 1;
    CallPaint(g_paintTablePal8, MERGE_NORMAL, c.variant, &pixel, 1, args, c.cov);
    EXPECT_EQ(pixel, 1) << "variant " << c.variant;
  }
  // Full coverage gives the lookup of the colour's own entry.
  const Bytes full = {255};
  uint8_t pixel = 1;
  CallPaint(g_paintTablePal8, MERGE_NORMAL, COV_ROW, &pixel, 1, PaintColour({1}, 0, palette.get()),
            {full.data(), nullptr, 0});
  EXPECT_EQ(pixel, 0);
}

TEST(PaintPal8, LookupByPaletteKind) {
  std::mt19937 rng(59);
  const uint32_t n = 300;
  Bytes r0 = RandomCoverage(rng, n);
  const KernelCoverage cov = {r0.data(), nullptr, 0};

  // The standard palette maps back by its cube rule.
  PalettePtr standard(PalCreate(PAL_STD236, 0));
  Bytes d(n);
  for (auto& i : d) i = uint8_t(rng() % 236);
  Bytes expected = d;
  const uint8_t* c = PalEntries(standard.get()) + 3 * 17;
  for (uint32_t i = 0; i < n; ++i) {
    if (r0[i] == 0) continue;
    const uint8_t* e = PalEntries(standard.get()) + 3 * d[i];
    expected[i] = uint8_t(PalStdIndex(Blend(e[2], c[2], r0[i]), Blend(e[1], c[1], r0[i]),
                                      Blend(e[0], c[0], r0[i])));
  }
  CallPaint(g_paintTablePal8, MERGE_NORMAL, COV_ROW, d.data(), n,
            PaintColour({17}, 0, standard.get()), cov);
  EXPECT_EQ(d, expected);

  // Without the standard kind or a map nothing is painted but the solid fill.
  PalettePtr plain(PalCreate(PAL_COLORS, 8));
  const Bytes before = Bytes(n, 3);
  d = before;
  CallPaint(g_paintTablePal8, MERGE_NORMAL, COV_ROW, d.data(), n, PaintColour({5}, 0, plain.get()),
            cov);
  EXPECT_EQ(d, before);
  CallPaint(g_paintTablePal8, MERGE_NORMAL, COV_NONE, d.data(), n,
            PaintColour({5}, 0, plain.get()), cov);
  EXPECT_EQ(d, Bytes(n, 5));
}

// An index past the palette's entries reads as black, never past the palette.
TEST(PaintPal8, IndexPastThePaletteReadsAsBlack) {
  PalettePtr palette(PalCreate(PAL_COLORS, 3));
  PalSetEntry(palette.get(), 0, 200, 200, 200);
  PalSetEntry(palette.get(), 1, 0, 0, 0);
  PalSetEntry(palette.get(), 2, 100, 100, 100);
  PalSetLookupMode(palette.get(), PAL_LOOKUP_INVERSE_MAP);
  Bytes d = {250, 1};
  const Bytes half = {128, 128};
  CallPaint(g_paintTablePal8, MERGE_NORMAL, COV_ROW, d.data(), 2,
            PaintColour({0}, 0, palette.get()), {half.data(), nullptr, 0});
  EXPECT_EQ(d, (Bytes{2, 2}));
  d = {1};
  CallPaint(g_paintTablePal8, MERGE_NORMAL, COV_ROW, d.data(), 1,
            PaintColour({77}, 0, palette.get()), {half.data(), nullptr, 0});
  EXPECT_EQ(d, (Bytes{1}));
}

// Without memory the inverse map answers 0 for the cells it cannot fill; the kernel still gives
// every pixel its nearest entry.
TEST(PaintPal8, NearestEntriesWhenTheMapRunsOutOfMemory) {
  std::mt19937 rng(71);
  PalettePtr palette = RandomMappedPalette(rng, 256);
  const uint32_t n = 3000;
  Bytes d(n), r0(n);
  for (auto& i : d) i = uint8_t(rng());
  for (auto& a : r0) a = uint8_t(1 + rng() % 255);
  const uint8_t* c = PalEntries(palette.get()) + 3 * 9;
  Bytes expected(n);
  std::vector<std::array<int, 3>> blended(n);  // blue, green, red
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* e = PalEntries(palette.get()) + 3 * d[i];
    blended[i] = {int(Blend(e[0], c[0], r0[i])), int(Blend(e[1], c[1], r0[i])),
                  int(Blend(e[2], c[2], r0[i]))};
    expected[i] = uint8_t(SearchNearest(palette.get(), blended[i][0], blended[i][1], blended[i][2]));
  }

  // The default arena held at what it has, its last free space taken. Cells the paint needed
  // but could not fill: their colours are still answered exactly.
  int unfilled = 0;
  {
    MemoryCeiling ceiling;
    ceiling.Take({1024});
    CallPaint(g_paintTablePal8, MERGE_NORMAL, COV_ROW, d.data(), n,
              PaintColour({9}, 0, palette.get()), {r0.data(), nullptr, 0});
    for (const auto& [blue, green, red] : blended) {
      if (palette->invMap->cells[(red >> 3) * 1024 + (green >> 3) * 32 + (blue >> 3)]) continue;
      ++unfilled;
      EXPECT_EQ(PalMapNearest(palette->invMap, red, green, blue, PalEntries(palette.get())),
                SearchNearest(palette.get(), blue, green, red));
    }
  }

  ASSERT_GT(unfilled, 0) << "the map found memory";
  EXPECT_EQ(d, expected);
}

}  // namespace
