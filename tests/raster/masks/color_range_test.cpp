// Colour-range masks: the falloff tables, the ranges of every comparison kind on chosen colours,
// kind 1's choice, palette entries at every depth, the refusals and clamps of unsound input, and
// every kind against a plain per-pixel reference on random tiled images at several thread counts
// and on both row paths.
#include "raster/masks/color_range.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "color/convert.h"
#include "raster/cache/image_fill.h"
#include "raster/masks/color_range_rows.h"
#include "raster/masks/color_range_tables.h"
#include "raster/masks/mask_tile_jobs.h"
#include "raster/palettes/palette.h"
#include "tests/raster/masks/grow_test_util.h"
#include "tests/raster/masks/mask_test_util.h"

namespace {

using namespace mask_test;
using grow_test::ImageOf;
using grow_test::Pixels;

// Checks colour-range masks from the bottom up. The first tests build falloff tables and ranges
// directly and ask for single levels; later ones go through ImgColorRangeMask on small images,
// including input it must refuse. Reference then recomputes each level from the caller's records
// with plain arithmetic, and whole masks are compared with it across kinds, thread counts and row
// levels. With the inside selected a level falls from 255 at a centre towards the limits, and with
// the outside selected it rises from 0. The closing tests hold the faster rows to plain results,
// over every 24-bit colour and over long stored rows.
class ColorRangeTest : public TiledMaskTest {};

// The table is indexed by distance, 0 to length inclusive, hence length + 1 entries; a length of 0
// still has one.
std::vector<uint8_t> SoftEdge(int32_t length, int32_t softness, int inside) {
  std::vector<uint8_t> table(size_t(length) + 1);
  ImgColorRangeSoftEdge(table.data(), length, softness, inside);
  return table;
}

std::vector<uint8_t> Repeat(uint8_t v, int n, std::vector<uint8_t> then = {}) {
  std::vector<uint8_t> out(size_t(n), v);
  out.insert(out.end(), then.begin(), then.end());
  return out;
}

TEST(ColorRangeTables, FalloffTables) {
  struct Case {
    int32_t length, softness;
    int inside;
    std::vector<uint8_t> want;
  };
  // With length 10 and softness 50 the band is 5, so distances 0 to 5 stay at 255 and each further
  // one takes off 255 / 5 = 51. At softness 100 the step is 25.5 and both directions drop the
  // fraction: distance 1 gives 229 inside and 25 outside, which do not add up to 255.
  const Case cases[] = {
      {10, 50, 1, Repeat(255, 6, {204, 153, 102, 51, 0})},
      {10, 50, 0, Repeat(0, 6, {51, 102, 153, 204, 255})},
      {10, 0, 1, Repeat(255, 11)},
      {10, 0, 0, Repeat(0, 11)},
      {10, 100, 1, {255, 229, 204, 178, 153, 127, 102, 76, 51, 25, 0}},
      {10, 100, 0, {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255}},
      {0, 100, 1, {255}},
      {1, 40, 1, {255, 255}},  // a band of 0 pixels: hard
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SoftEdge(c.length, c.softness, c.inside), c.want)
        << c.length << " " << c.softness << " " << c.inside;
  }
}

// ClrPlain takes RGB components blue first, so the helper turns the order round.
ColorRec Rgb(int r, int g, int b) { return ClrPlain(CLR_RGB, b, g, r, 0); }
// A hue can exceed a byte, so it is written as a 16-bit word; the masking lets -30 through as the
// pattern that reads back as -30 in a signed 16-bit value.
ColorRec Hsb(int hue, int s, int b) {
  ColorRec c = ClrPlain(CLR_HSB, 0, 0, s, b);
  ClrSetWord(&c, 0, hue & 0xFFFF);
  return c;
}
ColorRec Gray(int g) { return ClrPlain(CLR_GRAY, g, 0, 0, 0); }

// The ranges of one mask, made and freed by the test.
struct Ranges {
  ColorRangeScan scan = {};
  Ranges(int32_t kind, const std::vector<ColorRec>& lower, const std::vector<ColorRec>& centre,
         const std::vector<ColorRec>& upper, int32_t softness, int inside) {
    // A constructor cannot use gtest's ASSERT macros, which return from the function, so a failure
    // here is recorded and the test goes on.
    EXPECT_EQ(ImgColorRangesMake(&scan.ranges, kind, lower.data(), centre.data(), upper.data(),
                                 int32_t(centre.size())),
              1);
    EXPECT_EQ(ImgColorRangeTables(&scan.tables, scan.ranges, softness, inside), 1);
    scan.inside = inside;
    // The starting level is what a pixel outside every range gets: 0 when the inside is selected,
    // 255 when the outside is.
    scan.start = inside ? 0 : 255;
  }
  ~Ranges() {
    ImgColorRangeTablesFree(&scan.tables);
    ImgColorRangesFree(&scan.ranges);
  }
  uint8_t Level(std::vector<int32_t> values) const {
    return ImgColorRangeLevel(scan, values.data());
  }
};

