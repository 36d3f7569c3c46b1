// The colour ramp and the hue ramp item: the hue band red at both ends, the ticks of 256 values,
// keys and the mouse reported to the parent and never moving the thumb themselves, a range of 0
// deaf to the mouse, the tracking over a scale of more values than pixels; the item moving the
// ramp, telling its dialog the value (360 as 0) and the release; the hue ramp as it looks.
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/module_state.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/scroll.h"
#include "platform/user/snapshot.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/controls/field_fixture.h"
#include "ui/controls/color_ramp.h"
#include "ui/controls/hue_ramp_item.h"

namespace {

constexpr int RAMP_ID = 300;

// One message that reached the parent, kept by value so that a test can look at it after the
// sending call has returned.
struct Heard {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;  // the notification's code for WM_NOTIFY
};
std::vector<Heard> g_heard;

// Records and answers 0 without calling back into the control, so a thumb that moves in a test was
// not moved from here.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_COMMAND: g_heard.push_back({message, wParam, lParam}); return 0;
    case WM_NOTIFY:
      // The NMHDR belongs to the sender and is good only while the message is handled, so its code
      // is copied out and the pointer is not kept.
      g_heard.push_back({message, wParam, LPARAM(reinterpret_cast<NMHDR*>(lParam)->code)});
      return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

class ColorRamp : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    ASSERT_TRUE(ColorRampRegister());
    ASSERT_TRUE(RampItemRegister());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "RampParent";
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    RegisterClassA(&wc);
    parent_ = CreateWindowExA(0, "RampParent", "", WS_POPUP | WS_VISIBLE, 10, 10, 400, 120, 0, 0,
                              0, nullptr);
    ASSERT_NE(parent_, 0u);
    // The list is a global and still holds what the previous test heard.
    g_heard.clear();
  }
  // Destroying the parent takes its child ramps and items along. That has to come first, as a
  // window class cannot be unregistered while a window of it exists.
  void TearDown() override {
    DestroyWindow(parent_);
    UnregisterClassA("RampParent", 0);
    RampItemUnregister();
    ColorRampUnregister();
    FieldTest::TearDown();
  }
  // A ramp of the style, `length` pixels of scale long and 20 high.
  HWND Make(DWORD style, int length) {
    // The thumb's centre runs over the scale, so half a thumb is added at either side: the lowest
    // value lies at client x = half, the highest at half + length. The tests work out their pixels
    // from this.
    const int half = ColorRampThumbMetrics(20).half;
    const HWND ramp = CreateWindowExA(0, COLOR_RAMP_CLASS, "", WS_CHILD | WS_VISIBLE | style, 10,
                                      10, length + 2 * half, 20, parent_,
                                      HMENU(INT_PTR(RAMP_ID)), AfxGetInstanceHandle(), nullptr);
    EXPECT_NE(ramp, 0u);
    UpdateWindow(ramp);
    return ramp;
  }
  // Repaints at once, so that the picture shows the state just set and not one still waiting for
  // WM_PAINT. A failed snapshot marks the test as failed but still returns the surface, so tests
  // that read pixels assert a dimension first.
  static Surface Picture(HWND window) {
    RedrawWindow(window, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Surface s;
    if (!WindowSnapshot(window, true, &s)) ADD_FAILURE() << "no picture";
    return s;
  }
  HWND parent_ = 0;
};

