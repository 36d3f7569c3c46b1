// The built-in menu tree (menu 10221 and the document windows' 22002 made from it): the ten
// pop-ups in bar order with their access keys, no access key twice within a pop-up, no command
// twice in the tree, every tool of the toolbox in the Tools pop-up, and a status prompt for every
// command of the Image, Mask and Object pop-ups. The context menus and the other menus keep
// their access keys apart too, and a key an item's text shows is one its table binds to it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/core/module_state.h"
#include "platform/user/accel.h"
#include "platform/resource/resource.h"
#include "platform/user/menu.h"
#include "tests/ui/shell/app/shell_fixture.h"

namespace {

std::string ItemText(HMENU menu, int position) {
  char text[256] = {};
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

// The letter after the first '&' that is not doubled, lower case; 0 for none.
char AccessKey(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return (char)std::tolower((unsigned char)text[i + 1]);
  }
  return 0;
}

// Walks a pop-up: reports a repeated access key with the pop-up's path, counts the commands.
void Walk(HMENU menu, const std::string& path, std::map<UINT, int>& commands) {
  std::map<char, std::string> keys;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const std::string text = ItemText(menu, i);
    if (const char key = AccessKey(text)) {
      auto [at, fresh] = keys.emplace(key, text);
      EXPECT_TRUE(fresh)
          << path << ": '" << key << "' of " << text << " and " << at->second;
    }
    if (HMENU sub = GetSubMenu(menu, i)) {
      Walk(sub, path + " > " + text, commands);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    if (id != 0) ++commands[id];
  }
}

class MenuTreeTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
  }
  void TearDown() override {
    Stop();
    ShellTest::TearDown();
  }
};

TEST_F(MenuTreeTest, TheBuiltInTreeHasTheTenPopupsEachWithKeysOfItsOwn) {
  const char* titles[] = {"&File",   "&Edit", "&View",   "&Image",  "Effe&cts",
                          "&Mask",   "&Object", "&Tools", "&Window", "&Help"};
  for (int menuId : {10221, 22002}) {
    const HMENU bar = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(menuId));
    ASSERT_TRUE(bar) << menuId;
    ASSERT_EQ(GetMenuItemCount(bar), 10) << menuId;
    std::map<UINT, int> commands;
    Walk(bar, std::to_string(menuId), commands);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(ItemText(bar, i), titles[i]) << menuId;
      EXPECT_TRUE(GetSubMenu(bar, i)) << titles[i];
    }
    for (const auto& [id, times] : commands) EXPECT_EQ(times, 1) << menuId << ": command " << id;

    const HMENU tools = GetSubMenu(bar, 7);
    std::set<UINT> toolRows;
    for (int i = 0; i < GetMenuItemCount(tools); ++i) toolRows.insert(GetMenuItemID(tools, i));
    for (UINT tool = 34501; tool <= 34534; ++tool)
      EXPECT_EQ(toolRows.count(tool), tool == 34512 || tool == 34520 ? 0u : 1u) << tool;
    DestroyMenu(bar);
  }
}

// The context menus (10131, and those of the panels, pages and dialogs) and the main window's
// menu; the print preview's bar (12289) is the one other menu.
constexpr int CONTEXT_MENUS[] = {10100, 10131, 10215, 10216, 10217, 10224, 10227, 10228, 12288,
                                 14338, 14339, 21761, 21762, 21771, 21772, 21774, 21775, 21779,
                                 21782};
constexpr int PREVIEW_MENU = 12289;

TEST_F(MenuTreeTest, TheContextMenusAndThePreviewsBarHaveKeysOfTheirOwnInEachPopup) {
  std::vector<int> menus(std::begin(CONTEXT_MENUS), std::end(CONTEXT_MENUS));
  menus.push_back(PREVIEW_MENU);
  for (int menuId : menus) {
    const HMENU menu = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(menuId));
    ASSERT_TRUE(menu) << menuId;
    std::map<UINT, int> commands;
    Walk(menu, std::to_string(menuId), commands);
    DestroyMenu(menu);
  }
}

// The key a menu text shows after its tab ("Ctrl+P", "Esc", "PgUp"), as an accelerator entry's
// flags and virtual key; false for a text that names no key.
bool ShownKey(const std::string& shown, BYTE* flags, WORD* key) {
  std::string rest = shown;
  *flags = FVIRTKEY;
  const struct {
    const char* name;
    BYTE flag;
  } modifiers[] = {{"Ctrl+", FCONTROL}, {"Shift+", FSHIFT}, {"Alt+", FALT}};
  for (bool more = true; more;) {
    more = false;
    for (const auto& m : modifiers)
      if (rest.rfind(m.name, 0) == 0) {
        *flags |= m.flag;
        rest.erase(0, std::strlen(m.name));
        more = true;
      }
  }
  const struct {
    const char* name;
    WORD key;
  } names[] = {{"Esc", 0x1B}, {"Enter", 0x0D}, {"Space", 0x20}, {"PgUp", 0x21},
               {"PgDn", 0x22}, {"Del", 0x2E},  {"Delete", 0x2E}, {"Ins", 0x2D}};
  *key = 0;
  for (const auto& n : names)
    if (rest == n.name) *key = n.key;
  if (rest.size() == 1 && std::isalnum((unsigned char)rest[0]))
    *key = (WORD)std::toupper((unsigned char)rest[0]);
  if (rest.size() >= 2 && rest[0] == 'F' && std::isdigit((unsigned char)rest[1])) {
    const int n = std::atoi(rest.c_str() + 1);
    if (n >= 1 && n <= 24 && std::to_string(n) == rest.substr(1)) *key = WORD(0x6F + n);
  }
  return *key != 0;
}