TEST(ColorRangeTables, EqualLengthsShareOneTable) {
  // Range 0: lower 10 and upper 40 on each channel; range 1 the same around another centre;
  // range 2 another width.
  const ColorRec t10 = Rgb(10, 10, 10), t40 = Rgb(40, 40, 40), t5 = Rgb(5, 5, 5);
  Ranges r(RANGE_KIND_RGB, {t10, t10, t5}, {Rgb(100, 100, 100), Rgb(50, 60, 70), Rgb(9, 9, 9)},
           {t40, t40, t5}, 50, 1);
  const ColorRangeTables& t = r.scan.tables;
  // Each range owns eight consecutive entries, one per corner of its three-component box, so range
  // 1 starts at 8 and range 2 at 16. Bit j of the corner number is set on the upper side of
  // component j.
  for (int32_t c = 0; c < 8; ++c) {
    EXPECT_EQ(t.table[c], t.table[8 + c]) << c;
    EXPECT_EQ(t.length[c], ImgColorRangeCornerLength(r.scan.ranges, 0, c));
  }
  EXPECT_EQ(t.length[0], 30);
  EXPECT_EQ(t.length[7], 120);
  EXPECT_EQ(t.length[1], 60);  // red above the centre, green and blue below
  EXPECT_EQ(t.table[1], t.table[2]);
  EXPECT_NE(t.table[0], t.table[7]);
  for (int32_t c = 0; c < 8; ++c) EXPECT_EQ(t.length[16 + c], 15);
  EXPECT_EQ(t.table[16], t.table[23]);
  EXPECT_NE(t.table[16], t.table[0]);
}

TEST(ColorRangeTables, HueRanges) {
  // Both tolerances 360: every hue, whatever the centre.
  for (int centre : {0, 123, 359}) {
    Ranges all(RANGE_KIND_HUE, {Hsb(360, 0, 0)}, {Hsb(centre, 0, 0)}, {Hsb(360, 0, 0)}, 0, 1);
    for (int32_t h = 0; h < 360; ++h) ASSERT_EQ(all.Level({h}), 255) << centre << " " << h;
  }
  // 350 with 20 on each side, softness 100: 330..359 and 0..10 by the arc distance to 350.
  Ranges wrap(RANGE_KIND_HUE, {Hsb(20, 0, 0)}, {Hsb(350, 0, 0)}, {Hsb(20, 0, 0)}, 100, 1);
  for (int32_t h = 0; h < 360; ++h) {
    // The range passes through 0, so hue 5 lies 15 degrees above 350, worked out as h + 10; -1
    // marks a hue outside.
    const int d = h >= 330 ? std::abs(h - 350) : h <= 10 ? h + 10 : -1;
    // Both sides are 20 long at softness 100, so a degree costs 255 / 20 = 12.75: hue 355 gives
    // 255 - 63.75, cut to 191.
    const int want = d < 0 ? 0 : int(255 - 12.75 * d);
    ASSERT_EQ(wrap.Level({h}), want) << h;
  }
  // Out-of-range tolerances act as the nearest bound, and a centre goes round the circle.
  Ranges held(RANGE_KIND_HUE, {Hsb(-30, 0, 0)}, {Hsb(710, 0, 0)}, {Hsb(400, 0, 0)}, 0, 1);
  // The same range in numbers within bounds: -30 is held to 0, 400 to 360, and 710 goes round to
  // 350.
  Ranges bound(RANGE_KIND_HUE, {Hsb(0, 0, 0)}, {Hsb(350, 0, 0)}, {Hsb(360, 0, 0)}, 0, 1);
  for (int32_t h = 0; h < 360; ++h) ASSERT_EQ(held.Level({h}), bound.Level({h})) << h;
}

TEST(ColorRangeTables, OverlapsCornersAndBoxes) {
  // Two overlapping grey ranges: the larger value inside, the smaller outside.
  for (int inside : {1, 0}) {
    Ranges two(RANGE_KIND_GRAY, {Gray(20), Gray(30)}, {Gray(100), Gray(120)}, {Gray(20), Gray(30)},
               100, inside);
    // 105: 5 of 20 above the first (191 / 63), 15 of 30 below the second (127 / 127).
    EXPECT_EQ(two.Level({105}), inside ? 191 : 63);
    EXPECT_EQ(two.Level({140}), inside ? 85 : 170);  // the second alone
    EXPECT_EQ(two.Level({60}), inside ? 0 : 255);    // neither
  }
  // Asymmetric tolerances read the table of the pixel's own corner.
  Ranges skew(RANGE_KIND_RGB, {Rgb(10, 10, 10)}, {Rgb(100, 100, 100)}, {Rgb(40, 40, 40)}, 100, 1);
  // A component equal to its centre counts as the upper side, which is why 120, 100, 100 falls in
  // corner 7. The level is 255 - 20 * 255 / 120 = 212.5, cut to 212.
  EXPECT_EQ(skew.Level({120, 100, 100}), 212);  // corner 7, length 120, distance 20
  EXPECT_EQ(skew.Level({90, 100, 100}), 226);   // corner 6, length 90, distance 10
  // Three components, softness 100: 0 only at the box's corners.
  Ranges box(RANGE_KIND_RGB, {Rgb(10, 10, 10)}, {Rgb(100, 100, 100)}, {Rgb(10, 10, 10)}, 100, 1);
  // Each corner is 30 long and the distance is the sum over three components, so level 0 needs all
  // three at their limit of 10; at distance 29 the level is still 8.
  for (int32_t r = 90; r <= 110; ++r) {
    for (int32_t g = 90; g <= 110; ++g) {
      for (int32_t b = 90; b <= 110; ++b) {
        const bool corner = (r == 90 || r == 110) && (g == 90 || g == 110) && (b == 90 || b == 110);
        ASSERT_EQ(box.Level({r, g, b}) == 0, corner) << r << " " << g << " " << b;
      }
    }
  }
  EXPECT_EQ(box.Level({110, 100, 100}), 170);
  // At 111 red alone is past its limit, so the pixel is out even though its summed distance of 11
  // is well under 30.
  EXPECT_EQ(box.Level({111, 100, 100}), 0);
}

