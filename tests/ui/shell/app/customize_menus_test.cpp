// Tools > Customize > Menus on the main road: the page shows the document menu and, through its
// chooser, the context menus as trees; commands are added, items renamed, moved and removed;
// OK rebuilds the menus from the tree (and the layout file keeps them), Cancel leaves them as
// they were, and Reset brings back the built-in menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "tests/platform/user/key_steps.h"
#include "tests/platform/user/user_fixture.h"
#include "tests/ui/shell/app/customize_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/menus/context_menus.h"
#include "ui/menus/customize_menus_page.h"
#include "ui/menus/customize_sheet.h"
#include "ui/menus/menu_layout.h"
#include "ui/menus/menu_ops.h"
#include "ui/menus/ui_manager.h"
#include "ui/menus/ui_record.h"
#include "ui/shell/customize_opener.h"
#include "ui/shell/main_frame.h"

namespace {

using Page = CCustomizeMenusPage;

// Drives the menus page of the running sheet and compares the real HMENUs before and after it
// closes. Each case starts the program and hands Run a function that works on the page while the
// sheet is up; Run comes back once the button has ended the sheet, so checks on the resulting
// menus stand after it. Most edits call the page's handlers directly on the current tree
// selection, which makes the selection the state that carries one step to the next. Menus are kept
// as lists of lines, because a handle would show the later contents.
class CustomizeMenus : public CustomizeRoad<Page> {
 protected:
  void Run(const std::function<void(CCustomizeSheet&, Page&)>& act, int button) {
    // An ASSERT that fails inside `act` leaves just that function: RunSheet still sends the
    // button, so the sheet closes and the case goes on after Run.
    RunSheet(ID_CUSTOMIZE_MENUS, act, button);
  }
  static HMENU DocumentMenu() { return GetUIManager()->roleMenus[UI_MENU_MAIN]; }
  // Every item of the menu, one line each: its depth, text and id.
  static std::vector<std::string> Lines(HMENU menu, int depth = 0) {
    // Depth first: the items of a pop-up follow its own line, one level deeper. A pop-up has no id
    // of its own, so GetMenuItemID gives UINT(-1) and its line ends in 4294967295; a separator's
    // ends in 0.
    std::vector<std::string> out;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
      out.push_back(std::to_string(depth) + " " + std::string(MenuItemText(menu, i)) + " " +
                    std::to_string(GetMenuItemID(menu, i)));
      if (HMENU sub = GetSubMenu(menu, i))
        for (std::string& line : Lines(sub, depth + 1)) out.push_back(std::move(line));
    }
    return out;
  }
  // The texts of the items of a menu as the tree shows them: cut at the tab, separators marked.
  static std::vector<std::string> Shown(HMENU menu, const CMenuLayoutTree& tree) {
    std::vector<std::string> out;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
      CString text = MenuItemText(menu, i);
      // Id 0 marks a separator here. A pop-up is not taken for one, as its id reads as UINT(-1).
      if (GetMenuItemID(menu, i) == 0) text = tree.separatorText;
      // The tree leaves out the key text, so "&Open...\tCtrl+O" is compared as "&Open...".
      const int tab = text.Find('\t');
      out.emplace_back(tab >= 0 ? text.Left(tab) : text);
    }
    return out;
  }
  static std::vector<std::string> Children(const CMenuLayoutTree& tree, HTREEITEM parent) {
    std::vector<std::string> out;
    // A null parent stands for the top level. One level is listed; the items below it need a call
    // of their own.
    for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
         item = tree.GetNextSiblingItem(item))
      out.emplace_back(tree.GetItemText(item));
    return out;
  }
  // The first command of the command tree (a leaf under a group) with a menu id.
  static HTREEITEM FirstCommand(CMenuPageCommandTree& tree, HTREEITEM parent = nullptr) {
    for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
         item = tree.GetNextSiblingItem(item)) {
      const DWORD_PTR data = tree.GetItemData(item);
      // The test on `parent` keeps a childless item at the top level from counting as a command.
      // Leaves whose data is 0 or MENU_TREE_USER_COMMAND have no menu id to compare with later, so
      // the search passes over them.
      if (parent && !tree.GetChildItem(item) && data != 0 && data != MENU_TREE_USER_COMMAND)
        return item;
      if (HTREEITEM inner = FirstCommand(tree, item)) return inner;
    }
    return nullptr;
  }
  // The middle of the item's label on the screen.
  static POINT Centre(CCommandTreeWnd& tree, HTREEITEM item) {
    // Comes before the rectangle is read, since it may open parents and scroll. For the same
    // reason a point taken earlier in the same tree holds only if this call does not scroll it.
    tree.EnsureVisible(item);
    RECT r = {};
    // TRUE asks for the label alone; the whole row's middle could lie beside the text.
    tree.GetItemRect(item, &r, TRUE);
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    tree.ClientToScreen(&p);
    return p;
  }
  // A press at `from`, moves to `to` and the release, all served.
  static void Drag(POINT from, POINT to) {
    HeadlessMouseMove(from.x, from.y);
    HeadlessButton(BB_LEFT, true);
    // A short first move gets past the distance at which a press becomes a drag while the pointer
    // is still near its start.
    HeadlessMouseMove(from.x + 8, from.y + 8);
    HeadlessMouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    HeadlessMouseMove(to.x, to.y);
    HeadlessButton(BB_LEFT, false);
    PumpIdle();
    // A capture still held would mean that the drag has not ended, and it would take the mouse
    // input of the next one.
    EXPECT_EQ(GetCapture(), HWND(0));
  }
  // Adds the first command after the first item of the first pop-up, names it "Mine" and
  // moves it to the top; removes the second top-level pop-up. The command's id.
  static UINT Edit(Page& page) {
    CMenuLayoutTree& tree = page.m_layoutTree;
    const HTREEITEM popup = tree.GetRootItem();
    const HTREEITEM first = tree.GetChildItem(popup);
    // The selection in the layout tree decides where OnAddCommand puts the new item: right after
    // this one.
    tree.SelectItem(first);
    const HTREEITEM command = FirstCommand(page.m_commandTree);
    EXPECT_NE(command, nullptr);
    // ASSERT_NE needs a function returning void, so the failure is noted by EXPECT_NE and the
    // function left by hand. The 0 tells the caller that nothing was edited.
    if (command == nullptr) return 0;
    page.m_commandTree.SelectItem(command);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page.m_hWnd, Page::ID_ADD)));
    page.OnAddCommand();
    const HTREEITEM added = tree.GetSelectedItem();
    EXPECT_EQ(tree.GetParentItem(added), popup);
    EXPECT_EQ(tree.GetNextItem(added, TVGN_PREVIOUS), first);
    const UINT id = UINT(page.m_commandTree.GetItemData(command));
    EXPECT_EQ(tree.RecordOf(added)->id, int(id));
    // The handler is called as if the label edit had ended with this text; the blanks on both
    // sides are cut off.
    page.OnEndLabelEdit(added, "  Mine ");
    EXPECT_EQ(tree.GetItemText(added), CString("Mine"));
    EXPECT_EQ(tree.RecordOf(added)->id, int(id)) << "a new title keeps the command";
    // Acts on the added item, which is still selected. It stands second, so one move brings it to
    // the top, where the button has to go grey.
    page.OnMoveUp();
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(popup)), CString("Mine"));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page.m_hWnd, Page::ID_MOVE_UP)));
    tree.SelectItem(tree.GetNextSiblingItem(popup));
    // Removing a pop-up with items puts up a question, which leaves one entry in g_boxes. Callers
    // that count or read the boxes have to reckon with it.
    page.OnRemove();
    EXPECT_EQ(page.m_modified, 1);
    return id;
  }
};

