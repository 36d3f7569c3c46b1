// The range slider in a host window: the ends never meet, a new range selects all of it, a click
// between the thumbs pages the lower one, a Ctrl drag stops at the range's edge keeping its
// width, close thumbs are drawn unfilled, and every change tells the parent (WM_NOTIFY, code 25).
#include <gtest/gtest.h>

#include <vector>

#include "framework/wnd/data_exchange.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "tests/platform/controls/controls_fixture.h"
#include "ui/shell/range_slider.h"
#include "ui/shell/shell_classes.h"

namespace {

constexpr int ID = 165;

class RangeSliderTest : public ControlHost {
 protected:
  void SetUp() override {
    ControlHost::SetUp();
    ASSERT_NE(RangeSliderRegister(0), 0);
    // 11 pixels high: thumbs of half-width 10, so 110 usable pixels in 130.
    Make(RANGE_SLIDER_CLASS, "", 0, 0, 0, 130, 11, ID);
    CDataExchange dx(CWnd::FromHandle(host), FALSE);
    RangeSliderExchange(&dx, ID, slider);
    ASSERT_TRUE(slider.m_hWnd);
    log.handler = [this](HWND w, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
      if (w == host && message == WM_NOTIFY) {
        const auto* note = reinterpret_cast<const RangeSliderNotify*>(lParam);
        if (note->header.code == RSN_CHANGED && note->header.idFrom == ID)
          notes.push_back({note->lower, note->upper});
      }
      return false;
    };
  }
  void TearDown() override {
    slider.UnsubclassWindow();
    ControlHost::TearDown();
  }
  void Press(int x, UINT keys = 0) {
    SendMessageA(slider.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, 5));
  }
  void Move(int x, UINT keys = 0) {
    SendMessageA(slider.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON | keys, MAKELPARAM(x, 5));
  }
  void Release(int x) { SendMessageA(slider.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, 5)); }
  void Select(int lower, int upper) {
    slider.SetRange(0, 110);
    slider.SetSelEnd(lower);
    slider.SetSelStart(upper);
  }

  CRangeSliderWnd slider;
  std::vector<std::pair<int, int>> notes;
};

TEST_F(RangeSliderTest, EndsNeverMeet) {
  EXPECT_EQ(slider.half, 10);
  slider.SetRange(0, 10);
  EXPECT_EQ(slider.GetLower(), 0);
  EXPECT_EQ(slider.GetUpper(), 10);
  slider.SetSelEnd(4);
  struct Case {
    bool start;
    int value, lower, upper;
  };
  const Case cases[] = {
      {true, 4, 4, 5},   // the upper end at the lower one
      {true, 2, 4, 5},   // below it
      {true, 99, 4, 10}, // past the maximum
      {false, 10, 9, 10}, // the lower end at the upper one
      {false, -5, 0, 10}, // below the minimum
  };
  for (const Case& c : cases) {
    if (c.start) slider.SetSelStart(c.value);
    else slider.SetSelEnd(c.value);
    EXPECT_EQ(slider.GetLower(), c.lower) << c.value;
    EXPECT_EQ(slider.GetUpper(), c.upper) << c.value;
  }
  EXPECT_TRUE(notes.empty());
}

TEST_F(RangeSliderTest, MapsHalfAwayFromZero) {
  slider.SetRange(0, 220);  // two values a pixel
  EXPECT_EQ(slider.ValueToX(0), 10);
  EXPECT_EQ(slider.ValueToX(1), 11);  // 10.5
  EXPECT_EQ(slider.ValueToX(220), 120);
  EXPECT_EQ(slider.XToValue(10), 0);
  EXPECT_EQ(slider.XToValue(5), -10);
  slider.SetRange(7, 7);
  EXPECT_EQ(slider.ValueToX(7), 10);
  EXPECT_EQ(slider.XToValue(80), 7);
}

TEST_F(RangeSliderTest, ClickBesideThumbsPages) {
  Select(20, 80);  // thumbs at x 30 and 90
  Press(60);       // exactly between: the lower one pages by 130 / 6 = 21
  Release(60);
  EXPECT_EQ(slider.GetLower(), 41);
  EXPECT_EQ(slider.GetUpper(), 80);
  Press(125);  // right of the upper thumb
  EXPECT_EQ(slider.GetUpper(), 101);
  Press(3);  // left of the lower thumb, nearer it
  EXPECT_EQ(slider.GetLower(), 20);
  const std::vector<std::pair<int, int>> want = {{41, 80}, {41, 101}, {20, 101}};
  EXPECT_EQ(notes, want);
}

TEST_F(RangeSliderTest, DraggingThumbsNotifiesEachStep) {
  Select(20, 80);
  Press(31);  // within the lower thumb
  EXPECT_EQ(slider.dragMode, RS_DRAG_LOWER);
  Move(50);
  Move(200);  // held below the upper end
  Release(200);
  Press(100);  // within the upper thumb only
  EXPECT_EQ(slider.dragMode, RS_DRAG_UPPER);
  Move(110);
  Release(110);
  Move(40);  // no drag: nothing
  const std::vector<std::pair<int, int>> want = {{40, 80}, {79, 80}, {79, 100}};
  EXPECT_EQ(notes, want);
}

TEST_F(RangeSliderTest, CtrlDragStopsAtTheEdgeKeepingWidth) {
  Select(10, 60);
  Press(5, MK_CONTROL);  // outside the selection: no drag
  EXPECT_EQ(slider.dragMode, RS_DRAG_NONE);
  Press(45, MK_CONTROL);  // value 35
  EXPECT_EQ(slider.dragMode, RS_DRAG_BOTH);
  Move(30, MK_CONTROL);  // -15 would pass the minimum: refused, still told
  EXPECT_EQ(slider.GetLower(), 10);
  EXPECT_EQ(slider.GetUpper(), 60);
  Move(50, MK_CONTROL);  // +20 from the new anchor 20
  EXPECT_EQ(slider.GetLower(), 30);
  EXPECT_EQ(slider.GetUpper(), 80);
  Move(500, MK_CONTROL);  // past the range: nothing
  Release(60);
  const std::vector<std::pair<int, int>> want = {{10, 60}, {30, 80}};
  EXPECT_EQ(notes, want);
}

TEST_F(RangeSliderTest, CloseThumbsAreNotFilled) {
  const auto centre = [this](int x) {
    ::InvalidateRect(slider.m_hWnd, nullptr, TRUE);
    ::UpdateWindow(slider.m_hWnd);
    const HDC dc = ::GetDC(slider.m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, 4);
    ::ReleaseDC(slider.m_hWnd, dc);
    return c;
  };
  Select(20, 80);
  EXPECT_EQ(centre(30), RGB(0, 0, 0));
  Select(40, 41);  // drawn at x 50 and 50
  EXPECT_NE(centre(52), RGB(0, 0, 0));
  slider.SetFilledThumbs(0);
  Select(20, 80);
  EXPECT_NE(centre(32), RGB(0, 0, 0));
}

}  // namespace
