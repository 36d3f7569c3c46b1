/*
 * Checks the conversion of single colour records between models, first with tables of source,
 * target and expected record, then with sweeps over the 8-bit values. The grey, HSB and HLS sweeps
 * visit all 256 x 256 x 256 RGB colours and compare with the rule written out again here, so a
 * changed rounding shows even where it moves a result by one. Other tests fix what happens to
 * kind, name and unused bytes, which depends on the path a conversion takes.
 */
#include "color/convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "color/pairwise.h"
#include "tests/color/color_test_util.h"

namespace {

// Shared by the model pair table and the stored colour table. The latter has no use for target and
// sets it to 0.
struct ConvertCase {
  const char* what;
  ColorRec src;
  int target;
  ColorRec expected;
};

TEST(ClrConvert, ModelPairs) {
  // Several results show integer rounding. Red has HLS lightness (255 + 0) / 2 = 127, and coming
  // back from 127 gives 254, not 255. HSB hue 359 leaves 1/60 of 255 in blue, which is 4. A tint
  // of 50 moves each channel halfway to white: 0 becomes 127.5, rounded to 128. Lab (1,130,131) is
  // read as blue 1, green 2, red 3, so its black is 252.
  const ConvertCase cases[] = {
      {"none to RGB is white", Rec(CLR_NONE, 9, 9, 9, 9), CLR_RGB, Rgb(255, 255, 255)},
      {"none to grey is white", Rec(CLR_NONE, 9), CLR_GRAY, Rec(CLR_GRAY, 255)},
      {"red to HSB", Rgb(255, 0, 0), CLR_HSB, RecWord(CLR_HSB, 0, 255, 255)},
      {"red to HLS", Rgb(255, 0, 0), CLR_HLS, RecWord(CLR_HLS, 0, 127, 255)},
      {"blue to HSB", Rgb(0, 0, 255), CLR_HSB, RecWord(CLR_HSB, 240, 255, 255)},
      {"blue to HLS", Rgb(0, 0, 255), CLR_HLS, RecWord(CLR_HLS, 240, 127, 255)},
      {"HSB hue 359 is red with a little blue", RecWord(CLR_HSB, 359, 255, 255), CLR_RGB,
       Rgb(255, 0, 4)},
      {"HLS back to red", RecWord(CLR_HLS, 0, 127, 255), CLR_RGB, Rgb(254, 0, 0)},
      {"grey 128 is white", Rec(CLR_GRAY, 128), CLR_BW, Rec(CLR_BW, 1)},
      {"grey 127 is black", Rec(CLR_GRAY, 127), CLR_BW, Rec(CLR_BW, 0)},
      {"HSB to black and white by brightness", RecWord(CLR_HSB, 10, 0, 200), CLR_BW,
       Rec(CLR_BW, 1)},
      {"white to RGB", Rec(CLR_BW, 1), CLR_RGB, Rgb(255, 255, 255)},
      {"black and white to grey", Rec(CLR_BW, 1), CLR_GRAY, Rec(CLR_GRAY, 255)},
      {"grey to RGB", Rec(CLR_GRAY, 77), CLR_RGB, Rgb(77, 77, 77)},
      {"CMYK full black is black", Rec(CLR_CMYK, 0, 0, 0, 255), CLR_RGB, Rgb(0, 0, 0)},
      {"RGB to CMYK with full black", Rgb(10, 20, 30), CLR_CMYK, Rec(CLR_CMYK, 20, 10, 0, 225)},
      {"RGB to the second CMYK", Rgb(10, 20, 30), CLR_CMYK_ALT, Rec(CLR_CMYK_ALT, 20, 10, 0, 225)},
      {"CMYK is relabelled 13", Rec(CLR_CMYK, 1, 2, 3, 4), CLR_CMYK_ALT,
       Rec(CLR_CMYK_ALT, 1, 2, 3, 4)},
      {"13 is relabelled CMYK", Rec(CLR_CMYK_ALT, 1, 2, 3, 4), CLR_CMYK, Rec(CLR_CMYK, 1, 2, 3, 4)},
      {"CMYK to percent", Rec(CLR_CMYK, 255, 128, 0, 51), CLR_CMYK_PERCENT,
       Rec(CLR_CMYK_PERCENT, 100, 50, 0, 20)},
      {"13 to percent", Rec(CLR_CMYK_ALT, 255, 128, 0, 51), CLR_CMYK_PERCENT,
       Rec(CLR_CMYK_PERCENT, 100, 50, 0, 20)},
      {"cyan percent to RGB", Rec(CLR_CMYK_PERCENT, 100, 0, 0, 0), CLR_RGB, Rgb(0, 255, 255)},
      {"none to CMYK", Rec(CLR_NONE, 7), CLR_CMYK, Rec(CLR_CMYK, 0, 0, 0, 0)},
      {"RGB to CMY", Rgb(10, 20, 30), CLR_CMY, Rec(CLR_CMY, 245, 235, 225)},
      {"CMY to RGB", Rec(CLR_CMY, 245, 235, 225), CLR_RGB, Rgb(10, 20, 30)},
      {"registration to RGB is black", Rec(CLR_REGISTRATION, 100, 100, 100, 100), CLR_RGB,
       Rgb(0, 0, 0)},
      {"registration to percent", Rec(CLR_REGISTRATION, 1, 2, 3, 4), CLR_CMYK_PERCENT,
       Rec(CLR_CMYK_PERCENT, 100, 100, 100, 100)},
      {"registration to CMYK", Rec(CLR_REGISTRATION, 100, 100, 100, 100), CLR_CMYK,
       Rec(CLR_CMYK, 255, 255, 255, 255)},
      {"anything to registration", Rgb(1, 2, 3), CLR_REGISTRATION,
       Rec(CLR_REGISTRATION, 100, 100, 100, 100)},
      {"tint 50 lightens", Rec(CLR_RGB_TINT, 200, 100, 0, 50), CLR_RGB, Rgb(128, 178, 228)},
      {"tint 100 is the colour itself", Rec(CLR_RGB_TINT, 200, 100, 0, 100), CLR_RGB,
       Rgb(0, 100, 200)},
      {"tint above 100 counts as 100", Rec(CLR_RGB_TINT, 200, 100, 0, 250), CLR_RGB,
       Rgb(0, 100, 200)},
      {"tinted colour to CMYK", Rec(CLR_RGB_TINT, 30, 20, 10, 100), CLR_CMYK,
       Rec(CLR_CMYK, 20, 10, 0, 225)},
      {"catalogue colour of an absent entry is black", RecWord(CLR_CATALOG, 7, 100, 0), CLR_RGB,
       Rgb(0, 0, 0)},
      {"catalogue tint 0 of an RGB entry is white", RecWord(CLR_CATALOG, 7, 0, 0), CLR_RGB,
       Rgb(255, 255, 255)},
      {"nearest catalogue colour", Rgb(9, 9, 9), CLR_CATALOG,
       Rec(CLR_CATALOG, 1, 0, 100, 0, CLR_KIND_CATALOG)},
      // Without a profile Lab bytes are RGB bytes read in the Lab offset order.
      {"RGB to Lab", Rgb(3, 2, 1), CLR_LAB, Rec(CLR_LAB, 1, 130, 131)},
      {"RGB to Lab offset", Rgb(3, 2, 1), CLR_LAB_OFFSET, Rec(CLR_LAB_OFFSET, 1, 2, 3)},
      {"Lab to RGB", Rec(CLR_LAB, 1, 130, 131), CLR_RGB, Rgb(3, 2, 1)},
      {"Lab to Lab offset", Rec(CLR_LAB, 50, 0xEC, 35), CLR_LAB_OFFSET,
       Rec(CLR_LAB_OFFSET, 50, 108, 163)},
      {"CMYK to Lab", Rec(CLR_CMYK, 0, 0, 0, 255), CLR_LAB, Rec(CLR_LAB, 0, 128, 128)},
      {"Lab to CMYK", Rec(CLR_LAB, 1, 130, 131), CLR_CMYK, Rec(CLR_CMYK, 0, 1, 2, 252)},
      {"Lab white to XYZ", Rec(CLR_LAB, 255, 0, 0), CLR_XYZ, Rec(CLR_XYZ, 245, 255, 210)},
      {"Lab black to XYZ", Rec(CLR_LAB, 0, 0, 0), CLR_XYZ, Rec(CLR_XYZ, 0, 0, 0)},
      {"XYZ beyond the byte range is held", Rec(CLR_LAB, 255, 127, 0x80), CLR_XYZ,
       Rec(CLR_XYZ, 255, 255, 255)},
      {"grey to YIQ has no chroma", Rec(CLR_GRAY, 90), CLR_YIQ, Rec(CLR_YIQ, 90, 128, 128)},
      {"YIQ grey to RGB", Rec(CLR_YIQ, 90, 128, 128), CLR_RGB, Rgb(90, 90, 90)},
  };
  for (const auto& c : cases) {
    // Comparison includes kind and name, and some paths leave both alone, so out starts with the
    // kind 5 and null name that Rec gives the expected records.
    ColorRec out = Rec(CLR_NONE, 0);
    ClrConvert(&out, c.target, &c.src);
    EXPECT_COLOR(out, c.expected) << c.what;
  }
}

TEST(ClrConvert, WithoutConversionOutStaysAsItWas) {
  struct Case {
    ColorRec src;
    int target;
  };
  // The source matters as much as the target: RGB converts to registration, but model 10 does not.
  // Lab converts to XYZ in the table above, yet XYZ as a source reaches neither RGB nor HSB here.
  const Case cases[] = {
      {Rgb(1, 2, 3), 0},
      {Rgb(1, 2, 3), 10},
      {Rgb(1, 2, 3), 14},
      {Rgb(1, 2, 3), 15},
      {Rgb(1, 2, 3), 16},
      {Rgb(1, 2, 3), 17},
      {Rgb(1, 2, 3), 21},
      {Rgb(1, 2, 3), 22},
      {Rgb(1, 2, 3), -1},
      {Rgb(1, 2, 3), 1006},
      {Rec(10, 1), CLR_RGB},
      {Rec(CLR_SIX_INK, 1), CLR_RGB},
      {Rec(16, 1), CLR_RGB},
      {Rec(CLR_PALETTE_INDEX, 1), CLR_RGB},
      {Rec(CLR_XYZ, 1), CLR_RGB},
      {Rec(CLR_XYZ, 1), CLR_HSB},
      {Rec(99, 1), CLR_CMYK},
      {Rec(10, 1), CLR_REGISTRATION},
      // A reference colour asked for in its own model.
      {RecWord(CLR_CATALOG, 3, 50, 0), CLR_CATALOG},
      {RecWord(CLR_SPOT_LAB, 3, 50, 0), CLR_SPOT_LAB},
      {Rec(CLR_RGB_TINT, 1, 2, 3, 50), CLR_RGB_TINT},
      {RecWord(CLR_TINT_ENTRY, 0, 50, 0), CLR_TINT_ENTRY},
      // A tint list entry beyond the list resolves to nothing.
      {RecWord(CLR_TINT_ENTRY, 0, 50, 0), CLR_RGB},
  };
  const ColorRec before = {CLR_GRAY, 7, "kept", {0x11, 0x22, 0x33, 0x44}};
  for (const auto& c : cases) {
    ColorRec out = before;
    ClrConvert(&out, c.target, &c.src);
    EXPECT_COLOR(out, before) << Show(c.src) << " to " << c.target;
  }
}

TEST(ClrConvert, KindAndNameFollowTheConversionPath) {
  const ColorRec outBefore = {CLR_NONE, 9, "out", {0, 0, 0, 0x44}};
  const ColorRec cmyk = {CLR_CMYK, 12, "src", {0, 0, 0, 255}};
  const ColorRec rgb = {CLR_RGB, 9, "src", {1, 2, 3, 4}};

  // The row converters write the model and the components only.
  ColorRec out = outBefore;
  // RGB fills three components, so the fourth byte, 0x44, is still the one out held before.
  ClrConvert(&out, CLR_RGB, &cmyk);
  EXPECT_COLOR(out, (ColorRec{CLR_RGB, 9, "out", {0, 0, 0, 0x44}}));

  // The pairwise converters give a plain colour.
  out = outBefore;
  ClrConvert(&out, CLR_HSB, &rgb);
  EXPECT_EQ(out.kind, CLR_KIND_PLAIN);
  EXPECT_EQ(out.name, nullptr);

  // The same model is copied whole.
  out = outBefore;
  ClrConvert(&out, CLR_RGB, &rgb);
  EXPECT_COLOR(out, rgb);

  // In place.
  ColorRec c = {CLR_RGB, 5, nullptr, {30, 20, 10, 0}};
  // Source and output are one record, so blue, green and red must all be read before the first ink
  // is written over them.
  ClrConvert(&c, CLR_CMYK, &c);
  EXPECT_COLOR(c, Rec(CLR_CMYK, 20, 10, 0, 225));
}

// Called directly, the converter marks the failure in out: model 0, kind 5 and no name, with the
// old components left. ClrConvert, by contrast, leaves out untouched when it has no conversion.
TEST(ClrConvert, PairwiseConverterRefusesAnotherSourceModel) {
  const ColorRec rgb = {CLR_RGB, 9, "src", {1, 2, 3, 4}};
  ColorRec out = {CLR_GRAY, 7, "out", {5, 6, 7, 8}};
  ClrHsbToRgb(&out, &rgb);
  EXPECT_COLOR(out, (ColorRec{CLR_NONE, 5, nullptr, {5, 6, 7, 8}}));
}

TEST(ClrConvert, GrayFormulaExhaustive) {
  for (int r = 0; r < 256; ++r) {
    for (int g = 0; g < 256; ++g) {
      for (int b = 0; b < 256; ++b) {
        const ColorRec src = Rgb(r, g, b);
        ColorRec out;
        ClrConvert(&out, CLR_GRAY, &src);
        // The weights add up to 1000, so white stays 255. The fraction is dropped, not rounded.
        const int expected =
            static_cast<int>(std::floor((299.0 * r + 587.0 * g + 114.0 * b) / 1000.0));
        // Stops at the first mismatch, since a wrong formula could otherwise report millions of
        // failures.
        if (out.comp[0] != expected) {
          ADD_FAILURE() << r << "," << g << "," << b << " gives " << int(out.comp[0]);
          return;
        }
      }
    }
  }
}

// Percent and 0..255 convert by a x b / c rounded to the nearest, halves away from zero.
TEST(ClrConvert, PercentScalingExhaustive) {
  for (int v = 0; v < 256; ++v) {
    const int comps[4] = {v, 255 - v, v / 2, v * 7 % 256};
    const ColorRec src = Rec(CLR_CMYK, comps[0], comps[1], comps[2], comps[3]);
    ColorRec out;
    ClrConvert(&out, CLR_CMYK_PERCENT, &src);
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(out.comp[i], std::lround(comps[i] * 100.0 / 255.0)) << comps[i];
    }
  }
  // Exact halves occur in this direction: 50 percent is 127.5 and must give 128. The remainder by
  // 101 keeps the fourth component within 0..100.
  for (int p = 0; p <= 100; ++p) {
    const int comps[4] = {p, 100 - p, p / 2, p * 3 % 101};
    const ColorRec src = Rec(CLR_CMYK_PERCENT, comps[0], comps[1], comps[2], comps[3]);
    ColorRec out;
    ClrConvert(&out, CLR_CMYK, &src);
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(out.comp[i], std::lround(comps[i] * 255.0 / 100.0)) << comps[i];
    }
  }
  // Percentages above 100 are held at 255 instead of wrapping.
  const ColorRec over = Rec(CLR_CMYK_PERCENT, 101, 200, 255, 0);
  ColorRec out;
  // 101 percent works out at 257.55, rounded to 258, which would be 2 if it were cut to a byte.
  ClrConvert(&out, CLR_CMYK, &over);
  EXPECT_COLOR(out, Rec(CLR_CMYK, 255, 255, 255, 0));
}

