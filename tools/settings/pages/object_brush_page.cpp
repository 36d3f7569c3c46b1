/*
 * Runs page 12096 by giving ToolPageRun a spec with three callbacks. Init sets up the level field,
 * Read brings the controls in line with the state, the image and the tool, and Command writes the
 * user's changes to `transparencyStart` and `combineFlag`. The level is stored while it is being
 * typed but refreshes the tool only on commit.
 */
#include "tools/settings/pages/object_brush_page.h"

#include "document/docclass/shell_hooks.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/tool_state.h"
#include "ui/controls/value_field_api.h"

HWND g_page12096 = 0;

namespace {

constexpr int LEVEL_MAX = 255;

void Init(HWND page, ToolState* state) {
  ToolPageField(page, PAGE_LEVEL, 0, LEVEL_MAX, state->transparencyStart, 3, 1);
}

// Only the transparency and 274 follow a 1-bit image here; the apply button follows the tool.
void Read(HWND page, const ToolState* state) {
  ToolPageShowValue(page, PAGE_LEVEL, state->transparencyStart);
  CheckDlgButton(page, PAGE_FROM_SNAPSHOT, state->combineFlag ? BST_CHECKED : BST_UNCHECKED);
  const bool oneBit = ToolImageIsOneBit();
  // These are enabled, and the transparency control shown, whatever condition they were in before.
  for (int id : {PAGE_MERGE, PAGE_ANTI_ALIAS}) EnableWindow(GetDlgItem(page, id), TRUE);
  ShowWindow(GetDlgItem(page, PAGE_TRANSPARENCY), SW_SHOW);
  for (int id : {PAGE_TRANSPARENCY, PAGE_ATTR_7122}) EnableWindow(GetDlgItem(page, id), !oneBit);
  EnableWindow(GetDlgItem(page, PAGE_APPLY_NOW), ToolPagesAllowed());
}

bool Command(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  switch (LOWORD(wParam)) {
    case PAGE_LEVEL: {
      const UINT code = HIWORD(wParam);
      if (code != VFN_COMMITTED && code != VFN_EDITED) return true;
      state->transparencyStart = ToolPageFieldValue(page, PAGE_LEVEL);
      *changed = true;
      if (code == VFN_COMMITTED) ShellHooksOf().refreshCurrentTool();
      return true;
    }
    case PAGE_FROM_SNAPSHOT:
      // The tool settles its strokes first; when it will not, the box goes back.
      if (!ToolPageApply(1, 1))
        CheckDlgButton(page, PAGE_FROM_SNAPSHOT, state->combineFlag ? BST_CHECKED : BST_UNCHECKED);
      // The box is read after the possible reset, so a refused apply stores the old flag again:
      // with the flag off, a tick that is refused is cleared and false is stored. The refresh
      // follows in both cases.
      state->combineFlag = IsDlgButtonChecked(page, PAGE_FROM_SNAPSHOT) == BST_CHECKED;
      *changed = true;
      ShellHooksOf().refreshCurrentTool();
      return true;
    case PAGE_APPLY_NOW:
      // No setting changes here, so `*changed` stays as the caller set it.
      ToolPageApply(0, 0);
      return true;
    default:
      return false;
  }
}

const ToolPageSpec kObjectBrush = {PAGE_OBJECT_BRUSH, PAGE_OBJECT_BRUSH, PAGE_OBJECT_BRUSH,
                                   &g_page12096, PageStore::kEveryChange, 0, 5, Init, Command,
                                   Read, nullptr};

}  // namespace

INT_PTR ToolPage12096Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return ToolPageRun(page, message, wParam, lParam, kObjectBrush);
}
