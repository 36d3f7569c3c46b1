// The customisation trees' base: insertion at a drop position with the placeholder giving way,
// searches, subtree copies and moves, the context menu at the clicked item, help requests
// handed to the parent as the tree's, and the drop side: highlight, opening a folder by
// resting on its button, scrolling near the edges.
#include "ui/controls/command_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/wnd/fw_ids.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/base/tick.h"
#include "platform/gdi/draw.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/menu.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "tests/platform/controls/taking_keys_cases.h"
#include "tests/ui/controls/field_fixture.h"

namespace {

constexpr int TREE_ID = 300;

// Copies, since the HELPINFO behind lParam belongs to the sender. SetUp empties the list, which
// outlives a test.
std::vector<HELPINFO> g_helps;
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Answers itself: DefWindowProc would hand WM_HELP on to the parent's own parent. The TRUE is
  // also what the help test expects back through the tree.
  if (message == WM_HELP) {
    g_helps.push_back(*reinterpret_cast<const HELPINFO*>(lParam));
    return TRUE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Notes the entries of each menu it tracks and the drop highlight meanwhile, and ends the
// menu at once. As a drop target it takes every block, and a drop on an item would move.
class NotingTree : public CCommandTreeWnd {
 public:
  // One "id text" string per entry, such as "3 Last", refilled whenever a popup is about to open.
  std::vector<std::string> shown;
  // Written both when a menu opens and when a drop is asked about, so it holds the highlight of
  // whichever came last.
  HTREEITEM highlighted = nullptr;
  std::vector<HTREEITEM> asked;  // GetDropEffect's items

  // A negative x turns the reading off, which is how most tests leave it.
  POINT probe = {-1, -1};        // a point of the screen read while a drop is asked about
  COLORREF probed = CLR_INVALID;  // what the desktop's overlay held there

  bool AcceptsData(const DragBlock&) override { return true; }
  // Runs in the middle of a drag, the moment when the highlight and the dragged picture can be
  // seen: both are gone once DragRun returns. So it notes them here for the test to check
  // afterwards.
  DWORD GetDropEffect(HTREEITEM item) override {
    asked.push_back(item);
    highlighted = GetDropHilightItem();
    if (probe.x >= 0) probed = Overlay(probe);
    return DRAG_EFFECT_MOVE;
  }
  // Allows the same effect that GetDropEffect answers with, and leaves the block and the cursor as
  // the caller set them.
  void PrepareDrag(HTREEITEM, DragBlock*, DWORD* effects, HCURSOR*) override {
    *effects = DRAG_EFFECT_MOVE;
  }
  // Static and apart from the drag, so that a test can also read the same point before and after
  // it.
  static COLORREF Overlay(POINT at) {
    const HDC desktop = GetDC(0);
    const COLORREF c = GetPixel(desktop, at.x, at.y);
    ReleaseDC(0, desktop);
    return c;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Sent just before the popup shows, when the tree has already taken out the entries it does
    // not want; what is listed here is what a user would see.
    if (message == WM_INITMENUPOPUP) {
      shown.clear();
      const HMENU popup = HMENU(wParam);
      for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        char text[64] = "";
        GetMenuStringA(popup, UINT(i), text, sizeof text, MF_BYPOSITION);
        shown.push_back(std::to_string(GetMenuItemID(popup, i)) + " " + text);
      }
      highlighted = GetDropHilightItem();
    }
    // The menu loop sends WM_ENTERIDLE once it has nothing left to do but wait for input. Ending
    // the menu there lets TrackContextMenu return; with nobody to choose an entry, the test would
    // otherwise hang.
    if (message == WM_ENTERIDLE) EndMenu();
    return CCommandTreeWnd::WindowProc(message, wParam, lParam);
  }
};

// A real tree window in a visible popup parent, with helpers to fill it, print its shape and find
// an item on the screen.
class CommandTree : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "CommandTreeParent";
    RegisterClassA(&wc);
    parent_ = CreateWindowExA(0, "CommandTreeParent", "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200,
                              0, 0, 0, nullptr);
    ASSERT_TRUE(tree_.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, {0, 0, 250, 180},
                             CWnd::FromHandle(parent_), TREE_ID));
    g_helps.clear();
  }
  // The tree's window goes first, while parent and object both still exist, then the parent, and
  // the class last, when no window uses it.
  void TearDown() override {
    tree_.DestroyWindow();
    DestroyWindow(parent_);
    UnregisterClassA("CommandTreeParent", 0);
    FieldTest::TearDown();
  }
  HTREEITEM Add(const char* text, HTREEITEM parent = TVI_ROOT, LPARAM data = 0) {
    return tree_.InsertTreeItem(text, parent, TVI_LAST, 0, 0, 0, data);
  }
  // The texts of the children of `item` (the top level for null), with their own in brackets.
  std::string Shape(HTREEITEM item = nullptr) {
    std::string out;
    for (HTREEITEM i = item ? tree_.GetChildItem(item) : tree_.GetRootItem(); i;
         i = tree_.GetNextSiblingItem(i)) {
      out += (out.empty() ? "" : " ") + std::string(tree_.GetItemText(i));
      // Brackets appear just where there are children, so a folder without any reads like a leaf.
      // Whether a folder is open makes no difference.
      if (tree_.GetChildItem(i)) out += "(" + Shape(i) + ")";
    }
    return out;
  }
  // TRUE asks for the rectangle of the text alone, so the centre lies on the label and not on the
  // button or the empty rest of the row. The result is in screen coordinates, as TrackContextMenu
  // and DragOver take them.
  POINT ScreenOf(HTREEITEM item) {
    RECT r = {};
    tree_.GetItemRect(item, &r, TRUE);
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    tree_.ClientToScreen(&p);
    return p;
  }

  HWND parent_ = 0;
  NotingTree tree_;
};

