// Planning the area of a linked image: the standard sizes a wanted size shrinks through, the
// previous image's area scaled to a smaller one, and the area clamped to the image.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "document/linked_image.h"

namespace {

LinkedImage Sized(int32_t width, int32_t height) {
  LinkedImage linked = {};
  linked.fullWidth = width;
  linked.fullHeight = height;
  return linked;
}

TEST(LinkedImagePlan, ShrinkingStepsDownTheStandardSizesAndStopsAtEighths) {
  LinkedImage linked = Sized(1000, 1000);
  linked.wantWidth = linked.wantHeight = 1000;
  std::vector<std::pair<int32_t, int32_t>> steps;
  for (int i = 0; i < 6; ++i) {
    LinkedImageShrinkArea(&linked);
    steps.emplace_back(linked.wantWidth, linked.wantHeight);
  }
  EXPECT_EQ(steps, (std::vector<std::pair<int32_t, int32_t>>{
                       {500, 500}, {334, 334}, {250, 250}, {125, 125}, {125, 125}, {125, 125}}));
}

TEST(LinkedImagePlan, APreviousAreaIsScaledToANarrowerImageAndClamped) {
  LinkedImage previous = Sized(4000, 3000);
  previous.wantWidth = 1000;
  previous.wantHeight = 500;
  previous.originX = 2000;
  previous.originY = 100;
  LinkedImage linked = Sized(2000, 3000);
  LinkedImagePlanArea(&linked, &previous);
  EXPECT_EQ(linked.originX, 1000);
  EXPECT_EQ(linked.wantWidth, 500);
  EXPECT_EQ(linked.originY, 100) << "a height that did not shrink keeps its values";
  EXPECT_EQ(linked.wantHeight, 500);
  EXPECT_EQ(linked.areaRight, 1499);

  // Wanted at x 1900, 200 wide: columns 1900 to 1999; an origin left of the image starts at 0.
  previous = Sized(2000, 3000);
  previous.wantWidth = 200;
  previous.wantHeight = 10;
  previous.originX = 1900;
  previous.originY = -5;
  LinkedImagePlanArea(&linked, &previous);
  EXPECT_EQ(linked.areaLeft, 1900);
  EXPECT_EQ(linked.areaRight, 1999);
  EXPECT_EQ(linked.areaTop, 0);
  EXPECT_EQ(linked.areaBottom, 9);
  EXPECT_EQ(linked.originY, -5) << "the origin is kept as chosen";
  EXPECT_TRUE(LinkedImageAreaValid(&linked));
}

}  // namespace
