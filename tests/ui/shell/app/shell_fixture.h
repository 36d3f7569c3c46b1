// The application object started in the test process on the headless screen, with settings of
// the case's own: every step it runs is logged, a step can be made to fail, every box it shows
// is noted (and answered OK, or shown when the case asks), and the commands that reach the application are noted too.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/wnd/wnd.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "tools/settings/prop_bar_state.h"
#include "ui/shell/preferences.h"

class TestImageApp : public CImageApp {
 public:
  int DoMessageBox(const char* prompt, UINT type, UINT helpId) override;
  // File New, File Open, the script command and Edit Delete, as they came.
  std::vector<UINT> commands;
  bool runFileNew = false;  // File New also runs, dialog and all
  // The answers of the next boxes, in order (IDOK once they are used up).
  std::deque<int> answers;

 protected:
  void OnFileNewNoted();
  void OnFileOpenNoted();
  void OnScriptNoted();
  DECLARE_MESSAGE_MAP()
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // AfxWinInit and InitInstance with the command line and show command.
  BOOL Start(const std::string& commandLine = "", int show = 1);
  // The main window destroyed and ExitInstance: its code.
  int Stop();
  // A value of the preferences section, written before the start.
  void SetPreference(const char* key, const std::string& value);
  std::string Settings() const;
  // The batch run of the script on the file into the folder `out` (made here), in the export
  // format of the extension when one is given: its exit code, -1 when its command line is
  // refused.
  int RunBatch(const std::string& script, const std::string& file, const std::string& out,
               const std::string& format = "");

  std::unique_ptr<TestImageApp> app_;
  bool started_ = false;
  std::string own_;  // the process's folder of settings and swap files
};

// What the cases see.
extern std::vector<std::string> g_steps;
extern std::set<std::string> g_failSteps;
extern std::vector<std::string> g_boxes;  // texts of the boxes shown
extern std::function<void()> g_onBox;     // called as each box comes, before it is answered
extern bool g_realBoxes;  // the boxes are shown and answered by the user, not answered OK

// The swatch refresh flags of the bars' shared state as StatusBarInvalidate's bits.
inline int DirtySwatchBits() {
  return g_propBarState.paintDirty | g_propBarState.paperDirty << 1 | g_propBarState.fillDirty << 2;
}
inline void ClearSwatchBits() {
  g_propBarState.paintDirty = g_propBarState.paperDirty = g_propBarState.fillDirty = 0;
}
