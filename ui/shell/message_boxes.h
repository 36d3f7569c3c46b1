// The program's message boxes: task-modal, owned by the main window's active frame, with the
// program's captions; and the frame-routed warning and error for code that owns no window.
#pragma once
#include "foundation/shell_services.h"
#include "platform/base/types.h"

// Every box goes through the reporter's box hook. The box's answer (IDOK, IDCANCEL, IDYES,
// IDNO); `beep` sounds the default beep first.
int MsgBox(const char* text, const char* caption, int beep, UINT style);
int MsgYesNo(const char* text);
int MsgYesNoCancel(const char* text);
int MsgOkCancel(const char* text);
int MsgWarning(const char* text);
int MsgError(const char* text);
// Message 1241 (warning) or 1242 (error) sent to the active frame, which shows the text; the
// send's result, 0 (nothing shown) without a frame. FrameWarning and FrameError themselves are
// the foundation's, which the application points at these two.
LRESULT FrameWarningToFrame(const char* text);
LRESULT FrameErrorToFrame(const char* text);
// The foundation's notice and fixed warning as the application shows them: the ask-again OK
// dialog 12216, and a box owned by the main window.
int NoticeAskAgain(HWND parent, UINT textId, const char* section, const char* key);
void FixedWarningToMain(const char* text, const char* caption);
