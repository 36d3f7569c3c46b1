// The application's roll-up panels: the dialog procedures of the panels that have them, and
// the commands that open panels (CImageApp's handlers, ui/shell/rollup_commands.cpp).
#pragma once
#include "ui/frame/rollups/rollup_manager.h"

// The command of View > Tool Settings (and of the tools' second action).
inline constexpr UINT ID_APP_TOOL_SETTINGS = 33365;
// The commands of View > Objects and View > Channels.
inline constexpr UINT ID_APP_OBJECTS_PANEL = 33371;
inline constexpr UINT ID_APP_CHANNELS_PANEL = 33378;

// Gives the manager's pages their procedures.
void ShellSetPanelProcedures(CRollupManager* manager);
