// The application's roll-up panels: the dialog procedures of the panels that have them, and
// the commands that open panels (CImageApp's handlers, ui/shell/rollup_commands.cpp).
#pragma once
#include "ui/frame/rollups/app_rollup_manager.h"

// The command of View > Tool Settings (and of the tools' second action).
inline constexpr UINT ID_APP_TOOL_SETTINGS = 33365;
// The commands of View > Objects and View > Channels.
inline constexpr UINT ID_APP_OBJECTS_PANEL = 33371;
inline constexpr UINT ID_APP_CHANNELS_PANEL = 33378;

// The commands of the colour, macro, library and group panels.
inline constexpr UINT ID_APP_LIBRARY_PANEL = 33361;
inline constexpr UINT ID_APP_COLOUR_PANEL = 33363;
inline constexpr UINT ID_APP_MACRO_PANEL = 33379;
inline constexpr UINT ID_APP_GROUP_PANEL = 33418;

// The panel a panel command opens; 0 for another command.
int PanelOfOpenCommand(UINT id);
// Whether the panel can open: its page has a procedure, or needs none (the group page).
bool PanelCanOpen(int panelId);

// Gives the manager's pages their procedures.
void ShellSetPanelProcedures(CRollupManager* manager);
// The macro panel's procedure and the question about its script before the program ends, both
// given by the automation layer's windows (the procedure also to a manager already made).
// Without them the panel cannot open and the program ends without asking.
void ShellSetMacroPanel(DLGPROC proc, int (*askToSaveScript)());
// The question: 0 when the user chose to stay; 1 without a question.
int ShellAskToSaveScript();
