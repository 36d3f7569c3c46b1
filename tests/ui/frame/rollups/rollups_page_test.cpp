// The roll-ups page in a property sheet over a manager of four panels: the open roll-ups close
// while it is up and show again after; its trees show the two sides, a group of one panel as
// the panel alone; moves, new and deleted groups and renames change the manager only at OK,
// which rebuilds both sides; Ctrl+Z drops every edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/wnd/property_sheet.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/input.h"
#include "platform/controls/controls.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tests/ui/frame/rollups/rollup_fixture.h"
#include "ui/frame/rollups/rollup_group_panel.h"
#include "ui/frame/rollups/rollups_page.h"

namespace {

using Page = CCustomizeRollupsPage;

const std::string RES = std::string(LIMNER_TEST_DATA) + "/../../res/";

// Panels of their own captions; the page's strings and the customisation trees' menu.
const std::string PAGE_SCRIPT = R"lrc(
strings {
  21792 "<empty>"
  21907 "As left"
  21908 "Docked and rolled up"
  21909 "As saved"
}
dialog 31001 { rect 0 0 80 40 style 0x40000000 caption "Alpha" font 8 "DejaVu Sans" }
dialog 31002 { rect 0 0 80 40 style 0x40000000 caption "Beta" font 8 "DejaVu Sans" }
dialog 31003 { rect 0 0 80 40 style 0x40000000 caption "Gamma" font 8 "DejaVu Sans" }
dialog 31004 { rect 0 0 80 40 style 0x40000000 caption "Delta" font 8 "DejaVu Sans" }
menu 21762 {
  popup "Tree" {
    item 21763 "New" item 21764 "Rename" item 21765 "Delete" item 21766 "Up" item 21767 "Down"
    separator item 21768 "Reset" item 0xE146 "What"
  }
}
include ")lrc" + RES + "styles.lrc\"\ninclude \"" + RES + "customize_pages.lrc\"\n";

// Alpha alone on the left; on the right the group "Objects" of Beta and Gamma, and Delta.
RollupPanelDef Def(int panelId, int windowId, int side) {
  RollupPanelDef def = PageDef(panelId, windowId, side, 1);
  def.templateId = 31000 + panelId;
  def.titleId = windowId > 0 ? 7720 : 0;
  return def;
}

class RollupsPage : public RollupTest {
 protected:
  RollupsPage() : RollupTest(PAGE_SCRIPT) {}
  void SetUp() override {
    RollupTest::SetUp();
    manager_ = std::make_unique<CAppRollupManager>(frame_->m_hWnd);
    const RollupPanelDef defs[] = {Def(1, -1, 1), Def(2, 50, 2), Def(3, 50, 2), Def(4, -1, 2)};
    ASSERT_TRUE(manager_->AddPanels(defs, 4, ROLLUP_GROUP_FIRST, ROLLUP_GROUP_LAST));
    ASSERT_TRUE(manager_->OpenRollUp(1, 1, 0, 0, 0, 0, 1));
    Pump();
    ASSERT_TRUE(IsWindowVisible(Window(1)));
  }

  // The page in a sheet; `act` works on it, then `button` ends the sheet and the page goes.
  template <typename Act>
  void Run(Act act, int button) {
    {
      Page page(manager_.get());
      EXPECT_EQ(Window(1), HWND(0)) << "the open roll-up is closed";
      CPropertySheet sheet("Customize", frame_);
      sheet.AddPage(&page);
      ASSERT_TRUE(sheet.Create(frame_));
      Pump();
      ASSERT_TRUE(IsWindow(page.m_hWnd));
      act(page);
      const HWND window = sheet.m_hWnd;
      SendMessageA(window, WM_COMMAND, WPARAM(button), 0);
      Pump();
      EXPECT_FALSE(IsWindow(window));
    }
    Pump();
  }

