// The toolbox: its button table, built once at start-up for the toolbars. There are no
// toolbar buttons yet, so the table stays empty.
#pragma once

class CWinApp;

void ToolboxCreateButtons(CWinApp* app);
