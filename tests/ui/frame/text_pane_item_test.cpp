// Text panes: their length from the text, their thickness classes, that command updates never
// disable them, and their sunken look; the lock keys', the clock's and the date's panes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/timer.h"
#include "tests/foundation/res_fixture.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/pane_bar.h"
#include "ui/frame/toolbars/clock_items.h"
#include "ui/frame/toolbars/lock_key_item.h"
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
  // The pane (or `item`) drawn over the face colour, as a picture of its rectangle.
  Surface Drawn(CBarItem* item = nullptr) {
    if (item == nullptr) item = pane_;
    RECT r;
    item->GetRect(&r, SIDE_OWN);
    const int w = r.right - r.left, h = r.bottom - r.top;
    return DrawnPicture(w, h, [&](HDC dc) {
      CDC paint;
      paint.Attach(dc);
      paint.FillSolidRect(0, 0, w, h, GetSysColor(COLOR_BTNFACE));
      SetViewportOrgEx(dc, -r.left, -r.top, nullptr);
      item->Draw(&paint);
      paint.Detach();
    });
  }
  static int Length(CBarItem* item) {
    RECT r;
    item->GetRect(&r, SIDE_OWN);
    return r.right - r.left;
  }

  static uint32_t Rgb(COLORREF c) {
    return 0xFF000000u | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
  }
  // The pixels of the pane's inside in the colour `c`.
  static int Count(const Surface& s, COLORREF c) {
    int n = 0;
    for (int y = 1; y < s.height - 1; ++y)
      for (int x = 1; x < s.width - 1; ++x) n += SurfaceRow(s, y)[x] == Rgb(c);
    return n;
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
  EXPECT_EQ(SurfaceRow(picture, 0)[0], Rgb(GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(SurfaceRow(picture, h - 1)[w - 1], Rgb(GetSysColor(COLOR_BTNHIGHLIGHT)));
  EXPECT_GT(Count(picture, GetSysColor(COLOR_BTNTEXT)), 10);
  // Hidden, it draws nothing.
  pane_->Show(FALSE);
  const Surface hidden = Drawn();
  EXPECT_EQ(SurfaceRow(hidden, 0)[0], Rgb(GetSysColor(COLOR_BTNFACE)));
}

// A lock key's pane shows its text plainly while the key is on and embossed while it is off; a
// press turns the key: Caps Lock by a press and release that reach the keyboard's window, Num
// Lock through the keyboard state with no key at all.
TEST_F(TextPane, LockKeysShowTheirStateAndAPressTurnsThem) {
  const ScopedResModule texts("strings {\n  21960 \"CAPS\"\n  21961 \"NUM\"\n}\n");
  BackendGet()->SetLockKeys(0);
  for (CBarItem* (*create)() : {CreateCapsLockItem, CreateNumLockItem}) {
    auto* pane = static_cast<CLockKeyItem*>(create());
    pane->bar = &bar_;
    bar_.GetCurrentSet(PANE_REGION_ROW1_LEFT)->Add(pane);
    bar_.LayoutWindows();
    pane->Show(TRUE);
    EXPECT_STREQ(pane->paneText, pane->virtualKey == VK_CAPITAL ? "CAPS" : "NUM");
    pane->Refresh();
    EXPECT_EQ(pane->keyOn, 0);
    const Surface off = Drawn(pane);
    EXPECT_EQ(Count(off, GetSysColor(COLOR_BTNTEXT)), 0) << "embossed";
    EXPECT_GT(Count(off, GetSysColor(COLOR_BTNSHADOW)), 10);

    SetFocus(frame_->m_hWnd);
    EXPECT_EQ(pane->OnButtonDown(0, 0, 0), 1);
    MSG m;
    const bool keyed = PeekMessageA(&m, 0, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE) != 0;
    const bool caps = pane->virtualKey == VK_CAPITAL;
    EXPECT_EQ(keyed, caps) << pane->virtualKey;
    if (keyed) { EXPECT_EQ(m.wParam, (WPARAM)VK_CAPITAL); }
    EXPECT_EQ(BackendGet()->LockKeys(), caps ? UINT(LOCK_CAPS) : UINT(LOCK_NUM));
    pane->Refresh();
    EXPECT_EQ(pane->keyOn, 1);
    EXPECT_GT(Count(Drawn(pane), GetSysColor(COLOR_BTNTEXT)), 10) << "plain";
    BackendGet()->SetLockKeys(0);
    Pump();
  }
}

// The clock shows the time and the date the long date; both tell the two in their tooltip and
// prompt, except while a drag would customise the bar, when a press is the bar's too. The
// clock's minute timer lives as long as the pane.
TEST_F(TextPane, TheClockAndTheDateShowNowAndTellBothInTheirTip) {
  const ScopedResModule texts("strings {\n  21976 \"Date\"\n}\n");
  auto* clock = static_cast<CClockItem*>(CreateClockItem());
  auto* date = static_cast<CClockItem*>(CreateDateItem());
  EXPECT_STREQ(date->paneText, "Date");
  clock->Attach(&bar_, 0);
  date->Attach(&bar_, 0);
  const UINT_PTR timer = clock->timerId;
  EXPECT_NE(timer, 0u);
  EXPECT_EQ(date->timerId, 0u) << "the date has no timer";
  // Read around each call: the minute may turn between them.
  auto now = [](CString (*text)(), const std::function<CString()>& shown) {
    const CString before = text();
    const CString seen = shown();
    return seen == before || seen == text();
  };
  EXPECT_TRUE(now(ClockTimeText, [&] { clock->Refresh(); return clock->paneText; }));
  EXPECT_TRUE(now(ClockDateText, [&] { date->Refresh(); return date->paneText; }));
  EXPECT_FALSE(ClockTimeText().IsEmpty());
  EXPECT_FALSE(ClockDateText().IsEmpty());
  for (CClockItem* pane : {clock, date}) {
    CString tip, prompt;
    pane->GetTooltipText(tip);
    pane->GetPromptText(prompt);
    EXPECT_EQ(tip, ClockTimeText() + "  " + ClockDateText());
    EXPECT_EQ(prompt, tip);
    g_barCustomizeMode = 1;
    EXPECT_EQ(pane->OnButtonDown(0, 0, 0), 0) << "a drag of the bar";
    pane->GetTooltipText(tip);
    EXPECT_NE(tip, ClockTimeText() + "  " + ClockDateText());
    g_barCustomizeMode = 0;
  }
  EXPECT_EQ(clock->OnButtonDown(0, 0, 0), 1) << "taken";
  clock->Delete();
  date->Delete();
  EXPECT_FALSE(KillTimer(0, timer)) << "killed with its pane";
}

// The clock's minute timer runs the application's idle update (count 0), in which every bar
// refreshes its panes: once a minute and not before.
TEST_F(TextPane, TheClocksTimerRunsTheIdleUpdateOnceAMinute) {
  HeadlessClockStart(1000);
  auto* clock = static_cast<CClockItem*>(CreateClockItem());
  clock->Attach(&bar_, 0);
  Pump();
  app_->idleCounts.clear();
  HeadlessClockAdvance(59999);
  Pump();
  EXPECT_TRUE(app_->idleCounts.empty());
  HeadlessClockAdvance(1);
  Pump();
  EXPECT_EQ(app_->idleCounts, std::vector<LONG>{0});
  HeadlessClockAdvance(60000);
  Pump();
  EXPECT_EQ(app_->idleCounts, (std::vector<LONG>{0, 0}));
  clock->Delete();
  HeadlessClockStop();
}

}  // namespace
