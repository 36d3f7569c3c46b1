// The preview's zoom and scroll state: fits with their margin, the zoom limits, the history of
// earlier views, resizing, mirroring, the scroll bars' numbers, and a window without area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/user/scroll.h"
#include "print/preview/preview_layout.h"

namespace {

// Letter paper, centred, y up.
constexpr PrnRect kLetter = {-1079500, 1397000, 1079500, -1397000};
constexpr RECT kClient = {0, 0, 800, 600};

void Open(CPreviewLayout* L, const RECT& client, const PrnRect& sheet = kLetter) {
  L->sheetRect = sheet;
  L->Init(client, 0, CPreviewLayout::SheetLimit(sheet), PVL_MAX_ZOOM);
  L->FitSheet();
}

bool SameView(const PrnRect& a, const PrnRect& b, int32_t slack = 2) {
  return std::abs(a.left - b.left) <= slack && std::abs(a.top - b.top) <= slack &&
         std::abs(a.right - b.right) <= slack && std::abs(a.bottom - b.bottom) <= slack;
}

bool Inside(const PrnRect& view, const PrnRect& limit) {
  return std::min(view.left, view.right) >= std::min(limit.left, limit.right) &&
         std::max(view.left, view.right) <= std::max(limit.left, limit.right) &&
         std::min(view.top, view.bottom) >= std::min(limit.top, limit.bottom) &&
         std::max(view.top, view.bottom) <= std::max(limit.top, limit.bottom);
}

class PreviewLayout : public ::testing::Test {
 protected:
  void SetUp() override { Open(&L, kClient); }
  CPreviewLayout L;
};

TEST_F(PreviewLayout, FitsKeepTheirMarginAndTheWindowsAspect) {
  // A portrait sheet in a landscape window is fitted by its height: 6 pixels above, 7 below.
  EXPECT_EQ(L.zoomMode, PVZ_SHEET);
  EXPECT_NEAR(L.LayoutToWindow(0, kLetter.top).y, 6, 1);
  EXPECT_NEAR(L.LayoutToWindow(0, kLetter.bottom).y, 600 - 7, 1);
  EXPECT_NEAR(L.LayoutToWindow(0, 0).x, 400, 1);
  EXPECT_NEAR(double(L.view.right - L.view.left) / (L.view.top - L.view.bottom), 800.0 / 600, 1e-4);

  // The width fit collapses the sheet to its centre line: the view's height comes from the
  // window's aspect.
  EXPECT_EQ(L.FitSheetWidth(), 1);
  EXPECT_EQ(L.zoomMode, PVZ_SHEET_WIDTH);
  EXPECT_NEAR(L.LayoutToWindow(kLetter.left, 0).x, 6, 1);
  EXPECT_NEAR(L.LayoutToWindow(kLetter.right, 0).x, 800 - 7, 1);
  EXPECT_NEAR(L.LayoutToWindow(0, 0).y, 300, 1);

  EXPECT_EQ(L.FitSheetHeight(), 1);
  EXPECT_NEAR(L.LayoutToWindow(0, kLetter.top).y, 6, 1);

  // The content is fitted without margin; an empty target only sets the mode.
  L.contentRect = {-500000, 300000, 300000, -300000};
  EXPECT_EQ(L.FitContent(), 1);
  EXPECT_NEAR(L.LayoutToWindow(L.contentRect.left, 0).x, 0, 1);
  EXPECT_NEAR(L.LayoutToWindow(L.contentRect.right, 0).x, 800, 1);
  const PrnRect shown = L.view;
  EXPECT_EQ(L.FitSelection(), 0);
  EXPECT_EQ(L.zoomMode, PVZ_SELECTION);
  EXPECT_TRUE(SameView(L.view, shown, 0));
}

TEST_F(PreviewLayout, ZoomStaysWithinItsLimits) {
  for (int i = 0; i < 12; ++i) {
    L.ZoomIn(nullptr);
    EXPECT_LE(L.GetZoom(), PVL_MAX_ZOOM + 1e-9) << i;
  }
  EXPECT_NEAR(L.GetZoom(), PVL_MAX_ZOOM, 0.01);

  // Without history each zoom out halves, until the limit cuts the view; the sheet never
  // shrinks below about 1/65 of the window.
  L.FitSheet();
  const double fitted = L.GetZoom();
  EXPECT_EQ(L.ZoomOut(), 0);
  EXPECT_NEAR(L.GetZoom(), fitted / 2, fitted * 1e-3);
  for (int i = 0; i < 20; ++i) {
    L.ZoomOut();
    EXPECT_TRUE(Inside(L.view, L.limitRect)) << i;
    const RECT sheet = L.LayoutRectToWindow(kLetter);
    EXPECT_GE(sheet.bottom - sheet.top, 600 / 65 - 1) << i;
  }
}

TEST_F(PreviewLayout, ZoomOutReturnsThroughTheHistory) {
  const PrnRect fitted = L.view;
  const POINT at = {400000, -500000};
  L.ZoomIn(&at);
  EXPECT_NEAR((L.view.left + L.view.right) / 2.0, at.x, 2);
  EXPECT_NEAR((L.view.top + L.view.bottom) / 2.0, at.y, 2);
  const PrnRect first = L.view;
  L.ZoomIn(nullptr);
  EXPECT_EQ(L.history.GetCount(), 2);

  EXPECT_EQ(L.ZoomOut(), 1);
  EXPECT_TRUE(SameView(L.view, first));
  EXPECT_EQ(L.ZoomOut(), 1);
  EXPECT_TRUE(SameView(L.view, fitted));
  EXPECT_EQ(L.zoomMode, PVZ_SHEET);
  const double zoom = L.GetZoom();
  EXPECT_EQ(L.ZoomOut(), 0);
  EXPECT_NEAR(L.GetZoom(), zoom / 2, zoom * 1e-3);

  // A fit, and a zoom factor, empty the history.
  L.ZoomIn(nullptr);
  L.ZoomIn(nullptr);
  L.FitSheet();
  EXPECT_TRUE(L.history.IsEmpty());
  L.ZoomIn(nullptr);
  L.SetZoom(1.5);
  EXPECT_TRUE(L.history.IsEmpty());
  EXPECT_NEAR(L.GetZoom(), 1.5, 1e-3);
  EXPECT_EQ(L.zoomMode, PVZ_FREE);

  // A dragged rectangle of the window's aspect becomes the view.
  const POINT corner = L.WindowToLayout(100, 100);
  L.ZoomToWindowRect({300, 250, 100, 100});
  EXPECT_EQ(L.history.GetCount(), 1);
  EXPECT_NEAR(L.LayoutToWindow(corner.x, corner.y).x, 0, 1);
  EXPECT_NEAR(L.LayoutToWindow(corner.x, corner.y).y, 0, 1);
}

TEST_F(PreviewLayout, ResizingKeepsTheZoomOrRefits) {
  L.SetZoom(1.0);
  L.SetClientRect({0, 0, 400, 300});
  EXPECT_NEAR(L.GetZoom(), 1.0, 1e-2);

  L.FitSheet();
  L.SetClientRect({0, 0, 640, 480});
  CPreviewLayout fresh;
  Open(&fresh, {0, 0, 640, 480});
  EXPECT_TRUE(SameView(L.view, fresh.view));
}

TEST_F(PreviewLayout, MirroringTwiceGivesTheViewBack) {
  L.SetZoom(1.0);
  const PrnRect view = L.view;
  L.SetMirrored(1);
  EXPECT_EQ(L.view.left, -view.left);
  EXPECT_EQ(L.sheetRect.left, kLetter.right);
  L.SetMirrored(1);
  EXPECT_EQ(L.view.left, -view.left);
  L.SetMirrored(0);
  EXPECT_TRUE(SameView(L.view, view, 0));
  EXPECT_TRUE(SameView(L.sheetRect, kLetter, 0));
}

TEST_F(PreviewLayout, ScrollBarsFollowTheView) {
  L.SetZoom(2.0);
  SCROLLINFO info = {};
  L.GetScrollInfo(PVL_AXIS_VERT, &info);
  EXPECT_EQ(info.cbSize, 28u);
  EXPECT_EQ(info.fMask, 23u);
  const int d = L.GetScrollDivisor(PVL_AXIS_VERT);
  EXPECT_EQ(info.nPos, -L.view.top / d);
  EXPECT_EQ(int(info.nPage), (L.view.top - L.view.bottom) / d);

  // Position 0 puts the view's top at y 0; moving the thumb down lowers it.
  L.ScrollTo(PVL_AXIS_VERT, 0);
  EXPECT_EQ(L.view.top, 0);
  L.ScrollTo(PVL_AXIS_VERT, 100);
  EXPECT_EQ(L.view.top, -100 * d);
  EXPECT_EQ(L.zoomMode, PVZ_FREE);

  // Lines are a tenth of the view, pages half; other steps do nothing.
  const int32_t extent = L.view.top - L.view.bottom;
  const int32_t top = L.view.top;
  L.ScrollStep(PVL_AXIS_VERT, PVL_LINE_ON);
  EXPECT_EQ(L.view.top, top - extent / 10);
  L.ScrollStep(PVL_AXIS_VERT, PVL_PAGE_BACK);
  EXPECT_EQ(L.view.top, top - extent / 10 + extent / 2);
  const PrnRect before = L.view;
  L.ScrollStep(PVL_AXIS_VERT, 7);
  EXPECT_TRUE(SameView(L.view, before, 0));

  // The view stops at the range's edges, where the bar's position reaches its end.
  PrnRect range;
  L.GetScrollRange(&range);
  L.ScrollTo(PVL_AXIS_VERT, -1000000);
  EXPECT_EQ(L.view.top, range.top);
  L.ScrollTo(PVL_AXIS_VERT, 1000000);
  EXPECT_EQ(L.view.bottom, range.bottom);
  L.GetScrollInfo(PVL_AXIS_VERT, &info);
  EXPECT_NEAR(info.nPos + int(info.nPage), info.nMax, 1);
  L.ScrollTo(PVL_AXIS_HORZ, 1000000);
  L.GetScrollInfo(PVL_AXIS_HORZ, &info);
  EXPECT_EQ(L.view.right, range.right);
  EXPECT_NEAR(info.nPos + int(info.nPage), info.nMax, 1);
}

TEST(PreviewLayoutScroll, DivisorKeepsTheNumbersBelowTheBound) {
  struct Case {
    PrnRect sheet;
    int divisor;
  };
  const Case cases[] = {
      {{-10000, 10000, 10000, -10000}, 1},
      {kLetter, 0},  // 0: above the bound, the smallest divisor that brings it below
  };
  for (const Case& c : cases) {
    CPreviewLayout L;
    Open(&L, {0, 0, 100, 100}, c.sheet);
    PrnRect range;
    L.GetScrollRange(&range);
    const int64_t largest = std::max(std::abs(int64_t(range.top)), std::abs(int64_t(range.bottom)));
    const int d = L.GetScrollDivisor(PVL_AXIS_VERT);
    if (c.divisor) {
      EXPECT_EQ(d, c.divisor);
    } else {
      EXPECT_LT(largest / d, 32767);
      EXPECT_GE(largest / (d - 1), 32767);
    }
  }
}

TEST(PreviewLayoutEmpty, AWindowWithoutAreaKeepsTheLastView) {
  CPreviewLayout L;
  Open(&L, {0, 0, 0, 0});
  EXPECT_EQ(L.zoomMode, PVZ_SHEET);
  EXPECT_EQ(L.GetZoom(), 0);
  L.SetZoom(2.0);
  L.ZoomIn(nullptr);
  L.ZoomOut();
  L.ScrollStep(PVL_AXIS_HORZ, PVL_PAGE_ON);
  (void)L.LayoutToWindow(1000, 1000);
  (void)L.WindowToLayout(10, 10);

  // Once it has a size the mode's fit applies; losing the size again keeps the view.
  L.history.DeleteAll();
  L.FitSheet();
  L.SetClientRect(kClient);
  CPreviewLayout fresh;
  Open(&fresh, kClient);
  EXPECT_TRUE(SameView(L.view, fresh.view));
  L.SetClientRect({0, 0, 0, 0});
  EXPECT_TRUE(SameView(L.view, fresh.view, 0));
  L.SetClientRect(kClient);
  EXPECT_TRUE(SameView(L.view, fresh.view));
}

TEST_F(PreviewLayout, CopyTakesEverythingButTheHistory) {
  L.ZoomIn(nullptr);
  CPreviewLayout copy;
  copy.PushHistory();
  copy.CopyFrom(L);
  EXPECT_TRUE(SameView(copy.view, L.view, 0));
  EXPECT_EQ(copy.baseScale, L.baseScale);
  EXPECT_EQ(copy.zoomMode, L.zoomMode);
  EXPECT_NEAR(copy.GetZoom(), L.GetZoom(), 1e-12);
  EXPECT_TRUE(copy.history.IsEmpty());
  EXPECT_EQ(L.history.GetCount(), 1);
}

}  // namespace
