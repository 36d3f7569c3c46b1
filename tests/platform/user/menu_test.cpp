// Menu records: items by command and by position, states, sub-menus and their ownership,
// menus from templates (and damaged ones), and the menu bar of a window's frame.
#include <gtest/gtest.h>

#include "platform/base/lasterror.h"
#include "platform/resource/format.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "tests/platform/user/script_module.h"
#include "tests/platform/user/user_fixture.h"

namespace {

TEST(Menu, ItemsByCommandAndByPosition) {
  const HMENU bar = CreateMenu();
  const HMENU file = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(file, MF_STRING, 11, "&Open"));
  ASSERT_TRUE(AppendMenuA(file, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuA(file, MF_STRING, 13, "E&xit"));
  ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, (UINT_PTR)file, "&File"));
  ASSERT_TRUE(AppendMenuA(bar, MF_STRING, 20, "&Help"));
  // Before position 1 of the pop-up, and before the item of command 13 (found in the pop-up).
  ASSERT_TRUE(InsertMenuA(file, 1, MF_BYPOSITION, 12, "&Save"));
  ASSERT_TRUE(InsertMenuA(bar, 13, MF_BYCOMMAND, 14, "Close"));
  EXPECT_FALSE(InsertMenuA(bar, 99, MF_BYCOMMAND, 15, "nowhere"));

  EXPECT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  EXPECT_EQ(GetMenuItemID(bar, 0), (UINT)-1);  // a pop-up
  const UINT ids[] = {11, 12, 0, 14, 13};
  ASSERT_EQ(GetMenuItemCount(file), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(GetMenuItemID(file, i), ids[i]) << i;
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), (UINT)MF_SEPARATOR);
  // A pop-up's state holds its item count in the high byte.
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (5u << 8) | MF_POPUP);
  EXPECT_EQ(GetMenuState(bar, 99, MF_BYCOMMAND), (UINT)-1);

  char text[16];
  EXPECT_EQ(GetMenuStringA(bar, 12, text, sizeof text, MF_BYCOMMAND), 5);
  EXPECT_STREQ(text, "&Save");
  EXPECT_EQ(GetMenuStringA(bar, 12, text, 3, MF_BYCOMMAND), 2);
  EXPECT_STREQ(text, "&S");
  EXPECT_EQ(GetMenuStringA(bar, 12, nullptr, 0, MF_BYCOMMAND), 5);

  // The previous states come back; the item keeps the new ones.
  EXPECT_EQ(EnableMenuItem(bar, 12, MF_BYCOMMAND | MF_GRAYED), (UINT)MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(bar, 12, MF_BYCOMMAND | MF_ENABLED), (UINT)MF_GRAYED);
  EXPECT_EQ(CheckMenuItem(file, 3, MF_BYPOSITION | MF_CHECKED), (DWORD)MF_UNCHECKED);
  EXPECT_EQ(GetMenuState(bar, 14, MF_BYCOMMAND), (UINT)MF_CHECKED);
  EXPECT_EQ(EnableMenuItem(bar, 99, MF_BYCOMMAND), (UINT)-1);

  ASSERT_TRUE(ModifyMenuA(bar, 20, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 21, "&About"));
  EXPECT_EQ(GetMenuItemID(bar, 1), 21u);
  EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), (UINT)MF_GRAYED);
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(file));  // the pop-up went with its menu
  EXPECT_FALSE(DestroyMenu(bar));
}

TEST(Menu, DeleteDestroysASubMenuAndRemoveKeepsIt) {
  const HMENU bar = CreateMenu();
  const HMENU a = CreatePopupMenu(), b = CreatePopupMenu();
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)a, "A");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)b, "B");
  EXPECT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(a));
  EXPECT_TRUE(DeleteMenu(bar, (UINT)b, MF_BYCOMMAND));  // a pop-up by its handle
  EXPECT_FALSE(IsMenu(b));
  EXPECT_EQ(GetMenuItemCount(bar), 0);
  // A menu cannot hold itself, or a menu that holds it.
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)a, "A");
  EXPECT_FALSE(AppendMenuA(a, MF_POPUP, (UINT_PTR)bar, "loop"));
  EXPECT_FALSE(AppendMenuA(a, MF_POPUP, (UINT_PTR)a, "self"));
  DestroyMenu(bar);
}

constexpr char SCRIPT[] = R"(
menu 100 {
  popup "&File" {
    item 101 "&New\tCtrl+N"
    separator
    item 102 "E&xit" grayed
  }
  popup "&Edit" {
    item 201 "&Undo" checked
    popup "&More" { item 211 "é中" }
  }
  item 300 "&Help" help
}
data 4 101 { u16 0 0 0x90 }  # a pop-up cut off after its flags
)";

