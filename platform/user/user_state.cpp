// The layer's shared state: start-up, the thread queues and their end, window look-up and the
// coordinate helpers every module uses.
#include <algorithm>
#include <cstdio>

#include "platform/base/lasterror.h"
#include "platform/base/tick.h"
#include "platform/gdi/screen.h"
#include "platform/kernel/threads.h"
#include "platform/user/rect.h"
#include "platform/user/user_internal.h"

// Holds the layer's single state object and the helpers that reach it. A call takes the lock with
// UserLock, which runs the start-up on first use, then gets its thread's queue from CurrentQueue
// and its windows from WindowGet. A thread-local owner ties each queue to its thread and, when the
// thread ends, takes the queue's windows, timers and hooks out of the shared state. Coordinates
// are built by walking up the parents to the desktop, and VisibleRegion uses the same walk to clip
// a window to what may be drawn.
void DialogRegisterClass();   // dialog.cpp
void DesktopRegisterClass();  // window.cpp

namespace {

// Frees the windows of a thread that has ended, children first: nothing can run on it any
// more, so they go without messages.
void FreeThreadWindow(UserGuard& lk, Window* w) {
  // Walks a copy because FreeWindowLocked unlinks each child from `w->children`, which would upset
  // a loop over the list itself.
  for (Window* c : std::vector<Window*>(w->children)) FreeThreadWindow(lk, c);
  FreeWindowLocked(lk, w);
}

// Finds the uppermost windows of `q` and does not look below a match, since FreeThreadWindow takes
// the whole subtree with it. Windows of other threads are searched for children that belong to
// `q`.
void CollectThreadWindows(Window* w, ThreadQueue* q, std::vector<Window*>* out) {
  for (Window* c : w->children) {
    if (c->queue == q) out->push_back(c);
    else CollectThreadWindows(c, q, out);
  }
}

struct QueueOwner {
  ThreadQueue* q = nullptr;
  // Runs at thread exit, and does nothing for a thread that never asked for a queue. The queue is
  // deleted last, after windows, timers, hooks and the queue list have let go of it.
  ~QueueOwner() {
    if (q == nullptr) return;
    UserGuard lk(UserStateGet().lock);
    UserState& u = UserStateGet();
    q->alive = false;
    if (u.keysTo == q) u.keysTo = nullptr;
    // Threads still waiting for an answer from this one are released; their result stays 0.
    for (SentMsg* s : q->incoming) {
      s->done = true;
      WakeQueue(s->sender);
    }
    q->incoming.clear();
    std::vector<Window*> mine;
    CollectThreadWindows(u.desktop, q, &mine);
    for (Window* w : mine) FreeThreadWindow(lk, w);
    u.timers.erase(std::remove_if(u.timers.begin(), u.timers.end(),
                                  [this](const Timer& t) { return t.queue == q; }),
                   u.timers.end());
    FreeThreadHooksLocked(q);
    u.queues.erase(std::remove(u.queues.begin(), u.queues.end(), q), u.queues.end());
    delete q;
  }
};

thread_local QueueOwner t_queue;

}  // namespace

// Allocated and not destroyed, so the lock still exists for thread-local owners that run late in
// the process's end.
UserState& UserStateGet() {
  static UserState* state = new UserState;  // lives until the process ends
  return *state;
}

UserGuard UserLock() {
  UserState& u = UserStateGet();
  UserGuard lk(u.lock);
  if (!u.started) {
    // Set before the lock is released, so a nested UserLock from the start-up calls, or one on
    // another thread, does not start the layer again. The lock has to be free here because
    // DesktopRegisterClass takes it itself and the mutex is not recursive.
    u.started = true;
    lk.unlock();
    DesktopRegisterClass();
    DialogRegisterClass();
    BackendGet()->SetEventSink(OnBackendEvent);
    BackendGet()->SetDropSink(OnBackendDrop);
    lk.lock();
  }
  return lk;
}

ThreadQueue* CurrentQueue(UserGuard&) {
  if (t_queue.q == nullptr) {
    auto* q = new ThreadQueue;
    q->threadId = GetCurrentThreadId();
    t_queue.q = q;
    UserStateGet().queues.push_back(q);
  }
  return t_queue.q;
}

