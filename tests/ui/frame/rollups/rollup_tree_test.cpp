// The page tree of a roll-up group: items found by title, the page switched by the tree,
// renaming the group, and pages and groups dragged between windows, torn off over no window
// and refused from elsewhere.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/paint.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/frame/rollups/rollup_fixture.h"

namespace {

// A floating page titled "Title" (template 30983) or "Other" (30984) instead of "Page".
RollupPanelDef TitledDef(int panelId, int windowId, UINT templateId = 30983) {
  // Side 2 with docked 0: the window floats but still belongs to the manager's right list. Only
  // the template differs from PageDef, so the page keeps its command and RecordingPage.
  RollupPanelDef def = PageDef(panelId, windowId, 2, 0);
  def.templateId = templateId;
  return def;
}

class RollupTreeTest : public RollupTest {
 protected:
  // A floating group of pages 901 ("Page", current) and 902 ("Title") at (150, 120), and a
  // floating window of page 903 ("Other") at (450, 120).
  void MakeTwoWindows() {
    // 901 and 902 share window id 95 and so form a group, while -1 gives 903 a window of its own.
    CRollupManager& m = Manager({PageDef(901, 95, 2, 0), TitledDef(902, 95), TitledDef(903, -1, 30984)});
    ASSERT_TRUE(m.OpenRollUp(901, 1, 0, 1, 150, 120, 1));
    ASSERT_TRUE(m.OpenRollUp(903, 1, 0, 1, 450, 120, 1));
    group = WindowOf(901);
    single = WindowOf(903);
    // The tests take screen positions from these windows, so their heights must have settled
    // before a drag is aimed at them.
    FinishAnimation(group);
    FinishAnimation(single);
  }
  HTREEITEM ItemOf(CRollupGroupPanel* w, const char* text) {
    // The search covers only what lies below the root, so a group whose title equals a page's
    // title is not found in its place.
    return w->m_tree.FindItemByText(text, w->m_tree.Root());
  }
  // The middle of an item's text on the screen.
  POINT Middle(CRollupGroupPanel* w, HTREEITEM item) {
    RECT r;
    // TRUE asks for the rectangle of the text alone, so 4 pixels in from its left edge is on the
    // label. The result is in the tree's coordinates, and the simulated mouse needs screen ones.
    EXPECT_TRUE(w->m_tree.GetItemRect(item, &r, TRUE));
    POINT p = {r.left + 4, (r.top + r.bottom) / 2};
    ClientToScreen(w->m_tree.m_hWnd, &p);
    return p;
  }
  POINT ClientMiddle(CRollupGroupPanel* w) {
    RECT r;
    GetWindowRect(w->m_hWnd, &r);
    // Centred across the window but 10 pixels above its bottom edge, which in a group is over the
    // page and clear of the tree above it.
    return {(r.left + r.right) / 2, r.bottom - 10};
  }
  // Gives the ids in the window's own page order, so comparisons check where a page was inserted
  // as well as that it is there.
  std::vector<int> Ids(CRollupGroupPanel* w) {
    std::vector<int> ids;
    for (CTreeRollupPanel* page : w->m_pages) ids.push_back(page->m_panelId);
    return ids;
  }

  // Both belong to the manager. A drop that empties a window destroys it, and the pointer must not
  // be followed afterwards.
  CRollupGroupPanel* group = nullptr;
  CRollupGroupPanel* single = nullptr;
};

TEST_F(RollupTreeTest, ASearchByTextGoesDepthFirstAndMindsTheCase) {
  CCommandTreeWnd tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, {0, 0, 200, 200}, frame_, 300));
  // The tree is A with a child "x", then a second "x" beside A. A search by levels would meet the
  // outer "x" first; going depth first meets the inner one.
  const HTREEITEM a = tree.InsertTreeItem("A", TVI_ROOT, TVI_LAST, 1, 0, 0, 1);
  const HTREEITEM inner = tree.InsertTreeItem("x", a, TVI_LAST, 0, 0, 0, 2);
  const HTREEITEM later = tree.InsertTreeItem("x", TVI_ROOT, TVI_LAST, 0, 0, 0, 3);
  EXPECT_EQ(tree.FindItemByText("x", nullptr), inner) << "the child before its parent's sibling";
  EXPECT_EQ(tree.FindItemByText("X", nullptr), nullptr);
  EXPECT_EQ(tree.FindItemByText("A", a), nullptr) << "only below the start";
  // A copy from a record keeps its text and takes the data given instead of the record's.
  TVITEMA record = {};
  record.pszText = const_cast<LPSTR>("copy");
  record.lParam = 9;
  // The record carries 9 and the call 5, and the item ends up with 5.
  const HTREEITEM copy = tree.InsertItemFrom(record, later, TVI_LAST, 5);
  EXPECT_EQ(tree.GetItemTextOf(copy), "copy");
  EXPECT_EQ(tree.GetItemDataOf(copy), 5u);
  EXPECT_EQ(tree.CountChildren(later), 1);
  // The window goes while the local tree object still exists; left to the frame, it would outlive
  // the object.
  tree.DestroyWindow();
}

