// The three-marker slider: which marker a press takes, markers pushing each other to keep their
// order, and the mapping of pointer positions to values.
#include "foundation/ui/tri_marker.h"

#include <gtest/gtest.h>

#include "tests/foundation/ui/ui_fixture.h"

namespace {

class TriMarker : public UiHost {
 protected:
  void SetUp() override {
    UiHost::SetUp();
    UnregisterClassA(TRI_MARKER_CLASS, 0);
    ASSERT_TRUE(TriMarkerRegister(0));
    slider = scope.Add(CreateWindowExA(0, TRI_MARKER_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 100, 269, 16,
                                       host, (HMENU)70, 0, nullptr));
    SetWindowLongPtrA(slider, TRI_MARKER_VALUES_INDEX, (LONG_PTR)values);
  }
  // A press at value `from`, a move to `to` and the release, in screen pixels of the host.
  void Drag(int from, int to) {
    HeadlessMouseMove(10 + TriMarkerXOf(from, 269), 105);
    HeadlessButton(BB_LEFT, true);
    PumpIdle();
    HeadlessMouseMove(10 + TriMarkerXOf(to, 269), 105);
    PumpIdle();
    HeadlessButton(BB_LEFT, false);
    PumpIdle();
  }
  int32_t values[3] = {0, 128, 255};
  HWND slider = 0;
};

TEST_F(TriMarker, APressTakesTheMarkerNearest) {
  Drag(0, 50);
  EXPECT_EQ(values[0], 50) << "at 0 the low marker";
  EXPECT_EQ(values[1], 128);
  Drag(128, 100);
  EXPECT_EQ(values[1], 100) << "at the middle the middle marker";
  EXPECT_EQ(values[0], 50);
  Drag(250, 255);
  EXPECT_EQ(values[2], 255);
  EXPECT_EQ(Codes(70).size(), 9u) << "a notice after each of the 9 mouse events";
}

TEST_F(TriMarker, AMarkerPushesTheOthersAlong) {
  values[0] = 10, values[1] = 100, values[2] = 150;
  Drag(10, 200);
  EXPECT_EQ(values[0], 200);
  EXPECT_EQ(values[1], 200);
  EXPECT_EQ(values[2], 200);
}

TEST(TriMarkerValues, PositionsToValues) {
  struct Case {
    int x, width, value;
  } cases[] = {
      {7, 269, 0},    {262, 269, 255}, {134, 269, 127}, {0, 269, 0}, {500, 269, 255},
      {7, 14, 0},     {8, 14, 255},    {3, 10, 0},      {12, 10, 255},  // narrower than 15
  };
  for (const Case& c : cases) EXPECT_EQ(TriMarkerValueAt(c.x, c.width), c.value) << c.x << " " << c.width;
}

}  // namespace