Window* WindowGet(HWND hwnd) {
  auto* w = hwnd ? static_cast<Window*>(HandleGet(hwnd, HK_WINDOW)) : nullptr;
  if (w == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

std::string TraceName(const Window* w) {
  if (w == nullptr) return "none";
  char handle[24];
  std::snprintf(handle, sizeof handle, "0x%x", w->handle);
  return std::string(handle) + " " + (w->cls ? w->cls->name : "?") + " '" + w->text + "'";
}

// The desktop is its own root, and null gives null.
Window* RootOf(Window* w) {
  while (w && w->parent && w->parent->parent) w = w->parent;
  return w;
}

bool IsDescendant(const Window* ancestor, const Window* w) {
  for (const Window* p = w ? w->parent : nullptr; p; p = p->parent)
    if (p == ancestor) return true;
  return false;
}

// Climbs only while the window at hand has WS_CHILD, so a popup ends the chain. The desktop lacks
// that style, which stops the loop before a null parent. A window is not its own child.
bool IsChildLocked(const Window* parent, const Window* w) {
  for (const Window* a = w; a->style & WS_CHILD; a = a->parent)
    if (a->parent == parent) return true;
  return false;
}

bool FilterCovers(HWND filter, HWND hwnd) {
  if (filter == 0) return true;
  if (filter == HWND_THREAD_ONLY) return hwnd == 0;
  // Compared before any look-up, so a message for a window already destroyed still passes a filter
  // with the same handle.
  if (hwnd == filter) return true;
  const Window* w = WindowGet(hwnd);
  const Window* f = WindowGet(filter);
  return w && f && IsChildLocked(f, w);
}

// The desktop's own style is not tested: the loop ends on it and the result is true. Null gives
// false.
bool VisibleLocked(const Window* w) {
  for (; w && w->parent; w = w->parent)
    if (!(w->style & WS_VISIBLE)) return false;
  return w != nullptr;
}

LRESULT SendLocked(UserGuard& lk, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  lk.unlock();
  const LRESULT r = SendMessageA(hwnd, message, wParam, lParam);
  lk.lock();
  return r;
}

LRESULT CallProcLocked(UserGuard& lk, WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam,
                       LPARAM lParam) {
  lk.unlock();
  const LRESULT r = proc ? proc(hwnd, message, wParam, lParam) : 0;
  lk.lock();
  return r;
}

void WakeQueue(ThreadQueue* q) {
  if (q) q->wake.notify_all();
}

void WakeAllQueues() {
  for (ThreadQueue* q : UserStateGet().queues) q->wake.notify_all();
}

bool PostLocked(ThreadQueue* q, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (q == nullptr || !q->alive) return false;
  QueuedMsg m;
  m.msg = {hwnd, message, wParam, lParam, GetTickCount(), UserStateGet().pointer};
  q->posted.push_back(m);
  WakeQueue(q);
  return true;
}

void PostLayer(ThreadQueue* q, UINT message, WPARAM wParam, LPARAM lParam) {
  if (q == nullptr || !q->alive) return;
  QueuedMsg m;
  m.msg.message = message;
  m.msg.wParam = wParam;
  m.msg.lParam = lParam;
  q->layer.push_back(m);
  WakeQueue(q);
}

// Adds up the client offsets from the desktop down. With the parent's client area at (104, 130) on
// the screen and `client` starting at (10, 20), the result is (114, 150).
POINT ClientOrigin(const Window* w) {
  if (w == nullptr || w->parent == nullptr) return {0, 0};
  const POINT p = ClientOrigin(w->parent);
  return {p.x + w->client.left, p.y + w->client.top};
}

POINT WindowOrigin(const Window* w) {
  if (w == nullptr || w->parent == nullptr) return {0, 0};
  // `rect` is relative to the parent's client area, hence the parent's client origin and not its
  // window origin.
  const POINT p = ClientOrigin(w->parent);
  return {p.x + w->rect.left, p.y + w->rect.top};
}

RECT ScreenWindowRect(const Window* w) {
  const POINT o = WindowOrigin(w);
  return {o.x, o.y, o.x + w->rect.right - w->rect.left, o.y + w->rect.bottom - w->rect.top};
}

RECT ScreenClientRect(const Window* w) {
  const POINT o = ClientOrigin(w);
  return {o.x, o.y, o.x + w->client.right - w->client.left,
          o.y + w->client.bottom - w->client.top};
}

POINT SurfaceOffset(const Window* w, bool client) {
  const Window* root = RootOf(const_cast<Window*>(w));
  const POINT r = WindowOrigin(root);
  const POINT o = client ? ClientOrigin(w) : WindowOrigin(w);
  return {o.x - r.x, o.y - r.y};
}

namespace {

RECT OnSurface(const Window* w, const RECT& screen) {
  const POINT r = WindowOrigin(RootOf(const_cast<Window*>(w)));
  return {screen.left - r.x, screen.top - r.y, screen.right - r.x, screen.bottom - r.y};
}

void Subtract(PixelRegion* region, const RECT& r) {
  PixelRegion cut;
  RgnSetRect(&cut, r);
  RgnCombine(region, *region, cut, RGN_DIFF);
}

void Intersect(PixelRegion* region, const RECT& r) {
  PixelRegion keep;
  RgnSetRect(&keep, r);
  RgnCombine(region, *region, keep, RGN_AND);
}

}  // namespace

// Starts from the window's own rectangle and cuts it at each level up to the root. The root's
// siblings are not looked at, since each top-level window has pixels of its own. A hidden window
// and the desktop give an empty region.
void VisibleRegion(const Window* w, bool client, bool clipChildren, PixelRegion* out) {
  RgnSetEmpty(out);
  if (!VisibleLocked(w) || w->parent == nullptr) return;
  RgnSetRect(out, OnSurface(w, client ? ScreenClientRect(w) : ScreenWindowRect(w)));
  const Window* root = RootOf(const_cast<Window*>(w));
  if (root->top) Intersect(out, {0, 0, root->top->pixels.width, root->top->pixels.height});
  for (const Window* a = w; a != root; a = a->parent) {
    Intersect(out, OnSurface(a, ScreenClientRect(a->parent)));
    if (!(a->style & WS_CLIPSIBLINGS)) continue;
    for (const Window* s : a->parent->children) {
      // Children are listed topmost first, so the siblings before `a` are those above it; the ones
      // after it cover nothing.
      if (s == a) break;
      if (s->style & WS_VISIBLE) Subtract(out, OnSurface(s, ScreenWindowRect(s)));
    }
  }
  // A child shows only within the client area: beyond it (on the frame, the scroll bars) the
  // window draws over where the child reaches.
  if (clipChildren) {
    const RECT area = ScreenClientRect(w);
    for (const Window* c : w->children) {
      RECT shown;
      const RECT r = ScreenWindowRect(c);
      if ((c->style & WS_VISIBLE) && IntersectRect(&shown, &r, &area))
        Subtract(out, OnSurface(c, shown));
    }
  }
}