TEST_F(RollupTreeTest, TheTreeListsThePagesByTitleAndTwoOfOneTitleActOnTheFirst) {
  // 911 and 912 use the same template and so share the title "Page", which makes a look-up by
  // title ambiguous.
  CRollupManager& m = Manager({PageDef(911, 96, 2, 0), PageDef(912, 96, 2, 0), TitledDef(913, 96)});
  ASSERT_TRUE(m.OpenRollUp(911, 1, 0, 1, 150, 120, 1));
  CRollupGroupPanel* w = WindowOf(911);
  CRollupPageTree& tree = w->m_tree;
  ASSERT_NE(tree.Root(), nullptr);
  EXPECT_STREQ(tree.GetItemText(tree.Root()), w->m_title);
  std::vector<CString> texts;
  for (HTREEITEM i = tree.GetChildItem(tree.Root()); i; i = tree.GetNextSiblingItem(i))
    texts.push_back(tree.GetItemText(i));
  EXPECT_EQ(texts, (std::vector<CString>{"Page", "Page", "Title"}));
  EXPECT_EQ(tree.SelectedPage(), m.FindRollUp(911));

  // Page 912 shares 911's title: selecting it finds 911's item, removing it removes that one.
  CTreeRollupPanel* first = m.FindRollUp(911);
  CTreeRollupPanel* second = m.FindRollUp(912);
  EXPECT_TRUE(tree.SelectPage(second));
  EXPECT_EQ(tree.SelectedPage(), first);
  // Removal also goes by title: the first "Page" item, which is 911's, disappears, and the
  // remaining one still carries 912 as its data.
  w->RemovePage(second);
  const HTREEITEM left = ItemOf(w, "Page");
  EXPECT_EQ(tree.GetItemData(left), DWORD_PTR(second));
  EXPECT_EQ(tree.CountChildren(tree.Root()), 2);
  // The item left names the page that went: choosing it keeps this window's page current and
  // puts the tree in step again.
  w->m_current = first;
  // The item's data is page 912, which is no longer in this window, so the choice must not make it
  // current.
  tree.SelectItem(left);
  EXPECT_EQ(w->CurrentPage(), first);
  EXPECT_EQ(tree.SelectedPage(), first);
  // Gives 912 a window again before TearDown resets the manager.
  w->AddPage(second);
}

TEST_F(RollupTreeTest, SelectingAnItemClosesTheCurrentPageAndShowsItsOwnTheRootTheFirst) {
  MakeTwoWindows();
  CRollupManager& m = *manager_;
  CRollupPageTree& tree = group->m_tree;
  ASSERT_EQ(m.IsPageOpen(901), 1);
  tree.SelectItem(ItemOf(group, "Title"));
  EXPECT_EQ(m.IsPageOpen(901), 0);
  EXPECT_EQ(m.IsPageOpen(902), 1);
  EXPECT_EQ(group->CurrentPage(), m.FindRollUp(902));
  // The root stands for no page of its own. Choosing it goes to the first page, and the selection
  // moves on from the root to that page's item.
  tree.SelectItem(tree.Root());
  EXPECT_EQ(group->CurrentPage(), m.FindRollUp(901));
  EXPECT_EQ(tree.SelectedPage(), m.FindRollUp(901));
  // Rolled up, the tree's selection changes no page.
  group->RollUpFrame(true);
  // The tree can still be selected in code while rolled up, so the handler itself has to leave the
  // current page alone.
  tree.SelectItem(ItemOf(group, "Title"));
  EXPECT_EQ(group->CurrentPage(), m.FindRollUp(901));
}

