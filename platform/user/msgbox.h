// Message boxes: a modal dialog with an icon, the text and the buttons of its style, built from
// the standard button and static controls (which must be registered).
#pragma once
#include "platform/base/msgbox_codes.h"
#include "platform/base/types.h"

#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_APPLMODAL 0x0000
#define MB_TOPMOST 0x40000
#define MB_TYPEMASK 0x000F
#define MB_ICONMASK 0x00F0
#define MB_DEFMASK 0x0F00
#define MB_MODEMASK 0x3000
#define IDCLOSE 8
#define IDHELP 9

// Shows the box and answers the button chosen (Esc answers IDCANCEL where there is a Cancel
// button, or the only button); 0 when the box cannot be made. MB_TASKMODAL with no owner
// disables every top-level window of the thread; MB_SYSTEMMODAL keeps the box above all other
// windows; MB_SETFOREGROUND brings it to the foreground. The window that had the capture is
// told with WM_CANCELMODE first.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

// The display has no sound of its own: the call is accepted, and a hook set by a test sees it.
BOOL MessageBeep(UINT type);
typedef void (*MessageBeepHook)(UINT type);
// Tests: `hook` sees every beep from now on (null: none); the hook before.
MessageBeepHook MessageBeepSetHook(MessageBeepHook hook);
