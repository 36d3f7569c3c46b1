/*
 * Restores the program's roll-up panels from the saved layout, or builds them from a fixed table
 * when no layout loads. DefinePanels then makes sure the group window and its page exist, and
 * Shutdown writes the layout back when asked.
 */
#include "ui/frame/rollups/app_rollup_manager.h"

#include "framework/wnd/wnd.h"

const RollupPanelDef g_rollupPanelDefs[ROLLUP_PANEL_DEFS] = {
    {-1, 0, 1, 1, 0, 0, 2, 0, PANEL_COLOUR, PANEL_COLOUR, 33363, PANEL_COLOUR, nullptr},
    {12250, 7720, 1, 1, 1, 0, 2, 0, PANEL_OBJECTS, PANEL_OBJECTS, 33371, PANEL_OBJECTS, nullptr},
    {-1, 0, 1, 1, 0, 0, 2, 0, PANEL_TOOL_SETTINGS, PANEL_TOOL_SETTINGS, 33365, PANEL_TOOL_SETTINGS,
     nullptr},
    {12250, 7720, 1, 1, 0, 0, 2, 0, PANEL_CHANNELS, PANEL_CHANNELS, 33378, PANEL_CHANNELS, nullptr},
    {-1, 0, 1, 1, 0, 0, 2, 0, PANEL_MACRO, PANEL_MACRO, 33379, PANEL_MACRO, nullptr},
    {-1, 0, 1, 1, 1, 0, 2, 0, PANEL_LIBRARY, PANEL_LIBRARY, 33361, PANEL_LIBRARY, nullptr},
};

IMPLEMENT_SERIAL(CExtraRollupPage, CTreeRollupPanel, 1)

CAppRollupManager::~CAppRollupManager() {
  // Cleared only if it still points here, so destroying one manager does not unhook another that
  // has taken its place.
  if (g_rollupHost == this) g_rollupHost = nullptr;
}

bool CAppRollupManager::DefinePanels() {
  g_rollupPanels = this;
  if (LoadLayout(nullptr, 0)) {
    // Panels the layout restored are kept as they are; only ids it did not bring are created from
    // the table.
    for (const RollupPanelDef& def : g_rollupPanelDefs)
      if (FindRollUp(def.panelId) == nullptr) CreateFromDef(def);
  } else {
    AddPanels(g_rollupPanelDefs, ROLLUP_PANEL_DEFS, ROLLUP_GROUP_FIRST, ROLLUP_GROUP_LAST);
  }
  CWnd* owner = CWnd::FromHandlePermanent(m_owner);
  // The permanent wrapper is preferred; a window without one gets a wrapper from FromHandle, and a
  // null m_owner leaves the owner null.
  if (owner == nullptr && m_owner) owner = CWnd::FromHandle(m_owner);
  if (FindRollUp(ROLLUP_GROUP_PANEL)) return true;
  auto* window = new CRollupGroupPanel(this, owner, ROLLUP_GROUP_PANEL, ROLLUP_STR_GROUP_PANEL,
                                       1, 1, 0, 1, 2);
  window->m_commandTarget = m_commandTarget;
  ListOf(window->m_side).push_back(window);
  window->AddPage(new CExtraRollupPage(window, ROLLUP_GROUP_PANEL, ROLLUP_GROUP_PANEL,
                                       ROLLUP_GROUP_PANEL_COMMAND));
  return true;
}

bool CAppRollupManager::Shutdown(int save) {
  if (save) SaveLayout();
  return true;
}

bool CAppRollupManager::OpenPanel(int panelId) {
  OpenRollUp(panelId, 1, 0, 0, 0, 0, 1);
  return true;
}
