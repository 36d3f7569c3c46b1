/*
 * Applies the text tool's style commands to the shared tool state and answers which of them show
 * as checked. A font or alignment change is written to the state first and then announced through
 * TextToolFontChanged, which does nothing while another tool is current; the state keeps the
 * change all the same.
 */
#include "tools/settings/text_commands.h"

#include "document/docclass/shell_hooks.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_state.h"

namespace {

constexpr LONG WEIGHT_NORMAL = 400, WEIGHT_BOLD = 700;

void Toggle(BYTE* flag) { *flag = *flag ? 0 : 1; }

}  // namespace

void TextToolFontChanged() {
  if (!IsTextToolCurrent()) return;
  if (!GetToolState()->presetFlag) NotifyPanelsObjectsChanged(1);
  ShellHooksOf().refreshCurrentTool();
}

void TextToolCommand(UINT id) {
  ToolState* state = GetToolState();
  LOGFONTA& font = state->textFont;
  switch (id) {
    case CMD_TEXT_BOLD:
      // Any weight other than 400 counts as bold here: 400 becomes 700, while 700 or 600 goes back
      // to 400.
      font.lfWeight = font.lfWeight == WEIGHT_NORMAL ? WEIGHT_BOLD : WEIGHT_NORMAL;
      break;
    case CMD_TEXT_ITALIC: Toggle(&font.lfItalic); break;
    case CMD_TEXT_UNDERLINE: Toggle(&font.lfUnderline); break;
    case CMD_TEXT_OPTION:
      state->textOption = !state->textOption;
      if (IsTextToolCurrent()) {
        ShellHooksOf().refreshCurrentTool();
        NotifyPanelsToolSettingsChanged(0);
      }
      return;
    default:
      if (id < CMD_TEXT_ALIGN_FIRST || id > CMD_TEXT_ALIGN_LAST) return;
      // The alignment is stored as the command id itself, so TextToolCommandChecked can compare
      // the two directly.
      state->textAlign = int(id);
  }
  TextToolFontChanged();
}

int TextToolCommandChecked(UINT id) {
  const ToolState* state = GetToolState();
  const LOGFONTA& font = state->textFont;
  switch (id) {
    case CMD_TEXT_BOLD: return font.lfWeight == WEIGHT_BOLD;
    case CMD_TEXT_ITALIC: return font.lfItalic != 0;
    case CMD_TEXT_UNDERLINE: return font.lfUnderline != 0;
    case CMD_TEXT_OPTION: return state->textOption != 0;
    default: return state->textAlign == int(id);
  }
}