// One pixel's bytes for a source type.
using Bytes = std::vector<uint8_t>;

// A tiled source of the pixels, one row.
ImagePtr Source(int32_t type, const std::vector<Bytes>& pixels, PaletteRec* palette = nullptr) {
  Bytes row;
  for (const Bytes& p : pixels) row.insert(row.end(), p.begin(), p.end());
  return ImageOf(type, int32_t(pixels.size()), 1, row, IMG_STORE_TILES, palette);
}

PalettePtr PaletteOf(const std::vector<std::array<int, 3>>& rgb) {
  PalettePtr palette(PalCreate(2, int(rgb.size())));
  for (size_t i = 0; i < rgb.size(); ++i) {
    PalSetEntry(palette.get(), int(i), rgb[i][0], rgb[i][1], rgb[i][2]);
  }
  return palette;
}

std::vector<uint8_t> MaskLevels(ImageHeader* source, const ColorRec& lower, const ColorRec& centre,
                                const ColorRec& upper, int32_t softness, int inside, int32_t kind,
                                DrawContext* ctx = nullptr) {
  ImagePtr mask = Mask(source->width, source->height);
  EXPECT_EQ(ImgColorRangeMask(ctx, mask.get(), source, &lower, &centre, &upper, 1, softness, inside,
                              kind),
            1);
  return Levels(mask.get());
}

TEST_F(ColorRangeTest, ZeroTolerancesSelectTheCentreOnly) {
  // Each kind: the centre's pixel, then one that differs in a single compared component.
  PalettePtr palette = PaletteOf({{100, 150, 200}, {100, 151, 200}});
  struct Case {
    int32_t kind, type;
    ColorRec none, centre;
    std::vector<Bytes> pixels;
  };
  // RGB pixel bytes are stored blue first, so {0, 0, 255} is pure red. Adding 4 of green turns its
  // hue by 60 * 4 / 255 = 0.94 degrees, which counts as 1, while saturation and brightness stay at
  // 255.
  const Case cases[] = {
      {2, IMG_RGB24, Hsb(0, 0, 0), Hsb(0, 0, 0), {{0, 0, 255}, {0, 4, 255}}},    // hue 0, 1
      {3, IMG_RGB24, Hsb(0, 0, 0), Hsb(0, 255, 0), {{0, 0, 255}, {1, 1, 255}}},  // s 255, 254
      {4, IMG_RGB24, Hsb(0, 0, 0), Hsb(0, 0, 255), {{0, 0, 255}, {0, 0, 254}}},  // b 255, 254
      {5, IMG_RGB24, Hsb(0, 0, 0), Hsb(0, 255, 255), {{0, 0, 255}, {0, 4, 255}}},
      {6, IMG_RGB24, Rgb(0, 0, 0), Rgb(100, 150, 200), {{200, 150, 100}, {200, 150, 101}}},
      {7, IMG_GRAY8, Gray(0), Gray(77), {{77}, {78}}},
      {8,
       IMG_CMYK32,
       ClrPlain(CLR_CMYK, 0, 0, 0, 0),
       ClrPlain(CLR_CMYK, 10, 20, 30, 40),
       {{10, 20, 30, 40}, {10, 20, 31, 40}}},
      {9, IMG_PALETTED, Rgb(0, 0, 0), Rgb(100, 150, 200), {{0}, {1}}},
      {10,
       IMG_LAB24,
       ClrPlain(CLR_LAB_OFFSET, 0, 0, 0, 0),
       ClrPlain(CLR_LAB_OFFSET, 50, 128, 128, 0),
       {{50, 128, 128}, {50, 129, 128}}},
  };
  for (const Case& c : cases) {
    ImagePtr source = Source(c.type, c.pixels, palette.get());
    EXPECT_EQ(MaskLevels(source.get(), c.none, c.centre, c.none, 0, 1, c.kind),
              (std::vector<uint8_t>{255, 0}))
        << "kind " << c.kind;
    EXPECT_EQ(MaskLevels(source.get(), c.none, c.centre, c.none, 0, 0, c.kind),
              (std::vector<uint8_t>{0, 255}))
        << "kind " << c.kind;
  }
}

