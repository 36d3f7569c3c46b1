#include "ui/frame/rollups/app_rollup_manager.h"

const RollupPanelDef g_rollupPanelDefs[ROLLUP_PANEL_DEFS] = {
    {-1, 0, 1, 1, 0, 0, 2, 0, PANEL_COLOUR, PANEL_COLOUR, 33363, PANEL_COLOUR, nullptr},
    {12250, 7720, 1, 1, 1, 0, 2, 0, PANEL_OBJECTS, PANEL_OBJECTS, 33371, PANEL_OBJECTS, nullptr},
    {-1, 0, 1, 1, 0, 0, 2, 0, PANEL_TOOL_SETTINGS, PANEL_TOOL_SETTINGS, 33365, PANEL_TOOL_SETTINGS,
     nullptr},
    {12250, 7720, 1, 1, 0, 0, 2, 0, PANEL_CHANNELS, PANEL_CHANNELS, 33378, PANEL_CHANNELS, nullptr},
    {-1, 0, 1, 1, 0, 0, 2, 0, PANEL_MACRO, PANEL_MACRO, 33379, PANEL_MACRO, nullptr},
    {-1, 0, 1, 1, 1, 0, 2, 0, PANEL_LIBRARY, PANEL_LIBRARY, 33361, PANEL_LIBRARY, nullptr},
};

CAppRollupManager::~CAppRollupManager() {
  if (g_rollupHost == this) g_rollupHost = nullptr;
}

bool CAppRollupManager::DefinePanels() {
  g_rollupPanels = this;
  AddPanels(g_rollupPanelDefs, ROLLUP_PANEL_DEFS, ROLLUP_GROUP_FIRST, ROLLUP_GROUP_LAST);
  return true;
}

bool CAppRollupManager::Shutdown(int) { return true; }

bool CAppRollupManager::OpenPanel(int panelId) {
  OpenRollUp(panelId, 1, 0, 0, 0, 0, 1);
  return true;
}