  // The tree's items as text: "Title[Child,Child]" at the top level, joined by spaces.
  static std::string Shape(CRollupTreeWnd& tree) {
    std::string out;
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
      if (!out.empty()) out += " ";
      out += tree.GetItemText(item).GetString();
      if (HTREEITEM child = tree.GetChildItem(item)) {
        out += "[";
        for (; child; child = tree.GetNextSiblingItem(child)) {
          out += tree.GetItemText(child).GetString();
          if (tree.GetNextSiblingItem(child)) out += ",";
        }
        out += "]";
      }
    }
    return out;
  }
  // A side of the manager in the same form, its groups' sides checked.
  static std::string Shape(const CRollupPanelArray& set, int side) {
    std::string out;
    for (CRollupGroupPanel* w : set) {
      EXPECT_EQ(w->m_side, side) << w->GetTitle().GetString();
      if (!out.empty()) out += " ";
      if (w->m_pages.size() == 1) {
        out += w->m_pages[0]->GetCaption().GetString();
        continue;
      }
      out += w->GetTitle().GetString();
      out += "[";
      for (size_t i = 0; i < w->m_pages.size(); ++i)
        out += (i ? "," : "") + std::string(w->m_pages[i]->GetCaption().GetString());
      out += "]";
    }
    return out;
  }
  static HTREEITEM Item(CRollupTreeWnd& tree, const char* text) {
    return tree.FindItemByText(text, nullptr);
  }
  static POINT Middle(CRollupTreeWnd& tree, HTREEITEM item) {
    RECT r;
    EXPECT_TRUE(tree.GetItemRect(item, &r, TRUE));
    POINT p = {r.left + 4, (r.top + r.bottom) / 2};
    ClientToScreen(tree.m_hWnd, &p);
    return p;
  }
  static void Click(Page& page, int id) {
    SendMessageA(GetDlgItem(page.m_hWnd, id), BM_CLICK, 0, 0);
  }
};

TEST_F(RollupsPage, TheTreesShowBothSidesAndCancelLeavesTheManagerAsItWas) {
  CRollupGroupPanel* objects = manager_->m_right[0];
  Run(
      [&](Page& page) {
        EXPECT_EQ(Shape(page.m_firstTree), "Alpha") << "a group of one panel is the panel";
        EXPECT_EQ(Shape(page.m_secondTree), "Objects[Beta,Gamma] Delta");
        EXPECT_EQ(SendDlgItemMessageA(page.m_hWnd, Page::ID_ARRANGEMENT, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(SendDlgItemMessageA(page.m_hWnd, Page::ID_ARRANGEMENT, CB_GETCURSEL, 0, 0),
                  manager_->m_startupMode);
        // The button the first tree's items enable moves its caret item to the other side.
        page.m_firstTree.SelectItem(Item(page.m_firstTree, "Alpha"));
        page.m_secondTree.SelectItem(Item(page.m_secondTree, "Delta"));
        Click(page, Page::ID_TO_SECOND);
        EXPECT_EQ(Shape(page.m_firstTree), "");
        EXPECT_EQ(Shape(page.m_secondTree), "Objects[Beta,Gamma] Delta Alpha");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page.m_hWnd, Page::ID_TO_SECOND)));
      },
      IDCANCEL);
  EXPECT_EQ(Shape(manager_->m_left, 1), "Alpha");
  EXPECT_EQ(Shape(manager_->m_right, 2), "Objects[Beta,Gamma] Delta");
  EXPECT_EQ(manager_->m_right[0], objects);
  EXPECT_TRUE(IsWindowVisible(Window(1))) << "shown again";
  EXPECT_EQ(Window(2), HWND(0)) << "what was closed stays closed";
}

