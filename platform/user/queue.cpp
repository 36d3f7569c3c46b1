// Sending and posting, the retrieval loop with its order (sent, posted, input, paint, timers)
// and filters, dispatching and the translation of keys into characters.
#include <algorithm>

#include "platform/base/atoms.h"
#include "platform/base/lasterror.h"
#include "platform/base/tick.h"
#include "platform/base/trace.h"
#include "platform/kernel/sync.h"
#include "platform/user/hooks.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/user_internal.h"

namespace {

// Handles one message another thread sent to this one and tells the sender.
void ServeOneSent(UserGuard& lk, ThreadQueue* q) {
  SentMsg* s = q->incoming.front();
  q->incoming.pop_front();
  ++q->serving;
  if (Window* w = WindowGet(s->hwnd)) {
    s->result = CallProcLocked(lk, w->proc, s->hwnd, s->message, s->wParam, s->lParam);
  }
  --q->serving;
  s->done = true;
  WakeQueue(s->sender);
}

// Hands a message to the thread of `w` and waits for its answer, serving what is sent to this
// thread meanwhile.
LRESULT SendToOtherThread(UserGuard& lk, ThreadQueue* me, Window* w, SentMsg* s) {
  ThreadQueue* target = w->queue;
  if (target == nullptr || !target->alive) return 0;
  s->sender = me;
  target->incoming.push_back(s);
  WakeQueue(target);
  while (!s->done) {
    if (!me->incoming.empty()) ServeOneSent(lk, me);
    else me->wake.wait(lk);
  }
  return s->result;
}

bool RangeMatches(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

void NoteTaken(ThreadQueue* q, const MSG& m) {
  q->lastPos = (DWORD)MAKELONG((SHORT)m.pt.x, (SHORT)m.pt.y);
  q->lastTime = m.time;
}

// Keeps what a removal took for UngetMessage.
void NoteRemoved(ThreadQueue* q, TakenFrom from, const QueuedMsg& m, size_t at) {
  q->lastTaken = m;
  q->lastTakenFrom = from;
  q->lastTakenAt = at;
}

// Sleeps until the queue is woken or its next timer is due.
void WaitForWork(UserGuard& lk, ThreadQueue* q, ULONGLONG now) {
  const DWORD ms = NextTimerWait(q, now);
  if (ms == INFINITE) q->wake.wait(lk);
  else q->wake.wait_for(lk, std::chrono::milliseconds(std::max<DWORD>(ms, 1)));
}

// The layer's own work queued for this thread.
void HandleLayer(UserGuard& lk, ThreadQueue* q, const QueuedMsg& m) {
  const HWND hwnd = (HWND)m.msg.wParam;
  switch (m.msg.message) {
    case WM_LAYER_ACTIVATE:
      TRACE("user display activation of %s (in front %s)", TraceName(WindowGet(hwnd)).c_str(),
            TraceName(UserStateGet().foreground).c_str());
      // Only while the window is still in front: the program may have activated another one
      // since the display gave it the keyboard.
      if (Window* w = WindowGet(hwnd);
          w && w->queue == q && !w->destroying && UserStateGet().foreground == w)
        ActivateFromDisplayLocked(lk, q, w);
      break;
    case WM_LAYER_DEACTIVATE:
      // Not when the display has since given the keyboard to another window of this thread:
      // its activation follows, and the thread keeps the foreground.
      if (Window* f = UserStateGet().foreground;
          q->active && q->active != f && !(f && f->queue == q))
        ActivateLocked(lk, q, nullptr, WA_INACTIVE);
      break;
    case WM_LAYER_MOVED:
      if (Window* w = WindowGet(hwnd); w && w->queue == q)
        SetWindowPosLocked(lk, w, 0, m.msg.pt.x, m.msg.pt.y, LOWORD(m.msg.lParam),
                           HIWORD(m.msg.lParam), SWP_NOZORDER | SWP_NOACTIVATE, true);
      break;
    case WM_LAYER_CANCELMODE:
      if (WindowGet(hwnd)) SendLocked(lk, hwnd, WM_CANCELMODE, 0, 0);
      break;
    case WM_LAYER_DROP: DropHandleLocked(lk); break;
    default: break;
  }
}

// The retrieval loop of GetMessage and PeekMessage.
BOOL Retrieve(UserGuard& lk, LPMSG out, HWND filter, UINT first, UINT last, UINT flags, bool wait) {
  PresentDrawnContextsLocked();
  ThreadQueue* q = CurrentQueue(lk);
  const bool remove = (flags & PM_REMOVE) != 0;
  const bool sinceGet = (flags & PM_INPUT_SINCE_GET) != 0;
  for (;;) {
    while (!q->incoming.empty()) ServeOneSent(lk, q);
    if (!q->layer.empty()) {
      const QueuedMsg m = q->layer.front();
      q->layer.pop_front();
      HandleLayer(lk, q, m);
      continue;
    }

    // Posted messages, oldest first.
    bool found = false;
    for (size_t i = 0; i < q->posted.size() && !sinceGet; ++i) {
      const MSG& m = q->posted[i].msg;
      if (!RangeMatches(m.message, first, last) || !FilterCovers(filter, m.hwnd)) continue;
      *out = m;
      if (remove) {
        NoteRemoved(q, TAKEN_POSTED, q->posted[i], i);
        q->posted.erase(q->posted.begin() + (ptrdiff_t)i);
      }
      found = true;
      break;
    }
    if (found) {
      NoteTaken(q, *out);
      return TRUE;
    }
    if (q->quit && !sinceGet && RangeMatches(WM_QUIT, first, last)) {
      *out = {};
      out->message = WM_QUIT;
      out->wParam = (WPARAM)q->quitCode;
      out->time = GetTickCount();
      if (remove) {
        q->quit = false;
        QueuedMsg taken;
        taken.msg = *out;
        NoteRemoved(q, TAKEN_QUIT, taken, 0);
      }
      return TRUE;
    }

    // Input, made into its final form once it is looked at.
    bool changed = false;
    for (size_t i = 0; i < q->input.size(); ++i) {
      if (sinceGet && q->input[i].arrival <= q->arrivalsAtGet) continue;
      if (!q->input[i].cooked) {
        QueuedMsg m = q->input[i];
        q->input.erase(q->input.begin() + (ptrdiff_t)i);
        const bool keep = CookInput(lk, q, &m);
        if (keep) q->input.insert(q->input.begin() + (ptrdiff_t)std::min(i, q->input.size()), m);
        changed = true;
        break;
      }
      const QueuedMsg m = q->input[i];
      if (!RangeMatches(m.msg.message, first, last) || !FilterCovers(filter, m.msg.hwnd))
        continue;
      // The thread's hooks see input as it is taken, and may drop it; input taken before and
      // put back was seen then.
      if (remove) {
        q->input.erase(q->input.begin() + (ptrdiff_t)i);
        if (!m.returned) {
          if (m.msg.message >= WM_KEYFIRST && m.msg.message <= WM_KEYLAST)
            TRACE("user took key 0x%04x 0x%02x #%llu for %s%s", m.msg.message,
                  (unsigned)m.msg.wParam & 0xFF, (unsigned long long)m.arrival,
                  TraceName(WindowGet(m.msg.hwnd)).c_str(),
                  sinceGet ? " (arrived since get)" : "");
          TookKeyMessage(q, m);
          if (CallInputHooks(lk, q, m.msg, HC_ACTION)) {
            TRACE("user hook dropped 0x%04x #%llu", m.msg.message, (unsigned long long)m.arrival);
            changed = true;
            break;
          }
        }
        NoteRemoved(q, TAKEN_INPUT, m, i);
      } else {
        CallInputHooks(lk, q, m.msg, HC_NOREMOVE);
      }
      *out = m.msg;
      NoteTaken(q, *out);
      return TRUE;
    }
    if (changed) continue;
    if (sinceGet) return FALSE;

    if (RangeMatches(WM_PAINT, first, last)) {
      if (Window* w = FindPaintWindow(q, filter)) {
        *out = {};
        out->hwnd = w->handle;
        out->message = WM_PAINT;
        out->time = GetTickCount();
        out->pt = UserStateGet().pointer;
        if (remove) q->lastTakenFrom = TAKEN_NONE;
        return TRUE;
      }
    }

    const ULONGLONG now = GetTickCount64();
    if (Timer* t = FindDueTimer(q, filter, now)) {
      if (t->layer) {
        const Timer copy = *t;
        t->due = now + t->interval;
        lk.unlock();
        copy.proc(copy.hwnd, WM_TIMER, copy.id, (DWORD)now);
        lk.lock();
        continue;
      }
      if (RangeMatches(WM_TIMER, first, last)) {
        *out = {};
        out->hwnd = t->hwnd;
        out->message = WM_TIMER;
        out->wParam = t->id;
        out->lParam = (LPARAM)t->proc;
        out->time = (DWORD)now;
        out->pt = UserStateGet().pointer;
        if (remove) {
          t->due = now + t->interval;
          q->lastTakenFrom = TAKEN_NONE;
        }
        NoteTaken(q, *out);
        return TRUE;
      }
    }

    if (!wait) return FALSE;
    WaitForWork(lk, q, now);
  }
}

bool FilterValid(HWND filter) {
  return filter == 0 || filter == HWND_THREAD_ONLY || WindowGet(filter) != nullptr;
}

}  // namespace

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    UserGuard lk = UserLock();
    std::vector<HWND> tops;
    for (Window* w : UserStateGet().desktop->children) tops.push_back(w->handle);
    lk.unlock();
    for (HWND h : tops) SendMessageA(h, message, wParam, lParam);
    return 0;
  }
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr || w->parent == nullptr) return 0;
  ThreadQueue* me = CurrentQueue(lk);
  if (w->queue == me) {
    const WNDPROC proc = w->proc;
    lk.unlock();
    return proc ? proc(window, message, wParam, lParam) : 0;
  }
  SentMsg s;
  s.hwnd = window;
  s.message = message;
  s.wParam = wParam;
  s.lParam = lParam;
  return SendToOtherThread(lk, me, w, &s);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  UserGuard lk = UserLock();
  if (window == HWND_BROADCAST) {
    for (Window* w : UserStateGet().desktop->children)
      PostLocked(w->queue, w->handle, message, wParam, lParam);
    return TRUE;
  }
  if (window == 0) return PostLocked(CurrentQueue(lk), 0, message, wParam, lParam);
  Window* w = WindowGet(window);
  return w && PostLocked(w->queue, window, message, wParam, lParam);
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  UserGuard lk = UserLock();
  for (ThreadQueue* q : UserStateGet().queues)
    if (q->threadId == threadId && PostLocked(q, 0, message, wParam, lParam)) return TRUE;
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