// The tree's items carry only their mode letters after the tab (the database gives the keys);
// an item of another menu that shows a key is bound to it by the accelerator table of the
// menu's own id.
void CheckShownKeys(HMENU menu, int menuId, const std::vector<ACCEL>& table, bool tree) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const std::string text = ItemText(menu, i);
    if (HMENU sub = GetSubMenu(menu, i)) {
      CheckShownKeys(sub, menuId, table, tree);
      continue;
    }
    const size_t tab = text.find('\t');
    if (tab == std::string::npos) continue;
    const std::string shown = text.substr(tab + 1);
    if (tree) {
      EXPECT_EQ(shown.find_first_not_of("TMACR"), std::string::npos) << menuId << ": " << text;
      continue;
    }
    BYTE flags = 0;
    WORD key = 0;
    ASSERT_TRUE(ShownKey(shown, &flags, &key)) << menuId << ": " << text;
    const UINT id = GetMenuItemID(menu, i);
    bool bound = false;
    for (const ACCEL& entry : table)
      bound |= entry.cmd == id && entry.key == key &&
               (entry.fVirt & (FVIRTKEY | FCONTROL | FSHIFT | FALT)) == flags;
    EXPECT_TRUE(bound) << menuId << ": " << text << " shows a key its table does not bind";
  }
}

TEST_F(MenuTreeTest, AKeyAMenuShowsIsTheOneItsTableBinds) {
  for (int menuId : {10221, 22002}) {
    const HMENU bar = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(menuId));
    ASSERT_TRUE(bar) << menuId;
    CheckShownKeys(bar, menuId, {}, true);
    DestroyMenu(bar);
  }
  std::vector<int> others(std::begin(CONTEXT_MENUS), std::end(CONTEXT_MENUS));
  others.push_back(PREVIEW_MENU);
  for (int menuId : others) {
    std::vector<ACCEL> table;
    if (HACCEL accel = LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(menuId))) {
      table.resize((size_t)CopyAcceleratorTableA(accel, nullptr, 0));
      CopyAcceleratorTableA(accel, table.data(), (int)table.size());
      DestroyAcceleratorTable(accel);
    }
    const HMENU menu = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(menuId));
    ASSERT_TRUE(menu) << menuId;
    CheckShownKeys(menu, menuId, table, false);
    DestroyMenu(menu);
  }
}

// Every key of the tree's table stands for a command of the tree: the database binds a key only
// to a command its walk of the tree meets, so a key of another command would do nothing.
TEST_F(MenuTreeTest, EachKeyOfTheTreesTableIsACommandOfTheTree) {
  const HMENU bar = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(10221));
  ASSERT_TRUE(bar);
  std::map<UINT, int> commands;
  Walk(bar, "10221", commands);
  DestroyMenu(bar);
  for (int accelId : {10222, 10229}) {
    const HACCEL accel = LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(accelId));
    if (accel == 0) continue;  // the text tool's table holds no key yet
    std::vector<ACCEL> table((size_t)CopyAcceleratorTableA(accel, nullptr, 0));
    CopyAcceleratorTableA(accel, table.data(), (int)table.size());
    DestroyAcceleratorTable(accel);
    for (const ACCEL& entry : table)
      EXPECT_EQ(commands.count(entry.cmd), 1u) << accelId << ": key " << entry.key;
  }
}

// Every command under a pop-up, its sub-pop-ups' too, with its text; the placeholders that
// stand for lists made as the menu opens are left out.
void Commands(HMENU menu, std::map<UINT, std::string>& out) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      Commands(sub, out);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    const std::string text = ItemText(menu, i);
    if (id != 0 && text.substr(0, text.find('\t')) != "(None)") out[id] = text;
  }
}

TEST_F(MenuTreeTest, TheImageMaskAndObjectCommandsHaveStatusPrompts) {
  const HMENU bar = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(10221));
  ASSERT_TRUE(bar);
  for (int popup : {3, 5, 6}) {
    std::map<UINT, std::string> commands;
    Commands(GetSubMenu(bar, popup), commands);
    EXPECT_GT(commands.size(), 10u) << popup;
    for (const auto& [id, text] : commands) {
      char prompt[512] = {};
      LoadStringA(AfxGetResourceHandle(), id, prompt, sizeof prompt);
      const char* end = std::strchr(prompt, '\n');
      const size_t length = end ? size_t(end - prompt) : std::strlen(prompt);
      EXPECT_GT(length, 0u) << ItemText(bar, popup) << " > " << text << " (" << id << ")";
    }
  }
  DestroyMenu(bar);
}

}  // namespace