TEST_F(CommandTree, AnItemAddedAtADropPositionPushesThePlaceholderOut) {
  const HTREEITEM folder = Add("Folder");
  // The child "<empty>" is the placeholder of a folder that has nothing in it; the first real item
  // put in takes its place.
  Add("<empty>", folder);
  const HTREEITEM leaf = Add("Leaf");
  // Into the closed folder, as no parent was given: the placeholder goes.
  ASSERT_NE(tree_.AddItem(COMMAND_TREE_AT_DROP, "A", nullptr, folder, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(Shape(), "Folder(A) Leaf");
  // Beside another item nothing goes.
  ASSERT_NE(tree_.AddItem(COMMAND_TREE_AT_DROP, "B", nullptr, folder, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(Shape(), "Folder(B A) Leaf");
  // Not as a first child: after the drop item under the given parent.
  tree_.AddItem(COMMAND_TREE_AT_DROP | COMMAND_TREE_NOT_FIRST_CHILD, "C", nullptr, leaf, 0, 0, 0, 0);
  EXPECT_EQ(Shape(), "Folder(B A) Leaf C");
  // A closed folder with a parent given takes it after itself; an open one as its first child.
  const HTREEITEM inner = Add("Inner", folder);
  Add("<empty>", inner);
  // Inner is closed and a parent is given, so D lands behind Inner and the placeholder inside
  // stays.
  tree_.AddItem(COMMAND_TREE_AT_DROP, "D", folder, inner, 0, 0, 0, 0);
  EXPECT_EQ(Shape(), "Folder(B A Inner(<empty>) D) Leaf C");
  tree_.Expand(folder, TVE_EXPAND);
  tree_.Expand(inner, TVE_EXPAND);
  // An open folder takes the item inside even with COMMAND_TREE_NOT_FIRST_CHILD set, and its
  // placeholder goes.
  tree_.AddItem(COMMAND_TREE_AT_DROP | COMMAND_TREE_NOT_FIRST_CHILD, "E", folder, inner, 0, 0, 0, 0);
  EXPECT_EQ(Shape(), "Folder(B A Inner(E) D) Leaf C");
  // 4 is no valid position: nothing is inserted, and F is missing from the last shape.
  EXPECT_EQ(tree_.AddItem(4, "F", nullptr, leaf, 0, 0, 0, 0), nullptr);
  // Without the drop flag the fourth argument is the usual insert-after handle, here the end of
  // the top level.
  EXPECT_EQ(tree_.AddItem(0, "G", nullptr, TVI_LAST, 0, 0, 0, 0) != nullptr, true);
  EXPECT_EQ(Shape(), "Folder(B A Inner(E) D) Leaf C G");
}

TEST_F(CommandTree, SubtreesAreFoundCopiedAndMovedInOrder) {
  const HTREEITEM a = Add("A", TVI_ROOT, 1);
  const HTREEITEM a1 = Add("A1", a, 2);
  const HTREEITEM a11 = Add("A11", a1, 3);
  Add("A2", a, 4);
  // B carries the same data as A11 on purpose, to show which one a search meets first.
  const HTREEITEM b = Add("B", TVI_ROOT, 3);
  EXPECT_EQ(tree_.FindItemByData(3, nullptr), a11) << "pre-order: the child before B";
  // The item a search starts from is not itself a match: B holds 3 and has no children, so nothing
  // is found.
  EXPECT_EQ(tree_.FindItemByData(3, b), nullptr);
  EXPECT_EQ(tree_.FindItemByData(4, a), tree_.GetNextSiblingItem(a1));
  EXPECT_TRUE(tree_.IsAncestorOf(a, a11));
  EXPECT_FALSE(tree_.IsAncestorOf(a11, a));
  EXPECT_FALSE(tree_.IsAncestorOf(a, a)) << "not its own ancestor";

  // A tree view cannot give an item a new parent, so a move is a copy and a delete. The handles a,
  // a1 and a11 are not used past this point; the test goes on with the returned handle and with
  // searches by text.
  const HTREEITEM moved = tree_.MoveItem(a, TVI_LAST, b);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(Shape(), "B(A(A1(A11) A2))");
  EXPECT_EQ(tree_.GetItemData(moved), 1u);
  EXPECT_EQ(tree_.GetItemData(tree_.FindItemByText("A11", nullptr)), 3u) << "data kept";
  EXPECT_EQ(tree_.MoveItem(moved, nullptr, nullptr), nullptr);
  EXPECT_EQ(Shape(), "B(A(A1(A11) A2))") << "no place, no move";
  // Within its own parent by default, to the front.
  const HTREEITEM a2 = tree_.FindItemByText("A2", nullptr);
  tree_.MoveItem(a2, TVI_FIRST, nullptr);
  EXPECT_EQ(Shape(), "B(A(A2 A1(A11)))");
}

TEST_F(CommandTree, TheContextMenuShrinksOverEmptySpaceAndHighlightsTheItemClicked) {
  // A new menu for the cases after a click on empty space, because TrackContextMenu takes the
  // entries out of the very menu it is given. The caller still owns it and destroys it.
  auto menu = [] {
    const HMENU m = CreatePopupMenu();
    AppendMenuA(m, MF_STRING, 1, "One");
    AppendMenuA(m, MF_STRING, 2, "Two");
    AppendMenuA(m, MF_STRING, 3, "Last");
    return m;
  };
  RECT window = {};
  tree_.GetWindowRect(&window);
  // Near the bottom edge, below the one or two rows this test adds.
  const POINT empty = {window.left + 100, window.bottom - 10};
  HMENU m = menu();
  EXPECT_EQ(tree_.TrackContextMenu(m, empty), nullptr);
  EXPECT_EQ(tree_.shown, (std::vector<std::string>{"1 One", "2 Two", "3 Last"})) << "empty tree";
  DestroyMenu(m);

  const HTREEITEM first = Add("First");
  const HTREEITEM second = Add("Second");
  // Makes First the caret item, so that the cases below can tell a click on it, without a
  // highlight, from a click on another item.
  tree_.SelectItem(first);
  m = menu();
  EXPECT_EQ(tree_.TrackContextMenu(m, empty), nullptr);
  // Beside the items of a filled tree just the last entry is left, while an empty tree kept all
  // three.
  EXPECT_EQ(tree_.shown, (std::vector<std::string>{"3 Last"}));
  DestroyMenu(m);
  m = menu();
  EXPECT_EQ(tree_.TrackContextMenu(m, ScreenOf(second)), second);
  EXPECT_EQ(tree_.shown.size(), 3u);
  EXPECT_EQ(tree_.highlighted, second) << "while the menu is open";
  EXPECT_EQ(tree_.GetDropHilightItem(), nullptr) << "and no longer";
  DestroyMenu(m);
  m = menu();
  EXPECT_EQ(tree_.TrackContextMenu(m, ScreenOf(first)), first);
  EXPECT_EQ(tree_.highlighted, nullptr) << "the caret item is not highlighted";
  // (-1, -1) is what WM_CONTEXTMENU carries when a key opened the menu. No item is returned, yet
  // the menu keeps its entries, unlike after a click on empty space. The menu is used again, as
  // the click on an item left it whole.
  EXPECT_EQ(tree_.TrackContextMenu(m, {-1, -1}), nullptr) << "from the keyboard";
  EXPECT_EQ(tree_.shown.size(), 3u);
  DestroyMenu(m);

  // The tree's own menu leaves the derived trees' entries out.
  tree_.SendMessage(WM_CONTEXTMENU, WPARAM(tree_.m_hWnd), MAKELPARAM(-1, -1));
  EXPECT_EQ(tree_.shown, (std::vector<std::string>{std::to_string(ID_HELP) + " &What's This?"}));
}

TEST_F(CommandTree, HelpRequestsReachTheParentAsTheTrees) {
  HELPINFO help = {};
  help.cbSize = sizeof help;
  help.iContextType = HELPINFO_WINDOW;
  // An id that is not the tree's, to show that the tree puts its own in before passing the request
  // on.
  help.iCtrlId = 77;
  EXPECT_EQ(tree_.SendMessage(WM_HELP, 0, LPARAM(&help)), TRUE);
  // The second way to the same request: here the tree fills in the whole HELPINFO itself, and the
  // parent must get the same fields.
  tree_.SendMessage(WM_COMMAND, ID_HELP, 0);
  ASSERT_EQ(g_helps.size(), 2u);
  for (const HELPINFO& h : g_helps) {
    EXPECT_EQ(h.iCtrlId, TREE_ID);
    EXPECT_EQ(h.hItemHandle, HANDLE(tree_.m_hWnd));
    EXPECT_EQ(h.iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(h.cbSize, sizeof(HELPINFO));
  }
}

// The label editor keeps every Alt key in the edit, Ctrl+Z is the owner's accelerator.
TEST_F(CommandTree, TheLabelEditorTakesTheKeysButTheCtrlOnesThatAreNotItsOwn) {
  // A plain edit made a child of the tree stands in for a label being edited, so the keys can be
  // tried without starting an edit.
  const HWND edit = CreateWindowExA(0, WC_EDITA, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20,
                                    tree_.m_hWnd, 0, 0, nullptr);
  CTreeLabelEdit::AttachTo(edit);
  SetFocus(edit);
  ExpectTakesItsKeys(edit, true);
  DestroyWindow(edit);
}

// Plays the drag loop's part by calling DragOver directly, on a virtual clock, so resting times
// are exact and take no real time.
class TreeDropSide : public CommandTree {
 protected:
  void SetUp() override {
    CommandTree::SetUp();
    TickSetVirtual(5000);
  }
  void TearDown() override {
    TickUseRealClock();
    CommandTree::TearDown();
  }
  // A drag that ends at once, so that what follows counts as the next drag.
  void NextDrag() {
    // Posted, not sent: the key has to be waiting in the queue when DragRun starts to read, or its
    // loop would go on.
    PostMessageA(parent_, WM_KEYDOWN, VK_ESCAPE, 0);
    DragRun(parent_, DragBlock{}, 0);
  }
  // The button is centred half an indent left of the text.
  POINT ButtonOf(HTREEITEM item) {
    RECT r = {};
    tree_.GetItemRect(item, &r, TRUE);
    POINT p = {r.left - TREE_DEFAULT_INDENT / 2, (r.top + r.bottom) / 2};
    tree_.ClientToScreen(&p);
    return p;
  }
  // Rests on `at` for `ms`, looked at as a drag does.
  DWORD Rest(POINT at, DWORD ms) {
    DWORD effect = tree_.DragOver(at);
    // Looks once on arrival and once more after each interval, so a rest of 0 ms is a single look.
    // The clock advances just here, between looks.
    for (DWORD waited = 0; waited < ms; waited += DRAG_SCROLL_INTERVAL) {
      TickAdvance(DRAG_SCROLL_INTERVAL);
      effect = tree_.DragOver(at);
    }
    return effect;
  }
  // In display order an open folder is followed by its first child, a closed one by whatever comes
  // after its subtree. A folder without children does not count as open.
  bool Open(HTREEITEM item) {
    return tree_.GetChildItem(item) &&
           tree_.GetNextItem(item, TVGN_NEXTVISIBLE) == tree_.GetChildItem(item);
  }
};

TEST_F(TreeDropSide, RestingOnAFoldersButtonOpensOneFolderADrag) {
  // Items at the top level get a button just with this style; without it there would be nothing to
  // rest on.
  tree_.ModifyStyle(0, TVS_LINESATROOT);
  const HTREEITEM one = Add("One");
  Add("1", one);
  const HTREEITEM two = Add("Two");
  Add("2", two);
  NextDrag();
  // Arriving takes one look and the timing starts with the next, so after this rest the folder is
  // still an interval short of the time needed.
  EXPECT_EQ(Rest(ButtonOf(one), COMMAND_TREE_HOVER_OPEN), DRAG_EFFECT_MOVE);
  EXPECT_FALSE(Open(one)) << "not yet";
  EXPECT_EQ(tree_.GetDropHilightItem(), one);
  // The first look highlights, the second starts the timing.
  Rest(ButtonOf(one), 2 * DRAG_SCROLL_INTERVAL);
  EXPECT_TRUE(Open(one));
  Rest(ButtonOf(one), 4 * COMMAND_TREE_HOVER_OPEN);
  EXPECT_TRUE(Open(one)) << "it does not toggle back";
  Rest(ButtonOf(two), 4 * COMMAND_TREE_HOVER_OPEN);
  EXPECT_FALSE(Open(two)) << "a second folder in the same drag stays closed";
  EXPECT_EQ(tree_.GetDropHilightItem(), two);
  // No DragLeave is called in between: it is the run of another drag that lets the tree open a
  // folder again.
  NextDrag();
  Rest(ButtonOf(two), 4 * COMMAND_TREE_HOVER_OPEN);
  EXPECT_TRUE(Open(two)) << "the next drag opens one again";
  // Moving off the button stops the timing.
  NextDrag();
  const HTREEITEM three = Add("Three");
  Add("3", three);
  Rest(ButtonOf(three), COMMAND_TREE_HOVER_OPEN - DRAG_SCROLL_INTERVAL);
  // The two rests on the button add up to more than the time needed. The look at the text between
  // them makes the second start from nothing, so the folder stays closed.
  Rest(ScreenOf(three), DRAG_SCROLL_INTERVAL);
  Rest(ButtonOf(three), COMMAND_TREE_HOVER_OPEN - DRAG_SCROLL_INTERVAL);
  EXPECT_FALSE(Open(three));
  tree_.DragLeave();
  EXPECT_EQ(tree_.GetDropHilightItem(), nullptr);
}

TEST_F(TreeDropSide, NoDropBesideTheItemsOfATreeThatHasSome) {
  RECT window = {};
  tree_.GetWindowRect(&window);
  const POINT below = {window.left + 100, window.bottom - 10};
  // With no items the drop is the tree's own affair, and GetDropEffect is asked with a null item.
  // Once there is an item, the same point is refused.
  EXPECT_EQ(tree_.DragOver(below), DRAG_EFFECT_MOVE) << "an empty tree asks its own";
  EXPECT_EQ(tree_.asked, std::vector<HTREEITEM>{nullptr});
  const HTREEITEM item = Add("Item");
  EXPECT_EQ(tree_.DragOver(below), DRAG_EFFECT_NONE);
  EXPECT_EQ(tree_.DragOver(ScreenOf(item)), DRAG_EFFECT_MOVE);
  EXPECT_EQ(tree_.asked.back(), item);
}

TEST_F(TreeDropSide, TheTreeScrollsByALineAndNoFurtherThanItsRows) {
  EXPECT_EQ(tree_.DragScroll(DRAG_SCROLL_DOWN), 0) << "an empty tree";
  std::vector<HTREEITEM> items;
  for (int i = 0; i < 40; ++i) items.push_back(Add(("Item " + std::to_string(i)).c_str()));
  EXPECT_EQ(tree_.DragScroll(DRAG_SCROLL_UP), 0) << "at the top";
  // Up is tried first, and at the top it cannot move; down is then not tried at all, although
  // there is room.
  EXPECT_EQ(tree_.DragScroll(DRAG_SCROLL_DOWN | DRAG_SCROLL_UP), 0) << "up first, so none";
  EXPECT_EQ(tree_.DragScroll(DRAG_SCROLL_DOWN), 1);
  EXPECT_EQ(tree_.GetNextItem(nullptr, TVGN_FIRSTVISIBLE), items[1]);
  POINT top = ScreenOf(items[1]);
  // Checks that drawing position and hit test agree after the scroll, by going from the row's
  // rectangle back to the item.
  tree_.ScreenToClient(&top);
  EXPECT_LT(top.y, 20) << "the first row shown is at the top";
  EXPECT_EQ(tree_.HitTest(top), items[1]);
  EXPECT_EQ(tree_.DragScroll(DRAG_SCROLL_LEFT), 0) << "nothing to the side";
  // Goes to the end by another way, so that the scroll after it meets the limit.
  tree_.EnsureVisible(items[39]);
  const HTREEITEM first = tree_.GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
  EXPECT_EQ(tree_.DragScroll(DRAG_SCROLL_DOWN), 0) << "the last row shows already";
  RECT last = {}, client = {};
  tree_.GetItemRect(items[39], &last, FALSE);
  tree_.GetClientRect(&client);
  EXPECT_LE(last.bottom, client.bottom);
  // The last row ends less than 20 pixels above the bottom edge: the tree is scrolled to its end
  // without leaving a gap.
  EXPECT_GT(last.bottom, client.bottom - 20);
  // Emptied while scrolled down. The old scroll position must not survive, or the single new item
  // would lie above the visible part.
  tree_.DeleteItem(TVI_ROOT);
  Add("Alone");
  EXPECT_EQ(tree_.GetNextItem(nullptr, TVGN_FIRSTVISIBLE), tree_.GetRootItem());
  EXPECT_NE(first, nullptr);
}

TEST_F(TreeDropSide, ADragOverTheTreeHighlightsTheItemUnderThePointerUntilItEnds) {
  Add("First");
  const HTREEITEM second = Add("Second");
  // DragRun finds its target by the window under the pointer, so the tree has to be registered. It
  // is revoked before the fixture destroys the window.
  DragRegisterTarget(tree_.m_hWnd, &tree_);
  const POINT b = ScreenOf(second);
  HeadlessMouseMove(b.x, b.y);
  // Escape held down ends the drag, but not before the target under the pointer has been asked, as
  // the notes in asked show.
  HeadlessKey(VK_ESCAPE, true);
  SetFocus(parent_);
  DragRun(parent_, DragBlock{}, 0);
  HeadlessKey(VK_ESCAPE, false);
  ASSERT_FALSE(tree_.asked.empty());
  EXPECT_EQ(tree_.asked.back(), second);
  // Noted inside GetDropEffect, so the highlight was already set when the tree asked about the
  // drop.
  EXPECT_EQ(tree_.highlighted, second);
  EXPECT_EQ(tree_.GetDropHilightItem(), nullptr) << "the drag's end took it away";
  DragRevokeTarget(tree_.m_hWnd);
}

TEST_F(TreeDropSide, ADraggedItemsPictureFollowsThePointerAndGoesWithTheDrag) {
  const HTREEITEM item = Add("Dragged");
  DragRegisterTarget(tree_.m_hWnd, &tree_);
  RECT text = {};
  tree_.GetItemRect(item, &text, TRUE);
  // Pressed 3 pixels into the text; the picture starts an indent left of the text.
  const POINT press = {text.left + 3, text.top + 2};
  // The pointer's place within the picture: one indent plus the 3 pixels across, 2 pixels down.
  const POINT hot = {3 + LONG(tree_.GetIndent()), 2};
  const POINT over = ScreenOf(item);
  // over - hot is the picture's top left corner on the screen. One pixel further in lies in the
  // blank indent left of the text, where the window colour is expected during the drag.
  tree_.probe = {over.x - hot.x + 1, over.y - hot.y + 1};
  EXPECT_EQ(NotingTree::Overlay(tree_.probe), RGB(0, 0, 0)) << "nothing there before";
  HeadlessMouseMove(over.x, over.y);
  HeadlessKey(VK_ESCAPE, true);
  SetFocus(parent_);
  tree_.DragItem(item, press);
  HeadlessKey(VK_ESCAPE, false);
  // Read in mid-drag by GetDropEffect; after DragItem has returned, the same point is black again.
  EXPECT_EQ(tree_.probed, GetSysColor(COLOR_WINDOW)) << "the picture's blank left part";
  EXPECT_EQ(NotingTree::Overlay(tree_.probe), RGB(0, 0, 0)) << "taken away";
  DragRevokeTarget(tree_.m_hWnd);
}

}  // namespace
