// What the foundation asks of the application shell: its virtual-memory option, the warning and
// error shown in the active document frame, the notice the user can silence and the program's
// fixed warning box. The shell installs its answers at start-up; until then the option reads as
// off and the messages go to the reporter's message box.
#pragma once
#include "platform/base/types.h"

using ShellVirtualMemoryProc = int (*)();
using ShellFrameWarningProc = LRESULT (*)(LPCSTR text);
using ShellFrameErrorProc = LRESULT (*)(LPCSTR text);
// The notice of string `textId` with its ask-again box over `section` and `key` (texts); the
// dialog's result.
using ShellNoticeProc = int (*)(HWND parent, UINT textId, LPCSTR section, LPCSTR key);
// A warning box owned by the main window: exclamation icon, OK button.
using ShellFixedWarningProc = void (*)(LPCSTR text, LPCSTR caption);

// Installs the shell's answers (null restores the stand-ins).
void ShellSetServices(ShellVirtualMemoryProc virtualMemoryOn, ShellFrameWarningProc frameWarning);
// Installs the shell's frame error (null restores the stand-in).
void ShellSetFrameError(ShellFrameErrorProc frameError);
// Installs the shell's notice and fixed warning (null restores the stand-ins).
void ShellSetNoticeServices(ShellNoticeProc notice, ShellFixedWarningProc fixedWarning);
// Installs the wait cursor's begin, end and animation step; the thread that installs them is
// the GUI thread. Null restores the stand-ins.
using ShellWaitCursorProc = void (*)();
void ShellSetWaitCursor(ShellWaitCursorProc begin, ShellWaitCursorProc end,
                        ShellWaitCursorProc animate);
// The wait cursor for long work that may run on any thread: nothing off the GUI thread or
// before the shell has installed its calls.
void ShellWaitCursorBegin();
void ShellWaitCursorEnd();
void ShellWaitCursorAnimate();

// Nonzero when the program's own page swapping is switched on.
int AppVirtualMemoryOn();
// Shows `text` as a warning of the active frame.
LRESULT FrameWarning(LPCSTR text);
// Shows `text` as an error of the active frame.
LRESULT FrameError(LPCSTR text);
// Shows notice `textId` only while the setting under `section` and `key` (texts; default 1) is
// nonzero; otherwise answers 1 (IDOK) without showing it.
int ShowNoticeDialog(HWND parent, UINT textId, LPCSTR section, LPCSTR key);
// The program's fixed warning: whole-image work cannot run on a masked or locked background.
void ShowFixedWarning();