void PostQuitMessage(int exitCode) {
  UserGuard lk = UserLock();
  ThreadQueue* q = CurrentQueue(lk);
  q->quit = true;
  q->quitCode = exitCode;
  WakeQueue(q);
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT first, UINT last) {
  if (msg == nullptr) return -1;
  UserGuard lk = UserLock();
  if (!FilterValid(window)) return -1;
  Retrieve(lk, msg, window, first, last, PM_REMOVE, true);
  ThreadQueue* q = CurrentQueue(lk);
  q->arrivalsAtGet = q->arrivals;
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
    TRACE("user get 0x%04x 0x%02x, input up to #%llu", msg->message, (unsigned)msg->wParam & 0xFFFF,
          (unsigned long long)q->arrivalsAtGet);
  return msg->message != WM_QUIT;
}

BOOL PeekMessageA(LPMSG msg, HWND window, UINT first, UINT last, UINT remove) {
  if (msg == nullptr) return FALSE;
  UserGuard lk = UserLock();
  if (!FilterValid(window)) return FALSE;
  return Retrieve(lk, msg, window, first, last, remove, false);
}

// The same wait as GetMessage's, leaving the message queued.
BOOL WaitMessage() {
  UserGuard lk = UserLock();
  MSG m;
  return Retrieve(lk, &m, 0, 0, 0, PM_NOREMOVE, true);
}

