// The navigator's arithmetic: the thumbnail's size, the marker's travel over it and the scroll
// positions its places stand for.
#include <gtest/gtest.h>

#include "tools/settings/navigator_geometry.h"

namespace {

TEST(NavigatorGeometry, TheThumbnailKeepsTheDocumentsProportions) {
  struct Case {
    int availW, availH;
    int32_t docW, docH;
    int w, h;
  } const cases[] = {
      {100, 100, 400, 200, 100, 50},   // wide: the width limits
      {100, 100, 200, 400, 50, 100},   // tall: the height limits
      {100, 80, 100, 80, 100, 80},     // the same proportions
      {100, 100, 100000, 10, 100, 1},  // very wide: one pixel high at least
      {100, 100, 10, 100000, 1, 100},  // very tall: one pixel wide at least
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    NavigatorThumbSize(c.availW, c.availH, c.docW, c.docH, &w, &h);
    EXPECT_EQ(w, c.w) << c.docW << " x " << c.docH;
    EXPECT_EQ(h, c.h) << c.docW << " x " << c.docH;
  }
}

TEST(NavigatorGeometry, TheMarkerTravelsOverWhatTheBarLeavesOfThePage) {
  struct Case {
    int minimum, maximum;
    UINT page;
    int thumb;
    int range, travel, marker;
  } const cases[] = {
      // A bar of 1000 positions, a page of 250: the marker a quarter of the thumbnail.
      {0, 999, 250, 100, 750, 75, 25},
      // No scrolling: the marker is the whole thumbnail and stays.
      {0, 0, 0, 100, 0, 0, 100},
      {0, 499, 500, 100, 0, 0, 100},
      // One position to scroll over a wide image still moves the marker a pixel.
      {0, 100000, 100000, 50, 1, 1, 49},
      // A thumbnail of one pixel has no room to move.
      {0, 999, 250, 1, 750, 0, 1},
      // The first position counts from the bar's minimum.
      {10, 1009, 250, 100, 750, 75, 25},
  };
  for (const Case& c : cases) {
    const NavigatorAxis axis = NavigatorAxisOf(c.minimum, c.maximum, c.page, c.thumb);
    EXPECT_EQ(axis.minimum, c.minimum);
    EXPECT_EQ(axis.range, c.range) << c.maximum << " / " << c.page;
    EXPECT_EQ(axis.travel, c.travel) << c.maximum << " / " << c.page;
    EXPECT_EQ(axis.marker, c.marker) << c.maximum << " / " << c.page;
  }
}

TEST(NavigatorGeometry, MarkerPlacesAndScrollPositionsStandForEachOther) {
  const NavigatorAxis axis = NavigatorAxisOf(0, 999, 250, 100);
  // 300 of 750 is 30 of 75, and back: (750 x 30 + 37) / 75.
  EXPECT_EQ(NavigatorMarkerAt(axis, 300), 30);
  EXPECT_EQ(NavigatorScrollAt(axis, 30), 300);
  // The ends meet the ends: the bar's last position is reachable.
  EXPECT_EQ(NavigatorMarkerAt(axis, 0), 0);
  EXPECT_EQ(NavigatorMarkerAt(axis, 750), 75);
  EXPECT_EQ(NavigatorScrollAt(axis, 0), 0);
  EXPECT_EQ(NavigatorScrollAt(axis, 75), 750);
  // Rounded to the nearest: 5 positions is half a marker pixel.
  EXPECT_EQ(NavigatorMarkerAt(axis, 4), 0);
  EXPECT_EQ(NavigatorMarkerAt(axis, 5), 1);
  // Places beyond the travel are held to it.
  EXPECT_EQ(NavigatorScrollAt(axis, -3), 0);
  EXPECT_EQ(NavigatorScrollAt(axis, 90), 750);
  // An axis that cannot move stands for its first position.
  const NavigatorAxis still = NavigatorAxisOf(20, 20, 0, 100);
  EXPECT_EQ(NavigatorMarkerAt(still, 20), 0);
  EXPECT_EQ(NavigatorScrollAt(still, 40), 20);
}

}  // namespace