TEST_F(ColorRangeTest, KindOneFollowsTheSourceType) {
  const std::pair<int32_t, int32_t> kinds[] = {
      {IMG_RGB24, 6},    {IMG_CMYK32, 8},   {IMG_GRAY8, 7},  {IMG_MASK8, 7},
      {IMG_PAL8_STD, 9}, {IMG_PALETTED, 9}, {IMG_LAB24, 10}, {IMG_BITS1, 0}};
  // A 1-bit source maps to 0, meaning that no kind suits it, which is why kind 1 is refused on it
  // further down.
  for (auto [type, kind] : kinds) EXPECT_EQ(ImgColorRangeKindOf(type), kind) << type;
  // Kind 1 on a grey source compares grey levels; on a 1-bit source it is refused.
  ImagePtr gray = Source(IMG_GRAY8, {{77}, {78}});
  EXPECT_EQ(MaskLevels(gray.get(), Gray(0), Gray(77), Gray(0), 0, 1, 1),
            (std::vector<uint8_t>{255, 0}));
  ImagePtr bits = ImageOf(IMG_BITS1, 8, 1, {0xF0});
  ImagePtr mask = Mask(8, 1);
  const ColorRec c = Gray(0);
  EXPECT_EQ(ImgColorRangeMask(nullptr, mask.get(), bits.get(), &c, &c, &c, 1, 0, 1, 1), 0);
  // Kind 11 (the gamut) takes RGB and Lab only.
  ImagePtr grayToo = Source(IMG_GRAY8, {{1}});
  EXPECT_EQ(ImgColorRangeMask(nullptr, Mask(1, 1).get(), grayToo.get(), &c, &c, &c, 1, 0, 1,
                              RANGE_KIND_GAMUT),
            0);
}

TEST_F(ColorRangeTest, PaletteEntriesAtEveryDepth) {
  // Kind 9 and the hue kinds on a palette: each index takes its entry's level.
  PalettePtr palette = PaletteOf({{255, 0, 0}, {0, 255, 0}, {100, 150, 200}, {10, 10, 10}});
  struct Case {
    int32_t bits;
    Bytes rows;
    std::vector<int> indices;
  };
  // The packed rows hold the leftmost pixel in the highest bits: 0x23 is index 2 then 3, and
  // 0b01101001 reads 0, 1, 1, 0, 1, 0, 0, 1.
  const Case cases[] = {
      {8, {0, 1, 2, 3, 2, 1, 0, 3}, {0, 1, 2, 3, 2, 1, 0, 3}},
      {4, {0x01, 0x23, 0x21, 0x03}, {0, 1, 2, 3, 2, 1, 0, 3}},
      {1, {0b01101001}, {0, 1, 1, 0, 1, 0, 0, 1}},
  };
  PalettePtr two = PaletteOf({{255, 0, 0}, {0, 255, 0}});  // what 1 bit holds
  for (const Case& c : cases) {
    ImagePtr source = ImageOf(IMG_PALETTED, 8, 1, c.rows, IMG_STORE_TILES,
                              c.bits == 1 ? two.get() : palette.get(), c.bits);
    // Green within 100 of 200 and everything else anything: entries 2 (150) alone.
    const std::vector<uint8_t> byRgb =
        MaskLevels(source.get(), Rgb(255, 100, 255), Rgb(100, 200, 200), Rgb(255, 0, 255), 0, 1,
                   RANGE_KIND_PALETTE);
    // Hue of green (120) within 10: entry 1 alone.
    const std::vector<uint8_t> byHue = MaskLevels(source.get(), Hsb(10, 0, 0), Hsb(120, 0, 0),
                                                  Hsb(10, 0, 0), 0, 1, RANGE_KIND_HUE);
    // The upper green tolerance of 0 keeps out entry 1 with its 255, and green must be at least
    // 100, which drops entries 0 and 3. The 1-bit palette has no entry 2, so its RGB mask is
    // expected to be 0 throughout.
    for (size_t i = 0; i < c.indices.size(); ++i) {
      EXPECT_EQ(byRgb[i], c.indices[i] == 2 ? 255 : 0) << c.bits << " bits, pixel " << i;
      EXPECT_EQ(byHue[i], c.indices[i] == 1 ? 255 : 0) << c.bits << " bits, pixel " << i;
    }
  }
}

// Answering 0 from the progress callback asks for a stop; here it does so at the first call.
int CancelAtOnce(uint32_t, uint32_t, void*) { return 0; }

