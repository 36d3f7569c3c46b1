// Message queues, one per thread that makes windows or asks for messages. SendMessage calls
// the window procedure at once on the owner's thread: directly for the caller's own windows
// (re-entrant), and for another thread's window by handing the message over and waiting, while
// messages sent to the waiting thread are still served. PostMessage queues and returns.
// GetMessage takes, in this order: messages sent by other threads, posted messages, input,
// then WM_PAINT and WM_TIMER, which are made only when nothing else is waiting.
#pragma once
#include "platform/user/messages.h"

#define HWND_BROADCAST ((HWND)0xFFFF)
// A GetMessage window filter that takes only messages posted to the thread (hwnd 0).
#define HWND_THREAD_ONLY ((HWND)0xFFFFFFFFu)

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002
// Takes only input that arrived after the thread's last GetMessage returned: what the user
// gave while the thread has been at work since; input that waited before stays queued.
#define PM_INPUT_SINCE_GET 0x0100

// 0 for a window that is gone, or whose thread ended while the message waited.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Null window: the message goes to the calling thread. FALSE for a window that is gone.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// `window` 0 takes messages of every window of the thread and of the thread; a window takes
// its own and its children's. `first` and `last` 0 take every message. GetMessage waits;
// it returns 0 for WM_QUIT and -1 for a window that is not the caller's.
BOOL GetMessageA(LPMSG msg, HWND window, UINT first, UINT last);
BOOL PeekMessageA(LPMSG msg, HWND window, UINT first, UINT last, UINT remove);
// Waits until a message arrives for the thread.
BOOL WaitMessage();
// Puts `msg`, the message the thread's last GetMessage (or PeekMessage with PM_REMOVE) took,
// back at the head of the queue it came from, so that the next get takes it first; its input
// hooks, which saw it, do not see it again. FALSE for any other message, and for paint and
// timer messages, which are made again while they are due.
BOOL UngetMessage(const MSG* msg);
// Posts the characters of a key message (WM_CHAR, or WM_SYSCHAR with Alt); TRUE for a key.
BOOL TranslateMessage(const MSG* msg);
// Calls the window procedure of the message's window (a timer's procedure for a WM_TIMER
// that names one) and returns its result.
LRESULT DispatchMessageA(const MSG* msg);

// The screen point and time of the last message GetMessage or PeekMessage took.
DWORD GetMessagePos();
LONG GetMessageTime();

// The thread is handling a message sent by another thread.
BOOL InSendMessage();

// A message number for a name, the same for every caller, from 0xC000 on.
UINT RegisterWindowMessageA(LPCSTR name);
