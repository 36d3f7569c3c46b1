/*
 * Hooks the history, script-playback, batch and macro-panel entry points into the application and
 * shell as callbacks, so those layers reach these windows through the installed functions.
 */
#include "automation/ui/automation_ui.h"

#include "automation/ui/batch_play_dialog.h"
#include "automation/ui/history_dialog.h"
#include "automation/ui/macro_panel.h"
#include "automation/ui/macro_script_files.h"
#include "automation/ui/script_open.h"
#include "ui/shell/image_app.h"
#include "ui/shell/rollup_commands.h"

void AutomationUiInstall() {
  AppSetHistoryDialog(HistoryDialogRun);
  AppSetScriptChooser(ScriptPlayChosen);
  AppSetBatchDialog(BatchPlayDialogRun);
  ShellSetMacroPanel(MacroRollupProc, MacroScriptAskToSave);
}
