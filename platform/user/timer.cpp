// Timers: one record per (window, id), due when its interval has passed since it was set or
// last taken; the queue makes WM_TIMER from the first due one when nothing else waits.
#include <algorithm>

#include "platform/base/lasterror.h"
#include "platform/base/tick.h"
#include "platform/kernel/sync.h"
#include "platform/user/user_internal.h"

UINT_PTR SetTimerLocked(Window* w, ThreadQueue* q, UINT_PTR id, UINT ms, TIMERPROC proc,
                        bool layer) {
  UserState& u = U();
  const HWND hwnd = w ? w->handle : 0;
  if (w) q = w->queue;
  const UINT interval = std::max<UINT>(ms, USER_TIMER_MINIMUM);
  const ULONGLONG due = GetTickCount64() + interval;
  for (Timer& t : u.timers) {
    if (t.hwnd != hwnd || t.id != id || t.layer != layer || (hwnd == 0 && t.queue != q)) continue;
    t.interval = interval;
    t.due = due;
    t.proc = proc;
    WakeQueue(q);
    return id;
  }
  if (hwnd == 0 && !layer) id = u.nextThreadTimer++;
  Timer t;
  t.hwnd = hwnd;
  t.id = id;
  t.interval = interval;
  t.due = due;
  t.proc = proc;
  t.queue = q;
  t.layer = layer;
  u.timers.push_back(t);
  WakeQueue(q);
  return id;
}

void KillTimerLocked(HWND hwnd, UINT_PTR id, bool layer) {
  auto& timers = U().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [&](const Timer& t) {
                                return t.hwnd == hwnd && t.id == id && t.layer == layer;
                              }),
               timers.end());
}

void KillWindowTimers(HWND hwnd) {
  auto& timers = U().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
               timers.end());
}

Timer* FindDueTimer(ThreadQueue* q, HWND filter, ULONGLONG now) {
  Timer* best = nullptr;
  for (Timer& t : U().timers) {
    if (t.queue != q || t.due > now || (!t.layer && !FilterCovers(filter, t.hwnd))) continue;
    if (best == nullptr || t.due < best->due) best = &t;
  }
  return best;
}

DWORD NextTimerWait(ThreadQueue* q, ULONGLONG now) {
  ULONGLONG next = ~0ull;
  for (const Timer& t : U().timers)
    if (t.queue == q) next = std::min(next, t.due);
  if (next == ~0ull) return INFINITE;
  return next <= now ? 0 : (DWORD)std::min<ULONGLONG>(next - now, 0x7FFFFFFF);
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT ms, TIMERPROC proc) {
  Lk lk = UserLock();
  Window* w = nullptr;
  if (window) {
    w = W(window);
    if (w == nullptr || w->queue == nullptr) return 0;
  }
  return SetTimerLocked(w, CurrentQueue(lk), id, ms, proc, false);
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  Lk lk = UserLock();
  ThreadQueue* q = CurrentQueue(lk);
  auto& timers = U().timers;
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    if (it->hwnd != window || it->id != id || it->layer) continue;
    if (window == 0 && it->queue != q) continue;
    timers.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
