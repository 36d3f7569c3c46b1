// Colour changes from each pixel alone: the fixed-point hue, saturation and lightness, the hue
// and selective changes, the likeness map, the level tables and the caller's tables, their
// pixel layouts, progress and runs in place.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "color/cms_rows.h"
#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_hsl.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_tile_rows.h"
#include "effects/engine/hue_sat_light.h"
#include "effects/engine/level_tables.h"
#include "effects/engine/noise.h"
#include "engine_test_util.h"
#include "foundation/memory/memory.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace {

// Channels are held as int so that sums, streams and comparisons work on numbers, but RowOf
// narrows them to bytes, so each must lie in 0 to 255.
struct Rgb {
  int32_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints the channels as numbers when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A one-row strip of the colours, stored blue, green, red.
ImagePtr RowOf(const std::vector<Rgb>& colours) {
  ImagePtr image = Strip(IMG_RGB24, int32_t(colours.size()), 1);
  Bytes bytes;
  // The channels are turned round here and turned back in ColoursOf, so {10, 20, 30} is written as
  // the bytes 30, 20, 10.
  for (const Rgb& c : colours) bytes.insert(bytes.end(), {uint8_t(c.b), uint8_t(c.g), uint8_t(c.r)});
  WriteAll(image.get(), bytes);
  return image;
}

std::vector<Rgb> ColoursOf(const ImageHeader* image) {
  const Bytes bytes = ReadAll(image);
  std::vector<Rgb> out;
  // The bound is written as i + 2 < size, not i < size - 2, so that an empty image does not wrap
  // the unsigned size. Bytes left over after the last whole pixel are dropped.
  for (size_t i = 0; i + 2 < bytes.size(); i += 3) out.push_back({bytes[i + 2], bytes[i + 1], bytes[i]});
  return out;
}

// Fixed point as the vectors below show it: saturation and lightness run to 1024, and the hue has
// 1024 steps for each 60 degrees, 6144 for the circle. Pure green at 120 degrees is therefore hue
// 2048, saturation 1024, lightness 512.
struct Hsl {
  int32_t h, s, l;
  bool operator==(const Hsl&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Hsl& c) {
  return out << "(" << c.h << ", " << c.s << ", " << c.l << ")";
}

Hsl HslOf(const Rgb& c) {
  Hsl out;
  FxRgbToHsl(c.r, c.g, c.b, &out.h, &out.s, &out.l);
  return out;
}

// The colour changed by the hue, saturation and lightness, in place.
Rgb Changed(const Rgb& c, int32_t hue, int32_t saturation, int32_t lightness) {
  ImagePtr image = RowOf({c});
  // EXPECT and not ASSERT, because the fatal form returns without a value and does not compile in
  // a function that returns one.
  EXPECT_EQ(FxApplyHueSatLight(image.get(), image.get(), nullptr, hue, saturation, lightness),
            FX_DONE);
  return ColoursOf(image.get())[0];
}

TEST(Hsl, FixedPointOfColours) {
  // Worked through: the hue is 60 * (100 - 50) / 150 = 20 degrees, or 341; the saturation is 150 /
  // 250 = 0.6 of 1024, or 614; the lightness is 125 / 255 of 1024, 501.96 cut to 501. Fractions
  // are dropped, not rounded.
  EXPECT_EQ(HslOf({200, 100, 50}), (Hsl{341, 614, 501}));
  EXPECT_EQ(HslOf({10, 20, 30}), (Hsl{3584, 512, 80}));
  EXPECT_EQ(HslOf({0, 255, 0}), (Hsl{2048, 1024, 512}));
  // A grey has no hue of its own and reports 0 for both hue and saturation; its lightness is 90 *
  // 1024 / 255 = 361.
  EXPECT_EQ(HslOf({90, 90, 90}), (Hsl{0, 0, 361}));
}

TEST(HueSatLight, ColourVectors) {
  // Half a turn either way ends at cyan, so a negative sum must wrap into the circle just as one
  // past its end does.
  EXPECT_EQ(Changed({255, 0, 0}, 180, 0, 0), (Rgb{0, 255, 255}));
  EXPECT_EQ(Changed({255, 0, 0}, -180, 0, 0), (Rgb{0, 255, 255}));
  // Blue stands at 240 degrees, so 120 more reaches exactly 360, which has to come out as red at
  // 0.
  EXPECT_EQ(Changed({0, 0, 255}, 120, 0, 0), (Rgb{255, 0, 0}));
  // All three 0 copies every pixel, also those the fixed point would not bring back.
  for (const Rgb& c : {Rgb{10, 20, 30}, Rgb{128, 128, 128}, Rgb{201, 7, 99}})
    EXPECT_EQ(Changed(c, 0, 0, 0), c);
}

// A pixel without saturation stays grey; one near black or white keeps its saturation under a
// change of hue, and a rise of saturation lifts it to twice its distance from them at most.
TEST(HueSatLight, GreysStayGreyAndDarkColoursKeepTheirSaturation) {
  for (int32_t v : {0, 5, 128, 250, 255}) {
    for (int32_t saturation : {-50, 50, 100}) {
      const Rgb out = Changed({v, v, v}, 40, saturation, 0);
      // Only the equality of the channels is asked for, not the level v, so a small shift of
      // lightness in the round trip is allowed but a tint is not.
      EXPECT_TRUE(out.r == out.g && out.g == out.b) << v << " at " << saturation << ": " << out;
    }
  }
  const Rgb turned = Changed({10, 20, 30}, 60, 0, 0);
  // The colour starts at saturation 512. At so dark a level one step of a byte moves the
  // saturation a good deal, so the bound leaves room for rounding back to bytes.
  EXPECT_GT(HslOf(turned).s, 450) << turned;
  const Rgb dull = {20, 21, 22};
  const int32_t e = HslOf(dull).l;
  const Rgb raised = Changed(dull, 0, 100, 0);
  // The lightness of {20, 21, 22} is 21 * 1024 / 255 = 84, which caps the saturation near 168. The
  // 30 on top covers the return to bytes: with channels summing to about 42, one level of
  // difference is worth about 24. The start is only about 48, so the rise must still be visible.
  EXPECT_LE(HslOf(raised).s, 2 * e + 30) << raised;
  EXPECT_GT(HslOf(raised).s, HslOf(dull).s) << raised;
}

TEST(Likeness, TheTargetWeighsWholeAndGreysByLightnessAlone) {
  // A pixel with the target's own hue and lightness has to reach the full weight of 512 at any of
  // these tolerances, even the narrowest, and whatever its saturation.
  for (const Rgb& c : {Rgb{200, 100, 50}, Rgb{10, 20, 30}, Rgb{250, 240, 245}, Rgb{0, 0, 255}}) {
    const Hsl p = HslOf(c);
    for (int32_t tolerance : {1, 50, 100})
      EXPECT_EQ(FxLikenessWeight(FxLikenessOf(p.h, p.l, tolerance), p.h, p.s, p.l), 512) << c;
  }
  // With saturation 0 neither the target's hue nor the pixel's may count. The first weight uses
  // target hue 0 and pixel hue 1234, the later ones other target hues and pixel hue 4321, and all
  // must agree for the same lightness.
  for (int32_t l : {60, 300, 512, 990}) {
    const int32_t first = FxLikenessWeight(FxLikenessOf(0, 400, 30), 1234, 0, l);
    for (int32_t hue : {1000, 3000, 6000})
      EXPECT_EQ(FxLikenessWeight(FxLikenessOf(hue, 400, 30), 4321, 0, l), first) << l;
  }
  // Less alike weighs less.
  const FxLikeness red = FxLikenessOf(0, 512, 50);
  // Hues 200 and 600 are about 12 and 35 degrees from red, at the same saturation and lightness,
  // so only the distance in hue can separate the two weights.
  EXPECT_GT(FxLikenessWeight(red, 200, 1024, 512), FxLikenessWeight(red, 600, 1024, 512));
  // Hue 4096 is 240 degrees, pure blue, and weighs exactly 0; the next test relies on such a pixel
  // coming through untouched.
  EXPECT_EQ(FxLikenessWeight(red, 4096, 1024, 512), 0);
}

TEST(SelectiveHsl, ChangesWhatIsLikeTheTarget) {
  const ColorRec red = ClrPlain(CLR_HLS, 0, 0, 128, 255);  // hue 0 degrees, lightness, saturation
  DescPtr desc(FxCreateSelectiveHsl(IMG_RGB24, 60, 0, 0, 50, red));
  ASSERT_TRUE(desc);
  // One pixel for each outcome: red is the target and turns by the whole 60 degrees, blue weighs
  // nothing and must keep its bytes, and the grey may change level but must not gain a hue.
  ImagePtr image = RowOf({{255, 0, 0}, {0, 0, 255}, {128, 128, 128}});
  ASSERT_EQ(FxRunWhole(image.get(), image.get(), desc.get(), nullptr), FX_DONE);
  const std::vector<Rgb> out = ColoursOf(image.get());
  EXPECT_EQ(HslOf(out[0]).h, FxHueOfDegrees(60)) << out[0];
  EXPECT_EQ(out[1], (Rgb{0, 0, 255}));
  EXPECT_TRUE(out[2].r == out[2].g && out[2].g == out[2].b) << out[2];

  // The factory itself turns these types down with a null result, so a caller has to check the
  // pointer before running the effect.
  for (int32_t type : {IMG_GRAY8, IMG_CMYK32, IMG_LAB24, IMG_MASK8})
    EXPECT_EQ(FxCreateSelectiveHsl(type, 60, 0, 0, 50, red), nullptr) << type;
  // The type is changed after creation to get past the factory's check: the run has to refuse it
  // on its own and report it as unsupported.
  desc->type = IMG_LAB24;
  EXPECT_EQ(FxRunWhole(image.get(), image.get(), desc.get(), nullptr), FX_UNSUPPORTED);
  DescPtr grey(FxCreateHueSatLight(IMG_GRAY8, 10, 0, 0));
  ImagePtr greyImage = Strip(IMG_GRAY8, 4, 4);
  EXPECT_EQ(FxRunWhole(greyImage.get(), greyImage.get(), grey.get(), nullptr), FX_UNSUPPORTED);
}

// The same picture is built twice, once as palette indices and once as 24-bit pixels. Equal maps
// show that the indices went through the palette; the values are then checked one by one against
// the likeness weights.
TEST(ColorMatchMap, APalettedSourceReadsEachIndexThroughItsPalette) {
  PalettePtr palette(PalCreate(PAL_COLORS, 4));
  ASSERT_TRUE(palette);
  const std::vector<Rgb> entries = {{255, 0, 0}, {0, 200, 30}, {250, 10, 5}, {40, 40, 40}};
  for (int32_t i = 0; i < 4; ++i)
    ASSERT_TRUE(PalSetEntry(palette.get(), i, entries[i].r, entries[i].g, entries[i].b));
  const int32_t w = 7, h = 3;
  ImagePtr indexed(ImgCreatePaletted(palette.get(), w, h, 8, 1, 72, 72, IMG_STORE_STRIP, nullptr,
                                     nullptr));
  ASSERT_TRUE(indexed);
  Bytes indices(size_t(w) * h);
  std::vector<Rgb> colours;
  for (size_t i = 0; i < indices.size(); ++i) {
    // Since 5 leaves 1 when divided by 4, the indices simply run 0, 1, 2, 3. The width of 7 is no
    // multiple of 4, so the rows start at 0, 3 and 2 and a row read from the wrong place shows.
    indices[i] = uint8_t((i * 5) % 4);
    colours.push_back(entries[indices[i]]);
  }
  WriteAll(indexed.get(), indices);
  ImagePtr rgb = Strip(IMG_RGB24, w, h);
  Bytes bgr;
  for (const Rgb& c : colours) bgr.insert(bgr.end(), {uint8_t(c.b), uint8_t(c.g), uint8_t(c.r)});
  WriteAll(rgb.get(), bgr);

  const RectL rect = Whole(rgb.get());
  // The place in the map where the source's corner goes. The map is 4 wider and 2 higher than the
  // source, which leaves a border of two columns and one row on each side.
  const POINT origin = {2, 1};
  auto mapped = [&](ImageHeader* src) {
    auto map = Grid(IMG_GRAY8, w + 4, h + 2, 4, 2);
    // The 7 marks pixels that nothing wrote. Tiles of 4 x 2 make the mapped area, columns 2 to 8
    // and rows 1 to 3, cross tile edges in both directions.
    WriteAll(map->image(), Bytes(size_t(w + 4) * (h + 2), 7));
    EXPECT_EQ(FxColorMatchMap(map->image(), origin, src, rect, 0, 512, 0, 40), FX_DONE);
    return ReadAll(map->image());
  };
  const Bytes fromIndices = mapped(indexed.get());
  EXPECT_EQ(fromIndices, mapped(rgb.get()));
  const FxLikeness red = FxLikenessOf(0, 512, 40);
  for (int32_t y = 0; y < h + 2; ++y) {
    for (int32_t x = 0; x < w + 4; ++x) {
      const uint8_t got = fromIndices[size_t(y) * (w + 4) + x];
      const bool inside = x >= 2 && x < 2 + w && y >= 1 && y < 1 + h;
      if (!inside) {
        EXPECT_EQ(got, 7) << x << "," << y;
        continue;
      }
      // The origin is taken off to get back from a map pixel to its source pixel: map (2, 1) is
      // source (0, 0).
      const Hsl p = HslOf(colours[size_t(y - 1) * w + (x - 2)]);
      // The weight of 0 to 512 is scaled to a byte by integer division, so 512 gives 255 and 256
      // gives 127.
      EXPECT_EQ(got, FxLikenessWeight(red, p.h, p.s, p.l) * 255 / 512) << x << "," << y;
    }
  }
  // Row 1, column 2 of the map is the first source pixel, whose index 0 is pure red.
  EXPECT_EQ(fromIndices[size_t(1) * (w + 4) + 2], 255) << "the target itself";
  ImagePtr cmyk = Strip(IMG_CMYK32, 2, 2);
  auto map = Grid(IMG_GRAY8, 2, 2, 2, 2);
  EXPECT_EQ(FxColorMatchMap(map->image(), {0, 0}, cmyk.get(), Whole(cmyk.get()), 0, 512, 0, 40),
            FX_UNSUPPORTED);
}

// Factories whose tables are checked entry by entry: an entry's expected value, or -1 where
// the case does not say.
struct TableCase {
  const char* name;
  // The descriptors for all cases exist before the loop starts; each is handed to a DescPtr when
  // its turn comes, which then owns it.
  EffectDesc* made;
  // Which run of 256 entries to look at: 0, 1 and 2 are red, green and blue, in the order the luma
  // test below weighs them.
  int table;
  std::function<int(int)> expected;
};

// Points given as (level, entry) pairs.
std::function<int(int)> At(std::vector<std::pair<int, int>> points) {
  // The points are captured by value because the returned function outlives the parameter; a level
  // that is not listed gives -1 and goes unchecked.
  return [points](int i) {
    for (auto [at, v] : points)
      if (at == i) return v;
    return -1;
  };
}

TEST(LevelTables, Entries) {
  const auto same = [](int i) { return i; };
  const auto bit7 = [](int i) { return i & 128 ? 255 : 0; };
  // Some values worked out: posterize 4 has outputs 255 / 3 = 85 apart and changes at the halves,
  // 42.5, 127.5 and 212.5, hence 43, 128 and 213. Gamma 200 takes a square root, 255 * sqrt(64 /
  // 255) = 127.75, cut to 127. The midtone change of 50 is whole at 128 and half, 25, at 64 and
  // 192. Solarize 255 inverts the levels below 255 only, so 255 itself stays.
  const TableCase cases[] = {
      {"brightness 100", FxCreateBrightContrast(IMG_RGB24, 100, 0, 0), 3, [](int) { return 255; }},
      {"contrast 100", FxCreateBrightContrast(IMG_RGB24, 0, 100, 0), 0, At({{0, 0}, {255, 255}})},
      {"contrast 50", FxCreateBrightContrast(IMG_RGB24, 0, 50, 0), 1,
       At({{0, 0}, {64, 32}, {128, 128}, {192, 223}, {255, 255}})},
      {"intensity 50", FxCreateBrightContrast(IMG_RGB24, 0, 0, 50), 2, At({{100, 150}, {0, 0}})},
      {"balance, no tones", FxCreateColorBalance(IMG_RGB24, 50, -30, 20, 0, 0, 0, 0), 0, same},
      {"balance, no tones, blue", FxCreateColorBalance(IMG_RGB24, 50, -30, 20, 0, 0, 0, 0), 2,
       same},
      {"midtones red 50", FxCreateColorBalance(IMG_RGB24, 50, 0, 0, 0, 1, 0, 0), 0,
       At({{64, 89}, {128, 178}, {192, 217}, {0, 0}, {255, 255}})},
      {"midtones red 50, green", FxCreateColorBalance(IMG_RGB24, 50, 0, 0, 0, 1, 0, 0), 1, same},
      {"posterize 2", FxCreatePosterize(IMG_RGB24, 2), 0, [](int i) { return i < 128 ? 0 : 255; }},
      {"posterize 4", FxCreatePosterize(IMG_RGB24, 4), 2,
       [](int i) { return i < 43 ? 0 : i < 128 ? 85 : i < 213 ? 170 : 255; }},
      {"posterize 3", FxCreatePosterize(IMG_RGB24, 3), 1,
       [](int i) { return i < 64 ? 0 : i < 192 ? 127 : 255; }},
      {"posterize 1 as 2", FxCreatePosterize(IMG_RGB24, 1), 0,
       [](int i) { return i < 128 ? 0 : 255; }},
      {"posterize 300 as 256", FxCreatePosterize(IMG_RGB24, 300), 0, same},
      {"solarize 0", FxCreateSolarize(IMG_RGB24, 0), 0, same},
      {"solarize 255", FxCreateSolarize(IMG_RGB24, 255), 2,
       [](int i) { return i < 255 ? 255 - i : 255; }},
      {"bit 9 as 7", FxCreateBitPlane(IMG_RGB24, 9, 0, 0), 0, bit7},
      {"bit -3 as 0", FxCreateBitPlane(IMG_RGB24, 7, -3, 7), 1, [](int i) { return i & 1 ? 255 : 0; }},
      {"gamma 100", FxCreateGamma(IMG_RGB24, 100), 0, same},
      {"gamma 200", FxCreateGamma(IMG_RGB24, 200), 1, At({{0, 0}, {64, 127}, {255, 255}})},
  };
  for (const TableCase& c : cases) {
    DescPtr desc(c.made);
    ASSERT_TRUE(desc) << c.name;
    const uint8_t* table = desc->byteTable + 256 * c.table;
    for (int i = 0; i < 256; ++i) {
      const int want = c.expected(i);
      if (want >= 0) {
        EXPECT_EQ(table[i], want) << c.name << " at " << i;
      }
    }
  }
}

TEST(LevelTables, KeepingLuminosityBringsEachLevelsLumaBack) {
  DescPtr desc(FxCreateColorBalance(IMG_RGB24, 40, -30, 25, 1, 1, 1, 1));
  const uint8_t* t = desc->byteTable;
  int checked = 0;
  for (int i = 0; i < 256; ++i) {
    const int r = t[i], g = t[256 + i], b = t[512 + i];
    // Where a channel has reached 0 or 255 it may have been cut there, and the luma can no longer
    // be brought back exactly, so such levels are left out.
    if (std::min({r, g, b}) == 0 || std::max({r, g, b}) == 255) continue;
    EXPECT_EQ((299 * r + 587 * g + 114 * b) / 1000, i) << i;
    ++checked;
  }
  // Guards against an empty test: if nearly all levels were skipped above, the loop would pass
  // without having compared anything.
  EXPECT_GT(checked, 150);
  DescPtr loose(FxCreateColorBalance(IMG_RGB24, 40, -30, 25, 1, 1, 1, 0));
  // The last argument, 0 here, switches the correction off. Entries 100, 356 and 612 are level 100
  // in the three tables, and their luma must then differ from 100.
  EXPECT_NE((299 * loose->byteTable[100] + 587 * loose->byteTable[356] +
             114 * loose->byteTable[612]) / 1000,
            100);
}

// Runs a row kernel over the whole of a one-strip image into another.
int RunRows(EffectDesc* desc, ImageHeader* dst, ImageHeader* src, int32_t x, int32_t y,
            int32_t width, int32_t height, FxProgress* progress = nullptr) {
  const RectL bounds = Whole(src);
  // The two pointers follow different rules: the destination's is at the block's first pixel (x,
  // y), the source's at pixel (0, 0) of the whole image, and the kernel uses x and y to find its
  // place in the source.
  return desc->rowKernel(ImgPixelAddress(dst, x, y), dst->rowBytes, x, y, width, height,
                         ImgPixelAddress(src, 0, 0), src->rowBytes, src->width, src->height,
                         &bounds, progress, desc);
}

// CMYK and Lab pixels go through 24-bit rows, one conversion row a block, kept by the
// descriptor for the next; a one-byte image changes only the block's bytes.
TEST(LevelTables, PixelLayouts) {
  const int32_t w = 37, h = 6;
  for (int32_t type : {IMG_CMYK32, IMG_LAB24}) {
    ImagePtr src = Strip(type, w, h);
    FillRandom(src.get(), uint32_t(type));
    ImagePtr dst = Strip(type, w, h);
    DescPtr desc(FxCreatePosterize(type, 5));
    // Through 24-bit rows: the row converted, mapped and converted back.
    const int32_t bpp = ImgBytesPerPixel(type);
    Bytes rgb(size_t(CmsRowStride3(w))), expected(size_t(w) * bpp);
    const uint8_t* row = ImgPixelAddress(src.get(), 0, 2);
    if (type == IMG_CMYK32)
      ASSERT_TRUE(CmsCmykToRgbRows(nullptr, rgb.data(), row, w, 1));
    else
      ASSERT_TRUE(CmsLabToRgbRows(nullptr, rgb.data(), row, w, 1));
    // The first table serves all three bytes of a pixel, which is right only for an effect that
    // treats the channels alike, as posterize does.
    for (int32_t i = 0; i < 3 * w; ++i) rgb[i] = desc->byteTable[rgb[i]];
    if (type == IMG_CMYK32)
      ASSERT_TRUE(CmsRgbToCmykRows(nullptr, expected.data(), rgb.data(), w, 1));
    else
      ASSERT_TRUE(CmsRgbToLabRows(nullptr, expected.data(), rgb.data(), w, 1));
    // One block, then another with the same descriptor: one more block of memory in all.
    MemArena* arena = MemDefaultArena();
    // Counted after the images and the descriptor have been made, so that the difference shows
    // only what the kernel takes.
    const int64_t before = MemArenaBlockCount(arena);
    ASSERT_EQ(RunRows(desc.get(), dst.get(), src.get(), 0, 0, w, h), FX_DONE);
    EXPECT_EQ(MemArenaBlockCount(arena), before + 1) << type;
    ASSERT_EQ(RunRows(desc.get(), dst.get(), src.get(), 0, 0, w, h), FX_DONE);
    EXPECT_EQ(MemArenaBlockCount(arena), before + 1) << type;
    // Only the row's pixels are compared, w * bpp bytes, and not any padding up to rowBytes.
    EXPECT_EQ(0, std::memcmp(ImgPixelAddress(dst.get(), 0, 2), expected.data(), expected.size()))
        << type;
    // Without memory for the row nothing is written.
    DescPtr fresh(FxCreatePosterize(type, 5));
    // A fresh descriptor is needed because the used one already keeps its row. At 4000 pixels the
    // 24-bit row takes at least 12000 bytes.
    ImagePtr untouched = Strip(type, 4000, 2);
    const Bytes was = ReadAll(untouched.get());
    {
      // The inner scope ends the ceiling before ReadAll below needs memory of its own.
      MemoryCeiling ceiling;
      ceiling.Take({12800, 4096, 256, 16});
      EXPECT_EQ(RunRows(fresh.get(), untouched.get(), untouched.get(), 0, 0, 4000, 2),
                FX_NO_MEMORY);
    }
    EXPECT_EQ(ReadAll(untouched.get()), was);
  }
  // One byte a pixel: bytes 3 to 12 of each row, and no byte beside them.
  ImagePtr grey = Strip(IMG_GRAY8, 17, 3);
  // The fill covers whole rows with their padding, so a kernel that writes past its ten pixels is
  // caught there as well; inside the block 100 becomes 255 - 100 = 155.
  std::memset(ImgPixelAddress(grey.get(), 0, 0), 100, size_t(grey->rowBytes) * 3);
  DescPtr invert(FxCreateSolarize(IMG_GRAY8, 255));
  ASSERT_EQ(RunRows(invert.get(), grey.get(), grey.get(), 3, 0, 10, 3), FX_DONE);
  for (int32_t y = 0; y < 3; ++y) {
    const uint8_t* row = ImgPixelAddress(grey.get(), 0, y);
    for (int32_t i = 0; i < grey->rowBytes; ++i)
      EXPECT_EQ(row[i], i >= 3 && i < 13 ? 155 : 100) << i << " of row " << y;
  }
}

TEST(TableMap, TheCallersTablesMapTheBytesAsTheyAre) {
  Bytes tables(FX_TABLE_BYTES);
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 256; ++i) tables[256 * k + i] = uint8_t(i * (k + 3) + k);
  for (int32_t type : {0, 2, 4, 10, 12, -1}) EXPECT_EQ(FxCreateTableMap(type, tables.data()), nullptr);
  EXPECT_EQ(FxCreateTableMap(IMG_RGB24, nullptr), nullptr);
  for (int32_t type : {IMG_RGB24, IMG_CMYK32, IMG_GRAY8, IMG_LAB24, IMG_MASK8}) {
    DescPtr desc(FxCreateTableMap(type, tables.data()));
    ASSERT_TRUE(desc) << type;
    ImagePtr src = Strip(type, 9, 4);
    FillRandom(src.get(), 3);
    const Bytes in = ReadAll(src.get()), out = Apply(desc.get(), src.get());
    const int32_t bpp = ImgBytesPerPixel(type);
    for (size_t i = 0; i < in.size(); ++i) {
      // Pixels of three bytes are stored last channel first, so byte 0 uses table 2 and byte 2
      // uses table 0; four-byte pixels take the tables in storage order and one-byte pixels use
      // table 0. Counting by i alone works because ReadAll packs the rows without padding.
      const int k = bpp == 3 ? 2 - int(i % 3) : bpp == 4 ? int(i % 4) : 0;
      ASSERT_EQ(out[i], tables[256 * k + in[i]]) << "type " << type << " byte " << i;
    }
  }
}

struct Seen {
  std::vector<uint32_t> rows;
  uint32_t total = 0;
  void* data = nullptr;
  // Counted from 1; the default of 99 lies beyond the four reports a run here makes, so it never
  // stops one.
  size_t stopAt = 99;  // the report answered 0
};

int Note(uint32_t done, uint32_t, uint32_t total, void* data) {
  auto* seen = static_cast<Seen*>(data);
  seen->rows.push_back(done);
  seen->total = total;
  seen->data = data;
  // The report is recorded before the answer is chosen, so the one that stops the run is in the
  // list too.
  return seen->rows.size() == seen->stopAt ? 0 : 1;
}

// Every colour and noise kernel reports after rows 1, 4, 7 and 10 of 10 at 3 steps, from rows
// in a strip and from the tiles; a 0 answer stops it with the rows before written.
TEST(ColourKernels, ReportRowsAndStopWithTheRowsWrittenKept) {
  const ColorRec red = ClrPlain(CLR_HLS, 0, 0, 128, 255);
  // Makers and not finished descriptors, so that each pass of the loop creates its own and frees
  // it before the next.
  const std::function<EffectDesc*()> makers[] = {
      [] { return FxCreateGamma(IMG_RGB24, 150); },
      [] { return FxCreateBrightContrast(IMG_RGB24, 20, 30, 0); },
      [] { return FxCreateHueSatLight(IMG_RGB24, 20, 30, 0); },
      [=] { return FxCreateSelectiveHsl(IMG_RGB24, 20, 30, 0, 50, red); },
      [] { return FxCreateNoise(IMG_RGB24, FX_NOISE_UNIFORM, 100, 100, 0); },
  };
  for (const auto& make : makers) {
    DescPtr desc(make());
    ImagePtr src = Strip(IMG_RGB24, 6, 10);
    FillRandom(src.get(), 9);
    for (bool tiled : {false, true}) {
      // The tile variant is optional in a descriptor; an effect without one is checked from the
      // strip only.
      if (tiled && !desc->tileRowKernel) continue;
      for (size_t stopAt : {size_t(99), size_t(2)}) {
        ImagePtr dst = Strip(IMG_RGB24, 6, 10);
        // The new image's bytes are read back instead of assumed, as the comparison after a stop
        // needs to know what the unwritten rows held.
        const Bytes before = ReadAll(dst.get());
        Seen seen;
        seen.stopAt = stopAt;
        FxProgress progress = {};
        progress.callback = Note;
        progress.userData = &seen;
        progress.stepCount = 3;
        int result;
        if (tiled) {
          auto grid = Grid(IMG_RGB24, 6, 10, 6, 10);
          WriteAll(grid->image(), ReadAll(src.get()));
          FxTileRows rows;
          // The lock has to hold for the whole kernel call, which reads its source through these
          // rows instead of a pointer and stride; it is released right after.
          ASSERT_EQ(FxTileRowsLock(&rows, grid->image(), Whole(src.get()), 3), FX_TILE_ROWS_LOCKED);
          const RectL bounds = Whole(src.get());
          result = desc->tileRowKernel(ImgPixelAddress(dst.get(), 0, 0), dst->rowBytes, 0, 0, 6,
                                       10, &rows, &bounds, &progress, desc.get());
          FxTileRowsUnlock(&rows);
        } else {
          result = RunRows(desc.get(), dst.get(), src.get(), 0, 0, 6, 10, &progress);
        }
        const std::vector<uint32_t> want =
            stopAt == 2 ? std::vector<uint32_t>{1, 4} : std::vector<uint32_t>{1, 4, 7, 10};
        EXPECT_EQ(seen.rows, want) << desc->id << (tiled ? " tiled" : "");
        EXPECT_EQ(seen.total, 10u);
        EXPECT_EQ(seen.data, &seen);
        EXPECT_EQ(result, stopAt == 2 ? FX_CANCELLED : FX_DONE);
        if (stopAt != 2) continue;
        const Bytes after = ReadAll(dst.get());
        const size_t row = 6 * 3;
        // The second report comes after row 4, so the first 4 * 18 = 72 bytes must have changed
        // and the rest must be as before.
        EXPECT_NE(Bytes(after.begin(), after.begin() + 4 * row), Bytes(before.begin(), before.begin() + 4 * row));
        EXPECT_EQ(Bytes(after.begin() + 4 * row, after.end()), Bytes(before.begin() + 4 * row, before.end()));
      }
    }
  }
}

// A descriptor whose pixels each come from the source pixel at their own place runs on its own
// image without a duplicate: the kernel reads the very rows it writes.
int SameRowsKernel(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t, int32_t,
                   const uint8_t* src, int32_t srcStride, int32_t, int32_t, const RectL*,
                   FxProgress*, EffectDesc* desc) {
  // The kernel writes nothing and only answers whether the source pixel at (x, y) is the very
  // address it is to write, with equal strides. The products are taken in 64 bits so that a large
  // offset cannot overflow an int.
  const bool same = src + int64_t{y} * srcStride + int64_t{x} * desc->bytesPerPixel == dst &&
                    srcStride == dstStride;
  return same ? FX_DONE : -1;
}

TEST(ColourKernels, RunInPlace) {
  ImagePtr image = Strip(IMG_RGB24, 50, 40);
  DescPtr desc(FxCreate(300, IMG_RGB24));
  desc->rowKernel = SameRowsKernel;
  desc->mapping = FxMappingSame;
  EXPECT_EQ(FxRunWhole(image.get(), image.get(), desc.get(), nullptr), FX_DONE);
  // Moved, it reads a duplicate.
  const RectL from = {0, 19, 19, 0}, to = {10, 29, 29, 10};
  EXPECT_EQ(FxRun(image.get(), image.get(), &to, &from, &from, desc.get(), nullptr), -1);
  // In place on tiles, on tiles of the tile cache and on a strip, the same bytes as into
  // another image, and no tile left locked.
  ScratchTileCache cache;
  ASSERT_TRUE(cache.Start("fxinplace"));
  const Bytes original = RandomBytes(size_t(300) * 200 * 3, 12);
  for (int32_t threads : {1, 8}) {
    ThreadCount count(threads);
    auto tiles = Grid(IMG_RGB24, 300, 200, 64, 64);
    ImagePtr strip = Strip(IMG_RGB24, 300, 200);
    ImagePtr cached(ImgCreate(IMG_RGB24, 300, 200, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
    ASSERT_TRUE(cached && ImgIsTiled(cached.get()));
    for (EffectDesc* made : {FxCreateHueSatLight(IMG_RGB24, 30, -20, 10),
                             FxCreateBrightContrast(IMG_RGB24, 10, 40, 0)}) {
      DescPtr change(made);
      // The runs below change the images in place, so each effect has to start again from the
      // original bytes.
      for (ImageHeader* image : {tiles->image(), cached.get(), strip.get()})
        WriteAll(image, original);
      // Worked out into another image before the loop below overwrites the strip, and used as the
      // reference for all three kinds of storage.
      const Bytes expected = Apply(change.get(), strip.get());
      for (ImageHeader* image : {tiles->image(), cached.get(), strip.get()}) {
        ASSERT_EQ(FxRunWhole(image, image, change.get(), nullptr), FX_DONE);
        EXPECT_EQ(ReadAll(image), expected) << threads;
      }
      // A tile still locked here would mean that the run in place did not pair its locks with
      // unlocks.
      for (int32_t r = 0; r < cached->tilesDown; ++r)
        for (int32_t c = 0; c < cached->tilesAcross; ++c)
          ASSERT_FALSE(TileIsLocked(&cached->tileRows[r][c])) << r << " " << c;
    }
  }
}

}  // namespace
