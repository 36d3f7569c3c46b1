/*
 * Ties command ids to roll-up panels: an id is looked up as a panel id, and the manager behind
 * g_rollupHost opens that panel or tells its state. The panels' dialog procedures go to the
 * manager first, since PanelCanOpen refuses an ordinary page without one. ShowMainWindow stores
 * the manager late in start-up, so the handlers that ask for it do nothing while there is none.
 */
#include "ui/shell/rollup_commands.h"

#include <iterator>

#include "document/docclass/image_document.h"
#include "framework/wnd/cmd_ui.h"
#include "tools/settings/brush_library_panel.h"
#include "tools/settings/tool_panel.h"
#include "ui/controls/rollup_access.h"
#include "ui/frame/rollups/app_rollup_manager.h"
#include "ui/shell/channels_panel.h"
#include "ui/shell/color_panel.h"
#include "ui/shell/image_app.h"
#include "ui/shell/objects_panel.h"

namespace {

constexpr RollupPanelProc PANEL_PROCS[] = {
    {PANEL_TOOL_SETTINGS, ToolPanelProc},
    {PANEL_OBJECTS, ObjectsRollupProc},
    {PANEL_CHANNELS, ChannelsRollupProc},
    {PANEL_LIBRARY, LibraryPanelProc},
    {PANEL_COLOUR, ColorPanelDlgProc},
};

DLGPROC g_macroPanelProc = nullptr;
int (*g_askToSaveScript)() = nullptr;

// Any id but ID_APP_OBJECTS_PANEL counts as channels, so this suits the two document panels'
// commands alone; PanelOfOpenCommand is the lookup that turns other ids away.
int PanelOfCommand(UINT id) { return id == ID_APP_OBJECTS_PANEL ? PANEL_OBJECTS : PANEL_CHANNELS; }

constexpr struct {
  UINT command;
  int panelId;
} OPEN_COMMANDS[] = {
    {ID_APP_LIBRARY_PANEL, PANEL_LIBRARY}, {ID_APP_COLOUR_PANEL, PANEL_COLOUR},
    {ID_APP_TOOL_SETTINGS, PANEL_TOOL_SETTINGS}, {ID_APP_OBJECTS_PANEL, PANEL_OBJECTS},
    {ID_APP_CHANNELS_PANEL, PANEL_CHANNELS}, {ID_APP_MACRO_PANEL, PANEL_MACRO},
    {ID_APP_GROUP_PANEL, ROLLUP_GROUP_PANEL},
};

}  // namespace

int PanelOfOpenCommand(UINT id) {
  for (const auto& entry : OPEN_COMMANDS)
    if (entry.command == id) return entry.panelId;
  return 0;
}

bool PanelCanOpen(int panelId) {
  CRollupManager* manager = RollupManagerOf(g_rollupHost);
  CTreeRollupPanel* page = manager ? manager->FindRollUp(panelId) : nullptr;
  // The macro page stays unavailable until ShellSetMacroPanel has supplied its procedure; a
  // CExtraRollupPage passes without one.
  return page && (page->m_proc || page->IsKindOf(RUNTIME_CLASS(CExtraRollupPage)));
}

void CImageApp::PanelCommand(UINT id) {
  auto* manager = dynamic_cast<CAppRollupManager*>(g_rollupHost);
  const int panelId = PanelOfOpenCommand(id);
  if (manager && PanelCanOpen(panelId)) manager->OpenPanel(panelId);
}

void CImageApp::UpdatePanelCommand(CCmdUI* commandUi) {
  const int panelId = PanelOfOpenCommand(commandUi->m_nID);
  commandUi->Enable(PanelCanOpen(panelId));
  commandUi->SetCheck(RollupIsShown(g_rollupHost, panelId) != 0);
}

void CImageApp::RollupGroupCommand(UINT id) {
  CRollupManager* manager = RollupManagerOf(g_rollupHost);
  const UINT command = manager ? manager->CommandForGroupId(id) : 0;
  // A non-zero command implies a manager, so the pointer needs no second test. SendMessageA
  // returns only after the target has handled the command.
  if (command && manager->m_commandTarget)
    ::SendMessageA(manager->m_commandTarget, WM_COMMAND, command, 0);
}

void CImageApp::UpdateRollupGroupCommand(CCmdUI* commandUi) {
  CRollupManager* manager = RollupManagerOf(g_rollupHost);
  commandUi->Enable(manager && manager->CommandForGroupId(commandUi->m_nID) != 0);
}

void ShellSetPanelProcedures(CRollupManager* manager) {
  manager->SetPanelProcedures(PANEL_PROCS, int(std::size(PANEL_PROCS)));
  // This procedure is known only at run time, so it cannot stand in the constant PANEL_PROCS.
  if (g_macroPanelProc) {
    const RollupPanelProc macro = {PANEL_MACRO, g_macroPanelProc};
    manager->SetPanelProcedures(&macro, 1);
  }
}

void ShellSetMacroPanel(DLGPROC proc, int (*askToSaveScript)()) {
  g_macroPanelProc = proc;
  g_askToSaveScript = askToSaveScript;
  // Before the manager exists the procedure waits in g_macroPanelProc for ShowMainWindow;
  // afterwards it is applied here at once, and the fixed ones are set again with it.
  if (CRollupManager* manager = RollupManagerOf(g_rollupHost)) ShellSetPanelProcedures(manager);
}

int ShellAskToSaveScript() { return g_askToSaveScript ? g_askToSaveScript() : 1; }

void CImageApp::ToolSettingsCommand() { ShowToolSettingsPanel(); }

// Without a manager the document is left unmarked; without an active document the panel still
// opens.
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
