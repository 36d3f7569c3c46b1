// Thread hooks: procedures a thread installs to see the keyboard and mouse input it takes
// from its queue before the window it is for does. A hook is called with HC_ACTION when
// GetMessage or PeekMessage with PM_REMOVE takes input that came from the display (never for
// posted messages), and with HC_NOREMOVE when PeekMessage only looks at it; a non-zero answer
// to HC_ACTION drops the input. The newest hook is called first and passes on through
// CallNextHookEx. Hooks end with their thread.
#pragma once
#include "platform/user/messages.h"

typedef HANDLE HHOOK;
typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

#define WH_KEYBOARD 2  // wParam: the virtual key; lParam: the key message's lParam
#define WH_MOUSE 7     // wParam: the mouse message; lParam: a MOUSEHOOKSTRUCT

#define HC_ACTION 0
#define HC_NOREMOVE 3

struct MOUSEHOOKSTRUCT {
  POINT pt;  // screen
  HWND hwnd;
  UINT wHitTestCode;
  ULONG_PTR dwExtraInfo;
};

// A hook of `kind` for thread `threadId` of this process (0 is refused: there are no hooks
// for every thread); `module` is not used. 0 with ERROR_INVALID_PARAMETER for another kind or
// a thread without windows or messages.
HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Calls the hook installed before `hook` on its thread; 0 when there is none.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
