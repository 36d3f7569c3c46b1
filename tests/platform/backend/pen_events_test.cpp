// The X11 backend's reading of a pen's events of the X Input extension, on events made here:
// the pressure valuator among those an event carries, the buttons and the pen's end.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/x11/x11_tablet.h"

namespace {

// An event of the pen with the valuators `numbers` set to `values` (in that order).
struct PenEvent {
  unsigned char valuatorMask[2] = {};
  std::vector<double> values;
  unsigned char buttonMask[1] = {};
  XIDeviceEvent event = {};

  PenEvent(int type, int detail, std::vector<std::pair<int, double>> valuators,
           std::vector<int> held = {}) {
    for (const auto& [number, value] : valuators) {
      XISetMask(valuatorMask, number);
      values.push_back(value);
    }
    for (int b : held) XISetMask(buttonMask, b);
    event.evtype = type;
    event.detail = detail;
    event.valuators = {(int)sizeof valuatorMask, valuatorMask, values.data()};
    event.buttons = {(int)sizeof buttonMask, buttonMask};
  }
};

TEST(X11PenEvents, ThePressureValuatorAmongThoseAnEventCarries) {
  double v = 0;
  PenEvent sparse(XI_Motion, 0, {{0, 11}, {2, 700}, {9, 5}});
  EXPECT_TRUE(X11ValuatorValue(sparse.event.valuators, 2, &v));
  EXPECT_EQ(v, 700);
  EXPECT_TRUE(X11ValuatorValue(sparse.event.valuators, 9, &v));
  EXPECT_EQ(v, 5);
  for (int absent : {1, 3, 15, 16, -1})
    EXPECT_FALSE(X11ValuatorValue(sparse.event.valuators, absent, &v)) << absent;
}

TEST(X11PenEvents, ReportsCarryButtonsPressureAndTheEnd) {
  X11Pen pen;
  pen.valuator = 2;
  pen.maximum = 2047;
  struct Step {
    PenEvent event;
    UINT buttons;
    int pressure;
  };
  Step steps[] = {
      {PenEvent(XI_Motion, 0, {{0, 10}, {1, 10}, {2, 0}}), 0, 0},  // hovering
      {PenEvent(XI_ButtonPress, 1, {{2, 300}}), 1, 300},           // the tip touches
      {PenEvent(XI_Motion, 0, {{0, 12}, {1, 12}}, {1}), 1, 300},   // pressure unchanged
      {PenEvent(XI_Motion, 0, {{2, 2047}}, {1}), 1, 2047},
      {PenEvent(XI_ButtonPress, 2, {}, {1}), 3, 2047},          // a side button too
      {PenEvent(XI_ButtonRelease, 1, {{2, 0}}, {1, 2}), 2, 0},  // the tip lifts
      {PenEvent(XI_Motion, 0, {{2, 5000}}, {2}), 2, 2047},      // held to the range
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const BackendPenPacket p = X11PenPacket(steps[i].event.event, &pen, 0, 2047);
    EXPECT_EQ(p.buttons, steps[i].buttons) << i;
    EXPECT_EQ(p.pressure, steps[i].pressure) << i;
    EXPECT_EQ(p.cursor, BACKEND_PEN_TIP) << i;
  }
}

TEST(X11PenEvents, AnEraserOfAnotherRangeReportsOnTheTablets) {
  X11Pen eraser;
  eraser.valuator = 2;
  eraser.maximum = 1023;
  eraser.eraser = true;
  const BackendPenPacket p =
      X11PenPacket(PenEvent(XI_Motion, 0, {{2, 1023}}, {1}).event, &eraser, 0, 2047);
  EXPECT_EQ(p.cursor, BACKEND_PEN_ERASER);
  EXPECT_EQ(p.pressure, 2047);
  EXPECT_EQ(X11PenPacket(PenEvent(XI_Motion, 0, {{2, 512}}).event, &eraser, 0, 2047).pressure,
            1025);
}

TEST(X11PenEvents, ErasersByNameOrToolType) {
  const std::pair<const char*, bool> names[] = {
      {"Wacom Intuos Pro M Pen eraser", true},
      {"ERASER", true},
      {"Tablet Eraser (0x8)", true},
      {"Wacom Intuos Pro M Pen stylus", false},
      {"STYLUS", false},
      {"erase", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& [name, eraser] : names)
    EXPECT_EQ(X11NamesEraser(name), eraser) << (name ? name : "null");
}

}  // namespace
