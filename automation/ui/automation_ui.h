// The automation layer's windows as the program installs them: the history dialog behind the
// history commands.
#pragma once

// Makes dialog 12026 the history dialog the history commands run.
void AutomationUiInstall();
