#include "tests/ui/shell/app/shell_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "foundation/report.h"
#include "foundation/res_module.h"
#include "platform/profile/profile.h"
#include "platform/user/clipboard.h"
#include "platform/user/msgbox.h"
#include "platform/user/queue.h"
#include "framework/doc/app.h"
#include "framework/wnd/fw_ids.h"
#include "platform/base/codepage.h"
#include "platform/kernel/modules.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_state.h"
#include "ui/shell/batch.h"
#include "ui/shell/color_panel.h"
#include "ui/shell/startup_steps.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/status_items.h"
#include "ui/shell/status_swatches.h"

std::vector<std::string> g_steps;
std::set<std::string> g_failSteps;
std::vector<std::string> g_boxes;
std::function<void()> g_onBox;
bool g_realBoxes = false;

namespace {

int LogStep(const char* step) {
  g_steps.emplace_back(step);
  return g_failSteps.count(step) ? 0 : 1;
}

// The installation has no colour data file yet: the colour module's note of it is not one of
// the shell's boxes.
int NoteBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  const std::string t = text ? text : "";
  if (t.find("colour data file") != std::string::npos) return IDOK;
  g_boxes.push_back(t);
  if (g_onBox) g_onBox();
  return g_realBoxes ? MessageBoxA(owner, text, caption, style) : IDOK;
}

// What the program keeps for its whole run and no start reads anew, as a new process has it:
// one process is one user's session, so that a case starts where a fresh start does, whatever
// the cases before it left.
void StartAsANewProcess() {
  // The status bar's text.
  g_statusText[0] = 0;
  // The tool state (the pick tools' transform mode that a mask turn sets, for one).
  ToolStateFreeImages(&g_toolState);
  g_toolState = ToolState{};
  g_currentToolId = 0;
  // What the property bar's controls last showed: a list made anew would take it as shown.
  g_propBarState = PropBarState{};
  // The colour panel's view of each document mode.
  ColorPanelForgetModeViews();
  // A quit that an earlier case's shut-down posted would end this case's first modal loop.
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_REMOVE);) {
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(TestImageApp, CImageApp)
  ON_COMMAND(ID_FILE_NEW, &TestImageApp::OnFileNewNoted)
  ON_COMMAND(ID_FILE_OPEN, &TestImageApp::OnFileOpenNoted)
  ON_COMMAND(34299, &TestImageApp::OnScriptNoted)
END_MESSAGE_MAP()

int TestImageApp::DoMessageBox(const char* prompt, UINT type, UINT helpId) {
  g_boxes.emplace_back(prompt ? prompt : "");
  if (g_onBox) g_onBox();
  if (g_realBoxes) return CImageApp::DoMessageBox(prompt, type, helpId);
  if (answers.empty()) return IDOK;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}
void TestImageApp::OnFileNewNoted() {
  commands.push_back(ID_FILE_NEW);
  if (runFileNew) FileNewCommand();
}
void TestImageApp::OnFileOpenNoted() { commands.push_back(ID_FILE_OPEN); }
void TestImageApp::OnScriptNoted() { commands.push_back(34299); }

// Each test process keeps settings and swap files of its own (the program finds its settings
// file once a run), so that cases run at once never share them. The folder is named by the
// process id, which the system gives out again: a case starts on an empty one, whatever an
// earlier process of the same id saved there (menu and bar layouts, libraries, the hive).
void ShellTest::SetUp() {
  const char* tmp = std::getenv("TEST_TMPDIR");
  own_ = std::string(tmp ? tmp : "/tmp/") + "shell-" + std::to_string(getpid());
  std::error_code ignored;
  std::filesystem::remove_all(own_, ignored);
  setenv("XDG_CONFIG_HOME", (own_ + "/config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (own_ + "/cache").c_str(), 1);
  // Cases that read settings before the start need the texts of the resource module.
  if (g_resModule == 0) { ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u); }
  g_steps.clear();
  g_failSteps.clear();
  g_boxes.clear();
  g_realBoxes = false;
  StartAsANewProcess();
  ShellSetStepHook(LogStep);
  ReportSetMessageBox(NoteBox);
  app_ = std::make_unique<TestImageApp>();
}

void ShellTest::TearDown() {
  if (started_) Stop();
  app_.reset();
  // What a case put on the process's clipboard would enable the next case's Paste.
  if (OpenClipboard(0)) {
    EmptyClipboard();
    CloseClipboard();
  }
  ShellSetStepHook(nullptr);
  ReportSetMessageBox(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(own_, ignored);
}

std::string ShellTest::Settings() const {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  return std::string(config ? config : "/tmp") + "/limner/limner.ini";
}

BOOL ShellTest::Start(const std::string& commandLine, int show) {
  static std::string line;
  line = commandLine;
  if (!AfxWinInit(GetModuleHandleA(nullptr), line.c_str(), show)) return FALSE;
  const BOOL ok = app_->InitInstance();
  started_ = true;
  // The free swap and memory read-outs tell of the machine and of the cases run before: the
  // status bar of the cases goes without them, so that its pictures are the same everywhere.
  static constexpr int STATUS_IDS[] = {ID_PANE_OBJECT_MODE, ID_PANE_MASK_MODE, ID_PANE_MASK,
                                       ID_PANE_FRAME_SEQ,   ID_PANE_LINK,      -1,
                                       ID_PANE_STATUS_TEXT, ID_PANE_PAINT_SWATCH,
                                       ID_PANE_NIB_FILE};
  if (CAppStatusBar* bar = GetAppStatusBar()) {
    bar->DescFromIds(STATUS_IDS, int(std::size(STATUS_IDS)));
    bar->Invalidate(TRUE);
  }
  return ok;
}

int ShellTest::RunBatch(const std::string& script, const std::string& file, const std::string& out,
                        const std::string& format) {
  std::filesystem::create_directories(out);
  BatchSpec spec;
  std::string error;
  std::vector<std::string> words = {script, "--out", out};
  if (!format.empty()) words.insert(words.end(), {"--format", format});
  words.insert(words.end(), {"--", file});
  if (!BatchParseArgs(words, &spec, &error)) return -1;
  app_->m_batch = &spec;
  const int code = BatchRun(spec);
  app_->m_batch = nullptr;
  return code;
}

int ShellTest::Stop() {
  started_ = false;
  if (app_->m_pMainWnd) app_->m_pMainWnd->DestroyWindow();
  return app_->ExitInstance();
}

void ShellTest::SetPreference(const char* key, const std::string& value) {
  std::filesystem::create_directories(std::filesystem::path(Settings()).parent_path());
  WritePrivateProfileStringA("Preferences", key, value.c_str(), Settings().c_str());
}