// C++ division truncates toward zero, so a negative inexact quotient needs one less: -1 / 2 gives
// 0 there and -1 here. b must not be 0.
int FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

// The hue as the 16.16 fixed-point rule gives it, rounded to the nearest degree.
int ReferenceHsbHue(int r, int g, int b) {
  const int hi = std::max({r, g, b});
  const int lo = std::min({r, g, b});
  if (hi == lo) return 0;
  // How far a channel lies below the largest, as a fraction of the spread, from 0 to 65536. The
  // grey case has returned already, so the divisor is not 0. Each fraction is floored separately,
  // and the sweep expects exactly that.
  const auto part = [&](int c) { return FloorDiv(int64_t{hi - c} << 16, hi - lo); };
  int64_t h;
  if (r == hi) {
    h = part(b) - part(g);
  } else if (g == hi) {
    h = (int64_t{2} << 16) + part(r) - part(b);
  } else {
    h = (int64_t{4} << 16) + part(g) - part(r);
  }
  // Adding 32768 before the floor rounds to the nearest degree, for negative values too. RGB
  // (255,0,4) has h = 64507 - 65536 = -1029, so (-61740 + 32768) / 65536 floors to -1 and the hue
  // is 359.
  const int degrees = FloorDiv(60 * h + 32768, 65536);
  return degrees < 0 ? degrees + 360 : degrees;
}

