// The real engine module over a device profile made with Little CMS: the printer table is a
// CMYK device whose tables are the fixed formulas, so the engine's CMYK conversion must agree
// with them; Lab and the working RGB come from the named profiles of the installation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <vector>

#include "color/cms_engine.h"
#include "color/cms_module.h"
#include "color/cms_rows.h"
#include "color/cms_slots.h"
#include "color/cms_state.h"
#include "tests/color/cms_fixture.h"
#include "tests/color/cms_icc_profiles.h"

namespace {

class RealEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    UseRealEngine(LIMNER_CMS_MODULE);
    table = CmsTableCreate();
    ASSERT_TRUE(CmsEnabled());
  }
  void TearDown() override {
    CmsTableFree(table);
    StopRealEngine();
  }
  CmsProfileTable* table = nullptr;
};

int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int most = 0;
  for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
  return most;
}

// Colours where the formula is smooth (no ink and black above 255 together), and the corners,
// where it clips: a table can follow the formula's kinks only at its grid points.
TEST_F(RealEngine, CmykToRgbAgreesWithTheFormula) {
  const int levels[] = {0, 45, 90, 135, 180, 225, 255};
  std::vector<uint8_t> cmyk;
  for (int c : levels) {
    for (int m : levels) {
      for (int y : levels) {
        for (int k : levels) {
          const bool corner = (c == 0 || c == 255) && (m == 0 || m == 255) &&
                              (y == 0 || y == 255) && (k == 0 || k == 255);
          if (corner || std::max({c, m, y}) + k <= 255) {
            cmyk.insert(cmyk.end(), {uint8_t(c), uint8_t(m), uint8_t(y), uint8_t(k)});
          }
        }
      }
    }
  }
  const int width = static_cast<int>(cmyk.size() / 4);
  std::vector<uint8_t> engine(3 * width), formula(3 * width);
  ASSERT_EQ(CmsCmykToRgbRowsEx(nullptr, engine.data(), 3 * width, cmyk.data(), 4 * width, width, 1), 1);
  for (int i = 0; i < width; ++i) {
    const uint8_t* p = &cmyk[4 * i];
    formula[3 * i] = static_cast<uint8_t>(255 - std::min(p[2] + p[3], 255));
    formula[3 * i + 1] = static_cast<uint8_t>(255 - std::min(p[1] + p[3], 255));
    formula[3 * i + 2] = static_cast<uint8_t>(255 - std::min(p[0] + p[3], 255));
  }
  EXPECT_EQ(CmsGetSlot(14)->built, 1) << "through the engine";
  EXPECT_LE(MaxDifference(engine, formula), 2);
}

TEST_F(RealEngine, WhiteIsLightnessOneHundred) {
  const uint8_t white[4] = {255, 255, 255, 0};
  uint8_t lab[4] = {};
  ASSERT_EQ(CmsRgbToLabRows(nullptr, lab, white, 1, 1), 1);
  EXPECT_GE(lab[0] * 100.0 / 255, 99.0);
  EXPECT_NEAR(lab[1], 128, 1);
  EXPECT_NEAR(lab[2], 128, 1);
}

