// Message boxes: a modal dialog with an icon, the text and the buttons of its style, built from
// the standard button and static controls (which must be registered). The style bits and
// answers are also known to the engines' reporter, whose header defines them when this one is
// not included; the definitions are the same.
#pragma once
#include "platform/base/types.h"

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_ICONHAND 0x0010
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_SETFOREGROUND 0x10000
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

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

// The display has no sound of its own: the call is accepted.
BOOL MessageBeep(UINT type);