TEST_F(RollupTreeTest, ARenameToNothingOrAnotherGroupsTitleIsRefusedAndTheEditOpensAgain) {
  // Two groups without titles, so they are given "Group 1" and "Group 2", and the second supplies
  // a title that is already taken.
  CRollupManager& m = Manager({PageDef(921, 97, 2, 0), PageDef(922, 97, 2, 0),
                               PageDef(923, 98, 2, 0), PageDef(924, 98, 2, 0)});
  ASSERT_TRUE(m.OpenRollUp(921, 1, 0, 1, 150, 120, 1));
  ASSERT_TRUE(m.OpenRollUp(923, 1, 0, 1, 450, 120, 1));
  CRollupGroupPanel* w = WindowOf(921);
  EXPECT_STREQ(w->m_title, "Group 1");
  EXPECT_STREQ(WindowOf(923)->m_title, "Group 2");
  CRollupPageTree& tree = w->m_tree;
  EXPECT_EQ(tree.EditLabel(ItemOf(w, "Page")), nullptr) << "only the root is renamed";

  // Opened once only. Each refusal opens the edit again, and the next round of the loop and the
  // accepted rename below rely on that.
  ASSERT_NE(tree.EditLabel(tree.Root()), nullptr);
  // Three blanks count as no title, because the text is trimmed before it is judged.
  for (const char* refused : {"   ", "Group 2"}) {
    SCOPED_TRACE(refused);
    app_->boxes.clear();
    // Fetched anew in each round, since the handle from before a refusal need not be the control
    // that is open now.
    const HWND edit = tree.GetEditControl();
    ASSERT_NE(edit, 0u);
    SetWindowTextA(edit, refused);
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(app_->boxes.size(), 1u);
    EXPECT_EQ(app_->boxes[0], "A group needs a title of its own that no other group has.");
    const HWND again = tree.GetEditControl();
    ASSERT_NE(again, 0u) << "the edit opened again";
    // The reopened edit starts from the title in force, not from the text that was refused.
    char text[32] = {};
    GetWindowTextA(again, text, sizeof text);
    EXPECT_STREQ(text, "Group 1");
    EXPECT_STREQ(w->m_title, "Group 1");
  }
  // Outer blanks are dropped, so both the window and the root item take "Brushes".
  SetWindowTextA(tree.GetEditControl(), "  Brushes ");
  SendMessageA(tree.GetEditControl(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(tree.GetEditControl(), HWND(0));
  EXPECT_STREQ(w->m_title, "Brushes");
  EXPECT_STREQ(tree.GetItemText(tree.Root()), "Brushes");
}

TEST_F(RollupTreeTest, APageDroppedOnAnotherWindowMovesThereAndThatWindowShowsIt) {
  MakeTwoWindows();
  CTreeRollupPanel* moved = manager_->FindRollUp(902);
  Drag(Middle(group, ItemOf(group, "Title")), ClientMiddle(single));
  EXPECT_EQ(Ids(group), (std::vector<int>{901}));
  // The dropped page is added after the pages already there, although it becomes the current one.
  EXPECT_EQ(Ids(single), (std::vector<int>{903, 902}));
  EXPECT_EQ(moved->m_window, single);
  // 0xD008 unrolled the window with the dropped page current and open.
  FinishAnimation(single);
  EXPECT_EQ(single->CurrentPage(), moved);
  EXPECT_EQ(manager_->IsPageOpen(902), 1);
  // Moving a page takes its window along: it must become a child of the new roll-up, or it would
  // stay with the old one.
  EXPECT_EQ(GetParent(moved->m_hWnd), single->m_hWnd);
  EXPECT_EQ(ItemOf(group, "Title"), nullptr);
  EXPECT_NE(ItemOf(single, "Title"), nullptr);
}

TEST_F(RollupTreeTest, APageLetGoOfOverNoWindowBecomesAWindowAtThePointer) {
  MakeTwoWindows();
  const size_t windows = manager_->m_right.size();
  // The frame starts at x = 100, so a pointer at x = 40 is outside it and away from both roll-ups.
  Drag(Middle(group, ItemOf(group, "Title")), {40, 650});
  CRollupGroupPanel* made = WindowOf(902);
  ASSERT_NE(made, group);
  EXPECT_EQ(manager_->m_right.size(), windows + 1);
  // The new window has no id of its own and floats, with its top left corner exactly where the
  // button was let go.
  EXPECT_EQ(made->m_windowId, -1);
  EXPECT_EQ(made->m_docked, 0);
  EXPECT_EQ(Ids(group), (std::vector<int>{901}));
  RECT r;
  GetWindowRect(made->m_hWnd, &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 650);
}

TEST_F(RollupTreeTest, AGroupDroppedOnItselfStaysAndOnAnotherWindowMergesIntoIt) {
  MakeTwoWindows();
  // Kept as a handle because the merge below destroys the group, after which its m_hWnd can no
  // longer be read.
  const HWND source = group->m_hWnd;
  Drag(Middle(group, group->m_tree.Root()), ClientMiddle(group));
  EXPECT_EQ(Ids(group), (std::vector<int>{901, 902}));
  EXPECT_TRUE(manager_->HasWindow(group));
  // Over no window the root is never torn off.
  Drag(Middle(group, group->m_tree.Root()), {40, 650});
  EXPECT_EQ(Ids(group), (std::vector<int>{901, 902}));

  Drag(Middle(group, group->m_tree.Root()), ClientMiddle(single));
  // Both pages follow 903 in their old order, and the page that was current in the source is
  // current here too.
  EXPECT_EQ(Ids(single), (std::vector<int>{903, 901, 902}));
  EXPECT_EQ(single->CurrentPage(), manager_->FindRollUp(901)) << "the source's current page";
  // From here `group` serves only as a value to compare; the object behind it is gone.
  EXPECT_FALSE(manager_->HasWindow(group));
  EXPECT_FALSE(IsWindow(source)) << "the source went";
  EXPECT_EQ(WindowOf(901), single);
}

TEST_F(RollupTreeTest, ACaptionDraggedWithAltMovesTheWholeWindow) {
  MakeTwoWindows();
  RECT r;
  GetWindowRect(single->m_hWnd, &r);
  HeadlessKey(VK_MENU, true);
  // Alt must be down for the whole drag, so it is pressed before and released after. The starting
  // point, 20 pixels in and 8 down, is on the caption.
  Drag({r.left + 20, r.top + 8}, ClientMiddle(group));
  HeadlessKey(VK_MENU, false);
  Pump();
  // The window's page goes to the end of the target's list. Floating windows are in m_right as
  // well, so the count falls from two to one.
  EXPECT_EQ(Ids(group), (std::vector<int>{901, 902, 903}));
  EXPECT_EQ(manager_->m_right.size(), 1u) << "the dragged window went";
}

TEST_F(RollupTreeTest, ABlockOfAnotherProcessManagerOrAStaleObjectIsRefused) {
  MakeTwoWindows();
  const uint64_t page = manager_->FindRollUp(902)->m_dragId;
  // A second manager on the same frame has a serial of its own, which is enough to tell its blocks
  // from ours.
  CRollupManager other(frame_->m_hWnd);
  // A block names its source by process, manager serial and object id. Each refused case below
  // changes just one of the three, so each check is shown to count by itself.
  const DragBlock own = {DragProcessId(), manager_->m_serial, page};
  struct Case { const char* what; DragBlock block; bool taken; } cases[] = {
      {"own page", own, true},
      {"own window", {own.process, own.serial, group->m_dragId}, true},
      {"another process", {own.process + 1, own.serial, page}, false},
      {"another manager", {own.process, other.m_serial, page}, false},
      {"a stale id", {own.process, own.serial, single->m_dragId + 1000}, false},
  };
  // This only asks the target whether it would take the block; no page is moved, so the cases do
  // not affect one another.
  for (const Case& c : cases) EXPECT_EQ(single->m_dropTarget.AcceptsData(c.block), c.taken) << c.what;
}

TEST_F(RollupTreeTest, GoldenAGroupShowsItsTreeAboveThePage) {
  MakeTwoWindows();
  FinishAnimation(group);
  // Paints what is still pending before the picture is taken. An empty result from the comparison
  // means that it matched.
  UpdateWindow(group->m_hWnd);
  EXPECT_EQ(CompareWindowGolden(group->m_hWnd, "ui/frame", "rollup_group_tree"), "");
}

TEST_F(RollupTreeTest, GoldenFiveRolledUpWindowsStackAtTheRightEdge) {
  CAppRollupManager& m = Manager();
  RECT area = {};
  for (int id : {12007, 12005, 12015, 12025, 12029}) {
    // The second argument is 0, so each window is shown but stays rolled up. 12005 stands for its
    // whole group, so five calls give five windows.
    ASSERT_TRUE(m.OpenRollUp(id, 0, 0, 0, 0, 0, 1)) << id;
    CRollupGroupPanel* w = WindowOf(id);
    ASSERT_EQ(w->m_rolledUp, 1) << id;
    RECT r;
    GetWindowRect(w->m_hWnd, &r);
    if (IsRectEmpty(&area)) area = r;
    // Grows to the box around all five windows, which is the part of the screen compared below.
    UnionRect(&area, &area, &r);
  }
  Pump();
  RECT client;
  GetClientRect(frame_->m_hWnd, &client);
  // A RECT is passed as two points, and 0 as the target window means screen coordinates, the same
  // as those of `area`.
  MapWindowPoints(frame_->m_hWnd, 0, (LPPOINT)&client, 2);
  EXPECT_EQ(area.right, client.right) << "against the frame's right edge";
  Surface screen;
  ASSERT_TRUE(HeadlessScreenshot(&screen));
  // Cropped to the stack, so nothing else on the screen can affect the comparison.
  EXPECT_EQ(CompareGolden(SurfaceCrop(screen, area), "ui/frame", "rollup_stack"), "");
}

}  // namespace