TEST_F(ColorRangeTest, UnsoundInput) {
  ImagePtr rgb = Source(IMG_RGB24, {{200, 150, 100}, {0, 0, 0}});
  const ColorRec tol = Rgb(10, 10, 10), centre = Rgb(100, 150, 200);
  // A cancel answers 0.
  CtxPtr ctx(CtxCreate());
  ctx->progress = CancelAtOnce;
  ImagePtr mask = Mask(2, 1);
  EXPECT_EQ(ImgColorRangeMask(ctx.get(), mask.get(), rgb.get(), &tol, &centre, &tol, 1, 0, 1, 6),
            0);
  // Kinds the source's type does not take, whatever the kind.
  ImagePtr bits = ImageOf(IMG_BITS1, 2, 1, {0x80});
  EXPECT_EQ(ImgColorRangeMask(nullptr, mask.get(), bits.get(), &tol, &centre, &tol, 1, 0, 1, 3), 0);
  ImagePtr gray = Source(IMG_GRAY8, {{1}, {2}});
  EXPECT_EQ(ImgColorRangeMask(nullptr, mask.get(), gray.get(), &tol, &centre, &tol, 1, 0, 1, 6), 0);
  // A mask of another size, or not of type 99, is refused and left as it was.
  ImagePtr others[] = {Mask(3, 1), ImageOf(IMG_GRAY8, 2, 1, {})};
  for (ImagePtr& other : others) {
    // 9 is neither of the levels a hard mask holds, so a level written by a refused call would
    // show up.
    ImgFill(other.get(), 9);
    EXPECT_EQ(ImgColorRangeMask(nullptr, other.get(), rgb.get(), &tol, &centre, &tol, 1, 0, 1, 6),
              0);
    EXPECT_EQ(Levels(other.get()), std::vector<uint8_t>(size_t(other->width), 9));
  }
  EXPECT_EQ(ImgColorRangeMask(nullptr, mask.get(), rgb.get(), &tol, &centre, &tol, 0, 0, 1, 6), 0);
  // Softness beyond 0..100 acts as the nearest bound.
  ImagePtr ramp = ImageOf(IMG_GRAY8, 256, 1, [] {
    Bytes b(256);
    for (int i = 0; i < 256; ++i) b[size_t(i)] = uint8_t(i);
    return b;
  }());
  const ColorRec g = Gray(40), c = Gray(128);
  // On a ramp holding every grey level, 88 to 168 are within tolerance, so the comparison runs
  // over the complete falloff: -20 must match 0, and 150 must match 100.
  for (auto [given, held] : {std::pair{-20, 0}, {150, 100}}) {
    EXPECT_EQ(MaskLevels(ramp.get(), g, c, g, given, 1, 7),
              MaskLevels(ramp.get(), g, c, g, held, 1, 7));
  }
}

TEST_F(ColorRangeTest, PaletteRangesReadTheCallersRecordsOnly) {
  PalettePtr palette = PaletteOf({{255, 0, 0}, {0, 255, 0}, {100, 150, 200}});
  ImagePtr source = ImageOf(IMG_PALETTED, 3, 1, {0, 1, 2}, IMG_STORE_TILES, palette.get());
  ColorRec index = ClrPlain(CLR_PALETTE_INDEX, 0, 0, 0, 0);
  // The centre names palette entry 2 instead of a colour; it has to be looked up as 100, 150, 200
  // for pixel 2 to match.
  ClrSetWord(&index, 0, 2);
  const ColorRec lower[] = {Rgb(5, 5, 5)}, centre[] = {index}, upper[] = {Rgb(5, 5, 5)};
  const ColorRec saved[] = {lower[0], centre[0], upper[0]};
  std::vector<uint8_t> first;
  // The second call would expose a lookup written back into the caller's records, or a result that
  // depends on the first call.
  for (int call = 0; call < 2; ++call) {
    ImagePtr mask = Mask(3, 1);
    ASSERT_EQ(ImgColorRangeMask(nullptr, mask.get(), source.get(), lower, centre, upper, 1, 0, 1,
                                RANGE_KIND_PALETTE),
              1);
    const ColorRec* now[] = {lower, centre, upper};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(std::memcmp(now[i], &saved[i], sizeof(ColorRec)), 0) << call << " " << i;
    }
    if (call == 0) first = Levels(mask.get());
    EXPECT_EQ(Levels(mask.get()), first);
  }
  EXPECT_EQ(first, (std::vector<uint8_t>{0, 0, 255}));
}

// ---- The per-pixel reference ----

// The Part's rules, written out plainly: limits, corners, distances and tables.
struct Reference {
  int32_t kind, k, softness, inside;
  bool hue;
  // One entry per range; for a hue the limits are angles, so lo can be larger than hi.
  std::vector<std::array<int32_t, 4>> lo, c, hi;

  // The arc walked upwards from a to b: 350 to 10 gives 10 - 350 + 360 = 20, and equal angles give
  // 0.
  static int32_t Dist(int32_t a, int32_t b) { return b < a ? b - a + 360 : b - a; }

  static void Parts(int32_t kind, const ColorRec& r, int32_t* out) {
    // The signed read keeps a negative hue tolerance negative, so that the later clamp to 0..360
    // brings it to 0.
    const int32_t h = int16_t(ClrGetWord(r, 0));
    switch (kind) {
      case 2:
        out[0] = h;
        break;
      case 3:
        out[0] = r.comp[2];
        break;
      case 4:
        out[0] = r.comp[3];
        break;
      case 5:
        out[0] = h, out[1] = r.comp[2], out[2] = r.comp[3];
        break;
      case 7:
        out[0] = r.comp[0];
        break;
      case 8:
        for (int j = 0; j < 4; ++j) out[j] = r.comp[j];
        break;
      // These records are read last component first, the same turn that PixelValues gives the
      // pixel bytes, since v[j] is compared with limit j.
      default:
        out[0] = r.comp[2], out[1] = r.comp[1], out[2] = r.comp[0];
        break;
    }
  }