// The CIE formulas for sRGB (D65, the IEC curve) and 8-bit Lab with the D50 white, the sRGB
// white taken to D50 by the Bradford transform, in doubles.
namespace cie {

constexpr double D50[3] = {0.9642, 1.0, 0.8249};
// Linear sRGB to XYZ relative to D50 (the D65 matrix adapted by Bradford).
constexpr double TO_XYZ[3][3] = {{0.4360747, 0.3850649, 0.1430804},
                                 {0.2225045, 0.7168786, 0.0606169},
                                 {0.0139322, 0.0971045, 0.7141733}};

double Linear(int v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Encoded(double c) {
  const double v = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
  return std::clamp(v * 255, 0.0, 255.0);
}
double F(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }
double FInverse(double f) { return f > 6.0 / 29 ? f * f * f : (116 * f - 16) * 27 / 24389; }
uint8_t Byte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

// Red, green, blue to the Lab bytes L x 255 / 100, a + 128, b + 128.
void RgbToLab(const int rgb[3], uint8_t lab[3]) {
  double f[3];
  for (int i = 0; i < 3; ++i) {
    double xyz = 0;
    for (int j = 0; j < 3; ++j) xyz += TO_XYZ[i][j] * Linear(rgb[j]);
    f[i] = F(xyz / D50[i]);
  }
  lab[0] = Byte((116 * f[1] - 16) * 255 / 100);
  lab[1] = Byte(500 * (f[0] - f[1]) + 128);
  lab[2] = Byte(200 * (f[1] - f[2]) + 128);
}

// Lab bytes back to red, green, blue (unrounded), clipped to the sRGB cube.
void LabToRgb(const uint8_t lab[3], double rgb[3]) {
  const double fy = (lab[0] * 100.0 / 255 + 16) / 116;
  const double f[3] = {fy + (lab[1] - 128) / 500.0, fy, fy - (lab[2] - 128) / 200.0};
  double xyz[3];
  for (int i = 0; i < 3; ++i) xyz[i] = FInverse(f[i]) * D50[i];
  const double m[9] = {TO_XYZ[0][0], TO_XYZ[0][1], TO_XYZ[0][2], TO_XYZ[1][0], TO_XYZ[1][1],
                       TO_XYZ[1][2], TO_XYZ[2][0], TO_XYZ[2][1], TO_XYZ[2][2]};
  // The inverse matrix by cofactors.
  const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                     m[2] * (m[3] * m[7] - m[4] * m[6]);
  const double inv[9] = {(m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det,
                         (m[1] * m[5] - m[2] * m[4]) / det, (m[5] * m[6] - m[3] * m[8]) / det,
                         (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
                         (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det,
                         (m[0] * m[4] - m[1] * m[3]) / det};
  for (int i = 0; i < 3; ++i) {
    rgb[i] = Encoded(inv[3 * i] * xyz[0] + inv[3 * i + 1] * xyz[1] + inv[3 * i + 2] * xyz[2]);
  }
}

}  // namespace cie

// RGB to Lab and back as Image > Mode does it, against the formulas: the Lab bytes within one
// level, and the way back from those very bytes within one level of the exact value. A table
// sampled over Lab failed the saturated colours, whose lowest channel runs steeply (a cyan of
// red 52 came back as 35).
TEST_F(RealEngine, LabRoundTripFollowsTheCieFormulas) {
  const int colors[][3] = {
      {52, 218, 206}, {5, 210, 129}, {1, 217, 131}, {15, 194, 130}, {32, 189, 195},  // saturated
      {0, 0, 0},      {17, 17, 17},  {128, 128, 128}, {200, 200, 200}, {255, 255, 255},  // greys
      {255, 0, 0},    {0, 255, 0},   {0, 0, 255},    {0, 255, 255},  {255, 0, 255},
      {255, 255, 0},  {0, 20, 60},   {250, 120, 3},  {90, 40, 160},
  };
  const int width = static_cast<int>(std::size(colors));
  std::vector<uint8_t> bgr(3 * width), lab(3 * width), back(3 * width);
  for (int i = 0; i < width; ++i) {
    for (int c = 0; c < 3; ++c) bgr[3 * i + c] = static_cast<uint8_t>(colors[i][2 - c]);
  }
  ASSERT_EQ(CmsRgbToLabRowsEx(nullptr, lab.data(), 3 * width, bgr.data(), 3 * width, width, 1), 1);
  ASSERT_EQ(CmsLabToRgbRowsEx(nullptr, back.data(), 3 * width, lab.data(), 3 * width, width, 1), 1);
  EXPECT_EQ(CmsGetSlot(23)->built, 1) << "through the engine";
  for (int i = 0; i < width; ++i) {
    const int* rgb = colors[i];
    uint8_t expected[3];
    cie::RgbToLab(rgb, expected);
    double exact[3];
    cie::LabToRgb(&lab[3 * i], exact);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(lab[3 * i + c], expected[c], 1)
          << "Lab channel " << c << " of " << rgb[0] << "," << rgb[1] << "," << rgb[2];
      EXPECT_NEAR(back[3 * i + 2 - c], exact[c], 1.0)
          << "channel " << c << " back from Lab of " << rgb[0] << "," << rgb[1] << "," << rgb[2];
    }
  }
}

// With the engine but no device profile (so no printer), CMYK and Lab meet through the
// formula's RGB, which the engine takes to Lab and back as it takes RGB rows: a CMYK white is
// Lab white and comes back as no ink.
TEST(EngineWithoutPrinter, CmykAndLabMeetThroughTheFormulasRgb) {
  UseEngine(LIMNER_CMS_MODULE);
  UseNamedProfiles();
  CmsProfileTable* table = CmsTableCreate();
  ASSERT_EQ(CmsLoadEngine(), 1);
  ASSERT_FALSE(CmsCmykToRgbEnabled());
  // White, black, cyan and a dark red: blue, green, red by the formula.
  const uint8_t cmyk[16] = {0, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 200, 200, 40};
  const uint8_t bgr[12] = {255, 255, 255, 0, 0, 0, 255, 255, 0, 15, 15, 215};
  uint8_t lab[12] = {}, expected[12] = {}, back[16] = {};
  ASSERT_EQ(CmsCmykToLabRows(nullptr, lab, cmyk, 4, 1), 1);
  ASSERT_EQ(CmsRgbToLabRows(nullptr, expected, bgr, 4, 1), 1);
  EXPECT_EQ(std::vector<uint8_t>(lab, lab + 12), std::vector<uint8_t>(expected, expected + 12));
  EXPECT_GE(lab[0] * 100.0 / 255, 99.0);
  EXPECT_NEAR(lab[1], 128, 1);
  EXPECT_NEAR(lab[2], 128, 1);
  ASSERT_EQ(CmsLabToCmykRows(nullptr, back, lab, 4, 1), 1);
  for (int i = 0; i < 4; ++i) EXPECT_LE(back[i], 1) << "white has no ink, channel " << i;
  EXPECT_GE(back[7], 250) << "black is black ink";
  CmsTableFree(table);
  StopRealEngine();
}

// At its grid points the display's lookup table gives what the engine gives.
TEST_F(RealEngine, TheLookupTableIsTheEngineAtItsGridPoints) {
  const int width = CMS_LUT3_ENTRIES;
  std::vector<uint8_t> grid(3 * width);
  for (int i = 0; i < width; ++i) {
    grid[3 * i] = static_cast<uint8_t>((i & 31) * 8);
    grid[3 * i + 1] = static_cast<uint8_t>(((i >> 5) & 31) * 8);
    grid[3 * i + 2] = static_cast<uint8_t>(((i >> 10) & 31) * 8);
  }
  std::vector<uint8_t> fast(3 * width), exact(3 * width);
  ASSERT_EQ(CmsApplyLut3(fast.data(), grid.data(), width, 1, 3 * width, 1, 0), 1);
  ASSERT_EQ(CmsApplyTable3(exact.data(), 3 * width, grid.data(), 3 * width, 0, width, 1, 1, 0), 1);
  EXPECT_EQ(fast, exact);
  EXPECT_NE(exact, grid) << "the wide display changes the colours";
}

}  // namespace

namespace {

// The gamut device here is the sRGB-primaries composite printer: greys and working RGB lie
// inside, a Lab red far beyond sRGB outside; the warning then changes nothing for colours
// inside.
TEST_F(RealEngine, GamutMaskAndWarning) {
  const uint8_t lab[8] = {128, 128, 128, 128, 255, 128, 0, 0};  // grey, then a = +127
  uint8_t mask[2] = {7, 7};
  ASSERT_EQ(CmsGamutMask(mask, lab, 1, 2, 1, 8), 1);
  EXPECT_EQ(mask[0], 0);
  EXPECT_NE(mask[1], 0);

  std::vector<uint8_t> rgb;
  for (int i = 0; i < 64; ++i) rgb.insert(rgb.end(), {uint8_t(i * 4), uint8_t(255 - i * 3), uint8_t(i * 2 + 60)});
  std::vector<uint8_t> warnedMask(64, 7);
  ASSERT_EQ(CmsGamutMask(warnedMask.data(), rgb.data(), 0, 64, 1, 192), 1);
  EXPECT_EQ(warnedMask, std::vector<uint8_t>(64, 0));
  std::vector<uint8_t> plain(192), warned(192);
  ASSERT_EQ(CmsApplyTable3(plain.data(), 192, rgb.data(), 192, 0, 64, 1, 1, 0), 1);
  ASSERT_EQ(CmsApplyTable3(warned.data(), 192, rgb.data(), 192, 0, 64, 1, 1, 1), 1);
  EXPECT_EQ(warned, plain);
}

}  // namespace