// The hue of the hexcone model in real numbers, 0 <= hue < 360.
double ExactHue(int r, int g, int b) {
  // The colour must not be grey, because d would be 0. The caller checks hi != lo first.
  const int hi = std::max({r, g, b});
  const double d = hi - std::min({r, g, b});
  double h = r == hi ? (g - b) / d : g == hi ? 2 + (b - r) / d : 4 + (r - g) / d;
  h *= 60;
  return h < 0 ? h + 360 : h;
}

TEST(ClrConvert, HsbRuleExhaustive) {
  for (int r = 0; r < 256; ++r) {
    for (int g = 0; g < 256; ++g) {
      for (int b = 0; b < 256; ++b) {
        const ColorRec src = Rgb(r, g, b);
        ColorRec out;
        ClrConvert(&out, CLR_HSB, &src);
        const int hi = std::max({r, g, b});
        const int lo = std::min({r, g, b});
        const int hue = static_cast<int16_t>(ClrGetWord(out, 0));
        const int saturation = hi == 0 ? 0 : (hi - lo) * 255 / hi;
        bool ok = hue == ReferenceHsbHue(r, g, b) && out.comp[2] == saturation && out.comp[3] == hi;
        // Grey has no real hue to compare with. For the others the distance is taken the short way
        // round the circle: a hue of 0 against an exact 359.7 differs by 0.3, not 359.7.
        if (ok && hi != lo) {
          const double off = std::abs(hue - ExactHue(r, g, b));
          ok = std::min(off, 360 - off) <= 1.0;
        }
        if (!ok) {
          ADD_FAILURE() << r << "," << g << "," << b << " gives " << Show(out);
          return;
        }
      }
    }
  }
}

