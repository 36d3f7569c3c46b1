// The path commands' parameter dialog: the two numbers or the check box by form, the numbers
// kept within 1 to 10 and cut to whole ones, and what OK and Cancel give the caller.
#include <string>
#include <vector>

#include "foundation/units.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tests/platform/user/key_steps.h"
#include "tests/tools/settings/tool_panel_fixture.h"
#include "tools/settings/pages/path_params_dialog.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/app_globals.h"

namespace {

constexpr UINT ACT = WM_APP;

struct Seen {
  bool numbers, check;
  std::string caption;
};
Seen g_seen;
// What the user does once the dialog shows: the values typed, then OK (or Cancel).
double g_first, g_second;
bool g_tick, g_ok;

INT_PTR User(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const INT_PTR answer = PathParamsDialogProc(dialog, message, wParam, lParam);
  if (message == WM_INITDIALOG) PostMessageA(dialog, ACT, 0, 0);
  if (message == ACT) {
    char caption[64] = "";
    GetWindowTextA(dialog, caption, sizeof caption);
    g_seen = {IsWindowVisible(GetDlgItem(dialog, PATH_PARAM_FIRST)) != 0 &&
                  IsWindowVisible(GetDlgItem(dialog, PATH_PARAM_SECOND_LABEL)) != 0,
              IsWindowVisible(GetDlgItem(dialog, PATH_PARAM_CHECK)) != 0, caption};
    VfSetValue(dialog, PATH_PARAM_FIRST, g_first, UNIT_COUNT_WHOLE);
    VfSetValue(dialog, PATH_PARAM_SECOND, g_second, UNIT_COUNT_WHOLE);
    CheckDlgButton(dialog, PATH_PARAM_CHECK, g_tick ? BST_CHECKED : BST_UNCHECKED);
    SendMessageA(dialog, WM_COMMAND, g_ok ? IDOK : IDCANCEL, 0);
  }
  return answer;
}

class PathParamsTest : public ToolPanel {};

TEST_F(PathParamsTest, TheFormChoosesTheNumbersOrTheBoxAndOkGivesWhatTheyHold) {
  struct Case {
    int form;
    double first, second;
    bool tick, ok;
    int result;
    PathParams out;
    Seen seen;
  } cases[] = {
      {0, 3, 7, false, true, 1, {0, 3, 7, 0}, {true, false, "Path Steps"}},
      {0, 0, 40, false, true, 1, {0, 1, 10, 0}, {true, false, "Path Steps"}},  // kept within 1..10
      {1, 3, 7, true, true, 1, {1, 3, 7, 1}, {false, true, "Path Option"}},
      {1, 3, 7, true, false, 0, {1, 1, 5, 0}, {false, true, "Path Option"}},  // cancelled: unchanged
  };
  for (const Case& c : cases) {
    g_first = c.first, g_second = c.second, g_tick = c.tick, g_ok = c.ok;
    PathParams params{c.form};
    EXPECT_EQ(RunDialog(DLG_PATH_PARAMS, owner_, User, LPARAM(&params)), c.result);
    EXPECT_EQ(g_seen.numbers, c.seen.numbers) << c.form;
    EXPECT_EQ(g_seen.check, c.seen.check) << c.form;
    EXPECT_EQ(g_seen.caption, c.seen.caption);
    EXPECT_EQ(params.first, c.out.first);
    EXPECT_EQ(params.second, c.out.second);
    EXPECT_EQ(params.checked, c.out.checked);
  }
}

// As the commands run it: the values the fields hold come back cut to whole numbers with the
// box's state; Cancel leaves the caller's values alone.
TEST_F(PathParamsTest, RunDialog12208HandsBackWholeNumbersOrNothing) {
  struct Case {
    int mode;
    double first, second;
    bool tick;
    UINT key;
    int result;
    int32_t out[3];
  } cases[] = {
      {0, 3.7, 9.2, false, VK_RETURN, 1, {3, 9, 0}},
      {1, 0, 0, true, VK_RETURN, 1, {1, 5, 1}},
      {0, 3, 7, true, VK_ESCAPE, 0, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    // The check box form leaves the numbers at their start, 1 and 5.
    Steps({[&c](HWND dialog) {
             if (c.mode == 0) {
               VfSetValue(dialog, PATH_PARAM_FIRST, c.first, UNIT_COUNT_WHOLE);
               VfSetValue(dialog, PATH_PARAM_SECOND, c.second, UNIT_COUNT_WHOLE);
             }
             CheckDlgButton(dialog, PATH_PARAM_CHECK, c.tick ? BST_CHECKED : BST_UNCHECKED);
           },
           Press(c.key)});
    int32_t out[3] = {-1, -1, -1};
    EXPECT_EQ(RunDialog12208(c.mode, &out[0], &out[1], &out[2]), c.result) << c.mode;
    EXPECT_EQ(std::vector<int32_t>(out, out + 3), std::vector<int32_t>(c.out, c.out + 3)) << c.mode;
  }
}

}  // namespace