TEST(Menu, LoadsATemplate) {
  ScriptModule module(SCRIPT);
  for (LPCSTR name : {(LPCSTR)MAKEINTRESOURCEA(100), (LPCSTR) "#100"}) {
    const HMENU bar = LoadMenuA(module.handle(), name);
    ASSERT_NE(bar, 0u);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    const HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), (UINT)MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(bar, 102, MF_BYCOMMAND), (UINT)MF_GRAYED);
    EXPECT_EQ(GetMenuState(bar, 201, MF_BYCOMMAND), (UINT)MF_CHECKED);
    EXPECT_EQ(GetMenuState(bar, 300, MF_BYCOMMAND), (UINT)MF_HELP);
    char text[32];
    GetMenuStringA(bar, 101, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&New\tCtrl+N");
    GetMenuStringA(bar, 211, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "é中");
    DestroyMenu(bar);
  }
  SetLastError(0);
  EXPECT_EQ(LoadMenuA(module.handle(), MAKEINTRESOURCEA(999)), 0u);
  EXPECT_NE(GetLastError(), 0u);
  EXPECT_EQ(LoadMenuA(module.handle(), "MAINMENU"), 0u);  // names are numbers here
  SetLastError(0);
  EXPECT_EQ(LoadMenuA(module.handle(), MAKEINTRESOURCEA(101)), 0u);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_DATA);
}

// A template of one pop-up holding one item, as the compiler writes it, for breaking.
std::vector<uint8_t> SmallTemplate() {
  return {0, 0, 0, 0,                              // version, header bytes
          RES_MF_POPUP | RES_MF_END, 0, 'P', 0, 0, 0,  // pop-up "P"
          RES_MF_END, 0, 7, 0, 'I', 0, 0, 0};      // item 7 "I"
}

TEST(Menu, ADamagedTemplateGivesNull) {
  ASSERT_NE(LoadMenuIndirectA(SmallTemplate().data(), (DWORD)SmallTemplate().size()), 0u);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  for (size_t cut : {0, 3, 6, 12, 17}) {
    std::vector<uint8_t> t = SmallTemplate();
    t.resize(cut);
    cases.push_back({"cut short", t});
  }
  std::vector<uint8_t> noEnd = SmallTemplate();
  noEnd[10] = 0;  // the item is not marked last, and nothing follows it
  cases.push_back({"no end mark", noEnd});
  std::vector<uint8_t> version = SmallTemplate();
  version[0] = 1;
  cases.push_back({"another version", version});
  std::vector<uint8_t> surrogate = SmallTemplate();
  surrogate[14] = 0x00, surrogate[15] = 0xDC;  // a lone low surrogate
  cases.push_back({"bad UTF-16", surrogate});
  // Pop-ups nested deeper than any menu goes.
  std::vector<uint8_t> deep = {0, 0, 0, 0};
  for (int i = 0; i <= 40; ++i)
    deep.insert(deep.end(), {RES_MF_POPUP | RES_MF_END, 0, 'P', 0, 0, 0});
  deep.insert(deep.end(), {RES_MF_END, 0, 7, 0, 0, 0});
  cases.push_back({"too deep", deep});
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(LoadMenuIndirectA(c.bytes.data(), (DWORD)c.bytes.size()), 0u) << c.what;
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_DATA) << c.what;
  }
}

class MenuBar : public ::testing::Test {
 protected:
  void SetUp() override { logScope_ = std::make_unique<LogScope>(&log); }
  MessageLog log;
  WindowScope scope;
  std::unique_ptr<LogScope> logScope_;
};

TEST_F(MenuBar, TakesTheStripBelowTheCaption) {
  RegisterLoggingClass("BarFrame");
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE;
  const HMENU menu = CreateMenu();
  AppendMenuA(menu, MF_STRING, 1, "&One");
  const HWND w =
      scope.Add(CreateWindowExA(0, "BarFrame", "", style, 0, 0, 200, 100, 0, menu, 0, nullptr));
  EXPECT_EQ(GetMenu(w), menu);
  RECT client;
  GetClientRect(w, &client);
  RECT expected = {0, 0, 200, 100};
  AdjustWindowRect(&client, style, TRUE);
  EXPECT_EQ(client.bottom - client.top, expected.bottom);
  // Without the menu the strip goes; the menu is the caller's again.
  EXPECT_TRUE(SetMenu(w, 0));
  GetClientRect(w, &client);
  AdjustWindowRect(&client, style, FALSE);
  EXPECT_EQ(client.bottom - client.top, expected.bottom);
  EXPECT_TRUE(SetMenu(w, menu));
  DestroyWindow(w);
  EXPECT_FALSE(IsMenu(menu));  // a window's menu goes with it
}

TEST_F(MenuBar, ComesFromTheClassMenuName) {
  ScriptModule module(SCRIPT);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = LoggingProc;
  wc.hInstance = module.handle();
  wc.lpszMenuName = MAKEINTRESOURCEA(100);
  wc.lpszClassName = "ClassMenuFrame";
  ASSERT_NE(RegisterClassA(&wc), 0);
  const HWND w = scope.Add(CreateWindowExA(0, "ClassMenuFrame", "", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                           100, 0, 0, module.handle(), nullptr));
  const HMENU menu = GetMenu(w);
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  // A child's menu argument is its id: it has no menu bar.
  const HWND child = CreateWindowExA(0, "ClassMenuFrame", "", WS_CHILD, 0, 0, 10, 10, w,
                                     (HMENU)5, module.handle(), nullptr);
  EXPECT_EQ(GetMenu(child), 0u);
  EXPECT_EQ(GetWindowLongA(child, GWL_ID), 5);
  DestroyWindow(w);
  EXPECT_FALSE(IsMenu(menu));
  UnregisterClassA("ClassMenuFrame", module.handle());
}

}  // namespace
