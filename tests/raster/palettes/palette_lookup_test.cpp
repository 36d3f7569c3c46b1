// Palettes with their standard entries, inverse colour maps attached to them, and the colour
// records of palette indices.
#include "raster/palettes/palette_lookup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "raster/image.h"
#include "raster/palettes/inv_map.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_color.h"
#include "raster/palettes/std_palettes.h"
#include "tests/raster/raster_test_util.h"

namespace {

TEST(StandardPalettes, FillNewPalettesAndImages) {
  // No palette is passed in, so the image has to come with the standard sixteen entries of its
  // own.
  ImageHeader* image = ImgCreate(IMG_PAL4_STD, 8, 2, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  uint8_t expected[3 * 16];
  PalFill16(expected);
  // The kind is asserted first because the comparison below reads 48 bytes, which is sixteen
  // entries of three.
  ASSERT_EQ(PalGetKind(image->palette), PAL_STD16);
  EXPECT_EQ(std::memcmp(PalEntries(image->palette), expected, sizeof expected), 0);
  ImgFree(image);

  PalettePtr std236(PalCreate(PAL_STD236, 0));
  PalettePtr copy(PalCopy(std236.get()));
  // The kind is overwritten on purpose, so that PalClassify can find the standard palette by its
  // entries alone.
  copy->kind = PAL_COLORS;
  ASSERT_EQ(PalClassify(copy.get()), 1);
  EXPECT_EQ(PalGetKind(copy.get()), PAL_STD236);
  // One differing entry out of 236 is enough to lose the standard kind.
  PalSetEntry(copy.get(), 100, 1, 2, 3);
  PalClassify(copy.get());
  EXPECT_EQ(PalGetKind(copy.get()), PAL_COLORS);

  PalettePtr ramp(PalCreate(PAL_GRAY_RAMP, 0)), bw(PalCreate(PAL_BW, 0));
  int r, g, b;
  ASSERT_EQ(PalGetEntry(ramp.get(), &r, &g, &b, 77), 1);
  EXPECT_TRUE(r == 77 && g == 77 && b == 77);
  ASSERT_EQ(PalGetEntry(bw.get(), &r, &g, &b, 1), 1);
  EXPECT_TRUE(r == 255 && g == 255 && b == 255);
}

TEST(PaletteLookup, MapIsAttachedOnFirstUse) {
  PalettePtr palette(PalCreate(PAL_COLORS, 3));
  PalSetEntry(palette.get(), 0, 255, 0, 0);
  PalSetEntry(palette.get(), 1, 0, 255, 0);
  PalSetEntry(palette.get(), 2, 0, 0, 255);
  EXPECT_EQ(palette->lookupMode, PAL_LOOKUP_NONE);
  // The squared distance to green is 100 + 3025 + 900 = 4025, against 100925 to red and 90725 to
  // blue.
  EXPECT_EQ(PalNearestIndex(palette.get(), 10, 200, 30), 1);
  EXPECT_EQ(palette->lookupMode, PAL_LOOKUP_INVERSE_MAP);
  ASSERT_NE(palette->invMap, nullptr);

  // New entries are seen only after a reset.
  PalSetEntry(palette.get(), 1, 0, 0, 0);
  // Entry 0 becomes the very colour asked for and entry 1 turns black, so an answer from the old
  // map (1) differs from one from the new entries (0).
  PalSetEntry(palette.get(), 0, 10, 200, 30);
  ASSERT_EQ(PalResetLookup(palette.get()), 1);
  EXPECT_EQ(PalNearestIndex(palette.get(), 10, 200, 30), 0);

  // The bytes are nearly pure blue. They snap to entry 2, which was set as (0, 0, 255) in red,
  // green, blue order and comes out with the blue byte first.
  uint8_t in[3] = {250, 5, 5}, out[3];  // blue, green, red
  PalSnapColor(palette.get(), in, out);
  EXPECT_TRUE(out[0] == 255 && out[1] == 0 && out[2] == 0);

  // An unknown mode is refused and the mode in force stays.
  EXPECT_EQ(PalSetLookupMode(palette.get(), 2), 0);
  EXPECT_EQ(palette->lookupMode, PAL_LOOKUP_INVERSE_MAP);
  // Freeing the lookup brings the palette back to the state it had before its first search.
  ASSERT_EQ(PalFreeLookup(palette.get()), 1);
  EXPECT_EQ(palette->invMap, nullptr);
  EXPECT_EQ(palette->lookupMode, PAL_LOOKUP_NONE);

  PalettePtr large(PalCreate(PAL_COLORS, 300));
  EXPECT_EQ(PalSetLookupMode(large.get(), 1), 0);  // more entries than a map holds
  // Index 0 is the answer both here and for a null palette, so callers can't tell it from a real
  // match on entry 0.
  EXPECT_EQ(PalNearestIndex(large.get(), 1, 2, 3), 0);
  EXPECT_EQ(PalNearestIndex(nullptr, 1, 2, 3), 0);
}

// Threads that convert into one palette at once (the GUI thread and a background job) share
// its inverse map: the first lookups attach it once, and the cells they fill are seen whole.
TEST(PaletteLookup, ThreadsSharingAPaletteFindTheNearestEntries) {
  std::mt19937 rng(5);
  // Nothing may search this palette before the threads start: the race to attach the map is part
  // of what is tested.
  PalettePtr palette(PalCreate(PAL_COLORS, 200));
  // C++ leaves the order in which the three arguments are evaluated open, so the entries may
  // differ between compilers. That does no harm, as the expected answers are worked out from the
  // stored entries.
  for (int i = 0; i < 200; ++i) PalSetEntry(palette.get(), i, rng() & 255, rng() & 255, rng() & 255);
  const uint8_t* e = PalEntries(palette.get());
  // Scans all entries and replaces the best only on a strictly smaller distance, so ties go to the
  // lower index, as the map must also answer.
  auto nearest = [e](int r, int g, int b) {
    int best = 1 << 30, index = 0;
    for (int i = 0; i < 200; ++i) {
      const int db = e[3 * i] - b, dg = e[3 * i + 1] - g, dr = e[3 * i + 2] - r;
      const int d = db * db + dg * dg + dr * dr;
      if (d < best) best = d, index = i;
    }
    return index;
  };
  // ready is a starting gate: each thread counts itself in and waits for all eight, so that their
  // first lookups fall close together. wrong gathers the misses for a single check at the end.
  std::atomic<int> ready{0}, wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      // Each thread has its own generator, since sharing one would itself be a data race; the
      // differing seeds spread the lookups over different cells.
      std::mt19937 colours(100 + t);
      ++ready;
      while (ready.load() < 8) std::this_thread::yield();
      for (int n = 0; n < 20000; ++n) {
        const uint32_t v = colours();
        const int r = v & 255, g = v >> 8 & 255, b = v >> 16 & 255;
        // The comparison adds 0 or 1 to the atomic counter.
        wrong += PalNearestIndex(palette.get(), r, g, b) != nearest(r, g, b);
      }
    });
  }
  // All threads must have ended before the results are read and before the locals they hold by
  // reference go away.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(palette->lookupMode, PAL_LOOKUP_INVERSE_MAP);
}

