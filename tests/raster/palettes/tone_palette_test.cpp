/*
 * Applies a tone curve set with a black ink to a 256-entry palette and compares each entry with
 * the display colours computed from the same set. It then checks that the palette has switched to
 * lookup through an inverse map, and that a 16-entry palette is refused with 0.
 */
#include "raster/palettes/tone_palette.h"

#include <gtest/gtest.h>

#include "color/tone_curves.h"
#include "raster/palettes/palette.h"

namespace {

TEST(TonePalette, FillsTheEntriesAndBuildsTheMap) {
  ToneCurveSet* set = ToneCurvesCreate();
  ASSERT_NE(set, nullptr);
  set->channels[0].inkColor = ClrPlain(CLR_RGB, 0, 0, 0, 0);  // black
  PaletteRec* palette = PalCreate(PAL_COLORS, 256);
  ASSERT_EQ(ToneCurvesApplyToPalette(set, palette), 1);
  uint8_t rgb[TONE_LEVELS][3];
  ToneCurvesDisplayColors(set, rgb);
  for (int e = 0; e < 256; ++e) {
    // Starting from -1, which no colour byte equals, shows up an entry that was never written.
    int r = -1, g = -1, b = -1;
    PalGetEntry(palette, &r, &g, &b, e);
    ASSERT_EQ(r, rgb[e][0]) << e;
    ASSERT_EQ(g, rgb[e][1]) << e;
    ASSERT_EQ(b, rgb[e][2]) << e;
  }
  int r, g, b;
  PalGetEntry(palette, &r, &g, &b, 0);
  EXPECT_EQ(r + g + b, 0);
  PalGetEntry(palette, &r, &g, &b, 255);
  EXPECT_EQ(r + g + b, 3 * 255);
  EXPECT_EQ(palette->lookupMode, PAL_LOOKUP_INVERSE_MAP);
  EXPECT_NE(palette->invMap, nullptr);
  PalFree(palette);

  // A palette of fewer entries is left alone.
  PaletteRec* small = PalCreate(PAL_COLORS, 16);
  EXPECT_EQ(ToneCurvesApplyToPalette(set, small), 0);
  PalFree(small);
  ToneCurvesFree(set);
}

}  // namespace
