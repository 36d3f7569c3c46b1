// The built-in menu tree (menu 10221 and the document windows' 22002 made from it): the ten
// pop-ups in bar order with their access keys, no access key twice within a pop-up, no command
// twice in the tree, every tool of the toolbox in the Tools pop-up, and a status prompt for every
// command of the Image, Mask and Object pop-ups.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "framework/core/module_state.h"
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
      EXPECT_TRUE(fresh) << path << ": '" << key << "' of " << text << " and " << at->second;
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
