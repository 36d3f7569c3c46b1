// The automation layer's windows as the program installs them: the history dialog behind the
// history commands, the batch dialog behind File Batch Playback, and the macro panel with the
// question about its script at exit.
#pragma once

// Makes dialog 12026 the history dialog the history commands run, dialog 12210 the batch
// dialog, and MacroRollupProc the macro panel's procedure.
void AutomationUiInstall();
