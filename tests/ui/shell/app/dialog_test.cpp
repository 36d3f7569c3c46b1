// The program's dialog base: a dialog reopens where it was closed, and F1, the Help button and a
// right click reach the help engine with its template id.
#include <cstring>

#include "framework/core/module_state.h"
#include "platform/help/help.h"
#include "platform/user/msgbox.h"
#include "tests/platform/user/script_module.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "ui/shell/app_dialog.h"

namespace {

// Dialog 30 pairs its edit field 100 with help context 5001.
constexpr char DIALOG[] = R"(
dialog 30 {
  rect 0 0 120 60
  style WS_POPUP | WS_CAPTION
  font 8 "DejaVu Sans"
  control 100 "Edit" "" rect 5 5 60 12 style WS_CHILD | WS_VISIBLE
}
data 4096 30 { u32 100 5001 0 0 }
data 4097 5001 { "The picture's name." }
)";

class AppDialogTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    resources_ = AfxGetResourceHandle();
    AfxSetResourceHandle(module_.handle());
    std::strcpy(g_helpFile, "/nowhere/limner.hlp");
    HelpSetRecorder(&help_);
  }
  void TearDown() override {
    WinHelpA(0, nullptr, HELP_QUIT, 0);
    HelpSetRecorder(nullptr);
    AfxSetResourceHandle(resources_);
    ShellTest::TearDown();
  }
  ScriptModule module_{"include \"" + std::string(LIMNER_TEST_DATA) + "/../../res/styles.lrc\"\n" +
                       DIALOG};
  HelpRecorder help_;
  HINSTANCE resources_ = 0;
};

TEST_F(AppDialogTest, ADialogReopensWhereItWasClosed) {
  {
    CAppDialog dialog(30, nullptr);
    ASSERT_TRUE(dialog.Create(30));
    dialog.SetWindowPos(nullptr, 320, 240, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.DestroyWindow();
  }
  CAppDialog again(30, nullptr);
  ASSERT_TRUE(again.Create(30));
  RECT r;
  GetWindowRect(again.m_hWnd, &r);
  EXPECT_NEAR(r.left, 320, 2);
  EXPECT_NEAR(r.top, 240, 2);
  again.DestroyWindow();
}

TEST_F(AppDialogTest, HelpRequestsGoByTheTemplateId) {
  CAppDialog dialog(30, nullptr);
  ASSERT_TRUE(dialog.Create(30));
  // The Help button opens the topic of the template id.
  dialog.SendMessage(WM_COMMAND, IDHELP, 0);
  ASSERT_EQ(help_.starts.size(), 1u);
  std::string args;
  for (const std::string& a : help_.starts[0]) args += a + " ";
  EXPECT_NE(args.find("30.html"), std::string::npos) << args;
  // F1 on the field and a right click on it show the text its table gives.
  HWND field = GetDlgItem(dialog.m_hWnd, 100);
  HELPINFO info = {sizeof(HELPINFO), HELPINFO_WINDOW, 100, field, 0, {0, 0}};
  dialog.SendMessage(WM_HELP, 0, (LPARAM)&info);
  RECT r;
  GetWindowRect(field, &r);
  dialog.SendMessage(WM_CONTEXTMENU, (WPARAM)field, MAKELPARAM(r.left + 3, r.top + 3));
  ASSERT_EQ(help_.popups.size(), 2u);
  EXPECT_EQ(help_.popups[0], "The picture's name.");
  EXPECT_EQ(help_.popups[1], "The picture's name.");
  dialog.DestroyWindow();
}

}  // namespace