  Reference(int32_t kind_, const std::vector<ColorRec>& lower, const std::vector<ColorRec>& centre,
            const std::vector<ColorRec>& upper, int32_t soft, int in)
      : kind(kind_), softness(std::clamp(soft, 0, 100)), inside(in) {
    k = kind == 8 ? 4 : (kind == 5 || kind == 6 || kind == 9 || kind == 10) ? 3 : 1;
    hue = kind == 2 || kind == 5;
    for (size_t r = 0; r < centre.size(); ++r) {
      int32_t tl[4], cc[4], tu[4];
      Parts(kind, lower[r], tl);
      Parts(kind, centre[r], cc);
      Parts(kind, upper[r], tu);
      std::array<int32_t, 4> l{}, m{}, u{};
      for (int32_t j = 0; j < k; ++j) {
        if (hue && j == 0) {
          const int32_t down = std::clamp(tl[0], 0, 360), up = std::clamp(tu[0], 0, 360);
          const int32_t h = ((cc[0] % 360) + 360) % 360;
          // A full 360 downwards would wrap back onto h and leave an arc of 0, so the limit is the
          // angle just past the centre: 350 gives 351, from which the arc up to 350 is 359.
          l[0] = down == 360 ? h + 1 : (h - down + 360) % 360;
          // Upwards, centre 5 gives limit 4, an arc of 359; centre 0 takes 360 rather than 359, an
          // arc of 360.
          u[0] = up == 360 ? (h == 0 ? 360 : h - 1) : (h + up) % 360;
          m[0] = h;
        } else {
          // Limits may pass 0 or 255: centre 10 with tolerance 50 gives -40. Cutting it off at 0
          // would shorten the side and with it the falloff.
          l[j] = cc[j] - std::clamp(tl[j], 0, 255);
          m[j] = cc[j];
          u[j] = cc[j] + std::clamp(tu[j], 0, 255);
        }
      }
      lo.push_back(l), c.push_back(m), hi.push_back(u);
    }
  }

  int32_t Table(int32_t n, int32_t d) const {
    // The division drops the remainder, so a short length can have no band at all and then stays
    // hard: 1 * 40 / 100 is 0.
    const int32_t band = n * softness / 100;
    if (band == 0) return inside ? 255 : 0;
    const int32_t core = n - band;
    const double step = 255.0 / band;
    if (inside) return d < core ? 255 : int32_t(255 - step * (d - core));
    return d <= core ? 0 : int32_t(step * (d - core));
  }

  int32_t Side(size_t r, int32_t j, bool up) const {
    if (hue && j == 0) return up ? Dist(c[r][0], hi[r][0]) : Dist(lo[r][0], c[r][0]);
    return up ? hi[r][j] - c[r][j] : c[r][j] - lo[r][j];
  }

  uint8_t Level(const int32_t* v) const {
    int32_t level = inside ? 0 : 255;
    auto take = [&](int32_t value) {
      level = inside ? std::max(level, value) : std::min(level, value);
    };
    for (size_t r = 0; r < c.size(); ++r) {
      bool holds = true;
      int32_t corner = 0, d = 0;
      // Hue has no simple lower and upper comparison, so the loop passes over it and leaves bit 0
      // of the corner clear; the arcs below deal with it.
      for (int32_t j = hue ? 1 : 0; j < k; ++j) {
        holds = holds && v[j] >= lo[r][j] && v[j] <= hi[r][j];
        if (v[j] >= c[r][j]) corner |= 1 << j;
        d += std::abs(v[j] - c[r][j]);
      }
      if (!holds) continue;
      auto length = [&](int32_t cn) {
        int32_t n = 0;
        // Adding up the side that each corner bit picks gives the summed distance from the centre
        // to that corner of the box, where the falloff ends.
        for (int32_t j = 0; j < k; ++j) n += Side(r, j, (cn >> j) & 1);
        return n;
      };
      if (!hue) {
        take(Table(length(corner), d));
        continue;
      }
      // Being on the lower arc means that the way from lo to the pixel is no longer than from lo
      // to the centre: for 330 and 350, hue 335 is 5 against 20, at distance 15.
      if (Dist(lo[r][0], v[0]) <= Dist(lo[r][0], c[r][0])) {
        take(Table(length(corner), d + Dist(v[0], c[r][0])));
      }
      // This is not an else: the centre's hue, and with full-circle tolerances many others, lies
      // on both arcs, and the stronger level counts. Setting bit 0 selects the upper hue side.
      if (Dist(c[r][0], v[0]) <= Dist(c[r][0], hi[r][0])) {
        take(Table(length(corner | 1), d + Dist(c[r][0], v[0])));
      }
    }
    return uint8_t(level);
  }
};