TEST(PaletteColor, IndexRecords) {
  PalettePtr std236(PalCreate(PAL_STD236, 0));
  // The RGB components are stored blue, green, red, so this is a red of 250. The nearest cube
  // entry has red 255, at index 5 * 36 = 180.
  ColorRec red = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 250, 0}};
  ColorRec out;
  ClrToPaletteIndex(&out, std236.get(), &red);
  EXPECT_EQ(out.model, CLR_PALETTE_INDEX);
  EXPECT_EQ(out.kind, CLR_KIND_PLAIN);
  EXPECT_EQ(ClrGetWord(out, 0), 180);

  // An index record keeps its index without the palette being asked.
  ColorRec index = {CLR_PALETTE_INDEX, 3, "named", {7, 1, 9, 9}};
  ClrToPaletteIndex(&out, nullptr, &index);
  EXPECT_EQ(ClrGetWord(out, 0), 263);
  EXPECT_EQ(out.name, nullptr);

  ColorRec back;
  // Entry 181 is one blue step of 51 beyond pure red at 180, hence blue 51, green 0 and red 255
  // below.
  ColorRec entry = {CLR_PALETTE_INDEX, CLR_KIND_PLAIN, nullptr, {181 & 255, 0, 0, 0}};
  ASSERT_EQ(ClrFromPaletteIndex(&back, std236.get(), &entry), 1);
  EXPECT_EQ(back.model, CLR_RGB);
  EXPECT_TRUE(back.comp[0] == 51 && back.comp[1] == 0 && back.comp[2] == 255);
  EXPECT_EQ(ClrFromPaletteIndex(&back, std236.get(), &index), 0);  // 263 lies outside
  // A record that is no index is converted to RGB instead of being refused.
  ColorRec grey = {CLR_GRAY, CLR_KIND_PLAIN, nullptr, {90, 0, 0, 0}};
  ASSERT_EQ(ClrFromPaletteIndex(&back, std236.get(), &grey), 1);
  EXPECT_EQ(back.model, CLR_RGB);
  EXPECT_EQ(back.comp[1], 90);
}

TEST(PaletteColor, NearestGray) {
  PalettePtr std236(PalCreate(PAL_STD236, 0));
  EXPECT_EQ(PalNearestGray(std236.get(), 0), 0);  // the cube's black before the extra greys
  EXPECT_EQ(PalNearestGray(std236.get(), 255), 215);
  // The nearest greys of the cube are 102 and 153, at least 23 away, while the extra grey 134 is
  // only 4 away.
  EXPECT_EQ(PalNearestGray(std236.get(), 130), 226);  // 134
  PalettePtr colours(PalCreate(PAL_COLORS, 2));
  PalSetEntry(colours.get(), 0, 1, 2, 3);
  PalSetEntry(colours.get(), 1, 3, 2, 1);
  // Entries of unequal components are never taken, however near they are; 3 lies outside the
  // indices 0 and 1, so it can't be mistaken for a find.
  EXPECT_EQ(PalNearestGray(colours.get(), 9), 3);  // no grey: count + 1
}

}  // namespace
