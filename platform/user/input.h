// Input: the keyboard state as each thread has read it, keys and characters, the focus and
// the active window of each thread, the foreground window, enabling, the mouse capture, the
// pointer position and the rectangle it is held in. Mouse input goes to the window with the
// capture, else to the window under the pointer, whose WM_NCHITTEST decides between client
// and non-client messages; a second press there within the double-click time makes a double
// click only when its class has CS_DBLCLKS; a press in a child first tells its parents with
// WM_PARENTNOTIFY, unless the child has WS_EX_NOPARENTNOTIFY. Keys go to the focus window of the
// thread of the foreground window.
#pragma once
#include "platform/backend/keys.h"
#include "platform/user/messages.h"

// The state of a key as of the last key message the thread took: bit 15 down, bit 0 toggled
// (Caps Lock, Num Lock, Scroll Lock: as the display has them now).
SHORT GetKeyState(int vk);
// The state now, whatever the thread has taken.
SHORT GetAsyncKeyState(int vk);
BOOL GetKeyboardState(BYTE* state256);
// The thread's key state; a lock key's toggle bit that differs from the display's turns it.
BOOL SetKeyboardState(const BYTE* state256);
// A key pressed or released (KEYEVENTF_KEYUP) as if on the keyboard.
#define KEYEVENTF_EXTENDEDKEY 0x0001
#define KEYEVENTF_KEYUP 0x0002
void keybd_event(BYTE vk, BYTE scanCode, DWORD flags, ULONG_PTR extraInfo);

// The character(s) of a key on a US keyboard under the given state (bit 7 of an entry: down,
// bit 0: toggled); the number of characters (0 or 1).
int ToAscii(UINT vk, UINT scanCode, const BYTE* keyState, LPWORD chars, UINT flags);
#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2
UINT MapVirtualKeyA(UINT code, UINT mapType);
// Low byte the key, high byte the shift state (1 Shift); -1 for a character no key types.
SHORT VkKeyScanA(CHAR c);

// Focus: WM_KILLFOCUS to the window losing it and WM_SETFOCUS to the one getting it, each
// naming the other; the window's top-level window is activated first. Returns the previous
// focus window of the thread.
HWND SetFocus(HWND window);
HWND GetFocus();

// Activation, per thread: WM_NCACTIVATE and WM_ACTIVATE to the window losing it and to the
// one getting it. The foreground window is the active window whose thread gets the keys.
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();

// WM_CANCELMODE when a window is disabled, then WM_ENABLE when the state changes; a disabled
// window loses the focus. Returns whether it was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// The capture: all mouse input goes to the window, as client messages. WM_CAPTURECHANGED to
// the window that loses it. GetCapture answers the calling thread's capture only.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
// Holds the pointer in a screen rectangle (null frees it).
BOOL ClipCursor(LPCRECT rect);
BOOL GetClipCursor(LPRECT rect);

UINT GetDoubleClickTime();

// Waits for a press to become a drag: TRUE when the pointer leaves the SM_CXDRAG x SM_CYDRAG
// box around `point` (screen) before the left button goes up.
BOOL DragDetect(HWND window, POINT point);
