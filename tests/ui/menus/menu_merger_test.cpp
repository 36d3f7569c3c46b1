// The upgrade merge of an old saved menu layout (U) with the old (O) and the current (N)
// built-in menus, over small menus of three layouts, and a restore that goes through it.
#include <string>
#include <vector>

#include "platform/user/menu.h"
#include "tests/ui/menus/menus_fixture.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/menus/menu_layout.h"
#include "ui/menus/menu_merger.h"
#include "ui/menus/menu_ops.h"
#include "ui/menus/ui_manager.h"

namespace {

using MenuMerge = MenusTest;

// Only the last test installs the hook, so the list starts out empty without a clear. A second
// test that used it would have to empty it first.
std::vector<std::string> g_reports;
void NoteReport(const char* text, const char*) { g_reports.push_back(text); }

// A menu item: a command (id, text), a separator (0, "-") or a pop-up (0, title, items).
struct Node {
  UINT id;
  std::string text;
  std::vector<Node> items = {};
};

void Fill(HMENU menu, const std::vector<Node>& nodes) {
  for (const Node& node : nodes) {
    if (node.id == 0 && node.text == "-") {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else if (node.id == 0) {
      HMENU popup = CreatePopupMenu();
      // Once appended, the pop-up belongs to the menu, so destroying the bar frees the whole tree.
      Fill(popup, node.items);
      AppendMenuA(menu, MF_POPUP, (UINT_PTR)popup, node.text.c_str());
    } else {
      AppendMenuA(menu, MF_STRING, node.id, node.text.c_str());
    }
  }
}

HMENU Bar(const std::vector<Node>& nodes) {
  HMENU bar = CreateMenu();
  Fill(bar, nodes);
  return bar;
}

// "Title[item item ...]" for pop-ups, the text for commands, "-" for separators.
std::string Show(HMENU menu) {
  std::string all;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[100] = {};
    GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
    if (!all.empty()) all += ' ';
    // The brackets are written for an empty pop-up too, which tells "&Empty[]" from a command.
    if (HMENU sub = GetSubMenu(menu, i)) all += std::string(text) + "[" + Show(sub) + "]";
    else all += GetMenuItemID(menu, i) == 0 ? "-" : text;
  }
  return all;
}

const Node FILE_MENU = {0, "&File", {{100, "New"}, {101, "Open"}}};
const Node WINDOW = {0, "&Window", {{130, "Tile"}}};

TEST_F(MenuMerge, TheResultIsTheNewMenuWithTheUsersChanges) {
  const Node edit = {0, "&Edit", {{110, "Undo"}, {111, "Redo"}, {112, "Cut"}}};
  // An item in U but not in O is the user's own, one in O but not in U was removed by the user,
  // and one in N but not in O is new. In the second case Redo (111) is missing from U alone and
  // stays out, while Paste (113) is in N alone and comes in. In the fourth, Kept (140) stood in O
  // and goes with its dropped pop-up, Added (141) brings "Old" back, and "&Gone", with nothing
  // added, does not return.
  struct Case {
    const char* what;
    std::vector<Node> u, n, o;
    const char* result;
  } cases[] = {
      {"a top-level pop-up of the user's own goes before Window",
       {FILE_MENU, {0, "&Mine", {{120, "Own"}}}, edit, WINDOW}, {FILE_MENU, edit, WINDOW},
       {FILE_MENU, edit, WINDOW}, "&File[New Open] &Edit[Undo Redo Cut] &Mine[Own] &Window[Tile]"},
      {"a removed command stays removed, a new one comes",
       {FILE_MENU, {0, "&Edit", {{110, "Undo"}, {112, "Cut"}}}, WINDOW},
       {FILE_MENU, {0, "&Edit", {{110, "Undo"}, {111, "Redo"}, {112, "Cut"}, {113, "Paste"}}}, WINDOW},
       {FILE_MENU, edit, WINDOW}, "&File[New Open] &Edit[Undo Cut Paste] &Window[Tile]"},
      {"an added command follows a separator",
       {FILE_MENU, {0, "&Edit", {{110, "Undo"}, {111, "Redo"}, {112, "Cut"}, {120, "Own"}}}, WINDOW},
       {FILE_MENU, edit, WINDOW}, {FILE_MENU, edit, WINDOW},
       "&File[New Open] &Edit[Undo Redo Cut - Own] &Window[Tile]"},
      {"a dropped pop-up comes back with the user's additions only, titled without '&'",
       {FILE_MENU, {0, "&Old", {{140, "Kept"}, {141, "Added"}}}, {0, "&Gone", {{150, "Same"}}}, WINDOW},
       {FILE_MENU, WINDOW}, {FILE_MENU, {0, "&Old", {{140, "Kept"}}}, {0, "&Gone", {{150, "Same"}}}, WINDOW},
       "&File[New Open] Old[Added] &Window[Tile]"},
      {"nested pop-ups are matched by their cleaned titles",
       {{0, "&File", {{100, "New"}, {0, "&Recent\tx", {{160, "A"}, {162, "Mine"}}}}}},
       {{0, "&File", {{100, "New"}, {0, "Re&cent", {{160, "A"}, {161, "B"}}}}}},
       {{0, "&File", {{100, "New"}, {0, "Recent", {{160, "A"}, {161, "B"}}}}}},
       "&File[New Re&cent[A B] - &Recent\tx[Mine]]"},
  };
  for (const Case& c : cases) {
    HMENU u = Bar(c.u), n = Bar(c.n), o = Bar(c.o), r = CreateMenu();
    MenuMerger::MergeThreeWay(u, n, o, r);
    MenuMerger::RemoveStraySeparators(r);
    EXPECT_EQ(Show(r), c.result) << c.what;
    for (HMENU menu : {u, n, o, r}) DestroyMenu(menu);
  }
}

TEST_F(MenuMerge, RemappedIdsAndStraySeparators) {
  CUIManager ui;
  ui.UiManagerInit(10221);
  // Id 100 maps to 0, which takes the item out of the menu; 101 becomes 105; 102 is not in the
  // table and keeps its id. The texts also lose what follows the tab.
  static const UiIdRemap remap[] = {{100, 0, 0}, {101, 105, 0}};
  ui.UiSetLayer(2, 0, 0, 0, remap, 2);
  MenuMerger merger;
  merger.version = 6;  // layer 1: carried through layer 2's table
  HMENU menu = Bar({{0, "&File", {{100, "Gone\tCtrl+G"}, {101, "Moved\tCtrl+M"}, {102, "Same"}}}});
  merger.RemapIds(menu);
  EXPECT_EQ(Show(menu), "&File[Moved Same]");
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 0), 105u);
  DestroyMenu(menu);

  // Separators at either end of a list go and a run of them shrinks to one: of the four in "&A"
  // only the one between x and y is left, and the bar loses both of its own. A pop-up stays even
  // when it is empty.
  menu = Bar({{0, "-"}, {0, "&A", {{0, "-"}, {1, "x"}, {0, "-"}, {0, "-"}, {2, "y"}, {0, "-"}}},
              {0, "&Empty", {}}, {0, "-"}});
  MenuMerger::RemoveStraySeparators(menu);
  EXPECT_EQ(Show(menu), "&A[x - y] &Empty[]");
  DestroyMenu(menu);
}

