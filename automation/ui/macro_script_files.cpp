/*
 * Guards the script held in g_macroScript at two moments: before it is replaced, by offering a
 * save when it holds unsaved changes, and while a file is read into it, by holding its lock.
 */
#include "automation/ui/macro_script_files.h"

#include "automation/command_history.h"
#include "automation/macro_script.h"
#include "automation/recorded_file.h"
#include "automation/script_files.h"
#include "automation/ui/script_save.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/wnd/wnd.h"
#include "platform/base/msgbox_codes.h"
#include "ui/shell/accessors.h"
#include "ui/shell/message_boxes.h"

namespace {

constexpr UINT STR_SAVE_QUESTION = 6573, STR_CAPTION_WARNING = 1302;

}  // namespace

int MacroScriptAskToSave() {
  MacroScript* macro = g_macroScript;
  if (!macro || !macro->script || !macro->changed || macro->script->GetCount() == 0) return 1;
  const int answer = MsgYesNoCancel(ResLoadString(STR_SAVE_QUESTION));
  if (answer == IDCANCEL) return 0;
  // After No the changed mark stays set, so the question comes again as long as the script is
  // kept.
  if (answer != IDYES) return 1;
  // A save cancelled or failed keeps the script: the user meant to keep it.
  if (!HistorySaveScript(macro->script, 0)) return 0;
  macro->changed = 0;
  return 1;
}

int MacroScriptLoad(const char* path) {
  MacroScript* macro = g_macroScript;
  if (!macro || !macro->script) return 0;
  EnterCriticalSection(&macro->lock);
  CString message;
  const int read = ScriptFileRead(macro->script, path, &message);
  // The lock is released before the message box, which blocks until the user closes it; the script
  // would otherwise stay locked all that time.
  LeaveCriticalSection(&macro->lock);
  if (read == RECFILE_OK) return 1;
  ReportMessageBox(GetActiveFrame() ? GetActiveFrame()->m_hWnd : 0, message,
                   ResLoadString(STR_CAPTION_WARNING),
                   MB_OK | MB_ICONEXCLAMATION);
  return 0;
}
