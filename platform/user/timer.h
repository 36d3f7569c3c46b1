// Timers: a WM_TIMER for a window (or the thread) once its interval has passed, made when the
// queue is otherwise empty, at most one pending per timer. Setting a timer again restarts it.
// Intervals below 10 ms count as 10 ms. The clock is the tick count, so a virtual clock drives
// timers in tests.
#pragma once
#include "platform/user/messages.h"

typedef void (*TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);

#define USER_TIMER_MINIMUM 10

// With a window: the timer `id` of that window (returns `id`). Without one: a new thread
// timer, whose id is returned. With `proc`, DispatchMessage calls it for the WM_TIMER.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT ms, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);
