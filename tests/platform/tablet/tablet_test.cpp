// The pen tablet's arithmetic on the record (threshold, scale, floor, calibration, the eraser
// end) over reports made here, and the program without a tablet.
#include "platform/tablet/tablet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT TIP = 1;  // the tip touches

BackendPenPacket Pen(int pressure, UINT buttons = TIP, UINT cursor = BACKEND_PEN_TIP) {
  BackendPenPacket p;
  p.cursor = cursor;
  p.buttons = buttons;
  p.pressure = pressure;
  return p;
}

// An open record for a device, as TabletOpen leaves it.
TabletRec Opened(int minimum, int maximum, int cursorTypes = 1) {
  TabletRec t;
  t.kind = 1;
  t.context = 1;
  BackendTabletInfo info;
  info.minPressure = minimum;
  info.maxPressure = maximum;
  info.cursorTypes = cursorTypes;
  EXPECT_EQ(TabletSetDevice(&t, info), 1);
  t.calibration = 0;  // calibrated, unless a case says otherwise
  return t;
}

int Read(TabletRec* t, const std::vector<BackendPenPacket>& packets, int32_t* eraser) {
  return TabletPacketPressure(t, packets.data(), (int)packets.size(), -1, eraser);
}

TEST(Tablet, WithoutATabletEveryQueryAnswersItsDefault) {
  EXPECT_EQ(TabletCreate(0), nullptr);  // the headless display has no tablet
  int32_t eraser = 7;
  EXPECT_EQ(TabletReadPressure(nullptr, 0, 0x200, -1, &eraser), -1);
  EXPECT_EQ(eraser, 7);
  EXPECT_EQ(TabletHasPressure(nullptr), 0);
  TabletDestroy(nullptr);
}

struct PressureCase {
  const char* what;
  int minimum, maximum, cursorTypes;
  std::vector<BackendPenPacket> packets;
  int expected;
  int32_t eraserAfter;  // the caller's flag starts at 7
};

TEST(Tablet, PressureOfTheNewestReport) {
  const PressureCase cases[] = {
      {"max 255, threshold 10: scale 40, full pressure 9800", 10, 255, 1, {Pen(255)}, 9800, 7},
      {"the newest report counts", 10, 255, 1, {Pen(255), Pen(60)}, 2000, 7},
      {"pressure 0 gives the default", 10, 255, 1, {Pen(0)}, -1, 7},
      {"below the threshold: the floor", 10, 255, 1, {Pen(5)}, TABLET_PRESSURE_FLOOR, 7},
      {"no report since the last read", 10, 255, 1, {}, -1, 7},
      {"the scale's quotient is an integer", 0, 1023, 1, {Pen(1023)}, 9207, 7},
      {"more levels than 10000 still scale", 0, 65535, 1, {Pen(65535)}, 10000, 7},
      {"and their half is half", 0, 65535, 1, {Pen(32768)}, 5000, 7},
      {"one cursor type keeps the eraser flag",
       0,
       255,
       1,
       {Pen(100, TIP, BACKEND_PEN_ERASER)},
       3900,
       7},
      {"the eraser end", 0, 255, 2, {Pen(100, TIP, BACKEND_PEN_ERASER)}, 3900, 1},
      {"the tip end", 0, 255, 2, {Pen(100)}, 3900, 0},
      {"no report leaves the flag", 0, 255, 2, {}, -1, 7},
  };
  for (const auto& c : cases) {
    TabletRec t = Opened(c.minimum, c.maximum, c.cursorTypes);
    int32_t eraser = 7;
    EXPECT_EQ(Read(&t, c.packets, &eraser), c.expected) << c.what;
    EXPECT_EQ(eraser, c.eraserAfter) << c.what;
  }
}

TEST(Tablet, ADeviceWithoutPressureOpensOnlyWithAnEraser) {
  TabletRec t;
  EXPECT_EQ(TabletSetDevice(&t, {0, 0, 1}), 0);
  EXPECT_EQ(TabletSetDevice(&t, {0, 0, 2}), 1);
  EXPECT_EQ(t.hasPressure, 0);
  t.context = 1;
  int32_t eraser = 0;
  EXPECT_EQ(Read(&t, {Pen(100, TIP, BACKEND_PEN_ERASER)}, &eraser), -1);
  EXPECT_EQ(eraser, 1);
}

TEST(Tablet, CalibratesOnTheFirstFiveTipPresses) {
  TabletRec t = Opened(0, 1023);
  t.calibration = TABLET_CALIBRATION_PRESSES;  // as opened: no press marks from the display
  int32_t eraser = 0;
  // A press at 300 held over two reads counts once.
  Read(&t, {Pen(40, 0), Pen(300), Pen(500)}, &eraser);
  Read(&t, {Pen(100), Pen(80)}, &eraser);
  EXPECT_EQ(t.threshold, 300);
  EXPECT_EQ(t.calibration, TABLET_CALIBRATION_PRESSES - 1);
  EXPECT_EQ(t.scale, 13);  // 10000 / 723
  // Four more presses, between lifts and side-button changes: the lowest press is kept.
  Read(&t, {Pen(0, 0), Pen(200), Pen(200, TIP | 2), Pen(0, 0), Pen(250), Pen(0, 0)}, &eraser);
  Read(&t, {Pen(150), Pen(0, 0), Pen(400)}, &eraser);
  EXPECT_EQ(t.calibration, 0);
  EXPECT_EQ(t.threshold, 150);
  EXPECT_EQ(t.scale, 11);  // 10000 / 873
  // Calibrated: a lighter press changes nothing.
  EXPECT_EQ(Read(&t, {Pen(0, 0), Pen(50)}, &eraser), TABLET_PRESSURE_FLOOR);
  EXPECT_EQ(t.threshold, 150);
  EXPECT_EQ(Read(&t, {Pen(1023)}, &eraser), 9603);
}

TEST(Tablet, APressAtTheMaximumKeepsTheThresholdBelowIt) {
  TabletRec t = Opened(0, 255);
  t.calibration = TABLET_CALIBRATION_PRESSES;
  int32_t eraser = 0;
  EXPECT_EQ(Read(&t, {Pen(255)}, &eraser), 10000);
  EXPECT_EQ(t.threshold, 254);
  EXPECT_EQ(t.scale, 10000);
}

}  // namespace