TEST_F(CustomizeMenus, TheTreeShowsTheDocumentMenuAndTheChooserTheContextMenus) {
  ASSERT_TRUE(Start());
  Run([&](CCustomizeSheet& sheet, Page& page) {
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(Children(page.m_layoutTree, nullptr), Shown(DocumentMenu(), page.m_layoutTree));
    const HTREEITEM popup = page.m_layoutTree.GetRootItem();
    EXPECT_EQ(Children(page.m_layoutTree, popup).size(),
              size_t(GetMenuItemCount(GetSubMenu(DocumentMenu(), 0))))
        << "the File menu's entries (the recent files as one)";
    const HMENU bar = UiGetContextMenuSet()->GetMenuBar();
    const int contextMenus = GetMenuItemCount(bar);
    ASSERT_GT(contextMenus, 0);
    // The chooser has one entry more than there are menus: the line at index 1. With 3 context
    // menus it holds 5 entries, and the first context menu is entry 2 but menu number 1, as the
    // name check below shows.
    ASSERT_EQ(page.m_chooser.GetCount(), 2 + contextMenus) << "the document menu, a line, the rest";
    CString name;
    page.m_chooser.GetLBText(2, name);
    EXPECT_EQ(name, page.GetMenuName(1));
    // Entry 1 is the line itself; choosing it shows the first context menu, number 1.
    page.m_chooser.SetCurSel(1);
    // Setting the selection from code sends no change notice, so the handler is called here.
    page.OnMenuChosen();
    EXPECT_EQ(page.m_shownMenu, 1);
    EXPECT_EQ(Children(page.m_layoutTree, nullptr), Shown(GetSubMenu(bar, 0), page.m_layoutTree));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page.m_hWnd, Page::ID_ADD_SEPARATOR)))
        << "a context menu takes separators at its top level";
    // Titles that may not be edited: the markers and the first recent file, which the
    // framework names itself.
    EXPECT_FALSE(page.CanRename(page.m_layoutTree.separatorText, 0));
    EXPECT_FALSE(page.CanRename(page.m_layoutTree.emptyText, 0));
    EXPECT_FALSE(page.CanRename("Recent File", 0xE110));
    // The same id 0 as the markers above, yet this title may change: the markers are told by their
    // text.
    EXPECT_TRUE(page.CanRename("&File", 0));
    EXPECT_TRUE(page.CanRename("&New...", 0xE100));
  }, IDCANCEL);
}