TEST(ClrConvert, HlsRuleExhaustive) {
  for (int r = 0; r < 256; ++r) {
    for (int g = 0; g < 256; ++g) {
      for (int b = 0; b < 256; ++b) {
        const ColorRec src = Rgb(r, g, b);
        ColorRec out;
        ClrConvert(&out, CLR_HLS, &src);
        const int hi = std::max({r, g, b});
        const int lo = std::min({r, g, b});
        const int l = (hi + lo) / 2;
        int hue = 0, saturation = 0;
        if (hi != lo) {
          const double d = hi - lo;
          // Truncated toward zero before the sector's offset is added.
          if (r == hi) {
            // Truncation makes this differ from HSB near red: RGB (255,0,4) gives -0.94 degrees,
            // which becomes 0 here, while the HSB rule gives 359. Only this sector can go below 0,
            // hence the 360 added afterwards.
            hue = static_cast<int>(std::trunc(60.0 * (g - b) / d));
          } else if (g == hi) {
            hue = static_cast<int>(std::trunc(60.0 * (b - r) / d)) + 120;
          } else {
            hue = static_cast<int>(std::trunc(60.0 * (r - g) / d)) + 240;
          }
          if (hue < 0) hue += 360;
          // Neither divisor can be 0: hi is above lo, so hi + lo is at least 1 and at most 509.
          // Pale colours divide by the room left up to white: (255,205,205) gives 50 x 255 / 50 =
          // 255.
          saturation = l <= 127 ? (hi - lo) * 255 / (hi + lo) : (hi - lo) * 255 / (510 - hi - lo);
        }
        if (static_cast<int16_t>(ClrGetWord(out, 0)) != hue || out.comp[2] != l ||
            out.comp[3] != saturation) {
          ADD_FAILURE() << r << "," << g << "," << b << " gives " << Show(out);
          return;
        }
      }
    }
  }
}