TEST_F(MenuMerge, ARestoreOfAnOldLayoutKeepsTheUsersPopup) {
  setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  const LayoutReportHook before = LayoutSetReportHook(NoteReport);
  CUIManager ui;
  ui.UiManagerInit(10221);
  ui.UiCreateContextMenus(10221, 10131);
  // With layout 201 on both layers O and N are the same menus, so the pop-up added below is the
  // one difference the merge has to carry over.
  ui.UiSetLayer(3, 0, 201, 0, nullptr, 0);
  ui.UiSetLayer(2, 0, 201, 0, nullptr, 0);  // the old layout started from the same menus
  ui.roleMenus[UI_MENU_MAIN] = CreateMenu();
  // The user's layout of version 9: the built-in menus and a pop-up of their own.
  MenuLayoutRestore(0, 0);
  AppendMenuA(ui.roleMenus[UI_MENU_MAIN], MF_POPUP, (UINT_PTR)CreatePopupMenu(), "&Mine");
  ASSERT_EQ(MenuLayoutSave(), 1);
  // The save wrote the current version, so the file is patched to look old: 7, 14, 6 and 4 bytes
  // come before the version and put its low byte at 31.
  std::vector<uint8_t> bytes = ReadBytes(File("limner/layouts/menus.lyt"));
  bytes[31] = 9;  // the version follows "Limner", "Limner layout", "Menus" and the key
  WriteBytes(File("limner/layouts/menus.lyt"), bytes);
  // The bar is emptied so that "&Mine" can come only from the file. These menus have no Window
  // pop-up to put it before, so it lands at the end.
  MenuClear(ui.roleMenus[UI_MENU_MAIN]);
  MenuLayoutRestore(0, 1);
  EXPECT_EQ(Show(ui.roleMenus[UI_MENU_MAIN]),
            "&File[&New &Open... - Save] &Edit[&Undo &Redo Paste Sub[Deep] Recent File] &Mine[]");
  EXPECT_TRUE(g_reports.empty());
  LayoutSetReportHook(before);
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