// OK rebuilds both sides: a panel alone becomes a group of its own again, a group moved keeps
// its object and takes the side it went to, a rename is the group's title.
TEST_F(RollupsPage, OkRebuildsBothSidesFromTheTrees) {
  CRollupGroupPanel* objects = manager_->m_right[0];
  Run(
      [&](Page& page) {
        CRollupTreeWnd& first = page.m_firstTree;
        CRollupTreeWnd& second = page.m_secondTree;
        // The group to the left after Alpha, by a pick-up and a put-down.
        page.MoveItem(&second, Item(second, "Objects"), &first, Item(first, "Alpha"));
        EXPECT_EQ(Shape(first), "Alpha Objects[Beta,Gamma]");
        // Ctrl+Shift+Up moves Gamma before Beta; Delta goes into the group after Beta.
        first.SelectItem(Item(first, "Gamma"));
        first.MoveUp();
        page.MoveItem(&second, Item(second, "Delta"), &first, Item(first, "Beta"));
        EXPECT_EQ(Shape(first), "Alpha Objects[Gamma,Beta,Delta]");
        EXPECT_EQ(Shape(second), "");
        // Renamed in place; the arrangement chosen.
        const HTREEITEM group = Item(first, "Objects");
        first.EditLabel(group);
        SetWindowTextA(first.GetEditControl(), "  Mine ");
        first.SendMessage(TVM_ENDEDITLABELNOW, FALSE, 0);
        EXPECT_EQ(Shape(first), "Alpha Mine[Gamma,Beta,Delta]");
        SendDlgItemMessageA(page.m_hWnd, Page::ID_ARRANGEMENT, CB_SETCURSEL, 1, 0);
        SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(Page::ID_ARRANGEMENT, CBN_SELCHANGE),
                     LPARAM(GetDlgItem(page.m_hWnd, Page::ID_ARRANGEMENT)));
      },
      IDOK);
  EXPECT_EQ(Shape(manager_->m_left, 1), "Alpha Mine[Gamma,Beta,Delta]");
  EXPECT_EQ(manager_->m_left[1], objects);
  EXPECT_EQ(manager_->FindRollUp(2)->m_window, objects);
  EXPECT_TRUE(manager_->m_right.empty());
  EXPECT_EQ(manager_->m_startupMode, 1);
  for (CRollupGroupPanel* w : manager_->m_left) {
    EXPECT_EQ(w->m_shown, 1);
    EXPECT_EQ(w->m_docked, 1);
    EXPECT_TRUE(w->m_hWnd && IsWindowVisible(w->m_hWnd)) << "shown again, docked and rolled up";
  }
}

TEST_F(RollupsPage, GroupsAreMadeFilledDeletedAndTheirTitlesKeptApart) {
  Run(
      [&](Page& page) {
        CRollupTreeWnd& second = page.m_secondTree;
        // A new group after the caret item is named by the first free number, and empty.
        second.SelectItem(Item(second, "Objects"));
        page.m_activeTree = &second;
        Click(page, Page::ID_NEW_GROUP);
        second.SendMessage(TVM_ENDEDITLABELNOW, TRUE, 0);
        EXPECT_EQ(Shape(second), "Objects[Beta,Gamma] Group 1[<empty>] Delta");
        EXPECT_TRUE(second.HasEmptyGroup());
        // A title another group has is refused, and so is an empty one.
        for (const char* title : {"Objects", "   "}) {
          const size_t boxes = app_->boxes.size();
          const HTREEITEM made = Item(second, "Group 1");
          second.EditLabel(made);
          SetWindowTextA(second.GetEditControl(), title);
          second.SendMessage(TVM_ENDEDITLABELNOW, FALSE, 0);
          ASSERT_EQ(app_->boxes.size(), boxes + 1) << title;
          EXPECT_NE(app_->boxes.back().find("title of its own"), std::string::npos);
          second.SendMessage(TVM_ENDEDITLABELNOW, TRUE, 0);
          EXPECT_EQ(second.GetItemText(made), "Group 1");
        }
        // The group put down on the empty group's placeholder gives it its panels.
        const HTREEITEM placeholder = second.GetChildItem(Item(second, "Group 1"));
        page.MoveItem(&second, Item(second, "Objects"), &second, placeholder);
        EXPECT_EQ(Shape(second), "Group 1[Beta,Gamma] Delta");
        EXPECT_FALSE(second.HasEmptyGroup());
        // Deleting the group leaves its panels where it stood.
        second.SelectItem(Item(second, "Group 1"));
        SendMessageA(second.m_hWnd, WM_KEYDOWN, VK_DELETE, 0);
        EXPECT_EQ(Shape(second), "Beta Gamma Delta");
        // Ctrl+Z: the trees as the page opened.
        SendMessageA(second.m_hWnd, WM_CHAR, 0x1A, 0);
        EXPECT_EQ(Shape(second), "Objects[Beta,Gamma] Delta");
        EXPECT_EQ(Shape(page.m_firstTree), "Alpha");
      },
      IDOK);
  EXPECT_EQ(Shape(manager_->m_right, 2), "Objects[Beta,Gamma] Delta");
}

