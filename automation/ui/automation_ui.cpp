#include "automation/ui/automation_ui.h"

#include "automation/ui/history_dialog.h"
#include "ui/shell/image_app.h"

void AutomationUiInstall() { AppSetHistoryDialog(HistoryDialogRun); }