// Every model comes back to the colour it started from, within the rounding of its integer rules.
TEST(ClrConvert, RoundTripsThroughRgb) {
  struct Model {
    int model;
    int tolerance;
  };
  // The tolerance is the largest difference allowed in a single channel. It is 0 where the way
  // back undoes the way there exactly, as with the complement of CMY or the black taken out and
  // added again in CMYK.
  const Model models[] = {{CLR_HSB, 3},  {CLR_HLS, 6}, {CLR_YIQ, 3},       {CLR_CMY, 0},
                          {CLR_CMYK, 0}, {CLR_LAB, 0}, {CLR_LAB_OFFSET, 0}};
  for (const Model& m : models) {
    int worst = 0;
    // The steps keep the sweep to 165,464 colours. Red and green reach 255, while blue ends at
    // 252.
    for (int r = 0; r < 256; r += 5) {
      for (int g = 0; g < 256; g += 3) {
        for (int b = 0; b < 256; b += 7) {
          const ColorRec src = Rgb(r, g, b);
          ColorRec mid, back;
          ClrConvert(&mid, m.model, &src);
          ClrConvert(&back, CLR_RGB, &mid);
          for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(back.comp[i] - src.comp[i]));
        }
      }
    }
    EXPECT_LE(worst, m.tolerance) << "model " << m.model;
  }
}

