/*
 * Calls the row converters, the single-record converter and the monitor colour packer with a null
 * first argument, so the results come from plain arithmetic on the bytes instead of a profile. The
 * row tests compare whole buffers, padding included, with bytes worked out by hand. The record
 * tests compare model, kind, name and components, and also check what is left in the output when a
 * conversion is refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "color/cms_convert.h"
#include "color/cms_rows.h"
#include "tests/color/color_test_util.h"

namespace {

// Fills a buffer before the call, so that a write into bytes the converter must leave alone shows
// up.
constexpr uint8_t PAD = 0xA5;

// Three pixels in two rows: CMYK rows are 12 bytes, padded three-byte rows 12 (9 + 3 padding).
const uint8_t CMYK_ROWS[24] = {0, 0, 0, 255, 255, 0,  0,  0,  10,  20,  200, 100,
                               0, 0, 0, 0,   128, 64, 32, 16, 255, 255, 255, 255};
// Each channel is 255 minus its ink minus black, held at 0 and stored blue first. CMYK 10, 20,
// 200, 100 gives red 145, green 135 and blue -45, which becomes 0.
const uint8_t BGR_ROWS[24] = {0,   0,   0,   255, 255, 0,   0, 135, 145, PAD, PAD, PAD,
                              255, 255, 255, 207, 175, 111, 0, 0,   0,   PAD, PAD, PAD};

TEST(CmsRows, CmykToRgbFormulaKeepsThePadding) {
  std::vector<uint8_t> dst(24, PAD);
  EXPECT_EQ(CmsCmykToRgbRows(nullptr, dst.data(), CMYK_ROWS, 3, 2), 1);
  EXPECT_EQ(dst, std::vector<uint8_t>(BGR_ROWS, BGR_ROWS + 24));

  // Without a profile CMYK to Lab is the same formula, its bytes read as Lab.
  std::vector<uint8_t> lab(24, PAD);
  CmsCmykToLabRows(nullptr, lab.data(), CMYK_ROWS, 3, 2);
  EXPECT_EQ(lab, dst);
}

// Black takes everything the three inks share. RGB (10,20,30) has the complements 245, 235, 225,
// so K is 225 and C, M, Y keep the remainders 20, 10, 0.
TEST(CmsRows, RgbToCmykTakesFullBlack) {
  const uint8_t bgr[8] = {30, 20, 10, 255, 255, 255, PAD, PAD};  // RGB (10,20,30), white
  uint8_t cmyk[8];
  CmsRgbToCmykRows(nullptr, cmyk, bgr, 2, 1);
  const uint8_t expected[8] = {20, 10, 0, 225, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(cmyk, cmyk + 8), std::vector<uint8_t>(expected, expected + 8));

  uint8_t lab[8];
  CmsLabToCmykRows(nullptr, lab, bgr, 2, 1);
  EXPECT_EQ(std::vector<uint8_t>(lab, lab + 8), std::vector<uint8_t>(expected, expected + 8));
}

TEST(CmsRows, LabAndRgbPassAsTheirBytesWithExplicitStrides) {
  const uint8_t src[14] = {1, 2, 3, 4, 5, 6, 99, 7, 8, 9, 10, 11, 12, 99};  // stride 7
  std::vector<uint8_t> dst(16, PAD);                                        // stride 8
  // Two pixels fill 6 bytes, so the 99 that ends each 7-byte source row must not be copied and the
  // last two bytes of each target row must stay PAD.
  CmsLabToRgbRowsEx(nullptr, dst.data(), 8, src, 7, 2, 2);
  const std::vector<uint8_t> expected = {1, 2, 3, 4, 5, 6, PAD, PAD, 7, 8, 9, 10, 11, 12, PAD, PAD};
  EXPECT_EQ(dst, expected);
  std::vector<uint8_t> back(16, PAD);
  CmsRgbToLabRowsEx(nullptr, back.data(), 8, src, 7, 2, 2);
  EXPECT_EQ(back, expected);
}

TEST(CmsRows, SixInkFallbackIsTheSeparationWithEmptyExtraInks) {
  const uint8_t bgr[8] = {30, 20, 10, 0, 0, 255, PAD, PAD};  // RGB (10,20,30), red
  std::vector<uint8_t> ink(12, PAD);
  EXPECT_EQ(CmsRgbToSixInkRows(nullptr, ink.data(), bgr, 2, 1), 1);
  // Y, extra 1, M, C, extra 2, K.
  const std::vector<uint8_t> expected = {0, 0, 10, 20, 0, 225, 255, 0, 255, 0, 0, 0};
  EXPECT_EQ(ink, expected);
}

TEST(CmsConvertColor, DeviceKindsWithoutColourManagement) {
  struct Case {
    const char* what;
    ColorRec src;
    int target;
    ColorRec expected;
  };
  // Percent values are the 0..255 inks rescaled: C 20 x 100 / 255 = 7.8 gives 8, and K 225 gives
  // 88. A source kind of 9 survives when the model stays the same, but the relabelling to 13 ends
  // with kind 5.
  const Case cases[] = {
      {"RGB on the monitor", Rgb(10, 20, 30), CMS_KIND_MONITOR, Rgb(10, 20, 30)},
      {"RGB on the printer", Rgb(10, 20, 30), CMS_KIND_PRINTER, Rgb(10, 20, 30)},
      {"RGB separated", Rgb(10, 20, 30), CMS_KIND_SEPARATION, Rec(CLR_CMYK_PERCENT, 8, 4, 0, 88)},
      {"RGB composite separation", Rgb(10, 20, 30), CMS_KIND_COMPOSITE_SEPARATION,
       Rec(CLR_CMYK_PERCENT, 8, 4, 0, 88)},
      {"percent stays percent when separated", Rec(CLR_CMYK_PERCENT, 1, 2, 3, 4, 9),
       CMS_KIND_SEPARATION, Rec(CLR_CMYK_PERCENT, 1, 2, 3, 4, 9)},
      {"registration stays registration", Rec(CLR_REGISTRATION, 100, 100, 100, 100),
       CMS_KIND_COMPOSITE_SEPARATION, Rec(CLR_REGISTRATION, 100, 100, 100, 100)},
      {"registration on the monitor is black", Rec(CLR_REGISTRATION, 100, 100, 100, 100),
       CMS_KIND_MONITOR, Rgb(0, 0, 0)},
      {"CMYK on the monitor", Rec(CLR_CMYK, 0, 0, 0, 255), CMS_KIND_MONITOR, Rgb(0, 0, 0)},
      {"percent to CMYK 13", Rec(CLR_CMYK_PERCENT, 100, 0, 0, 0), CLR_CMYK_ALT,
       Rec(CLR_CMYK_ALT, 255, 0, 0, 0)},
      {"CMYK to CMYK 13", Rec(CLR_CMYK, 1, 2, 3, 4, 9), CLR_CMYK_ALT,
       Rec(CLR_CMYK_ALT, 1, 2, 3, 4)},
      {"CMYK to Lab", Rec(CLR_CMYK, 0, 0, 0, 255), CLR_LAB, Rec(CLR_LAB, 0, 128, 128)},
      {"tinted RGB to the monitor", Rec(CLR_RGB_TINT, 200, 100, 0, 50), CMS_KIND_MONITOR,
       Rgb(128, 178, 228)},
      {"Lab to its offset form", Rec(CLR_LAB, 50, 0xEC, 35), CLR_LAB_OFFSET,
       Rec(CLR_LAB_OFFSET, 50, 108, 163)},
      {"HSB to black and white", RecWord(CLR_HSB, 0, 0, 200), CLR_BW, Rec(CLR_BW, 1)},
  };
  for (const auto& c : cases) {
    ColorRec out = Rec(CLR_NONE, 0);
    EXPECT_EQ(CmsConvertColor(nullptr, &out, c.target, &c.src), 1) << c.what;
    EXPECT_COLOR(out, c.expected) << c.what;
  }
}

TEST(CmsConvertColor, WhatCannotBeConverted) {
  const ColorRec before = {CLR_GRAY, 7, "kept", {1, 2, 3, 4}};
  // A source without a conversion leaves out as it was.
  const ColorRec none = Rec(CLR_NONE, 0);
  ColorRec out = before;
  EXPECT_EQ(CmsConvertColor(nullptr, &out, CLR_RGB, &none), 0);
  EXPECT_COLOR(out, before);
  const ColorRec entry = RecWord(CLR_TINT_ENTRY, 0, 50, 0);
  EXPECT_EQ(CmsConvertColor(nullptr, &out, CLR_RGB, &entry), 0);
  EXPECT_COLOR(out, before);

  // A target without one leaves model 0.
  const ColorRec rgb = Rgb(1, 2, 3);
  // Unlike a refused source, this refused target changes out: the model becomes 0, the kind 5 and
  // the name null, while the components keep their old bytes. The return value tells the caller
  // not to use them.
  EXPECT_EQ(CmsConvertColor(nullptr, &out, CLR_XYZ, &rgb), 0);
  EXPECT_COLOR(out, (ColorRec{CLR_NONE, 5, nullptr, {1, 2, 3, 4}}));
}

TEST(CmsMonitorColorRef, PacksRedInTheLowByte) {
  const ColorRec red = Rgb(255, 0, 0);
  EXPECT_EQ(CmsMonitorColorRef(nullptr, &red, 0), 0x000000FFu);
  // A last argument of 1 puts 0x02 in the top byte, even when the colour has no conversion and the
  // rest is 0.
  EXPECT_EQ(CmsMonitorColorRef(nullptr, &red, 1), 0x020000FFu);
  const ColorRec mixed = Rgb(0x12, 0x34, 0x56);
  EXPECT_EQ(CmsMonitorColorRef(nullptr, &mixed, 0), 0x00563412u);
  const ColorRec none = Rec(CLR_NONE, 0);
  EXPECT_EQ(CmsMonitorColorRef(nullptr, &none, 0), 0u);
  EXPECT_EQ(CmsMonitorColorRef(nullptr, &none, 1), 0x02000000u);
}

}  // namespace
