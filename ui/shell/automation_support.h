// The application's automation support: the hooks of the automation server, the methods of the
// shell's own state (the current colours), and the start that registers every library's method
// rows. A library that adds commands registers its rows from here: it gives its table to
// AutoRegisterMethods in a XxxRegisterMethods() of its own, and AppStartAutomation calls that.
#pragma once

// Installs the server's hooks and registers the method rows of every library.
void AppStartAutomation();
// Takes the hooks away again (the rows stay: they are static tables).
void AppStopAutomation();
// 0 when no one is there to answer a dialog (a batch, a run without a display): commands and
// the file formats then take their values without asking.
int AppMayAsk();
// Registers the rows of the colour methods (ids 61 and 62).
void ShellRegisterMethods();
