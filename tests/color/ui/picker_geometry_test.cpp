// The colour picker's geometry without a window: the layout of its rectangle (a tiny one
// included), the segment helpers, the field mapping both ways, the slider brackets and the hit
// rectangles, the field images of the wheels, and the instrument helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "color/cal_helpers.h"
#include "color/ui/picker_field.h"
#include "color/ui/picker_geometry.h"
#include "color/ui/picker_input.h"
#include "platform/user/messages.h"
#include "raster/image.h"

namespace {

PickerState Laid(int width, int height, int mode) {
  PickerState state{};
  state.layout = {0, 0, width, height};
  state.mode = mode;
  PickerLayout(&state);
  return state;
}

void ExpectPoint(POINT p, int x, int y, const char* what) {
  EXPECT_EQ(p.x, x) << what;
  EXPECT_EQ(p.y, y) << what;
}

TEST(PickerLayout, ARectangleOf100By80) {
  const PickerState s = Laid(100, 80, 1);
  EXPECT_EQ(s.r, 35);
  EXPECT_EQ(s.cx, 39);
  EXPECT_EQ(s.cy, 40);
  // The side slider's right edge W - 5 = 95 is cut to 2r + 12 + 2r / 7.
  EXPECT_EQ(s.sideSlider.left, 82);
  EXPECT_EQ(s.sideSlider.top, 6);
  EXPECT_EQ(s.sideSlider.right, 92);
  EXPECT_EQ(s.sideSlider.bottom, 74);
  EXPECT_EQ(s.graySlider.left, 9);
  EXPECT_EQ(s.graySlider.top, 5);
  EXPECT_EQ(s.graySlider.right, 89);
  EXPECT_EQ(s.graySlider.bottom, 74);
  ExpectPoint(s.p0, 39, 40, "P0");
  ExpectPoint(s.p1, 39, 12, "P1");
  ExpectPoint(s.p2, 9, 54, "P2");
  ExpectPoint(s.p3, 69, 54, "P3");
  ExpectPoint(s.c23, 39, 68, "C23");
  ExpectPoint(s.c12, 9, 26, "C12");
  ExpectPoint(s.c13, 69, 26, "C13");
}

// A rectangle too small for a field keeps a half width of 1 and a field height of 1, its
// values stay in 0..255, and no press changes the colour.
TEST(PickerLayout, ATinyRectangleDividesByNothing) {
  for (int mode : {3, 7, 9, 10, 16, 18, 19, 20}) {
    PickerState s = Laid(20, 8, mode);
    EXPECT_EQ(s.r, 1);
    for (int y = -2; y < 12; ++y) EXPECT_EQ(PickerFieldV(&s, y), 0) << y;
    for (int x = -2; x < 24; ++x) EXPECT_LE(unsigned(PickerFieldU(&s, x)), 255u) << x;
    s.color = ClrPlain(mode == 7 ? CLR_LAB : CLR_HSB, 0, 0, 0, 0);
    const ColorRec before = s.color;
    for (int y = -2; y < 12; ++y) {
      for (int x = -2; x < 24; ++x) {
        PickerPressPlane(&s, 0, MK_LBUTTON, {x, y});
        s.tracking = 0;
        ColorRec c;
        PickerPointToColor(&s, {x, y}, &c, &s.color);
        PickerColorToPoint(&s, &c);
        PickerSliderValueAt(&s, y);
      }
    }
    EXPECT_EQ(std::memcmp(s.color.comp, before.comp, 4), 0) << mode;
  }
}

TEST(PickerSegments, PointsAndValuesAlongASegment) {
  ExpectPoint(PointOnSegment(10, 20, 110, 20, 51, 0, 255), 30, 20, "a fifth of the way");
  ExpectPoint(PointOnSegment(10, 20, 110, 20, 7, 3, 3), 10, 20, "an empty range: the start");
  // The longer axis decides; a steep segment goes by its height.
  EXPECT_EQ(ValueOnSegment(0, 0, 100, 10, 50, 0, 0, 255), 127);
  EXPECT_EQ(ValueOnSegment(0, 0, 10, 100, 0, 50, 0, 255), 127);
  EXPECT_EQ(ValueOnSegment(5, 0, 5, 40, 99, 40, 0, 255), 255);
  EXPECT_EQ(ValueOnSegment(7, 7, 7, 7, 30, 30, 12, 255), 12) << "a point: first";
}

TEST(PickerField, LabEdgesAndTheHueBracket) {
  PickerState lab = Laid(200, 160, 7);
  lab.color = ClrPlain(CLR_LAB, 128, 0, 0, 0);
  ColorRec c;
  PickerPointToColor(&lab, {lab.cx - lab.r, lab.cy}, &c, &lab.color);
  EXPECT_EQ(int8_t(c.comp[1]), -128);
  PickerPointToColor(&lab, {lab.cx + lab.r, lab.cy}, &c, &lab.color);
  EXPECT_EQ(int8_t(c.comp[1]), 127);
  EXPECT_EQ(c.comp[0], 128) << "L kept";

  PickerState hsb = Laid(200, 160, 3);
  hsb.color = ClrPlain(CLR_HSB, 0, 0, 200, 200);
  ClrSetWord(&hsb.color, 0, 359);
  EXPECT_EQ(PickerSliderMarkerY(&hsb, PickerSliderValue(&hsb, &hsb.color)),
            hsb.sideSlider.top - 1);
  // Hue 300: the bracket and its hit rectangle lie at one place.
  ClrSetWord(&hsb.color, 0, 300);
  const int m = PickerSliderMarkerY(&hsb, 300);
  const RECT& s = hsb.sideSlider;
  EXPECT_TRUE(PickerHitTest(&hsb, 2, s.left - 2, m - 4));
  EXPECT_TRUE(PickerHitTest(&hsb, 2, s.right + 1, m + 2));
  EXPECT_FALSE(PickerHitTest(&hsb, 2, s.left, m - 5));
  EXPECT_FALSE(PickerHitTest(&hsb, 2, s.left, m + 3));
  EXPECT_NEAR(PickerSliderValueAt(&hsb, m), 300, 359 / (s.bottom - s.top) + 1) << "one row";
}

// Every mode with a field maps a colour to its point and the point back to the colour within
// one step of the field.
TEST(PickerField, ColoursComeBackFromTheirPoints) {
  struct Case {
    int mode;
    int model;
    int first, second;  // the bytes the field sets
  };
  const Case cases[] = {{3, CLR_HSB, 2, 3},  {7, CLR_LAB, 1, 2},  {9, CLR_YIQ, 1, 2},
                        {10, CLR_HLS, 0, 3}, {16, CLR_XYZ, 0, 2}, {17, CLR_HSB, 2, 3},
                        {18, CLR_HSB, 0, 2}, {19, CLR_HSB, 0, 3}, {20, CLR_HSB, 0, 2}};
  for (const Case& c : cases) {
    const PickerState s = Laid(200, 160, c.mode);
    for (int a = 0; a < 256; a += 17) {
      for (int b = 0; b < 256; b += 15) {
        ColorRec colour = ClrPlain(c.model, 90, 90, 90, 90);
        const bool hue = c.first == 0;
        const int first = hue ? a * 359 / 255 : a;
        if (hue) ClrSetWord(&colour, 0, first);
        else colour.comp[c.first] = uint8_t(c.model == CLR_LAB ? a - 128 : a);
        colour.comp[c.second] = uint8_t(c.model == CLR_LAB ? b - 128 : b);
        ColorRec back;
        PickerPointToColor(&s, PickerColorToPoint(&s, &colour), &back, &colour);
        const int tolerance = 255 / (2 * s.r) + 2;
        const bool wheel = c.mode == 10 || c.mode == 20;
        if (hue && !(wheel && b < 64)) {
          const int diff = std::abs(ClrGetWord(back, 0) - first);
          EXPECT_LE(std::min(diff, 360 - diff), wheel ? 3 : tolerance)
              << c.mode << " " << a << " " << b;
        } else if (!hue) {
          EXPECT_LE(std::abs(int8_t(back.comp[c.first] - colour.comp[c.first])), tolerance)
              << c.mode << " " << a << " " << b;
        }
        EXPECT_LE(std::abs(int8_t(back.comp[c.second] - colour.comp[c.second])), tolerance)
            << c.mode << " " << a << " " << b;
      }
    }
  }
}

TEST(PickerField, PressesOfTheWheel) {
  PickerState s = Laid(200, 160, 10);
  s.color = ClrPlain(CLR_HLS, 40, 0, 128, 99);
  // A press r or more from the centre in x or y does nothing.
  for (POINT p : {POINT{s.cx + s.r, s.cy}, POINT{s.cx, s.cy - s.r}, POINT{s.cx - s.r, s.cy + 3}}) {
    PickerPressPlane(&s, 0, MK_LBUTTON, p);
    EXPECT_EQ(s.tracking, 0);
    EXPECT_EQ(s.color.comp[3], 99);
  }
  PickerPressPlane(&s, 0, MK_LBUTTON, {s.cx, s.cy});
  EXPECT_EQ(s.tracking, 1);
  EXPECT_EQ(s.color.comp[3], 0) << "the centre has no saturation";
  EXPECT_EQ(s.color.comp[2], 128) << "lightness kept";
}

TEST(PickerField, TheCentreOfEachWheel) {
  struct Case {
    int mode;
    uint8_t centre;
  };
  for (const Case& c : {Case{10, 128}, Case{20, 255}}) {
    PickerState s = Laid(200, 160, c.mode);
    s.background = ClrPlain(CLR_RGB, 192, 192, 192, 0);
    ASSERT_EQ(PickerUpdateFieldImage(&s), 1);
    const uint8_t* p = ImgPixelAddress(s.field, s.cx, s.height - 1 - s.cy);
    EXPECT_EQ(p[0], c.centre);
    EXPECT_EQ(p[1], c.centre);
    EXPECT_EQ(p[2], c.centre);
    // The edge to the right is red in both.
    const uint8_t* e = ImgPixelAddress(s.field, s.cx + s.r, s.height - 1 - s.cy);
    EXPECT_EQ(e[2], 255);
    EXPECT_LE(e[1], 1);
    ImgFree(s.field);
  }
}

TEST(PickerField, TheCubeFacesAndItsHandles) {
  PickerState s = Laid(200, 160, 1);
  s.color = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  // All handles sit on P0; each hit rectangle is 6 x 6 from (x - 3, y - 3).
  EXPECT_TRUE(PickerHitTest(&s, 1, s.p0.x - 3, s.p0.y - 3));
  EXPECT_TRUE(PickerHitTest(&s, 1, s.p0.x + 2, s.p0.y + 2));
  EXPECT_FALSE(PickerHitTest(&s, 1, s.p0.x + 3, s.p0.y));
  int a = -1, b = -1;
  ASSERT_TRUE(PickerCubeFace(&s, 1, 2, s.p1.x, s.p1.y, &a, &b));
  EXPECT_EQ(a, 255);
  EXPECT_EQ(b, 0);
  ASSERT_TRUE(PickerCubeFace(&s, 2, 3, s.p0.x, s.p0.y, &a, &b));
  EXPECT_EQ(a + b, 0);
  EXPECT_FALSE(PickerCubeFace(&s, 1, 2, s.p3.x, s.p3.y, &a, &b)) << "P3 is off face 12";
}

// Every cube pixel has the components of the first face that holds it, whatever the size.
TEST(PickerField, TheCubeImageHoldsItsFacesComponents) {
  for (const SIZE size : {SIZE{200, 160}, SIZE{137, 91}, SIZE{61, 200}, SIZE{33, 14}}) {
    PickerState s = Laid(size.cx, size.cy, 1);
    ASSERT_EQ(PickerUpdateFieldImage(&s), 1);
    const uint8_t* face = s.background.comp;
    int faced = 0;
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        const uint8_t* p = ImgPixelAddress(s.field, x, s.height - 1 - y);
        int axis[4] = {0, 0, 0, 0}, a, b;
        bool inside = false;
        for (const auto& face : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}}) {
          if (PickerCubeFace(&s, face.first, face.second, x, y, &a, &b)) {
            axis[face.first] = a;
            axis[face.second] = b;
            inside = true;
            break;
          }
        }
        const int expected[3] = {inside ? axis[3] : face[0], inside ? axis[2] : face[1],
                                 inside ? axis[1] : face[2]};
        faced += inside;
        ASSERT_EQ(p[0], expected[0]) << size.cx << "x" << size.cy << " at " << x << "," << y;
        ASSERT_EQ(p[1], expected[1]) << size.cx << "x" << size.cy << " at " << x << "," << y;
        ASSERT_EQ(p[2], expected[2]) << size.cx << "x" << size.cy << " at " << x << "," << y;
      }
    }
    EXPECT_GT(faced, 0);
    ImgFree(s.field);
  }
}

TEST(CalHelpers, HexBytesAndTheHandshake) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {{"1f", 31}, {"1F", 31}, {"fff", 255}, {"1g2", 1}, {"", 0}};
  for (const Case& c : cases) {
    uint8_t out = 99;
    HexToByte(c.text, &out);
    EXPECT_EQ(out, c.value) << c.text;
  }
  uint16_t answer = 7;
  EXPECT_FALSE(CalHandshakeAnswer("123456789", &answer));
  EXPECT_FALSE(CalHandshakeAnswer("0123456789", &answer)) << "the masks are not known";
  EXPECT_EQ(answer, 7);
}

}  // namespace