// A pixel's components as a kind compares them.
void PixelValues(int32_t kind, const ImageHeader* source, const uint8_t* p, int32_t* v) {
  if (kind >= 2 && kind <= 5) {
    ColorRec in = ClrPlain(CLR_RGB, 0, 0, 0, 0);
    int red, green, blue;
    switch (source->type) {
      case IMG_CMYK32:
        in = ClrPlain(CLR_CMYK, p[0], p[1], p[2], p[3]);
        break;
      case IMG_GRAY8:
      case IMG_MASK8:
        in = ClrPlain(CLR_GRAY, p[0], 0, 0, 0);
        break;
      case IMG_LAB24:
        in = ClrPlain(CLR_LAB_OFFSET, p[0], p[1], p[2], 0);
        break;
      case IMG_PALETTED:
        PalGetEntry(source->palette, &red, &green, &blue, p[0]);
        in = Rgb(red, green, blue);
        break;
      default:
        in = ClrPlain(CLR_RGB, p[0], p[1], p[2], 0);
        break;
    }
    ColorRec hsb = ClrPlain(CLR_HSB, 0, 0, 0, 0);
    ClrConvert(&hsb, CLR_HSB, &in);
    const int32_t all[3] = {int16_t(ClrGetWord(hsb, 0)), hsb.comp[2], hsb.comp[3]};
    if (kind == 5) {
      std::copy(all, all + 3, v);
    } else {
      v[0] = all[kind - 2];
    }
    return;
  }
  if (kind == 9) {
    int red, green, blue;
    PalGetEntry(source->palette, &red, &green, &blue, p[0]);
    v[0] = red, v[1] = green, v[2] = blue;
    return;
  }
  if (kind == 7) {
    v[0] = p[0];
  } else if (kind == 8) {
    for (int j = 0; j < 4; ++j) v[j] = p[j];
  } else {
    v[0] = p[2], v[1] = p[1], v[2] = p[0];
  }
}

// Smooth noisy colours, so that ranges around some of them hold many pixels.
Bytes RandomPixels(int32_t bytes, int32_t w, int32_t h, std::mt19937& rng) {
  Bytes out(size_t(bytes) * w * h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      for (int32_t b = 0; b < bytes; ++b) {
        // The wave runs from 28 to 228 and the noise adds -4 to 4, so values stay between 24 and
        // 232; the shifts by b keep a pixel's bytes from all following the same wave.
        const double wave =
            128 + 100 * std::sin((x + 37 * b) / 23.0) * std::cos((y - 11 * b) / 31.0);
        out[(size_t(y) * w + x) * bytes + b] =
            uint8_t(std::clamp(int(wave) + int(rng() % 9) - 4, 0, 255));
      }
    }
  }
  return out;
}

ColorRec RecordOf(int32_t kind, const int32_t* v) {
  switch (kind) {
    case 2:
    case 3:
    case 4:
    case 5:
      // Kinds 3 and 4 carry their only value in v[0], so it is moved to the saturation or
      // brightness place; the remaining slots are not compared.
      return Hsb(v[0], v[kind == 3 ? 0 : 1], v[kind == 4 ? 0 : 2]);
    case 7:
      return Gray(v[0]);
    case 8:
      return ClrPlain(CLR_CMYK, v[0], v[1], v[2], v[3]);
    default:
      return ClrPlain(kind == 10 ? CLR_LAB_OFFSET : CLR_RGB, v[2], v[1], v[0], 0);
  }
}

TEST_F(ColorRangeTest, EveryKindEqualsThePlainReference) {
  const int32_t w = 300, h = 270;  // mask tiles and source tiles of every size meet
  struct Case {
    int32_t kind, type;
  };
  const Case cases[] = {{2, IMG_RGB24}, {2, IMG_GRAY8},  {2, IMG_PALETTED}, {3, IMG_CMYK32},
                        {3, IMG_LAB24}, {4, IMG_MASK8},  {4, IMG_RGB24},    {5, IMG_RGB24},
                        {5, IMG_LAB24}, {5, IMG_CMYK32}, {5, IMG_PALETTED}, {6, IMG_RGB24},
                        {7, IMG_GRAY8}, {7, IMG_MASK8},  {8, IMG_CMYK32},   {9, IMG_PALETTED},
                        {10, IMG_LAB24}};
  std::mt19937 rng(11);
  PalettePtr palette(PalCreate(2, 256));
  for (int i = 0; i < 256; ++i)
    PalSetEntry(palette.get(), i, int(rng() % 256), int(rng() % 256), int(rng() % 256));
  for (const Case& c : cases) {
    const int32_t bytes = ImgBytesPerPixel(c.type);
    const Bytes pixels = RandomPixels(bytes, w, h, rng);
    ImagePtr source = ImageOf(c.type, w, h, pixels, IMG_STORE_TILES, palette.get());
    // Three ranges centred on pixels of the image, with tolerances and softness drawn at random;
    // one hard, one wide.
    for (int inside : {1, 0}) {
      std::vector<ColorRec> lower, centre, upper;
      for (int r = 0; r < 3; ++r) {
        int32_t v[4] = {};
        // Centring on a pixel of the image makes sure that each range holds at least that pixel.
        const size_t at = size_t(rng() % (size_t(w) * h));
        PixelValues(c.kind, source.get(), &pixels[at * bytes], v);
        centre.push_back(RecordOf(c.kind, v));
        int32_t tl[4] = {}, tu[4] = {};
        for (int j = 0; j < 4; ++j) {
          // The third range is wide and lopsided, 120 down and 50 up, while the others draw 0 to
          // 59 for each side.
          tl[j] = r == 2 ? 120 : int32_t(rng() % 60);
          tu[j] = r == 2 ? 50 : int32_t(rng() % 60);
        }
        lower.push_back(RecordOf(c.kind, tl));
        upper.push_back(RecordOf(c.kind, tu));
      }
      const int32_t softness = int32_t(rng() % 101);
      const Reference ref(c.kind, lower, centre, upper, softness, inside);
      std::vector<uint8_t> want(size_t(w) * h);
      for (size_t i = 0; i < want.size(); ++i) {
        int32_t v[4];
        PixelValues(c.kind, source.get(), &pixels[i * bytes], v);
        want[i] = ref.Level(v);
      }
      // One expected mask serves all six runs, two row levels by three thread counts, so neither
      // may change a byte.
      for (int level : {RANGE_ROWS_AVX2, RANGE_ROWS_PLAIN}) {
        const int before = ImgColorRangeRowsLimit(level);
        for (int32_t threads : {1, 3, 8}) {
          ThreadCount count(threads);
          ImagePtr mask = Mask(w, h);
          ASSERT_EQ(ImgColorRangeMask(nullptr, mask.get(), source.get(), lower.data(),
                                      centre.data(), upper.data(), 3, softness, inside, c.kind),
                    1);
          ASSERT_EQ(Levels(mask.get()), want)
              << "kind " << c.kind << " type " << c.type << " inside " << inside << " rows "
              << level << " threads " << threads;
        }
        ImgColorRangeRowsLimit(before);
      }
    }
  }
}

}  // namespace

