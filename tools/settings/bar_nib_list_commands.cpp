/*
 * Runs the image list commands on the current tool's state, then tells the settings panels to show
 * the result. The tool is checked on every call, as a command may arrive after another tool became
 * current.
 */
#include "tools/settings/bar_nib_list_commands.h"

#include "document/docclass/shell_hooks.h"
#include "document/tool_ids.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wnd.h"
#include "tools/settings/pages/image_lists.h"
#include "tools/settings/panel_notify.h"
#include "tools/tool_state.h"

namespace {

HWND Owner() {
  CWnd* main = AfxGetMainWnd();
  return main ? main->m_hWnd : 0;
}

}  // namespace

void NibListCommand(UINT id) {
  if (g_currentToolId != TOOL_IMAGE_STAMP) return;
  ToolState* state = GetToolState();
  switch (id) {
    case CMD_NIB_LIST_BROWSE:
      // Only a browse that succeeds refreshes the tool; the settings notice after the switch is
      // sent either way.
      if (BrowseImageFile(Owner(), state)) {
        NotifyPanelsObjectsChanged(1);
        ShellHooksOf().refreshCurrentTool();
      }
      break;
    case CMD_NIB_LIST_RESET: ImageListReset(state); break;
    case CMD_NIB_LIST_FROM_OBJECTS: ImageListFromObjects(Owner(), state); break;
    default: return;
  }
  NotifyPanelsToolSettingsChanged(0);
}

void NibListUpdate(CCmdUI* ui) {
  const bool current = g_currentToolId == TOOL_IMAGE_STAMP;
  ui->Enable(current && (ui->m_nID != CMD_NIB_LIST_FROM_OBJECTS || ImageListFromObjectsAllowed()));
}