BOOL UngetMessage(const MSG* msg) {
  if (msg == nullptr) return FALSE;
  UserGuard lk = UserLock();
  ThreadQueue* q = CurrentQueue(lk);
  const MSG& t = q->lastTaken.msg;
  if (q->lastTakenFrom == TAKEN_NONE || t.hwnd != msg->hwnd || t.message != msg->message ||
      t.wParam != msg->wParam || t.lParam != msg->lParam || t.time != msg->time)
    return FALSE;
  QueuedMsg m = q->lastTaken;
  m.returned = true;
  // Back at its place: what came since was queued behind it.
  auto putBack = [&](std::deque<QueuedMsg>& queue) {
    queue.insert(queue.begin() + (ptrdiff_t)std::min(q->lastTakenAt, queue.size()), m);
  };
  switch (q->lastTakenFrom) {
    case TAKEN_POSTED: putBack(q->posted); break;
    case TAKEN_INPUT: putBack(q->input); break;
    default:
      q->quit = true;
      q->quitCode = (int)msg->wParam;
      break;
  }
  q->lastTakenFrom = TAKEN_NONE;
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
    return FALSE;
  UserGuard lk = UserLock();
  ThreadQueue* q = CurrentQueue(lk);
  char text[8] = {};
  if (q->lastKeyVk == msg->wParam && q->lastKeyTime == msg->time) {
    std::copy(q->lastKeyText, q->lastKeyText + sizeof text, text);
  } else {
    WORD c = 0;
    if (ToAscii((UINT)msg->wParam, HIWORD(msg->lParam) & 0xFF, q->keys, &c, 0) == 1)
      text[0] = (char)c;
  }
  const UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  for (const char* p = text; *p; ++p) {
    QueuedMsg m;
    m.msg = {msg->hwnd, charMessage, (WPARAM)(BYTE)*p, msg->lParam, msg->time, msg->pt};
    q->posted.push_back(m);
  }
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (msg == nullptr) return 0;
  UserGuard lk = UserLock();
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a procedure that a live timer of the message's window names is called.
    for (const Timer& t : UserStateGet().timers) {
      if (t.hwnd != msg->hwnd || t.id != msg->wParam || (LPARAM)t.proc != msg->lParam) continue;
      const TIMERPROC proc = t.proc;
      lk.unlock();
      proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
      return 0;
    }
    return 0;
  }
  Window* w = WindowGet(msg->hwnd);
  if (w == nullptr || w->queue != CurrentQueue(lk)) return 0;
  const WNDPROC proc = w->proc;
  lk.unlock();
  return proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

