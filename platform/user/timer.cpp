// Timers: one record per (window, id), due when its interval has passed since it was set or
// last taken; the queue makes WM_TIMER from the first due one when nothing else waits.
#include <algorithm>

#include "platform/base/lasterror.h"
#include "platform/base/tick.h"
#include "platform/kernel/sync.h"
#include "platform/user/user_internal.h"

namespace {

// `t` is timer `id` of the window, or of the queue's thread when there is no window.
bool Names(const Timer& t, HWND hwnd, UINT_PTR id, bool layer, const ThreadQueue* q) {
  // Thread timers all have hwnd 0, so equal ids are told apart by their queue.
  return t.hwnd == hwnd && t.id == id && t.layer == layer && (hwnd != 0 || t.queue == q);
}

}  // namespace

// Setting a timer that exists restarts it in its own record with the new interval and procedure.
// For a window the window's queue replaces `q`, so the timer belongs to the owner's thread whoever
// sets it.
UINT_PTR SetTimerLocked(Window* w, ThreadQueue* q, UINT_PTR id, UINT ms, TIMERPROC proc,
                        bool layer) {
  UserState& u = UserStateGet();
  const HWND hwnd = w ? w->handle : 0;
  if (w) q = w->queue;
  auto& timers = u.timers;
  auto t = std::find_if(timers.begin(), timers.end(),
                        [&](const Timer& x) { return Names(x, hwnd, id, layer, q); });
  if (t == timers.end()) {
    // For a thread timer the caller's id serves only to find an existing one; a new one gets a
    // fresh number, so callers must keep the returned id.
    if (hwnd == 0 && !layer) id = u.nextThreadTimer++;
    Timer made;
    made.hwnd = hwnd;
    made.id = id;
    made.queue = q;
    made.layer = layer;
    t = timers.insert(timers.end(), made);
  }
  t->interval = std::max<UINT>(ms, USER_TIMER_MINIMUM);
  t->due = GetTickCount64() + t->interval;
  t->proc = proc;
  // A sleeping thread chose its wait before this timer was set; waking it lets it count the new
  // due time.
  WakeQueue(q);
  return id;
}

void KillTimerLocked(HWND hwnd, UINT_PTR id, bool layer) {
  auto& timers = UserStateGet().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [&](const Timer& t) {
                                return t.hwnd == hwnd && t.id == id && t.layer == layer;
                              }),
               timers.end());
}

void KillWindowTimers(HWND hwnd) {
  auto& timers = UserStateGet().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
               timers.end());
}

// Picks the timer that has been due longest; on a tie the earlier record wins. Layer timers ignore
// the window filter. The pointer leads into the shared list, so it holds only until the list
// changes.
Timer* FindDueTimer(ThreadQueue* q, HWND filter, ULONGLONG now) {
  Timer* best = nullptr;
  for (Timer& t : UserStateGet().timers) {
    if (t.queue != q || t.due > now || (!t.layer && !FilterCovers(filter, t.hwnd))) continue;
    if (best == nullptr || t.due < best->due) best = &t;
  }
  return best;
}

DWORD NextTimerWait(ThreadQueue* q, ULONGLONG now) {
  ULONGLONG next = ~0ull;
  for (const Timer& t : UserStateGet().timers)
    if (t.queue == q) next = std::min(next, t.due);
  // No timer gives INFINITE and an overdue one 0. The cap keeps a long wait from being cut off by
  // the cast or mistaken for INFINITE.
  if (next == ~0ull) return INFINITE;
  return next <= now ? 0 : (DWORD)std::min<ULONGLONG>(next - now, 0x7FFFFFFF);
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT ms, TIMERPROC proc) {
  UserGuard lk = UserLock();
  Window* w = nullptr;
  if (window) {
    w = WindowGet(window);
    if (w == nullptr || w->queue == nullptr) return 0;
  }
  return SetTimerLocked(w, CurrentQueue(lk), id, ms, proc, false);
}

// Looks only among non-layer timers and, for a null window, only among the calling thread's own,
// so another thread's timer with the same id is left alone.
BOOL KillTimer(HWND window, UINT_PTR id) {
  UserGuard lk = UserLock();
  ThreadQueue* q = CurrentQueue(lk);
  auto& timers = UserStateGet().timers;
  const auto t = std::find_if(timers.begin(), timers.end(),
                              [&](const Timer& x) { return Names(x, window, id, false, q); });
  if (t == timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  timers.erase(t);
  return TRUE;
}
