#include "ui/shell/rollup_commands.h"

#include <iterator>

#include "document/docclass/image_document.h"
#include "framework/wnd/cmd_ui.h"
#include "tools/settings/tool_panel.h"
#include "ui/controls/rollup_access.h"
#include "ui/frame/rollups/app_rollup_manager.h"
#include "ui/shell/channels_panel.h"
#include "ui/shell/image_app.h"
#include "ui/shell/objects_panel.h"

namespace {

constexpr RollupPanelProc PANEL_PROCS[] = {
    {PANEL_TOOL_SETTINGS, ToolPanelProc},
    {PANEL_OBJECTS, ObjectsRollupProc},
    {PANEL_CHANNELS, ChannelsRollupProc},
};

int PanelOfCommand(UINT id) { return id == ID_APP_OBJECTS_PANEL ? PANEL_OBJECTS : PANEL_CHANNELS; }

}  // namespace

void ShellSetPanelProcedures(CRollupManager* manager) {
  manager->SetPanelProcedures(PANEL_PROCS, int(std::size(PANEL_PROCS)));
}

void CImageApp::ToolSettingsCommand() { ShowToolSettingsPanel(); }

void CImageApp::DocumentPanelCommand(UINT id) {
  auto* manager = dynamic_cast<CAppRollupManager*>(g_rollupHost);
  if (!manager) return;
  // The panel hears of the document's thumbnails at the next idle time.
  if (CImageDocument* doc = GetActiveDocument()) doc->panelsStale = 1;
  manager->OpenPanel(PanelOfCommand(id));
}

void CImageApp::UpdateDocumentPanelCommand(CCmdUI* commandUi) {
  commandUi->SetCheck(RollupIsShown(g_rollupHost, PanelOfCommand(commandUi->m_nID)) != 0);
}
