// What's This help of dialogs through their help tables, right clicks inside and outside the
// client area, topics and the contents of the help file, and the application's help path.
#include "foundation/ui/context_help.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "foundation/install.h"
#include "framework/doc/app.h"
#include "platform/help/help.h"
#include "platform/user/dialog.h"
#include "tests/foundation/ui/ui_fixture.h"
#include "tests/platform/user/script_module.h"

namespace {

constexpr char DEFAULT_TEXT[] = "No help topic is associated with this item.";

// Dialog 30 pairs control 100 with context 5001; dialog 31 has no table.
constexpr char TABLES[] = R"(
data 4096 30 { u32 100 5001 0 0 }
data 4097 5001 { "The layer's name." }
)";

class ContextHelp : public ControlHost {
 protected:
  void SetUp() override {
    ControlHost::SetUp();
    HelpSetRecorder(&recorder);
    RegisterLoggingClass("HelpDialog", 0, module.handle());
    dialog = scope.Add(CreateWindowExA(0, "HelpDialog", "", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100,
                                       200, 150, 0, 0, module.handle(), nullptr));
    other = scope.Add(CreateWindowExA(0, "HelpDialog", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20,
                                      dialog, (HMENU)101, module.handle(), nullptr));
  }
  void TearDown() override {
    WinHelpA(0, nullptr, HELP_QUIT, 0);
    HelpSetRecorder(nullptr);
    ControlHost::TearDown();
  }
  HELPINFO InfoFor(HWND item) {
    return {sizeof(HELPINFO), HELPINFO_WINDOW, GetDlgCtrlID(item), item, 0, {0, 0}};
  }
  ScriptModule module{TABLES};
  HelpRecorder recorder;
  HWND dialog = 0, other = 0;
};

TEST_F(ContextHelp, WithoutATableF1IsHandledAndCallsNothing) {
  HGLOBAL handle = 1;
  EXPECT_EQ(HelpFindIdTable(module.handle(), 31, &handle), nullptr);
  EXPECT_EQ(handle, 0u);
  const HELPINFO info = InfoFor(other);
  EXPECT_EQ(HelpWhatsThis(module.handle(), "/x.hlp", 0, &info, 31), 1);
  EXPECT_EQ(HelpContextMenu(module.handle(), "/x.hlp", dialog, MAKELPARAM(150, 180), 31), 1)
      << "a right click inside: handled";
  EXPECT_TRUE(recorder.popups.empty());
  EXPECT_TRUE(recorder.starts.empty());
}

TEST_F(ContextHelp, ARightClickOutsideTheClientAreaIsTheCallers) {
  RECT window;
  GetWindowRect(dialog, &window);
  EXPECT_EQ(HelpContextMenu(module.handle(), "/x.hlp", dialog, MAKELPARAM(window.left + 20, window.top + 5), 30), 0)
      << "on the caption";
  EXPECT_EQ(HelpContextMenu(module.handle(), "/x.hlp", dialog, MAKELPARAM(-1, -1), 30), 0)
      << "from the keyboard";
  EXPECT_TRUE(recorder.popups.empty());
}

TEST_F(ContextHelp, TheTableGoesToTheHelpEngine) {
  EXPECT_NE(HelpFindIdTable(module.handle(), 30, nullptr), nullptr);
  const HWND name = scope.Add(CreateWindowExA(0, "HelpDialog", "", WS_CHILD | WS_VISIBLE, 10, 40, 50, 20,
                                              dialog, (HMENU)100, module.handle(), nullptr));
  const HELPINFO info = InfoFor(name);
  EXPECT_EQ(HelpWhatsThis(module.handle(), "/x.hlp", 0, &info, 30), 1);
  // The clicked control is not in the table: the engine still shows its own text.
  POINT inside = {15, 15};
  ClientToScreen(other, &inside);
  EXPECT_EQ(HelpContextMenu(module.handle(), "/x.hlp", other, MAKELPARAM(inside.x, inside.y), 30), 1);
  const std::vector<std::string> expected = {"The layer's name.", DEFAULT_TEXT};
  EXPECT_EQ(recorder.popups, expected);
}

TEST_F(ContextHelp, TopicsAndContentsOpenInTheBrowser) {
  EXPECT_TRUE(HelpShowTopic("/opt/limner/limner.hlp", dialog, 12006));
  ASSERT_EQ(recorder.starts.size(), 1u);
  EXPECT_EQ(recorder.starts[0], (std::vector<std::string>{"xdg-open", "/opt/limner/limner/12006.html"}));
  ASSERT_TRUE(HelpShowFinder(dialog));
  char folder[MAX_PATH];
  InstGetProgramDir(folder, MAX_PATH);
  EXPECT_EQ(recorder.starts[1][1], std::string(folder) + "limner/index.html");
}

TEST(AppHelpPath, TheApplicationsHelpFile) {
  char path[MAX_PATH] = "x";
  EXPECT_EQ(AppGetHelpPath(path, sizeof path), 0) << "no application";
  EXPECT_STREQ(path, "");
  CWinApp app("Help test");
  app.m_pszHelpFilePath = strdup("/opt/limner/limner.hlp");
  EXPECT_EQ(AppGetHelpPath(path, sizeof path), 22);
  EXPECT_STREQ(path, "/opt/limner/limner.hlp");
  EXPECT_EQ(AppGetHelpPath(path, 5), 4);
  EXPECT_STREQ(path, "/opt");
}

}  // namespace