TEST_F(ColorRamp, TheHueBandIsRedAtBothEndsAndTurnsThroughTheCircle) {
  const HWND ramp = Make(CRS_HUE, 200);
  const ColorRampMetrics m = ColorRampThumbMetrics(20);
  const Surface s = Picture(ramp);
  ASSERT_GT(s.width, m.half + 200);
  // A row half way down the band, clear of the ticks, which start below bandEdge.
  const uint32_t* row = SurfaceRow(s, m.bandEdge / 2);
  EXPECT_EQ(row[m.half + 1] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(row[m.half + 200 - 2] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(row[m.half + 100] & 0xFFFFFF, 0x00FFFFu & (row[m.half + 100] & 0xFFFFFF))
      << "cyan half way: no red";
  EXPECT_EQ(row[m.half + 100] & 0xFF0000, 0u);
  // The hue counts in tenths of a degree, lightness and saturation in thousandths: 1200 is 120
  // degrees, pure green. With lightness 1000 and saturation 0 the hue no longer matters and white
  // comes out.
  EXPECT_EQ(HlsToRgb(0, 500, 1000), RGB(255, 0, 0));
  EXPECT_EQ(HlsToRgb(1200, 500, 1000), RGB(0, 255, 0));
  EXPECT_EQ(HlsToRgb(2400, 500, 1000), RGB(0, 0, 255));
  EXPECT_EQ(HlsToRgb(700, 1000, 0), RGB(255, 255, 255));
}

TEST_F(ColorRamp, ARangeOf255DrawsTheTicksOf256ValuesWithLongOnesEvery64) {
  const HWND ramp = Make(CRS_RED, 200);
  ColorRampSetRange(ramp, 0, 255, TRUE);
  ColorRampSetPos(ramp, 0, TRUE);
  const ColorRampMetrics m = ColorRampThumbMetrics(20);
  // The second argument is the number of values, not the highest one: 0 to 255 makes 256.
  const int step = ColorRampTickStep(200, 256);
  ASSERT_EQ(step, 4);
  const Surface s = Picture(ramp);
  ASSERT_EQ(s.height, 20);
  const uint32_t ink = GetSysColor(COLOR_BTNTEXT);
  // A COLORREF has red in its low byte, a surface pixel has it in bits 16 to 23, so the two ends
  // are swapped before comparing.
  const uint32_t inkPixel = (GetRValue(ink) << 16) | (GetGValue(ink) << 8) | GetBValue(ink);
  // bandEdge + depth is row 19, the last of the 20. The row just under the band crosses every
  // tick, the last row just the long ones.
  const int depth = 19 - m.bandEdge;
  std::vector<int> ticks, longTicks;
  for (int x = 0; x < s.width; ++x) {
    if ((SurfaceRow(s, m.bandEdge + 1)[x] & 0xFFFFFF) == inkPixel) ticks.push_back(x);
    if ((SurfaceRow(s, m.bandEdge + depth)[x] & 0xFFFFFF) == inkPixel) longTicks.push_back(x);
  }
  // 256 / 4 = 64 gaps, and one tick more because both ends have one: 65.
  EXPECT_EQ(ticks.size(), size_t(256 / step + 1));
  // The full-depth ticks reach below the thumb.
  EXPECT_EQ(longTicks, (std::vector<int>{m.half, m.half + 50, m.half + 100, m.half + 150, m.half + 200}));
}

TEST_F(ColorRamp, KeysAndTheMouseOnlyTellTheParent) {
  const HWND ramp = Make(CRS_HUE, 200);
  ColorRampSetRange(ramp, 0, 360, TRUE);
  EXPECT_EQ(ColorRampSetPos(ramp, 90, TRUE), 0);
  SetFocus(ramp);
  // SB_LINEUP stands for the higher value here: in the hue item's test VK_RIGHT takes 180 to 181.
  const struct {
    UINT key;
    int code;
  } keys[] = {{VK_PRIOR, SB_PAGEUP},  {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},
              {VK_END, SB_BOTTOM},    {VK_RIGHT, SB_LINEUP},  {VK_UP, SB_LINEUP},
              {VK_LEFT, SB_LINEDOWN}, {VK_DOWN, SB_LINEDOWN}};
  for (const auto& k : keys) {
    g_heard.clear();
    SendMessageA(ramp, WM_KEYDOWN, k.key, 0);
    ASSERT_EQ(g_heard.size(), 1u) << k.key;
    EXPECT_EQ(g_heard[0].message, UINT(WM_HSCROLL));
    EXPECT_EQ(LOWORD(g_heard[0].wParam), k.code);
    EXPECT_EQ(HWND(g_heard[0].lParam), ramp);
  }
  EXPECT_EQ(ColorRampGetPos(ramp), 90) << "the parent moves the thumb";
  // A press on the thumb keeps its offset: the value does not jump to the pixel pressed.
  const int half = ColorRampThumbMetrics(20).half;
  // The thumb's centre for 90 of 360 on 200 pixels: 90 * 200 / 360 = 50 past the scale's start.
  const int thumb = half + 50;
  g_heard.clear();
  // Pressed 2 pixels right of the centre, and the move keeps those 2 pixels. So the press still
  // reports 90, and the move to 100 + 2 reports the value at 100, which is 180.
  SendMessageA(ramp, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(thumb + 2, 15));
  SendMessageA(ramp, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(half + 100 + 2, 15));
  SendMessageA(ramp, WM_LBUTTONUP, 0, MAKELPARAM(half + 100 + 2, 15));
  // Press, move and release report once each, with the value in the high word; the release repeats
  // the last one.
  ASSERT_EQ(g_heard.size(), 3u);
  EXPECT_EQ(LOWORD(g_heard[0].wParam), SB_THUMBTRACK);
  EXPECT_EQ(HIWORD(g_heard[0].wParam), 90);
  EXPECT_EQ(HIWORD(g_heard[1].wParam), 180);
  EXPECT_EQ(HIWORD(g_heard[2].wParam), 180);
  EXPECT_EQ(GetCapture(), HWND(0));
  EXPECT_EQ(ColorRampGetPos(ramp), 90);
  // With no range the mouse is ignored.
  ColorRampSetRange(ramp, 40, 40, TRUE);
  g_heard.clear();
  SendMessageA(ramp, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(half + 20, 15));
  SendMessageA(ramp, WM_LBUTTONUP, 0, MAKELPARAM(half + 20, 15));
  EXPECT_TRUE(g_heard.empty());
  // A null window beeps.
  const int beeps = g_beeps;
  ColorRampSetPos(0, 3, TRUE);
  EXPECT_EQ(g_beeps, beeps + 1);
}

// Over 200 pixels, 361 values: the pixel's value raised to reach it, a multiple of the tick
// step (10) on the same pixel preferred; a range of 1 splits the scale at its half.
TEST_F(ColorRamp, TrackingPrefersTheTickStepOnTheSamePixel) {
  ASSERT_EQ(ColorRampTickStep(200, 361), 10);
  // Pixel 6 is worth 6 * 360 / 200 = 10.8, raised to 11. Pixel 5 is worth exactly 9, but 10 falls
  // on the same pixel (10 * 200 / 360 = 5.6) and is a multiple of the step, so 10 wins. Pixels off
  // either end, -5 and 250, give the end values.
  const int cases[][2] = {{-5, 0}, {0, 0},     {1, 2},     {3, 6},     {4, 8},    {5, 10},
                          {6, 11}, {100, 180}, {199, 359}, {200, 360}, {250, 360}};
  for (const auto& c : cases) EXPECT_EQ(ColorRampTrack(c[0], 200, 0, 360), c[1]) << c[0];
  EXPECT_EQ(ColorRampTrack(99, 200, 0, 1), 0);
  EXPECT_EQ(ColorRampTrack(100, 200, 0, 1), 1);
  EXPECT_EQ(ColorRampTrack(100, 200, 0, 100), 50) << "fewer values than pixels: no preference";
  // Pixels, number of values, expected step. 256 values go by powers of two, 361 and 1000 by
  // decimal steps, and no values at all still give 1.
  const int steps[][3] = {{200, 0, 1}, {300, 100, 1}, {200, 100, 2}, {200, 256, 4},
                          {100, 256, 8}, {40, 256, 16}, {200, 361, 10}, {100, 1000, 50},
                          {20, 1000, 100}};
  for (const auto& t : steps) EXPECT_EQ(ColorRampTickStep(t[0], t[1]), t[2]) << t[0] << " " << t[1];
}

TEST_F(ColorRamp, TheHueItemMovesTheRampTellsTheValueAndTheRelease) {
  const HWND item = CreateWindowExA(0, HUE_RAMP_ITEM_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 40,
                                    210, 20, parent_, HMENU(INT_PTR(RAMP_ID)), AfxGetInstanceHandle(),
                                    nullptr);
  ASSERT_NE(item, 0u);
  // The last argument is the value. Both 400 and 500 are brought down to 360, which reads back as
  // 0 because it is the same hue.
  RampSetRange(parent_, RAMP_ID, 0, 400, 0, 500);
  EXPECT_EQ(RampGetValue(parent_, RAMP_ID), 0) << "360, the maximum, as 0";
  RampSetRange(parent_, RAMP_ID, 0, 360, 1, 90);
  EXPECT_EQ(RampGetValue(parent_, RAMP_ID), 90);
  const HWND ramp = GetWindow(item, GW_CHILD);
  const int half = ColorRampThumbMetrics(20).half;
  g_heard.clear();
  // This press is away from the thumb at 90, so the value jumps to the pixel pressed, here the
  // scale's right end. The value travels as the notification's code.
  SendMessageA(ramp, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(half + 200, 10));
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].message, UINT(WM_NOTIFY));
  EXPECT_EQ(g_heard[0].lParam, 0) << "360 arrives as 0";
  EXPECT_EQ(RampGetValue(parent_, RAMP_ID), 0);
  SendMessageA(ramp, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(half + 100, 10));
  SendMessageA(ramp, WM_LBUTTONUP, 0, MAKELPARAM(half + 100, 10));
  ASSERT_EQ(g_heard.size(), 3u);
  EXPECT_EQ(g_heard[1].message, UINT(WM_NOTIFY));
  EXPECT_EQ(g_heard[1].lParam, 180);
  // The release comes as a WM_COMMAND with the item's id, after the notifications that carried the
  // values.
  EXPECT_EQ(g_heard[2].message, UINT(WM_COMMAND));
  EXPECT_EQ(LOWORD(g_heard[2].wParam), RAMP_ID);
  g_heard.clear();
  // Key down changes the value, key up counts as the release, so the keyboard gives the same pair
  // of messages as the mouse.
  SendMessageA(ramp, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageA(ramp, WM_KEYUP, VK_RIGHT, 0);
  ASSERT_EQ(g_heard.size(), 2u);
  EXPECT_EQ(g_heard[0].lParam, 181);
  EXPECT_EQ(g_heard[1].message, UINT(WM_COMMAND));
  EXPECT_EQ(RampGetValue(parent_, RAMP_ID), 181);
}

TEST_F(ColorRamp, LooksAsReviewed) {
  const HWND ramp = Make(CRS_HUE, 240);
  ColorRampSetRange(ramp, 0, 360, TRUE);
  // Puts the thumb a quarter of the way along, 60 of the 240 pixels, clear of both red ends.
  ColorRampSetPos(ramp, 90, TRUE);
  Picture(ramp);
  EXPECT_EQ(CompareWindowGolden(ramp, "ui/controls", "color_ramp_hue"), "");
}

}  // namespace