namespace {

// Every 24-bit colour once, through ranges whose levels follow the hue, saturation and
// brightness closely (the whole circle graded, one range across red, hard boxes beside soft
// ones): the converting rows give what the plain rows give.
TEST_F(ColorRangeTest, HsbRowsOfEveryColourEqualThePlainRows) {
  // 4096 * 4096 is 1 << 24, one pixel for each colour.
  const int32_t side = 4096;
  Bytes pixels(size_t(side) * side * 3);
  for (uint32_t colour = 0; colour < (1u << 24); ++colour) {
    for (int b = 0; b < 3; ++b) pixels[size_t(colour) * 3 + b] = uint8_t(colour >> (8 * b));
  }
  ImagePtr source = ImageOf(IMG_RGB24, side, side, pixels, IMG_STORE_TILES, nullptr);
  // Read down the three lists for one range: the whole circle around hue 0, then 330 to 10 across
  // red, then hue 200 to 240 with saturation up to 60 and brightness from 215.
  const std::vector<ColorRec> lower = {Hsb(360, 255, 255), Hsb(20, 30, 200), Hsb(0, 0, 40)};
  const std::vector<ColorRec> centre = {Hsb(0, 128, 128), Hsb(350, 100, 60), Hsb(200, 0, 255)};
  const std::vector<ColorRec> upper = {Hsb(360, 255, 255), Hsb(20, 90, 0), Hsb(40, 60, 0)};
  for (int inside : {1, 0}) {
    for (int32_t softness : {100, 0}) {
      std::vector<uint8_t> masks[2];
      for (int level : {RANGE_ROWS_AVX2, RANGE_ROWS_PLAIN}) {
        const int before = ImgColorRangeRowsLimit(level);
        ImagePtr mask = Mask(side, side);
        ASSERT_EQ(ImgColorRangeMask(nullptr, mask.get(), source.get(), lower.data(), centre.data(),
                                    upper.data(), 3, softness, inside, RANGE_KIND_HSB),
                  1);
        masks[level == RANGE_ROWS_PLAIN] = Levels(mask.get());
        ImgColorRangeRowsLimit(before);
      }
      ASSERT_TRUE(masks[0] == masks[1]) << "inside " << inside << " softness " << softness;
    }
  }
}

}  // namespace

namespace {

// A table of one run of one level: long rows stored past the caches, starting at every offset
// within a vector and ending short of one, give the plain rows' bytes and touch nothing beyond.
TEST(ColorRangeRows, StoredRowsOfOneRunEqualThePlainRows) {
  uint8_t table[256];
  // Values 90 to 150 form the table's single run, which the check of rows.runs confirms before any
  // row is made.
  for (int i = 0; i < 256; ++i) table[i] = i >= 90 && i <= 150 ? 255 : 0;
  ColorRangeByteRows rows;
  ImgColorRangeByteRowsMake(&rows, table, 0);
  ASSERT_EQ(rows.runs, 1);
  rows.stream = true;
  const int32_t longest = 70000;
  std::mt19937 rng(5);
  std::vector<uint8_t> src(size_t(longest) + 64);
  for (uint8_t& p : src) p = uint8_t(rng());
  for (int32_t offset : {0, 1, 17, 31}) {
    // In vectors of 32 bytes, 65536 comes out even, 16384 + 63 leaves 31 bytes over and 70000
    // leaves 16.
    for (int32_t count : {65536, 16384 + 63, longest}) {
      // Guard bytes hold 7, a value the table never yields; at least 32 lie before the row and 65
      // after it.
      std::vector<uint8_t> mask(src.size() + 64, 7);
      uint8_t* out = mask.data() + 32 + offset;
      ImgColorRangeByteRow(&rows, out, src.data() + offset, count);
      for (size_t i = 0; i < mask.size(); ++i) {
        // The position is signed, since the guard bytes in front of the row come out negative.
        const auto at = int64_t(i) - 32 - offset;
        const uint8_t want = at >= 0 && at < count ? table[src[size_t(at + offset)]] : 7;
        ASSERT_EQ(mask[i], want) << "offset " << offset << " count " << count << " byte " << at;
      }
    }
  }
}

}  // namespace