TEST(ClrNormalizeStored, CanonicalModelByKind) {
  // The kind decides the model, and the path decides what else changes. Kind 9 and the spot kind
  // end as percent with kind 5, but kind 14 keeps its kind, and its fourth byte still holds the
  // old black of 100 because RGB writes three components. HLS passes through RGB (254,0,0), so its
  // brightness comes out as 254.
  const ConvertCase cases[] = {
      {"plain CMY becomes RGB", Rec(CLR_CMY, 245, 235, 225), 0, Rgb(10, 20, 30)},
      {"plain HLS becomes HSB", RecWord(CLR_HLS, 0, 127, 255), 0, RecWord(CLR_HSB, 0, 255, 254)},
      {"plain CMYK stays", Rec(CLR_CMYK, 1, 2, 3, 4), 0, Rec(CLR_CMYK, 1, 2, 3, 4)},
      {"kind 9 becomes percent", Rec(CLR_RGB, 255, 255, 255, 0, 9), 0,
       Rec(CLR_CMYK_PERCENT, 0, 0, 0, 0)},
      {"spot kind becomes percent", Rec(CLR_SPOT_LAB, 3, 0, 100, 0, CLR_KIND_SPOT_LAB), 0,
       Rec(CLR_CMYK_PERCENT, 0, 0, 0, 100)},
      {"kind 14 becomes RGB", Rec(CLR_CMYK_PERCENT, 0, 0, 0, 100, 14), 0,
       Rec(CLR_RGB, 0, 0, 0, 100, 14)},
      {"kind 7 stays", Rec(CLR_CMY, 1, 2, 3, 0, 7), 0, Rec(CLR_CMY, 1, 2, 3, 0, 7)},
  };
  for (const auto& c : cases) {
    ColorRec color = c.src;
    ClrNormalizeStored(&color);
    EXPECT_COLOR(color, c.expected) << c.what;
  }
}

}  // namespace

// XYZ back to Lab undoes Lab to XYZ within the bytes' rounding, where XYZ is not held to its range.
TEST(ClrConvert, XyzBackToLab) {
  for (int l = 20; l < 256; l += 47) {
    for (int a = -60; a <= 60; a += 30) {
      for (int b = -60; b <= 60; b += 30) {
        const ColorRec lab = ClrPlain(CLR_LAB, l, uint8_t(a), uint8_t(b), 0);
        ColorRec xyz, back;
        ClrLabToXyz(&xyz, &lab);
        const auto [low, high] = std::minmax_element(xyz.comp, xyz.comp + 3);
        // A component of 255 may have been cut off there, and below 8 a single rounding step is
        // too large a share of the value, so neither can be expected to lead back to the same Lab.
        if (*high == 255 || *low < 8) continue;
        ClrXyzToLab(&back, &xyz);
        EXPECT_EQ(back.model, CLR_LAB);
        EXPECT_NEAR(back.comp[0], l, 2) << l << " " << a << " " << b;
        EXPECT_NEAR(int8_t(back.comp[1]), a, 3) << l << " " << a << " " << b;
        EXPECT_NEAR(int8_t(back.comp[2]), b, 3) << l << " " << a << " " << b;
      }
    }
  }
  // X is one above the 245 that Lab white gives in the table, and must still come back as full
  // lightness with a and b within 1 of neutral.
  ColorRec white = ClrPlain(CLR_XYZ, 246, 255, 210, 0), lab;
  ClrXyzToLab(&lab, &white);
  EXPECT_EQ(lab.comp[0], 255);
  EXPECT_NEAR(int8_t(lab.comp[1]), 0, 1);
  EXPECT_NEAR(int8_t(lab.comp[2]), 0, 1);
}
