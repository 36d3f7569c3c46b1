// What the foundation asks of the application shell: its virtual-memory option and the warning
// and error shown in the active document frame. The shell installs its answers at start-up;
// until then the option reads as off and warnings and errors go to the reporter's message box.
#pragma once
#include "platform/base/types.h"

using ShellVirtualMemoryProc = int (*)();
using ShellFrameWarningProc = LRESULT (*)(LPCSTR text);
using ShellFrameErrorProc = LRESULT (*)(LPCSTR text);

// Installs the shell's answers (null restores the stand-ins).
void ShellSetServices(ShellVirtualMemoryProc virtualMemoryOn, ShellFrameWarningProc frameWarning);
// Installs the shell's frame error (null restores the stand-in).
void ShellSetFrameError(ShellFrameErrorProc frameError);

// Nonzero when the program's own page swapping is switched on.
int AppVirtualMemoryOn();
// Shows `text` as a warning of the active frame.
LRESULT FrameWarning(LPCSTR text);
// Shows `text` as an error of the active frame.
LRESULT FrameError(LPCSTR text);