bool ModalGetMessage(MSG* msg) {
  if (GetMessageA(msg, 0, 0, 0)) return true;
  PostQuitMessage((int)msg->wParam);
  return false;
}

void RequeuePress(const MSG& press) {
  UserGuard lk = UserLock();
  ThreadQueue* q = CurrentQueue(lk);
  QueuedMsg m;
  m.input = true;
  // Taken under a capture that has gone: cooking it again finds the window under the point.
  m.captured = true;
  m.msg = {0, press.message, press.wParam, 0, press.time, press.pt};
  // A quick second click the loop took as a double click is a press again.
  for (UINT down : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN})
    if (m.msg.message == down + 2) m.msg.message = down;
  // It arrived before the last GetMessage returned.
  m.arrival = q->arrivalsAtGet;
  q->input.push_front(m);
  WakeQueue(q);
}

DWORD GetMessagePos() {
  UserGuard lk = UserLock();
  return CurrentQueue(lk)->lastPos;
}

LONG GetMessageTime() {
  UserGuard lk = UserLock();
  return (LONG)CurrentQueue(lk)->lastTime;
}

BOOL InSendMessage() {
  UserGuard lk = UserLock();
  return CurrentQueue(lk)->serving > 0;
}

UINT RegisterWindowMessageA(LPCSTR name) {
  if (name == nullptr || *name == 0) return 0;
  const ATOM atom = GlobalAddAtomA(name);
  return atom >= MAXINTATOM ? atom : 0;
}
