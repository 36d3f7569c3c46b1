// The colour wheel drawn headless on a memory surface, and the paths of blends over it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "color/cms_context.h"
#include "color/convert.h"
#include "color/ui/cms_ui.h"
#include "color/ui/color_wheel.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "raster/screen/display_context.h"
#include "tests/color/color_test_util.h"
#include "tests/raster/golden_png.h"

namespace {

// The wheel's rect runs from 0 to 199 with both ends included, so its centre is at 199 / 2 = 99
// and its radius is 99. The coordinates in the tests are worked out from this size and must change
// with it.
constexpr int SIDE = 200;

class Wheel : public ::testing::Test {
 protected:
  void SetUp() override {
    CmsUiStartup();
    dc = CreateCompatibleDC(0);
    // The bitmap is matched to the screen, because a new memory DC holds a one-pixel monochrome
    // bitmap and would yield a monochrome surface.
    const HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    bitmap = CreateCompatibleBitmap(screen, SIDE, SIDE);
    DeleteDC(screen);
    old = SelectObject(dc, bitmap);
    const RECT all = {0, 0, SIDE, SIDE};
    const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
    context.display = ImgDisplayCreate();
  }
  void TearDown() override {
    ImgDisplayFree(context.display);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    CmsUiShutdown();
  }
  std::vector<uint8_t> Rgb() const {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < SIDE; ++y)
      for (int x = 0; x < SIDE; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
      }
    return rgb;
  }
  std::vector<POINT> Black() const {
    std::vector<POINT> black;
    for (int y = 0; y < SIDE; ++y)
      for (int x = 0; x < SIDE; ++x)
        if (GetPixel(dc, x, y) == 0) black.push_back({x, y});
    return black;
  }
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ old = 0;
  ColorContext context = {};
  const RECT rect = {0, 0, SIDE - 1, SIDE - 1};
};

COLORREF AsColorRef(const ColorRec& hls) {
  ColorRec rgb;
  ClrConvert(&rgb, CLR_RGB, &hls);
  return RGB(rgb.comp[2], rgb.comp[1], rgb.comp[0]);
}

TEST_F(Wheel, DrawsTheDiscOnTheButtonFace) {
  ClrWheelDraw(&context, dc, &rect);
  ExpectGoldenPng(std::string(LIMNER_TEST_DATA) + "/color/ui/wheel.png", SIDE, SIDE, Rgb(),
                  [](int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); },
                  "wheel.actual.png");
  // The centre is the mid grey; the rim at 0 degrees (to the right) full red at lightness 127.
  const COLORREF centre = GetPixel(dc, 99, 100);
  EXPECT_EQ(GetRValue(centre), GetGValue(centre));
  EXPECT_EQ(GetGValue(centre), GetBValue(centre));
  ColorRec rim = Rec(CLR_HLS, 0, 0, 127, 255);
  EXPECT_EQ(GetPixel(dc, 99 + 99, 100), AsColorRef(rim));
  // Hue 90 lies at the top.
  ColorRec up = RecWord(CLR_HLS, 90, 127, 255);
  EXPECT_EQ(GetPixel(dc, 99, 100 - 99), AsColorRef(up));
  // The point (20, 20) lies 79 across and 79 up from the centre, about 112 pixels away and so
  // outside the radius of 99. SetUp left the surface white, so a button face of another colour was
  // painted by the wheel.
  for (const POINT p : {POINT{0, 0}, POINT{199, 0}, POINT{0, 199}, POINT{199, 199}, POINT{20, 20}})
    EXPECT_EQ(GetPixel(dc, p.x, p.y), GetSysColor(COLOR_BTNFACE)) << p.x << "," << p.y;
}

TEST_F(Wheel, ADirectBlendIsOneStraightSegment) {
  // The :: is needed: inside the fixture a plain Rgb finds the member that reads the surface.
  const ColorRec red = ::Rgb(255, 0, 0), blue = ::Rgb(0, 0, 255);
  ClrWheelBlendPath(dc, &rect, &red, &blue, 0, 0);
  const std::vector<POINT> black = Black();
  ASSERT_FALSE(black.empty());
  // From red at the right edge of the disc to blue at 240 degrees, below left.
  const double ax = 99 + 99, ay = 99, bx = 99 + std::cos(-240 * M_PI / 180) * 99,
               by = 99 + std::sin(-240 * M_PI / 180) * 99;
  // Screen y grows downwards, hence the negated angle: blue ends near (49.5, 184.7), 148.5 across
  // and 85.7 down from red.
  const double length = std::hypot(bx - ax, by - ay);
  for (const POINT& p : black) {
    const double off = std::fabs((bx - ax) * (ay - p.y) - (ax - p.x) * (by - ay)) / length;
    EXPECT_LE(off, 1.0) << p.x << "," << p.y;
  }
  // A thin line sets one pixel for each step along its longer axis, here 148.5, so 146 to 151
  // pixels pass.
  EXPECT_NEAR(double(black.size()), std::max(std::fabs(bx - ax), std::fabs(by - ay)), 3.0);
  // A grey lies at the centre: the blend from grey to red runs from there to the rim.
  const RECT all = {0, 0, SIDE, SIDE};
  // Clears the first path, whose pixels Black() would otherwise return with the second.
  const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &all, white);
  DeleteObject(white);
  const ColorRec grey = ::Rgb(90, 90, 90);
  ClrWheelBlendPath(dc, &rect, &red, &grey, 0, 0);  // from the grey (step 0) to the red
  const std::vector<POINT> radius = Black();
  ASSERT_FALSE(radius.empty());
  for (const POINT& p : radius) EXPECT_EQ(p.y, 99) << p.x;
  // Black() scans each row from left to right, so on this single row the first point is the
  // leftmost. The rim is at 198, but a GDI line leaves out its end point.
  EXPECT_EQ(radius.front().x, 99);
  EXPECT_EQ(radius.back().x, 197);
}

// Both colours have hue 30, so a direct line would stay in the upper right quadrant; points in all
// four show that the path went round.
TEST_F(Wheel, AHueBlendOfOneHueGoesAlmostAllRound) {
  const ColorRec a = RecWord(CLR_HSB, 30, 255, 255), b = RecWord(CLR_HSB, 30, 128, 255);
  ClrWheelBlendPath(dc, &rect, &a, &b, 1, 0);
  int quadrants[4] = {};
  // Adds 1 for left of the centre and 2 for above it: (150, 50) counts in quadrant 2.
  for (const POINT& p : Black()) ++quadrants[(p.x < 99 ? 1 : 0) + (p.y < 99 ? 2 : 0)];
  for (int q = 0; q < 4; ++q) EXPECT_GT(quadrants[q], 10) << "quadrant " << q;
}

}  // namespace
