// The brush name dialog: the proposed name in the edit, a name kept to 24 characters with a
// question for a longer one, and the answers that close it or keep it open.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tests/tools/settings/tool_panel_fixture.h"
#include "tools/settings/pages/brush_name_dialog.h"
#include "ui/options/app_globals.h"

namespace {

constexpr UINT TYPE_AND_OK = WM_APP, STILL_OPEN = WM_APP + 1;

struct Script {
  std::string typed;
  int answer = IDYES;  // to the question
  std::string shown;   // what the edit held when the dialog opened
  std::vector<std::string> questions;
  bool stayedOpen = false;
};
Script* g_script = nullptr;

int Answer(HWND, LPCSTR text, LPCSTR, UINT) {
  g_script->questions.push_back(text);
  return g_script->answer;
}

// The dialog's own procedure, with the user's typing and OK posted once it is shown; a dialog
// still open after OK is cancelled.
INT_PTR Typist(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const INT_PTR answer = BrushNameDialogProc(dialog, message, wParam, lParam);
  if (message == WM_INITDIALOG) PostMessageA(dialog, TYPE_AND_OK, 0, 0);
  if (message == TYPE_AND_OK) {
    char shown[64] = "";
    GetDlgItemTextA(dialog, BRUSH_NAME_EDIT, shown, sizeof shown);
    g_script->shown = shown;
    SetDlgItemTextA(dialog, BRUSH_NAME_EDIT, g_script->typed.c_str());
    PostMessageA(dialog, STILL_OPEN, 0, 0);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  }
  if (message == STILL_OPEN) {
    g_script->stayedOpen = true;
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }
  return answer;
}

class BrushNameDialogTest : public ToolPanel {};

TEST_F(BrushNameDialogTest, ANameIsKeptToTwentyFourCharactersAndALongerOneIsAskedAbout) {
  const std::string name24(24, 'a'), name25 = name24 + "b";
  struct Case {
    std::string typed;
    int answer;
    INT_PTR result;
    std::string name;
    bool asked, stayedOpen;
  } cases[] = {
      {"Oak", IDYES, 1, "Oak", false, false},
      {name24, IDYES, 1, name24, false, false},
      {name25, IDYES, 1, name24, true, false},
      {name25, IDNO, 0, "Old", true, true},  // asked again: then cancelled
      {name25, IDCANCEL, 0, "Old", true, false},
      {"", IDYES, 0, "Old", false, true},    // an empty name does not close it
  };
  const ReportMessageBoxProc before = ReportSetMessageBox(Answer);
  for (const Case& c : cases) {
    Script script;
    script.typed = c.typed;
    script.answer = c.answer;
    g_script = &script;
    char name[BRUSH_NAME_CHARS + 1] = "Old";
    EXPECT_EQ(RunDialog(DLG_BRUSH_NAME, owner_, Typist, LPARAM(name)), c.result) << c.typed;
    EXPECT_EQ(script.shown, "Old") << "the proposed name";
    EXPECT_EQ(std::string(name), c.name) << c.typed;
    EXPECT_EQ(script.stayedOpen, c.stayedOpen) << c.typed;
    ASSERT_EQ(script.questions.size(), c.asked ? 1u : 0u) << c.typed;
    if (c.asked) {
      EXPECT_NE(script.questions[0].find("\"" + name24 + "\""), std::string::npos);
    }
  }
  ReportSetMessageBox(before);
  g_script = nullptr;
}

}  // namespace
