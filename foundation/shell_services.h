// What the foundation asks of the application shell: its virtual-memory option and the warning
// shown in the active document frame. The shell installs its answers at start-up; until then
// the option reads as off and warnings go to the reporter's message box.
#pragma once
#include "platform/base/types.h"

using ShellVirtualMemoryProc = int (*)();
using ShellFrameWarningProc = LRESULT (*)(LPCSTR text);

// Installs the shell's answers (null restores the stand-ins).
void ShellSetServices(ShellVirtualMemoryProc virtualMemoryOn, ShellFrameWarningProc frameWarning);

// Nonzero when the program's own page swapping is switched on.
int AppVirtualMemoryOn();
// Shows `text` as a warning of the active frame.
LRESULT FrameWarning(LPCSTR text);
