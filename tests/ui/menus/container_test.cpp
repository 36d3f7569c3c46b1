// The UI container and record: reserved ranges, version layers and their remap tables, group
// ids, the container's arrival with the folders, the turned fonts, the context menus, and the
// shortcut texts the menus and the container's services show.
#include <cstring>

#include "foundation/app_folders.h"
#include "foundation/ui/ui_resources.h"
#include "framework/wnd/menu.h"
#include "platform/gdi/objects.h"
#include "platform/user/menu.h"
#include "tests/ui/menus/menus_fixture.h"
#include "ui/menus/context_menus.h"
#include "ui/menus/menu_ops.h"
#include "ui/menus/ui_manager.h"
#include "ui/menus/ui_record.h"
#include "ui/menus/user_commands.h"

namespace {

using Container = MenusTest;

// Reads the whole label, with the part after the tab, so the tests can compare both. The buffer
// starts empty, so a position the menu lacks gives an empty string and not leftover bytes; labels
// longer than 99 characters are cut.
std::string Text(HMENU menu, int position) {
  char text[100] = "";
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST_F(Container, ReservedRangesAndTheWindowList) {
  CUIManager ui;
  ui.UiManagerInit(10221);
  struct Case {
    UINT id;
    int start, reserved;
  };
  // The pairs sit on the edges. 0xE110 starts a range and is not itself reserved, the ids up to
  // 0xE11F are, and 0xE120 is neither. At the top, reservation begins at 0xFF00 and ends at
  // 0xFFFF, so UINT(-1), far above it, must not count.
  const Case cases[] = {{0xE110, 1, 0}, {0xE111, 0, 1}, {0xE11F, 0, 1}, {0xE120, 0, 0},
                        {0xE210, 1, 0}, {0xE215, 0, 1}, {0xFF00, 0, 1}, {0xFFFF, 0, 1},
                        {0xFEFF, 0, 0}, {UINT(-1), 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ui.UiIsRangeStart(c.id), c.start) << std::hex << c.id;
    EXPECT_EQ(ui.UiIsReservedId(c.id), c.reserved) << std::hex << c.id;
  }
}

TEST_F(Container, LayersFindLayoutsAndCarryIdsForward) {
  CUIManager ui;
  // Layer 3 is filled before layer 0, so slots need no ascending order. Layers 1 and 2 stay unset
  // for the lookups below.
  EXPECT_EQ(ui.UiSetLayer(3, 4000, 201, 202, nullptr, 0), 1);
  EXPECT_EQ(ui.UiSetLayer(0, 100, 0, 0, nullptr, 0), 1);
  EXPECT_EQ(ui.UiSetLayer(3, 1, 2, 3, nullptr, 0), 0) << "a slot is set once";
  int resource = -1;
  // An unset layer falls back to the nearest set one below it: asking for 1 or 2 gives layer 0's
  // toolbar, 100. Layer 0 has menu layout 0, which counts as not found, yet the output is still
  // written as 0.
  for (int layer : {0, 1, 2}) {
    EXPECT_EQ(ui.UiFindToolbarLayout(layer, &resource), 1);
    EXPECT_EQ(resource, 100) << layer;
    EXPECT_EQ(ui.UiFindMenuLayout(layer, &resource), 0);
    EXPECT_EQ(resource, 0) << layer;
  }
  EXPECT_EQ(ui.UiFindToolbarLayout(3, &resource), 1);
  EXPECT_EQ(resource, 4000);
  EXPECT_EQ(ui.UiFindMenuLayout(3, &resource), 1);
  EXPECT_EQ(resource, 201);
  EXPECT_EQ(ui.UiFindBarLayout(3, &resource), 1);
  EXPECT_EQ(resource, 202);
  // The 7 is there to be overwritten: even when nothing is remapped, the second value comes back
  // as 0 and the id comes back as given.
  UINT moved = 0, second = 7;
  EXPECT_EQ(ui.UiRemapId(3, 500, &moved, &second), 0) << "no layer after the last";
  EXPECT_EQ(moved, 500u);
  EXPECT_EQ(second, 0u);

  // Tables of the case's own on layers 1 to 3.
  CUIManager remaps;
  // Each row is an old id, its new id and a second value; a new id of 0 means the command is gone.
  // The rows ascend by old id.
  const UiIdRemap one[] = {{10, 20, 0}, {30, 0, 0}, {40, 41, 90}};
  const UiIdRemap two[] = {{20, 10, 0}, {41, 42, 0}, {90, 91, 0}};
  const UiIdRemap three[] = {{42, 43, 95}};
  remaps.UiSetLayer(1, 0, 0, 0, one, 3);
  remaps.UiSetLayer(2, 0, 0, 0, two, 3);
  remaps.UiSetLayer(3, 0, 0, 0, three, 1);
  struct Case {
    int from;
    UINT id;
    UINT moved;
    UINT second;
    int changed;
  };
  // A start layer applies only the tables above it. Id 40 from layer 0 becomes 41 with second
  // value 90, then 42 while 90 itself moves to 91, then 43; the 91 already carried wins over the
  // 95 in the last table. Id 42 from layer 2 carries nothing yet, so it does take 95. Id 10 ends
  // where it began but still reports a change, so callers can't use equal ids as the test.
  const Case cases[] = {
      {0, 10, 10, 0, 1},   // away to 20 and back: unchanged but changed
      {0, 30, 0, 0, 1},    // gone
      {0, 40, 43, 91, 1},  // through three layers; its second value follows on
      {0, 55, 55, 0, 0},   // in no table
      {1, 20, 10, 0, 1},
      {2, 42, 43, 95, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(remaps.UiRemapId(c.from, c.id, &moved, &second), c.changed) << c.id;
    EXPECT_EQ(moved, c.moved) << c.id;
    EXPECT_EQ(second, c.second) << c.id;
  }
  // 35 falls between the rows for 30 and 40, so a near match must not be returned.
  EXPECT_EQ(remaps.UiFindRemap(1, 35), nullptr);
  // Id 10 is in layer 1's table, so the null below comes from the raised limit alone.
  remaps.lowestLayer = 1;
  EXPECT_EQ(remaps.UiFindRemap(1, 10), nullptr) << "at or below the lowest layer";
}

TEST_F(Container, GroupIdsAndTheContainerArrivingWithTheFolders) {
  CUIManager ui;
  // Both ends belong to the range: 5790 - 5760 + 1 = 31 ids, at indexes 0 to 30. The reverse
  // lookup gives the index, 15 for 5775, and -1 one past the end.
  ui.UiSetGroupIds(5760, 5790);
  EXPECT_EQ(ui.groupIdCount, 31);
  EXPECT_EQ(ui.groupIdsOwned, 1);
  EXPECT_EQ(ui.UiGetGroupId(0), 5760);
  EXPECT_EQ(ui.UiGetGroupId(30), 5790);
  EXPECT_EQ(ui.UiFindGroupId(5775), 15);
  EXPECT_EQ(ui.UiFindGroupId(5791), -1);

  // With the environment marked not ready, initialising the container does not yet publish it;
  // GetUIManager hands it out only once the folders are set. Both calls use template 10221.
  g_uiEnv.ready = 0;
  ui.UiManagerInit(10221);
  EXPECT_EQ(GetUIManager(), nullptr) << "before AppFoldersSet";
  AppFolders folders;
  AppFoldersClear(&folders);
  folders.settingsPath = "";
  folders.configFolder = "";
  folders.textA = folders.title = folders.textB = "";
  folders.templateId = 10221;
  AppFoldersSet(&folders);
  EXPECT_EQ(GetUIManager(), &ui);
}

TEST_F(Container, TheTurnedFontsAreMadeTogether) {
  UiCreateFonts();
  ASSERT_NE(UiGetFont(), HFONT(0));
  const HFONT ninety = UiGetRotatedFont90();
  const HFONT twoSeventy = UiGetRotatedFont270();
  ASSERT_NE(ninety, HFONT(0));
  ASSERT_NE(twoSeventy, HFONT(0));
  EXPECT_EQ(UiGetRotatedFont90(), ninety) << "made once";
  LOGFONTA font = {};
  ASSERT_TRUE(GetObjectA(ninety, sizeof font, &font));
  // LOGFONT angles are tenths of a degree, so 900 is a quarter turn and 2700 three quarters.
  EXPECT_EQ(font.lfEscapement, 900);
  EXPECT_EQ(font.lfOrientation, 900);
  ASSERT_TRUE(GetObjectA(twoSeventy, sizeof font, &font));
  EXPECT_EQ(font.lfEscapement, 2700);
  // The slots run opposite to the order of the angles: 270 degrees is in slot 0, 90 degrees in
  // slot 1.
  EXPECT_EQ(g_uiEnv.fonts[0], twoSeventy);
  EXPECT_EQ(g_uiEnv.fonts[1], ninety);
  UiFreeResources();
}

// Each pop-up comes as a fresh deep copy, emptied when it is given back.
TEST_F(Container, ContextMenusAreCopiesOfTheirPopUps) {
  CUIManager ui;
  EXPECT_EQ(ui.UiGetContextMenu(0), nullptr) << "no set yet";
  ui.UiCreateContextMenus(10101, 10131);
  EXPECT_EQ(ui.documentMenuResource, 10101u);
  ASSERT_EQ(UiGetContextMenuSet(), ui.contextMenus);
  CMenu* zero = ui.UiGetContextMenu(0);
  ASSERT_NE(zero, nullptr);
  ASSERT_EQ(GetMenuItemCount(*zero), 2);
  EXPECT_EQ(Text(*zero, 0), "&Undo");
  // The nested pop-up is checked as well as the top one: a shallow copy would share its handle
  // with the set, and emptying the copy would then damage the original.
  const HMENU more = GetSubMenu(*zero, 1);
  ASSERT_NE(more, HMENU(0));
  EXPECT_NE(more, GetSubMenu(GetSubMenu(ui.contextMenus->GetMenuBar(), 0), 1)) << "a copy";
  EXPECT_EQ(GetMenuItemID(more, 0), 111u);
  // The count is 1 while a menu is out, so each UiGetContextMenu needs its own
  // UiReleaseContextMenu.
  EXPECT_EQ(ui.contextMenus->useCount, 1);
  ui.UiReleaseContextMenu();
  // The CMenu object outlives the release and is only emptied, which is why it can still be asked
  // for its count here.
  EXPECT_EQ(GetMenuItemCount(*zero), 0);
  EXPECT_FALSE(IsMenu(more)) << "the copy went with it";
  // An index without a pop-up gives an empty menu rather than null, and it counts as a use, so it
  // too must be given back before the count returns to 0.
  EXPECT_EQ(GetMenuItemCount(*ui.UiGetContextMenu(5)), 0) << "a pop-up it has not";
  ui.UiReleaseContextMenu();
  EXPECT_EQ(ui.contextMenus->useCount, 0);
}

// The menus show the keys of the database's mode after their tabs, whatever they held there.
TEST_F(Container, MenusAndServicesShowTheDatabasesKeys) {
  CUIManager ui;
  ui.UiCreateUserCommands(34100, 34300);
  // The id has to be known before the bindings are made, because the Ctrl+T binding below stores
  // it beside the two names.
  const UINT tidy = ui.userCommands->GetCommandId("Scripts", "Tidy");
  ui.commandDatabase = new CommandDatabase;
  // F5 is bound to 0xF060 on purpose. The unchanged "Close" label further down then proves that
  // the id is passed over, not merely that it has no key.
  Fill(ui.commandDatabase, {Bind(1, 0, 0, {'N'}, 100), Bind(1, 1, 0, {'N'}, 101),
                            Bind(0, 0, 0, {VK_F5}, 0xF060),
                            Bind(1, 0, 0, {'T'}, uint16_t(tidy), "Scripts", "Tidy")});
  const HMENU menu = LoadMenuA(module_.handle(), MAKEINTRESOURCEA(10221));
  const HMENU file = GetSubMenu(menu, 0);
  // Stale key text and a grayed state are planted together: the refresh must replace the first
  // without resetting the second.
  ModifyMenuA(file, 1, MF_BYPOSITION | MF_STRING | MF_GRAYED, 101, "&Open...\tOld keys");
  AppendMenuA(file, MF_STRING, 0xF060, "Close\tTMA");
  ui.roleMenus[UI_MENU_MAIN] = menu;
  ui.UiBeginBatch();
  EXPECT_EQ(ui.batchOpen, 1);
  ui.UiRefreshMenuShortcuts();
  ui.UiEndBatch();
  // Position 2 is the separator, so Save is at 3 and the appended Close at 4.
  EXPECT_EQ(Text(file, 0), "&New\tCtrl+N");
  EXPECT_EQ(Text(file, 1), "&Open...\tCtrl+Shift+N");
  EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_GRAYED) << "its state stays";
  EXPECT_EQ(Text(file, 3), "Save") << "no key: the bare text";
  EXPECT_EQ(Text(file, 4), "Close\tTMA") << "a size button is left alone";
  EXPECT_EQ(Text(GetSubMenu(GetSubMenu(menu, 1), 3), 0), "Deep");

  CString text;
  ui.UiGetShortcutText(101, &text);
  EXPECT_STREQ(text, "Ctrl+Shift+N") << "outside a batch too, without the tab";
  ui.UiGetUserShortcutText("Scripts", "Tidy", &text);
  EXPECT_STREQ(text, "Ctrl+T");
  // The same string still holds "Ctrl+T" here, so a command without a key must clear it, not leave
  // it alone.
  ui.UiGetShortcutText(102, &text);
  EXPECT_STREQ(text, "");
  // Lookups outside a batch leave none open behind them.
  EXPECT_EQ(ui.batchOpen, 0);
  // The container destroys the menu it holds.
}

TEST(MenuOps, CopyAndClear) {
  const HMENU source = CreatePopupMenu();
  const HMENU sub = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING | MF_CHECKED, 7, "Seven");
  AppendMenuA(source, MF_STRING | MF_GRAYED, 5, "Five\tF5");
  AppendMenuA(source, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(source, MF_POPUP, UINT_PTR(sub), "Sub");
  const HMENU target = CreatePopupMenu();
  AppendMenuA(target, MF_STRING, 1, "One");
  // Copying appends and keeps what the target already has: "One" stays at position 0 and the three
  // copies follow at 1 to 3.
  MenuCopyItems(source, target);
  ASSERT_EQ(GetMenuItemCount(target), 4);
  EXPECT_EQ(Text(target, 1), "Five\tF5");
  EXPECT_EQ(GetMenuItemID(target, 1), 5u);
  EXPECT_TRUE(GetMenuState(target, 1, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(target, 2, MF_BYPOSITION) & MF_SEPARATOR);
  const HMENU copied = GetSubMenu(target, 3);
  ASSERT_NE(copied, HMENU(0));
  EXPECT_NE(copied, sub);
  EXPECT_EQ(Text(copied, 0), "Seven");
  EXPECT_TRUE(GetMenuState(copied, 0, MF_BYPOSITION) & MF_CHECKED);
  MenuClear(target);
  EXPECT_EQ(GetMenuItemCount(target), 0);
  // A null menu is accepted and does nothing.
  MenuClear(0);
  // The emptied target no longer reaches the copied pop-up, so that one is destroyed by its own
  // handle. The original pop-up still hangs in source and goes with it, since DestroyMenu takes
  // submenus along.
  DestroyMenu(copied);
  DestroyMenu(target);
  DestroyMenu(source);
}

}  // namespace
