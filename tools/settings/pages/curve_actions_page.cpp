#include "tools/settings/pages/curve_actions_page.h"

#include "document/docclass/shell_hooks.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/tool_state.h"

HWND g_page12083 = 0;

namespace {

bool IsAction(int id) { return id >= PAGE_ACTION_FIRST && id <= PAGE_ACTION_LAST; }

// The button of the last action stands pressed; every action is offered.
void Init(HWND page, ToolState* state) {
  for (int id = PAGE_ACTION_FIRST; id <= PAGE_ACTION_LAST; ++id) {
    EnableWindow(GetDlgItem(page, id), TRUE);
    CheckDlgButton(page, id, id == state->nodeCommand ? BST_CHECKED : BST_UNCHECKED);
  }
}

// An action is asked for once: the tool reads it at its refresh, and no button stays pressed.
bool Command(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  const int id = LOWORD(wParam);
  if (!IsAction(id)) return false;
  state->nodeCommand = id;
  *changed = true;
  ShellHooksOf().refreshCurrentTool();
  for (int each = PAGE_ACTION_FIRST; each <= PAGE_ACTION_LAST; ++each)
    CheckDlgButton(page, each, BST_UNCHECKED);
  return true;
}

const ToolPageSpec kActions = {PAGE_CURVE_ACTIONS, PAGE_CURVE_ACTIONS_HELP, PAGE_CURVE_ACTIONS_HELP,
                               &g_page12083, PageStore::kEveryChange, 0, 5, Init, Command,
                               nullptr, nullptr};

}  // namespace

INT_PTR ToolPage12083Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return ToolPageRun(page, message, wParam, lParam, kActions);
}
