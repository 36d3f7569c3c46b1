// Text panes: their length from the text, their thickness classes, that command updates never
// disable them, and their sunken look.
#include <gtest/gtest.h>

#include <string>

#include "platform/user/metrics.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/pane_bar.h"
#include "ui/frame/toolbars/text_pane_item.h"

namespace {

class TextPane : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    ASSERT_TRUE(bar_.Create(frame_));
    frame_->RecalcLayout();
    Pump();
    pane_ = new CWideButtonItem;
    pane_->bar = &bar_;
    pane_->SetTextString("Ready");
    bar_.GetCurrentSet(PANE_REGION_ROW1_LEFT)->Add(pane_);
    bar_.LayoutWindows();
  }
  void TearDown() override {
    bar_.DestroyWindow();
    ToolbarTest::TearDown();
  }
  // The pane drawn over the face colour, as a picture of its rectangle.
  Surface Drawn() {
    RECT r;
    pane_->GetRect(&r, SIDE_OWN);
    const int w = r.right - r.left, h = r.bottom - r.top;
    return DrawnPicture(w, h, [&](HDC dc) {
      CDC paint;
      paint.Attach(dc);
      paint.FillSolidRect(0, 0, w, h, GetSysColor(COLOR_BTNFACE));
      SetViewportOrgEx(dc, -r.left, -r.top, nullptr);
      pane_->Draw(&paint);
      paint.Detach();
    });
  }
  static int Length(CBarItem* item) {
    RECT r;
    item->GetRect(&r, SIDE_OWN);
    return r.right - r.left;
  }

  CPaneBar bar_;
  CWideButtonItem* pane_ = nullptr;
};

TEST_F(TextPane, ALengthBelowTheTextsWidthGrowsToItPlus4) {
  const int text = pane_->MeasureText();
  ASSERT_GT(text, 10);
  EXPECT_EQ(Length(pane_), text + 4) << "attached as long as its text";
  pane_->SetTextWidth(330);
  EXPECT_EQ(Length(pane_), 330);
  pane_->SetTextWidth(text - 5);
  EXPECT_EQ(Length(pane_), text + 4);
  pane_->SetText(std::string(40, 'W').c_str());
  pane_->SetTextWidth(0);
  EXPECT_GT(Length(pane_), text + 4);
  pane_->AttachFitText(&bar_, 0);
  EXPECT_EQ(Length(pane_), pane_->MeasureText() + 30);
}

TEST_F(TextPane, ThicknessComesInClassesAndUpdatesNeverDisable) {
  struct { int cx, cy, height; } cases[] = {{24, 22, 16}, {16, 16, 16}, {32, 30, 30}, {40, 38, 38}};
  for (auto c : cases) {
    pane_->SetSize(c.cx, c.cy);
    RECT r;
    pane_->GetRect(&r, SIDE_TOP);
    EXPECT_EQ(r.bottom - r.top, c.height) << c.cy;
  }
  pane_->Enable(FALSE);
  EXPECT_TRUE(pane_->IsEnabled());
}

TEST_F(TextPane, APaneIsTextInASunkenFrame) {
  pane_->Show(TRUE);
  pane_->SetTextWidth(80);
  RECT r;
  pane_->GetRect(&r, SIDE_OWN);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const Surface picture = Drawn();
  auto rgb = [](COLORREF c) { return uint32_t(0xFF000000u | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)); };
  EXPECT_EQ(SurfaceRow(picture, 0)[0], rgb(GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(SurfaceRow(picture, h - 1)[w - 1], rgb(GetSysColor(COLOR_BTNHIGHLIGHT)));
  int textPixels = 0;
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) textPixels += SurfaceRow(picture, y)[x] == rgb(GetSysColor(COLOR_BTNTEXT));
  EXPECT_GT(textPixels, 10);
  // Hidden, it draws nothing.
  pane_->Show(FALSE);
  const Surface hidden = Drawn();
  EXPECT_EQ(SurfaceRow(hidden, 0)[0], rgb(GetSysColor(COLOR_BTNFACE)));
}

}  // namespace