TEST_F(CustomizeMenus, OkRebuildsTheMenusFromTheTreeAndTheLayoutFileKeepsThem) {
  ASSERT_TRUE(Start());
  // Taken before the sheet opens and read again after OK, so the rebuild has to keep this handle
  // and change what is in it.
  const HMENU document = DocumentMenu();
  const CString removed = MenuItemText(document, 1);
  UINT id = 0;
  Run([&](CCustomizeSheet&, Page& page) { id = Edit(page); }, IDOK);
  ASSERT_NE(id, 0u);
  const HMENU file = GetSubMenu(document, 0);
  EXPECT_EQ(GetMenuItemID(file, 0), id);
  // Four characters are compared because a shortcut may follow the title after a tab.
  EXPECT_EQ(MenuItemText(file, 0).Left(4), CString("Mine"));
  EXPECT_NE(MenuItemText(document, 1), removed);
  EXPECT_EQ(g_boxes.size(), 1u) << "the question before a pop-up with items goes";
  const HMENU frameMenu = GetMenu(app_->m_pMainWnd->m_hWnd);
  ASSERT_NE(GetSubMenu(frameMenu, 0), HMENU(0));
  EXPECT_EQ(GetMenuItemID(GetSubMenu(frameMenu, 0), 0), id) << "the frame's own menu follows";

  const std::vector<std::string> edited = Lines(document);
  ASSERT_EQ(MenuLayoutSave(), 1);
  // Empties the menu first, so that the lines can match again only through what the restore brings
  // back.
  MenuClear(document);
  MenuLayoutRestore(GetUIManager()->restoreOptions, 1);
  EXPECT_EQ(Lines(document), edited);
}

TEST_F(CustomizeMenus, DraggedItemsLandAtTheDropItemAndLeaveTheMenuOffTheTree) {
  ASSERT_TRUE(Start());
  Run([&](CCustomizeSheet&, Page& page) {
    CMenuLayoutTree& tree = page.m_layoutTree;
    CMenuPageCommandTree& commands = page.m_commandTree;
    const HTREEITEM popup = tree.GetRootItem();
    const HTREEITEM first = tree.GetChildItem(popup);
    const HTREEITEM command = FirstCommand(commands);
    ASSERT_NE(command, nullptr);
    const DWORD_PTR id = commands.GetItemData(command);
    Drag(Centre(commands, command), Centre(tree, first));
    // The drop on `first` puts the command after it, as its next sibling.
    const HTREEITEM added = tree.GetNextSiblingItem(first);
    ASSERT_NE(added, nullptr);
    ASSERT_NE(tree.RecordOf(added), nullptr);
    EXPECT_EQ(tree.RecordOf(added)->id, int(id));
    EXPECT_EQ(tree.GetSelectedItem(), added);
    EXPECT_EQ(commands.FindItemByData(id, nullptr), command) << "the command tree keeps it";
    EXPECT_EQ(page.m_modified, 1);

    // Within the tree it moves: the first item dragged onto the new one goes after it.
    const size_t items = Children(tree, popup).size();
    // Noted before the drag, because a tree view cannot move an item: the move makes a new one,
    // and `first` is not to be used afterwards. The order goes from first, added to added, landed.
    const int firstId = tree.RecordOf(first)->id;
    const POINT from = Centre(tree, first), to = Centre(tree, added);
    Drag(from, to);
    EXPECT_EQ(Children(tree, popup).size(), items);
    EXPECT_EQ(tree.GetChildItem(popup), added);
    const HTREEITEM landed = tree.GetNextSiblingItem(added);
    ASSERT_NE(tree.RecordOf(landed), nullptr);
    EXPECT_EQ(tree.RecordOf(landed)->id, firstId) << "the record went with it";

    // A pop-up does not go into its own subtree.
    const size_t all = tree.GetCount();
    const POINT title = Centre(tree, popup), inside = Centre(tree, landed);
    Drag(title, inside);
    EXPECT_EQ(tree.GetCount(), all);

    // Let go of over the command tree: it leaves the menu.
    Drag(Centre(tree, landed), Centre(commands, commands.GetRootItem()));
    // Exactly one fewer: the pop-up still holds `added`, so no placeholder comes in to make up the
    // number.
    EXPECT_EQ(tree.GetCount(), all - 1);
    EXPECT_EQ(g_boxes.size(), 0u) << "a command goes without a question";
  }, IDCANCEL);
}

