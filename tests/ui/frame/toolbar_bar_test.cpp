// The toolbar: its button size from the font, the layout of its items in rows for each side,
// its size, the command state of its items when it shows, and what the mouse and the keys do.
#include <gtest/gtest.h>

#include "platform/backend/headless/headless.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/toolbars/toolbar_desc.h"

namespace {

TEST(ButtonSize, FromTheHeightOfTheFontsSample) {
  struct Case { int h, width, height; };
  for (const Case& c : {Case{10, 24, 22}, Case{18, 24, 22}, Case{22, 24, 22}, Case{23, 32, 30},
                        Case{30, 32, 30}, Case{31, 40, 38}}) {
    const SIZE s = ButtonSizeForTextHeight(c.h, 24, 18);
    EXPECT_EQ(s.cx, c.h < 18 ? 24 : c.width) << c.h;
    EXPECT_EQ(s.cy, c.h < 18 ? 18 : c.height) << c.h;
  }
}

// A bar without a window whose one set holds buttons of `widths` (0: a separator).
struct LooseBar {
  CAppToolbar bar;
  explicit LooseBar(const std::vector<int>& widths, int context = 0) {
    bar.buttonSets[context] = new CBarItemArray;
    Add(widths, context);
  }
  void Add(const std::vector<int>& widths, int context) {
    CBarItemArray* set = nullptr;
    if (!bar.buttonSets.Lookup(context, set)) bar.buttonSets[context] = set = new CBarItemArray;
    for (int w : widths) {
      auto* item = static_cast<CToolButtonItem*>(w ? CreateTextButtonItem() : CreateSeparatorItem());
      if (w) item->horzRect.right = w;
      set->Add(item);
    }
  }
  RECT Rect(int i) {
    RECT r;
    bar.GetCurrentSet()->GetAt(i)->GetRect(&r, SIDE_OWN);
    return r;
  }
};

TEST(Layout, OneRowDockedAcrossOneItemARowDownAndWrapsWhenFloating) {
  LooseBar loose({24, 24, 0, 24, 24});
  CAppToolbar& bar = loose.bar;
  RECT r = {0, 0, 0x7FFFFFFF, 1};
  bar.LayoutItems(r, TRUE, SIDE_TOP);
  EXPECT_EQ(CRect(r), CRect(0, 0, 24 * 4 + 7, 22));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(loose.Rect(i).top, 0) << i;
  EXPECT_EQ(loose.Rect(3).left, 55);
  const CSize docked = bar.CalcSize(SIDE_TOP);
  EXPECT_EQ(docked, CSize(24 * 4 + 7 + 4, 22 + 4)) << "CalcSize adds 4";
  // Down a side: one item a row, the separator on the row before it, 4 pixels under it.
  for (int i = 0; i < 5; ++i) bar.GetCurrentSet()->GetAt(i)->SetOrientation(SIDE_LEFT);
  r = {0, 0, 1, 0x7FFFFFFF};
  bar.LayoutItems(r, TRUE, SIDE_LEFT);
  EXPECT_EQ(loose.Rect(0).top, 0);
  EXPECT_EQ(loose.Rect(1).top, 22);
  EXPECT_EQ(loose.Rect(2).top, 22) << "the separator stays on the row of the item before it";
  EXPECT_EQ(loose.Rect(3).top, 48);
  EXPECT_EQ(r.bottom, 48 + 44);
  // Floating: rows wrap at the float width; a group broken inside ends its next row at its
  // first separator.
  LooseBar floating({24, 24, 24, 24, 0, 24, 24});
  floating.bar.floatWidthLimit = 60;
  const CSize size = floating.bar.CalcSize(SIDE_FLOATING);
  r = {0, 0, 60, 1};
  floating.bar.LayoutItems(r, TRUE, SIDE_FLOATING);
  EXPECT_EQ(floating.Rect(1).top, 0);
  EXPECT_EQ(floating.Rect(2).top, 22);
  EXPECT_EQ(floating.Rect(3).top, 22);
  EXPECT_EQ(floating.Rect(5).top, 48) << "the row after the separator";
  EXPECT_EQ(size, CSize(48 + 4, 48 + 22 + 4));
  // An empty set: one button's room.
  LooseBar empty({});
  r = {0, 0, 100, 1};
  empty.bar.LayoutItems(r, TRUE, SIDE_TOP);
  EXPECT_EQ(CRect(r), CRect(0, 0, 24, 22));
}

TEST(Layout, AContextSensitiveDockedBarKeepsItsLargestSet) {
  LooseBar loose({24, 24, 24}, 1);
  loose.Add({24}, 2);
  loose.bar.barFlags = BAR_CONTEXT_SETS;
  loose.bar.currentContext = 2;
  EXPECT_EQ(loose.bar.CalcSize(SIDE_TOP).cx, 3 * 24 + 4);
  EXPECT_EQ(loose.bar.CalcSize(SIDE_FLOATING).cx, 24 + 4) << "floating: the set shown";
  EXPECT_EQ(loose.bar.currentContext, 2);
}

using Bar = ToolbarTest;

TEST_F(Bar, ShowingTheBarUpdatesItsItemsAndAnEmptyClientLaysNothing) {
  CAppToolbar* bar = MakeBar({int(CMD_A), int(CMD_B)});
  ASSERT_NE(bar, nullptr);
  frame_->ShowControlBar(bar, FALSE, FALSE);
  Item(bar, 0)->Enable(TRUE);
  frame_->ShowControlBar(bar, TRUE, FALSE);
  EXPECT_FALSE(Item(bar, 0)->IsEnabled()) << "no handler: disabled as soon as it shows";
  const RECT before = Item(bar, 1)->horzRect;
  bar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(CRect(Item(bar, 1)->horzRect), CRect(before));
}

// Mouse messages as the bar gets them.
struct Mouse {
  CAppToolbar* bar;
  void Send(UINT message, POINT p, WPARAM keys = 0) {
    bar->SendMessage(message, keys, MAKELPARAM(p.x, p.y));
  }
};

class RecordingBar : public CAppToolbar {
 public:
  void StartDrag(POINT) override { ++drags; }
  void ToggleDocking() override { ++toggles; }
  int drags = 0, toggles = 0;
};

class CountingField : public CFocusBarItem {
 public:
  void Commit() override { ++commits; }
  void Cancel() override { ++cancels; }
  int commits = 0, cancels = 0;
};

TEST_F(Bar, InputGoesToTheItemOrToTheBar) {
  auto* bar = new RecordingBar;
  ASSERT_TRUE(bar->Create(frame_, 7, CBRS_ALIGN_TOP, 0xE800));
  bar->EnableDocking(CBRS_ALIGN_ANY);
  ToolbarFillFromIds(bar, std::vector<int>{int(CMD_A), 0, int(CMD_B)}.data(), 3);
  CBarItemArray* set = bar->GetCurrentSet();
  for (INT_PTR i = 0; i < set->GetSize(); ++i) bar->AttachItemPair(set->GetAt(i));
  frame_->DockControlBar(bar, 0xE81B);
  frame_->ShowControlBar(bar, TRUE, FALSE);
  frame_->RecalcLayout();
  Pump();
  auto* a = static_cast<CTextButtonItem*>(Item(bar, 0));
  auto* b = static_cast<CTextButtonItem*>(Item(bar, 2));
  a->Enable(TRUE);
  Mouse mouse{bar};
  // With the right button held, a left press does nothing.
  // (the button's messages taken from the queue, not dispatched, for the key state).
  auto right = [&](bool down) {
    POINT p = Centre(a);
    bar->ClientToScreen(&p);
    HeadlessMouseMove(p.x, p.y);
    HeadlessButton(BB_RIGHT, down);
    MSG msg;
    while (PeekMessageA(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {}
  };
  right(true);
  mouse.Send(WM_LBUTTONDOWN, Centre(a));
  EXPECT_FALSE(a->Pressed());
  right(false);
  // On the separator of a docked bar the bar drags; a double click toggles its docking.
  mouse.Send(WM_LBUTTONDOWN, Centre(Item(bar, 1)));
  EXPECT_EQ(bar->drags, 1);
  mouse.Send(WM_LBUTTONDBLCLK, Centre(Item(bar, 1)));
  EXPECT_EQ(bar->toggles, 1);
  // A disabled item takes nothing, and the bar neither drags nor toggles over it.
  b->Enable(FALSE);
  mouse.Send(WM_LBUTTONDOWN, Centre(b));
  mouse.Send(WM_LBUTTONDBLCLK, Centre(b));
  EXPECT_FALSE(b->Pressed());
  EXPECT_EQ(bar->drags, 1);
  EXPECT_EQ(bar->toggles, 1);
  // An enabled one is pressed and released.
  PostedCommands();
  mouse.Send(WM_LBUTTONDOWN, Centre(a));
  EXPECT_TRUE(a->Pressed());
  mouse.Send(WM_LBUTTONUP, Centre(a));
  EXPECT_EQ(PostedCommands(), std::vector<UINT>{CMD_A});
  // Measuring an owner-drawn child is not the owner's business.
  MEASUREITEMSTRUCT measure = {};
  EXPECT_EQ(bar->SendMessage(WM_MEASUREITEM, 0, LPARAM(&measure)), 0);
  // Enter commits every focusable item once and gives the focus back to the frame.
  auto* first = new CountingField;
  auto* second = new CountingField;
  for (CountingField* f : {first, second}) {
    set->Add(f);
    bar->AttachItemPair(f);
    f->Show(TRUE);
  }
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), bar, 5));
  edit.SetFocus();
  MSG enter = {edit.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_TRUE(bar->PreTranslateMessage(&enter));
  EXPECT_EQ(first->commits, 1);
  EXPECT_EQ(second->commits, 1);
  EXPECT_NE(GetFocus(), edit.m_hWnd);
  EXPECT_TRUE(GetFocus() == frame_->m_hWnd || ::IsChild(frame_->m_hWnd, GetFocus()));
  EXPECT_FALSE(::IsChild(bar->m_hWnd, GetFocus())) << "the frame has it";
  edit.DestroyWindow();
}

TEST_F(Bar, TheSizingCursorShowsOnTheLastPixelsOfAResizableSelectedItem) {
  class Pane : public CTextButtonItem {
   public:
    BOOL CanResize() const override { return TRUE; }
  };
  CAppToolbar* bar = MakeBar({int(CMD_A)});
  auto* pane = new Pane;
  bar->GetCurrentSet()->Add(pane);
  bar->AttachItemPair(pane);
  bar->LayoutInClient();
  g_barCustomizeMode = 1;
  bar->SetCustomizeItem(pane, FALSE);
  const RECT r = pane->horzRect;
  CPoint origin(0, 0);
  bar->ClientToScreen(&origin);
  auto cursorAt = [&](int x) {
    SetCursorPos(origin.x + x, origin.y + (r.top + r.bottom) / 2);
    bar->SendMessage(WM_SETCURSOR, WPARAM(bar->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  const HCURSOR sizing = LoadCursorA(0, IDC_SIZEWE), arrow = LoadCursorA(0, IDC_ARROW);
  EXPECT_EQ(cursorAt(r.right - 1), sizing);
  EXPECT_EQ(cursorAt(r.right - 3), sizing);
  EXPECT_EQ(cursorAt(r.right - 4), arrow);
  bar->barFlags |= BAR_FIXED_ITEMS;
  EXPECT_EQ(cursorAt(r.right - 1), arrow) << "a bar of fixed items";
  g_barCustomizeMode = 0;
  g_customizeItem = nullptr;
}

}  // namespace