// Leaving with an empty group asks first; Cancel keeps the page, OK drops the group.
TEST_F(RollupsPage, AnEmptyGroupIsDroppedOnlyWhenTheUserAgrees) {
  Run(
      [&](Page& page) {
        page.m_activeTree = &page.m_firstTree;
        page.m_firstTree.NewGroup();
        page.m_firstTree.SendMessage(TVM_ENDEDITLABELNOW, TRUE, 0);
        app_->answers = {IDCANCEL};
        EXPECT_FALSE(page.OnKillActive());
        ASSERT_FALSE(app_->boxes.empty());
        EXPECT_NE(app_->boxes.back().find("not kept"), std::string::npos);
        app_->answers = {IDOK};
      },
      IDOK);
  EXPECT_EQ(Shape(manager_->m_left, 1), "Alpha");
}

// Drags move groups and panels between the trees; a group is not dropped into itself, and
// only the page's own drags are taken.
TEST_F(RollupsPage, DragsMoveItemsBetweenTheTrees) {
  Run(
      [&](Page& page) {
        CRollupTreeWnd& first = page.m_firstTree;
        CRollupTreeWnd& second = page.m_secondTree;
        Drag(Middle(second, Item(second, "Objects")), Middle(second, Item(second, "Gamma")));
        EXPECT_EQ(Shape(second), "Objects[Beta,Gamma] Delta") << "not into itself";
        EXPECT_EQ(page.m_pendingItem, nullptr);
        Drag(Middle(second, Item(second, "Objects")), Middle(first, Item(first, "Alpha")));
        EXPECT_EQ(Shape(first), "Alpha Objects[Beta,Gamma]");
        EXPECT_EQ(Shape(second), "Delta");
        Drag(Middle(second, Item(second, "Delta")), Middle(first, Item(first, "Beta")));
        EXPECT_EQ(Shape(first), "Alpha Objects[Beta,Delta,Gamma]");
        EXPECT_EQ(Shape(second), "");

        const DragBlock foreign = {DragProcessId(), manager_->m_serial, 0};
        page.m_firstTree.m_target = Item(first, "Alpha");
        page.m_firstTree.PickUp();
        page.m_firstTree.m_target = nullptr;
        CDragDropTarget& target = page.m_secondTree;
        EXPECT_FALSE(target.AcceptsData(foreign));
        EXPECT_TRUE(target.AcceptsData({DragProcessId(), page.DragSerial(), 0}));
        EXPECT_FALSE(target.AcceptsData({DragProcessId() + 1, page.DragSerial(), 0}));
        page.CancelPending();
      },
      IDCANCEL);
}

TEST_F(RollupsPage, NewGroupNamesRunOutAfterAThousand) {
  Run(
      [&](Page& page) {
        CRollupTreeWnd& first = page.m_firstTree;
        EXPECT_EQ(page.NewGroupName(), "Group 1");
        for (int n = 1; n <= 1000; ++n) {
          if (n == 7) continue;
          first.InsertTreeItem(("Group " + std::to_string(n)).c_str(), TVI_ROOT, TVI_LAST, 0, 0,
                               0, 0);
        }
        EXPECT_EQ(page.NewGroupName(), "Group 7");
        first.InsertTreeItem("Group 7", TVI_ROOT, TVI_LAST, 0, 0, 0, 0);
        EXPECT_EQ(page.NewGroupName(), "");
        SendMessageA(first.m_hWnd, WM_CHAR, 0x1A, 0);
      },
      IDCANCEL);
}

}  // namespace