TEST_F(CustomizeMenus, ANewMenuIsTitledAnEmptyTitleRefusedAndAnEmptiedPopupKeepsItsPlaceholder) {
  ASSERT_TRUE(Start());
  Run([&](CCustomizeSheet&, Page& page) {
    CMenuLayoutTree& tree = page.m_layoutTree;
    const HTREEITEM popup = tree.GetRootItem();
    // With a top-level pop-up selected, the new menu goes beside it and not inside.
    tree.SelectItem(popup);
    page.OnNewMenu();
    const HTREEITEM made = tree.GetSelectedItem();
    EXPECT_EQ(tree.GetNextItem(made, TVGN_PREVIOUS), popup) << "a new top-level pop-up";
    EXPECT_EQ(Children(tree, made), std::vector<std::string>{std::string(tree.emptyText)});
    ASSERT_NE(tree.GetEditControl(), HWND(0));
    char text[64] = "";
    GetWindowTextA(tree.GetEditControl(), text, sizeof text);
    EXPECT_EQ(CString(text), page.m_newMenuTitle);

    page.OnEndLabelEdit(made, "   ");
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "A menu needs a title.");
    // Serves the waiting messages before the edit control is looked for, so that editing can start
    // again after the handler has returned.
    PumpIdle();
    EXPECT_NE(tree.GetEditControl(), HWND(0)) << "editing resumes";
    // A null text is how a tree view reports a cancelled label edit, unlike the blank one refused
    // above.
    page.OnEndLabelEdit(made, nullptr);
    EXPECT_EQ(tree.GetItemText(made), page.m_newMenuTitle) << "cancelled: the new title stays";

    // A command in the new pop-up, then removed again: the placeholder comes back.
    tree.SelectItem(tree.GetChildItem(made));
    page.m_commandTree.SelectItem(FirstCommand(page.m_commandTree));
    page.OnAddCommand();
    // Still one item: the command took the placeholder's place and did not join it.
    EXPECT_EQ(Children(tree, made).size(), 1u) << "the placeholder gave way";
    // The added command is the selected item, so this empties the pop-up again.
    page.OnRemove();
    EXPECT_EQ(Children(tree, made), std::vector<std::string>{std::string(tree.emptyText)});
  }, IDOK);
  const HMENU added = GetSubMenu(DocumentMenu(), 1);
  // An empty pop-up still has a submenu handle; a plain item would give null here.
  ASSERT_NE(added, HMENU(0));
  EXPECT_EQ(MenuItemText(DocumentMenu(), 1), CString("New Menu"));
  EXPECT_EQ(GetMenuItemCount(added), 0) << "the placeholder is not written";
}

TEST_F(CustomizeMenus, ChoosingAnotherMenuAsksAndNoDiscardsTheChanges) {
  ASSERT_TRUE(Start());
  const std::vector<std::string> before = Lines(DocumentMenu());
  Run([&](CCustomizeSheet&, Page& page) {
    Edit(page);
    // Set after Edit, whose own question about the removed pop-up would otherwise meet this
    // answer.
    app_->answers = {IDNO};
    page.m_chooser.SetCurSel(1);
    page.OnMenuChosen();
    // The last box is read, as Edit has already left one before it.
    EXPECT_EQ(g_boxes.back(), std::string("Apply the changes made to Main Menu?"));
    EXPECT_EQ(page.m_modified, 0);
    EXPECT_EQ(page.m_shownMenu, 1);
  }, IDOK);
  // The sheet ended with OK, so this shows that the edits were dropped at the change of menu and
  // not merely held back.
  EXPECT_EQ(Lines(DocumentMenu()), before);
}

