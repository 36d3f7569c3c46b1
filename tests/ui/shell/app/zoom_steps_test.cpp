// The zoom arithmetic of the drawing view: the ratio a setting starts with, the steps in and
// out, the limits and the fitting percentage.
#include <gtest/gtest.h>

#include "ui/shell/zoom_steps.h"

namespace {

bool operator==(ZoomRatio a, ZoomRatio b) { return a.device == b.device && a.image == b.image; }

TEST(ZoomSteps, SettingsChooseTheirRatio) {
  const ZoomRatio one = {1, 1};
  struct Case {
    int setting;
    ZoomRatio want;
  } cases[] = {{10, {1, 10}},  {25, {1, 4}},   {33, {1, 3}},  {50, {1, 2}},
               {100, {1, 1}},  {200, {2, 1}},  {300, {3, 1}}, {400, {4, 1}},
               {600, {6, 1}},  {1600, {16, 1}}, {150, {150, 100}}, {450, {200, 44}},
               {75, {75, 100}}};
  for (const Case& c : cases) {
    EXPECT_TRUE(ZoomRatioOfSetting(c.setting, 800, 600, 100, 100, one) == c.want) << c.setting;
  }
}

TEST(ZoomSteps, FitChoosesWholeHalvedOrDividedRatios) {
  const ZoomRatio one = {1, 1};
  // Fits: 1:1. Half fits: g : 10 (g = min(600 x 10 / 1000, 800 x 10 / 900) = 6, even: 3:5).
  EXPECT_TRUE(ZoomRatioOfSetting(ZOOM_FIT, 800, 600, 800, 600, one) == (ZoomRatio{1, 1}));
  EXPECT_TRUE(ZoomRatioOfSetting(ZOOM_FIT, 800, 600, 900, 1000, one) == (ZoomRatio{3, 5}));
  // g = min(600 x 10 / 1100, 800 x 10 / 900) = 5, odd: 5:10.
  EXPECT_TRUE(ZoomRatioOfSetting(ZOOM_FIT, 800, 600, 900, 1100, one) == (ZoomRatio{5, 10}));
  // Less than half fits: 1 : m, m the larger round-up quotient, at most 10.
  EXPECT_TRUE(ZoomRatioOfSetting(ZOOM_FIT, 800, 600, 2500, 1000, one) == (ZoomRatio{1, 4}));
  EXPECT_TRUE(ZoomRatioOfSetting(ZOOM_FIT, 80, 60, 25000, 100, one) == (ZoomRatio{1, 10}));
  // An empty client area divides by nothing.
  EXPECT_TRUE(ZoomRatioOfSetting(ZOOM_FIT, 0, 0, 25000, 100, one) == (ZoomRatio{1, 1}));
}

TEST(ZoomSteps, ActualSizeScalesByTheResolutions) {
  EXPECT_TRUE(ZoomActualRatio(100, 96, 300) == (ZoomRatio{32, 100}));
  EXPECT_TRUE(ZoomActualRatio(100, 96, 0) == (ZoomRatio{1, 1}));
  // Held to 16:1 above 1600 percent and to 1:10 at 9 percent or less.
  EXPECT_TRUE(ZoomRatioOfSetting(ZOOM_ACTUAL_SIZE, 0, 0, 10, 10, {170, 10}) ==
              (ZoomRatio{16, 1}));
  EXPECT_TRUE(ZoomRatioOfSetting(ZOOM_ACTUAL_SIZE, 0, 0, 10, 10, {9, 100}) ==
              (ZoomRatio{1, 10}));
}

TEST(ZoomSteps, InAndOutWalkTheTenSteps) {
  const ZoomRatio steps[] = {{1, 10}, {1, 4}, {1, 3}, {1, 2}, {1, 1},
                             {2, 1},  {3, 1}, {4, 1}, {6, 1}, {16, 1}};
  for (size_t i = 0; i + 1 < std::size(steps); ++i) {
    EXPECT_TRUE(ZoomStepIn(steps[i]) == steps[i + 1]) << i;
    ZoomRatio r = steps[i + 1];
    EXPECT_TRUE(ZoomStepOut(&r));
    EXPECT_TRUE(r == steps[i]) << i;
  }
  EXPECT_TRUE(ZoomStepIn({16, 1}) == (ZoomRatio{16, 1}));
  ZoomRatio last = {1, 10};
  EXPECT_FALSE(ZoomStepOut(&last));
  EXPECT_TRUE(last == (ZoomRatio{1, 10}));
  // Between steps: 2:5 goes to 1:2 and 1:3.
  ZoomRatio between = {2, 5};
  EXPECT_TRUE(ZoomStepIn(between) == (ZoomRatio{1, 2}));
  EXPECT_TRUE(ZoomStepOut(&between));
  EXPECT_TRUE(between == (ZoomRatio{1, 3}));
}

TEST(ZoomSteps, LimitsAndFit) {
  EXPECT_TRUE(ZoomLimit({17, 1}) == (ZoomRatio{16, 1}));
  EXPECT_TRUE(ZoomLimit({1, 11}) == (ZoomRatio{1, 10}));
  EXPECT_TRUE(ZoomLimit({3, 0}) == (ZoomRatio{3, 1}));
  EXPECT_TRUE(ZoomLimit({300, 400}) == (ZoomRatio{200, 266}));
  EXPECT_TRUE(ZoomLimit({150, 100}) == (ZoomRatio{150, 100}));
  // Above 100 percent the fit rounds down to tens; below it stays.
  EXPECT_EQ(ZoomFitPercent(800, 600, 300, 300), 200);
  EXPECT_EQ(ZoomFitPercent(800, 700, 350, 300), 220);
  EXPECT_EQ(ZoomFitPercent(800, 600, 1000, 900), 66);
  EXPECT_EQ(ZoomFitPercent(0, 600, 1000, 900), 0);
  EXPECT_EQ(ZoomFitPercent(800, 600, 0, 900), 0);
}

}  // namespace

namespace {

TEST(ZoomSteps, TypedPercentagesAreHeldAndRounded) {
  struct Case {
    int percent;
    ZoomRatio want;
  } cases[] = {{5, {10, 100}},    {2500, {16, 1}},  {150, {150, 100}}, {155, {150, 100}},
               {33, {1, 3}},      {25, {1, 4}},     {50, {1, 2}},      {75, {75, 100}},
               {100, {1, 1}},     {600, {6, 1}},    {1599, {1590, 100}}};
  for (const Case& c : cases)
    EXPECT_TRUE(ZoomRatioOfTypedPercent(c.percent) == c.want) << c.percent;
}

}  // namespace
