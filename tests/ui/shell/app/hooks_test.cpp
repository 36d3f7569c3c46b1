// The message-loop hooks, the help command, the tooltip and the free-space check.
#include <algorithm>

#include "document/commands/background_job.h"
#include "document/docclass/shell_hooks.h"
#include "tools/tool_base.h"
#include "foundation/res_string.h"
#include "platform/help/help.h"
#include "platform/kernel/files.h"
#include "platform/base/codepage.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "ui/frame/toolbars/bar_tooltip.h"

namespace {

TEST_F(ShellTest, ProgressAndTimerMessagesStartNoIdleWork) {
  MSG msg = {};
  for (UINT m : {WM_JOB_PROGRESS, (UINT)WM_TIMER}) {
    msg.message = m;
    EXPECT_FALSE(app_->IsIdleMessage(&msg)) << m;
  }
  msg.message = WM_KEYDOWN;
  EXPECT_TRUE(app_->IsIdleMessage(&msg));
}

std::vector<std::pair<UINT, ULONG_PTR>> g_help;
BOOL NoteHelp(HWND, LPCSTR, UINT command, ULONG_PTR data) {
  g_help.emplace_back(command, data);
  return TRUE;
}

TEST_F(ShellTest, ContextHelpBecomesAPopUp) {
  const AppHelpProc before = g_appHelp;
  g_appHelp = NoteHelp;
  g_help.clear();
  app_->WinHelp(12015, 1);
  app_->WinHelp(0, HELP_FINDER);
  g_appHelp = before;
  const std::vector<std::pair<UINT, ULONG_PTR>> expected = {{8, 12015}, {HELP_FINDER, 0}};
  EXPECT_EQ(g_help, expected);
}

// A window standing for the toolbars' tooltip: it notes TTM_ACTIVATE.
std::vector<WPARAM> g_activations;
LRESULT TipProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == TTM_ACTIVATE) g_activations.push_back(wp);
  return DefWindowProcA(w, m, wp, lp);
}

TEST_F(ShellTest, KeysAndPressesHideTheToolTipFirst) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = TipProc;
  wc.lpszClassName = "ShellTestTip";
  RegisterClassA(&wc);
  g_barToolTip = CreateWindowExA(0, "ShellTestTip", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(g_barToolTip, 0u);
  g_activations.clear();
  for (UINT m : {(UINT)WM_KEYDOWN, 0x201u, 0xA4u, 0x200u /* a move: not */}) {
    MSG msg = {g_barToolTip, m, 0, 0, 0, {}};
    app_->PreTranslateMessage(&msg);
  }
  EXPECT_EQ(g_activations, (std::vector<WPARAM>{FALSE, FALSE, FALSE}));
  DestroyWindow(g_barToolTip);
  g_barToolTip = 0;
  UnregisterClassA("ShellTestTip", 0);
}

// The free swap space is that of each disk the folders lie on, once.
TEST_F(ShellTest, ADiskOfBothSwapFoldersCountsOnceAndLowSpaceWarnsOnce) {
  ASSERT_TRUE(Start());
  const std::string a = own_ + "/swap-a/", b = own_ + "/swap-b/";
  ASSERT_TRUE(CreateDirectoryA(a.c_str(), nullptr) && CreateDirectoryA(b.c_str(), nullptr));
  lstrcpynA(app_->m_swapFolder1, a.c_str(), MAX_PATH);
  // The status bar's figure with `second` as folder 2, less `added`, lies between the readings
  // of folder 1 alone before and after it.
  const auto expectOneDiskAnd = [&](const std::string& second, double added) {
    app_->m_swapFolder2[0] = 0;
    const double before = app_->CheckFreeSpace();
    lstrcpynA(app_->m_swapFolder2, second.c_str(), MAX_PATH);
    app_->CheckFreeSpace();
    const double figure = app_->m_freeSwapBytes - added;
    app_->m_swapFolder2[0] = 0;
    const double after = app_->CheckFreeSpace();
    constexpr double SLACK = 16 << 20;
    EXPECT_GT(before, 0);
    EXPECT_GE(figure, std::min(before, after) - SLACK) << second;
    EXPECT_LE(figure, std::max(before, after) + SLACK) << second;
  };
  expectOneDiskAnd(a, 0);
  expectOneDiskAnd(b, 0);
  // A folder on another disk adds that disk's room.
  const char* other = "/nonexistent-other-disk";
  FileSetFreeSpace(other, 1 << 30);
  expectOneDiskAnd(other, 1 << 30);
  FileSetFreeSpace(other, -1);
  // Folders that cannot be asked have no space: the warning, once a run.
  g_boxes.clear();
  app_->m_lowSpaceWarned = 0;
  lstrcpynA(app_->m_swapFolder1, "/nonexistent-a/", MAX_PATH);
  lstrcpynA(app_->m_swapFolder2, "/nonexistent-b/", MAX_PATH);
  EXPECT_EQ(app_->CheckFreeSpace(), 0);
  app_->CheckFreeSpace();
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], ResLoadString(1366));
}

}  // namespace

namespace {

class CRefusingTool : public CToolBase {
 public:
  int MayEnd(int flag) override { return flag; }  // agrees only when asked to end
};

// The document's commands ask the application: the current tool, the preferences, the sheet.
TEST_F(ShellTest, TheCommandsAskTheApplication) {
  ASSERT_TRUE(Start());
  const ShellHooks& hooks = ShellHooksOf();
  EXPECT_EQ(hooks.activeDocument(), nullptr) << "no document is open";
  delete app_->m_currentTool;
  app_->m_currentTool = new CRefusingTool;
  EXPECT_EQ(hooks.toolMayEnd(0), 0);
  EXPECT_EQ(hooks.toolMayEnd(1), 1);
  app_->m_preferences->m_backgroundJobs = 0;
  EXPECT_EQ(hooks.backgroundAllowed(), 0);
  app_->m_preferences->m_backgroundJobs = 1;
  EXPECT_EQ(hooks.backgroundAllowed(), 1);
  app_->m_customising = 1;
  EXPECT_EQ(hooks.modalSheetOpen(), 1);
  app_->m_customising = 0;
}

}  // namespace