TEST_F(CustomizeMenus, ACopiedCommandIsPastedAgainAndAPopupNotIntoItself) {
  ASSERT_TRUE(Start());
  Run([&](CCustomizeSheet&, Page& page) {
    CMenuLayoutTree& tree = page.m_layoutTree;
    CMenuPageCommandTree& commands = page.m_commandTree;
    const HTREEITEM command = FirstCommand(commands);
    ASSERT_NE(command, nullptr);
    commands.SelectItem(command);
    ::SetFocus(commands.m_hWnd);
    // The key goes to the window with the focus, hence the SetFocus before each change of tree.
    CtrlKey('C');
    const HTREEITEM popup = tree.GetRootItem();
    tree.SelectItem(tree.GetChildItem(popup));
    ::SetFocus(tree.m_hWnd);
    const size_t items = Children(tree, popup).size();
    CtrlKey('V');
    CtrlKey('V');
    EXPECT_EQ(Children(tree, popup).size(), items + 2) << "the mark stays after a paste";
    const HTREEITEM pasted = tree.GetSelectedItem();
    ASSERT_NE(tree.RecordOf(pasted), nullptr);
    EXPECT_EQ(tree.RecordOf(pasted)->id, int(commands.GetItemData(command)));

    tree.SelectItem(popup);
    CtrlKey('C');
    tree.SelectItem(pasted);
    const size_t all = tree.GetCount();
    // The target `pasted` lies inside the copied pop-up, so this paste has to add nothing.
    CtrlKey('V');
    EXPECT_EQ(tree.GetCount(), all) << "a pop-up does not go into its own subtree";
    const HTREEITEM second = tree.GetNextSiblingItem(popup);
    tree.SelectItem(second);
    CtrlKey('V');
    // A paste selects what it inserted, which is how the copy is found.
    const HTREEITEM copy = tree.GetSelectedItem();
    EXPECT_EQ(tree.GetNextItem(copy, TVGN_PREVIOUS), second) << "after the closed pop-up";
    EXPECT_EQ(Children(tree, copy), Children(tree, popup)) << "with all its items";
  }, IDCANCEL);
}

TEST_F(CustomizeMenus, CancelLeavesTheMenusAsTheyWere) {
  ASSERT_TRUE(Start());
  const std::vector<std::string> before = Lines(DocumentMenu());
  // The frame's menu is read on its own, since an edit could reach one of the two menus and not
  // the other.
  const std::vector<std::string> frameBefore = Lines(GetMenu(app_->m_pMainWnd->m_hWnd));
  Run([&](CCustomizeSheet&, Page& page) {
    Edit(page);
    // Drops the question Edit caused, so that a box found later can come only from Cancel.
    g_boxes.clear();
  }, IDCANCEL);
  EXPECT_TRUE(g_boxes.empty()) << "Cancel asks nothing: " << (g_boxes.empty() ? "" : g_boxes[0]);
  EXPECT_EQ(Lines(DocumentMenu()), before);
  EXPECT_EQ(Lines(GetMenu(app_->m_pMainWnd->m_hWnd)), frameBefore);
}

TEST_F(CustomizeMenus, ResetBringsBackTheBuiltInMenu) {
  ASSERT_TRUE(Start());
  const std::vector<std::string> builtIn = Lines(DocumentMenu());
  Run([&](CCustomizeSheet&, Page& page) { Edit(page); }, IDOK);
  // Without a real change first, the comparison at the end would hold even if Reset did nothing.
  ASSERT_NE(Lines(DocumentMenu()), builtIn);
  Run([&](CCustomizeSheet&, Page& page) {
    app_->answers = {IDNO};
    page.OnResetLayout();
    // The second sheet starts unmodified although the first one's edits were applied, so 0 here
    // means that No changed nothing.
    EXPECT_EQ(page.m_modified, 0) << "answered No: nothing";
    app_->answers = {IDYES};
    page.OnResetLayout();
    EXPECT_EQ(page.m_modified, 1);
    // Nothing is left to reset once the tree shows the built-in menu; the menu itself is compared
    // after OK.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page.m_hWnd, Page::ID_RESET)));
  }, IDOK);
  EXPECT_EQ(Lines(DocumentMenu()), builtIn);
}

}  // namespace
