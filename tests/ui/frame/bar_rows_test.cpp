// Toolbars in rows on the dock sides: stored places put back row by row, bars that overhang
// their dock bar wrapped onto a new row (clear of the lead bar), and the button-set operations
// that removing, copying and new toolbars go through.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/toolbars/button_item.h"
#include "ui/frame/toolbars/dock_layout.h"
#include "ui/frame/toolbars/frame_bar_list.h"
#include "ui/frame/toolbars/toolbar_edit.h"
#include "ui/frame/toolbars/toolbar_registry.h"

namespace {

using BarRows = ToolbarTest;
using BarSetEdits = ToolbarTest;

CRect DockRect(CAppToolbar* bar) {
  RECT r;
  BarDockRect(bar, &r, false);
  return r;
}

void Store(CAppToolbar* bar, UINT dockBarId, RECT rect) {
  bar->stored = {dockBarId, SIDE_FLOATING, rect, {0, 0}};
  bar->dockSide = SideOfDockBar(dockBarId);
}

std::vector<UINT> Commands(CAppToolbar* bar) {
  std::vector<UINT> ids;
  for (INT_PTR i = 0; i < bar->GetCurrentSet()->GetSize(); ++i)
    ids.push_back(bar->GetCurrentSet()->GetAt(i)->commandId);
  return ids;
}

TEST_F(BarRows, StoredPlacesComeBackRowByRow) {
  CAppToolbar* right = MakeBar({int(CMD_A), int(CMD_B)}, SIDE_TOP, 1);
  CAppToolbar* left = MakeBar({int(CMD_C)}, SIDE_TOP, 2);
  CAppToolbar* upper = MakeBar({int(CMD_A)}, SIDE_LEFT, 3);
  CAppToolbar* further = MakeBar({int(CMD_B)}, SIDE_LEFT, 4);
  Store(right, DOCKBAR_TOP, {150, 0, 198, 26});
  Store(left, DOCKBAR_TOP, {0, 0, 24, 26});
  Store(further, DOCKBAR_LEFT, {30, 0, 56, 30});
  Store(upper, DOCKBAR_LEFT, {0, 40, 26, 70});

  CDockLayout layout;
  layout.Init(frame_, GetFrameBarList(frame_));
  layout.Collect(true);
  ASSERT_EQ(layout.sides[0].rows.size(), 1u);
  EXPECT_EQ(layout.sides[0].rows[0]->rowBars, (std::vector<CAppToolbar*>{left, right}));
  ASSERT_EQ(layout.sides[2].rows.size(), 2u) << "rows across the left side go by x";
  EXPECT_EQ(layout.sides[2].rows[0]->rowBars, std::vector<CAppToolbar*>{upper});
  EXPECT_EQ(layout.sides[2].rows[1]->rowBars, std::vector<CAppToolbar*>{further});

  layout.ApplyStored();
  frame_->RecalcLayout();
  Pump();
  EXPECT_EQ(DockRect(left).top, DockRect(right).top);
  EXPECT_LT(DockRect(left).left, DockRect(right).left) << "the left one first";
  EXPECT_GT(DockRect(further).left, DockRect(upper).left) << "a later row";
}

// A row of two bars on the top side, the second `overhang` pixels short of the dock bar's end
// once the frame is narrowed; whether it then stands on a row of its own.
class BarWrap : public ToolbarTest {
 protected:
  bool Wraps(int shown, bool lead, bool leadHidden = false) {
    CAppToolbar* first = MakeBar(std::vector<int>(8, int(CMD_A)), SIDE_TOP, 1);
    CAppToolbar* second = MakeBar({int(CMD_B), int(CMD_C)}, SIDE_TOP, 2);
    CAppToolbar* leading = nullptr;
    CRect join;
    first->GetWindowRect(join);
    join.OffsetRect(join.Width(), 0);
    FrameDockBar(frame_, second, DOCKBAR_TOP, &join);
    frame_->RecalcLayout();
    CRect r = DockRect(first);
    CRect s = DockRect(second);
    EXPECT_EQ(r.top, s.top) << "one row";
    if (lead) {
      // A lead bar of the frame's (not one of its listed toolbars) at the row's end, higher
      // than the row's toolbars.
      leading = MakeBar({int(CMD_D)}, SIDE_TOP, 3);
      RemoveFromFrameList(leading);
      leading->SetButtonSizeFromFont(24, 60);
      leading->ApplyButtonSize();
      CRect end;
      second->GetWindowRect(end);
      end.OffsetRect(end.Width(), 0);
      FrameDockBar(frame_, leading, DOCKBAR_TOP, &end);
      frame_->RecalcLayout();
      FrameLeadBarRegister(leading);
      if (leadHidden) frame_->ShowControlBar(leading, FALSE, FALSE);
    }
    // The frame narrowed so that `shown` pixels of the second bar stay within the dock bar.
    CRect dock, frame;
    FrameDockBarForSide(frame_)->GetWindowRect(dock);
    frame_->GetWindowRect(frame);
    CRect b;
    second->GetWindowRect(b);
    frame_->MoveWindow(frame.left, frame.top, frame.Width() - (dock.right - b.left) + shown,
                       frame.Height());
    frame_->RecalcLayout();
    Pump();
    ReDockRows(frame_);
    Pump();
    after_ = DockRect(second);
    if (leading) {
      leadRect_ = DockRect(leading);
      AddToFrameList(leading);  // so that the frame's end deletes it with the others
    }
    return after_.top > r.top;
  }
  static CControlBar* FrameDockBarForSide(CFrameWnd* frame) {
    return frame->GetControlBar(DOCKBAR_TOP);
  }
  CRect after_, leadRect_;
};

TEST_F(BarWrap, ABarShowingLessThan20PixelsMovesToANewRow) {
  EXPECT_TRUE(Wraps(19, false));
  EXPECT_LE(after_.left, 0) << "at the start of the row";
}

TEST_F(BarWrap, ABarShowing20PixelsStays) { EXPECT_FALSE(Wraps(20, false)); }

TEST_F(BarWrap, ANewRowInsideTheLeadBarStartsBelowIt) {
  EXPECT_TRUE(Wraps(10, true));
  EXPECT_GE(after_.top, leadRect_.bottom - 2);
}

TEST_F(BarWrap, AHiddenLeadBarCountsAsNone) {
  EXPECT_TRUE(Wraps(10, true, true));
  EXPECT_EQ(FrameLeadBar(frame_), nullptr);
}

TEST_F(BarSetEdits, RemovingLeavesNoSeparatorAtAnEndAndNoneDoubled) {
  struct Case {
    std::vector<int> ids;
    int removed;
    std::vector<UINT> left;
  };
  const Case cases[] = {
      {{int(CMD_A), 0, int(CMD_B)}, 2, {CMD_A}},
      {{int(CMD_A), 0, int(CMD_B), 0, int(CMD_C)}, 2, {CMD_A, 0, CMD_C}},
      {{int(CMD_A), 0, int(CMD_B)}, 0, {CMD_B}},
  };
  int barId = 10;
  for (const Case& c : cases) {
    CAppToolbar* bar = MakeBar(c.ids, SIDE_TOP, barId++);
    bar->ToolbarRemoveItem(Item(bar, c.removed));
    EXPECT_EQ(Commands(bar), c.left) << "removing " << c.removed;
  }
}

TEST_F(BarSetEdits, ACopyKeepsTheItemsState) {
  CAppToolbar* from = MakeBar({int(CMD_A)}, SIDE_TOP, 1);
  CAppToolbar* to = MakeBar({int(CMD_B)}, SIDE_TOP, 2);
  auto* button = static_cast<CTextButtonItem*>(Item(from, 0));
  button->text = "Own";
  button->customText = 1;
  button->showText = 1;
  button->horzRect.right = button->horzRect.left + 57;
  CBarItem* copy = ToolbarInsertCopy(to, 0, button, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Commands(to), (std::vector<UINT>{CMD_A, CMD_B}));
  auto* made = static_cast<CTextButtonItem*>(copy);
  EXPECT_EQ(made->text, "Own");
  EXPECT_EQ(made->showText, 1);
  EXPECT_EQ(made->horzRect.right - made->horzRect.left, 57);
  EXPECT_EQ(made->bar, to);
}

TEST_F(BarSetEdits, ANewToolbarFloatsWhereAskedWithTheNextFreeId) {
  MakeBar({int(CMD_A)}, SIDE_TOP, 1);
  ASSERT_TRUE(ToolbarCreateNew(frame_, "Mine", 24, 22, 150, 160, true, Item(FindBarById(1, frame_), 0)));
  CAppToolbar* made = FindBarById(2, frame_);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsFloating());
  CRect window;
  made->GetParentFrame()->GetWindowRect(window);
  EXPECT_EQ(window.TopLeft(), CPoint(150, 160));
  EXPECT_EQ(made->prevDockSide, SIDE_TOP);
  EXPECT_EQ(made->GetBarTitle(), "Mine");
  EXPECT_EQ(Commands(made), std::vector<UINT>{CMD_A});
}

}  // namespace
