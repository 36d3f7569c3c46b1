// The application's roll-up panels: the dialog procedures of the panels that have them, and
// the commands that open panels (CImageApp's handlers, ui/shell/rollup_commands.cpp).
#pragma once
#include "ui/frame/rollups/rollup_manager.h"

// The command of View > Tool Settings (and of the tools' second action).
inline constexpr UINT ID_APP_TOOL_SETTINGS = 33365;

// Gives the manager's pages their procedures.
void ShellSetPanelProcedures(CRollupManager* manager);
