// The real engine module over a device profile made with Little CMS: the printer table is a
// CMYK device whose tables are the fixed formulas, so the engine's CMYK conversion must agree
// with them; Lab and the working RGB come from the named profiles of the installation.
#include <gtest/gtest.h>

#include <algorithm>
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
