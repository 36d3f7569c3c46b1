// The caret of each thread: an inverted rectangle in its window's client area that blinks on
// a timer of the layer's own.
#include <algorithm>

#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/user_internal.h"

namespace {

// RestartBlink and both places that kill the timer must use the same id.
constexpr UINT_PTR CARET_TIMER = 1;

// Inverts the caret's rectangle on its window; the lock is not held.
void Invert(HWND hwnd, RECT r) {
  // Inverting the same pixels twice restores them, so this one function both draws and erases.
  const HDC dc = GetDC(hwnd);
  if (dc == 0) return;
  InvertRect(dc, &r);
  ReleaseDC(hwnd, dc);
}

RECT CaretRect(const ThreadCaret& c) {
  return {c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height};
}

// Toggles the drawn state: erases or draws the caret.
void Toggle(UserGuard& lk, ThreadCaret& c) {
  // Window and rectangle are copied and the flag flipped before the lock opens, since the caret
  // may change while the drawing runs. The caller must hold the lock, and holds it again on
  // return.
  const HWND hwnd = c.window;
  const RECT r = CaretRect(c);
  c.drawn = !c.drawn;
  lk.unlock();
  Invert(hwnd, r);
  lk.lock();
}

void Blink(HWND hwnd, UINT, UINT_PTR, DWORD) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(hwnd);
  if (w == nullptr) return;
  ThreadCaret& c = w->queue->caret;
  // Hiding leaves the timer running; this test is what keeps a tick from drawing a hidden caret.
  if (c.window != hwnd || c.hideCount > 0) return;
  Toggle(lk, c);
}

// Restarts the blink so that the caret stays drawn for a whole period after a change.
void RestartBlink(ThreadQueue* q) {
  // Needs the lock held. The blink time is read here, so a changed time takes effect at the next
  // restart.
  Window* w = WindowGet(q->caret.window);
  if (w) SetTimerLocked(w, q, CARET_TIMER, UserStateGet().caretBlink, Blink, true);
}

ThreadCaret* CaretOf(UserGuard& lk, HWND hwnd) {
  ThreadCaret& c = CurrentQueue(lk)->caret;
  // A zero `hwnd` accepts the calling thread's caret in whatever window it is.
  if (c.window == 0 || (hwnd && c.window != hwnd)) return nullptr;
  return &c;
}

}  // namespace

BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height) {
  // A thread has one caret, so the old one goes first, even if the checks below then fail. This
  // call takes the lock itself and so comes before UserLock.
  DestroyCaret();
  UserGuard lk = UserLock();
  ThreadQueue* q = CurrentQueue(lk);
  Window* w = WindowGet(window);
  if (w == nullptr || w->queue != q) return FALSE;
  ThreadCaret& c = q->caret;
  c = ThreadCaret();
  c.window = window;
  c.grey = bitmap == 1;
  // The value 1 asks for a grey caret and is no bitmap handle, so only larger values are kept. A
  // real bitmap's size replaces the width and height given.
  c.bitmap = bitmap > 1 ? bitmap : 0;
  c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.height = height > 0 ? height : 16;
  if (c.bitmap) {
    BITMAP bm;
    if (GetObjectA(c.bitmap, sizeof bm, &bm)) {
      c.width = bm.bmWidth;
      c.height = bm.bmHeight;
    }
  }
  // A new caret starts hidden; the first ShowCaret brings the count to 0 and draws it.
  c.hideCount = 1;
  return TRUE;
}

BOOL DestroyCaret() {
  UserGuard lk = UserLock();
  ThreadQueue* q = CurrentQueue(lk);
  ThreadCaret& c = q->caret;
  if (c.window == 0) return FALSE;
  // Erase first: Toggle needs the position and size that the reset below clears.
  if (c.drawn) Toggle(lk, c);
  KillTimerLocked(c.window, CARET_TIMER, true);
  c = ThreadCaret();
  return TRUE;
}

BOOL ShowCaret(HWND window) {
  UserGuard lk = UserLock();
  ThreadCaret* c = CaretOf(lk, window);
  // Hides add up, so two HideCaret calls need two ShowCaret calls. Stopping at 0 keeps the count
  // from going negative.
  if (c == nullptr || c->hideCount == 0) return FALSE;
  if (--c->hideCount == 0) {
    if (!c->drawn) Toggle(lk, *c);
    RestartBlink(CurrentQueue(lk));
  }
  return TRUE;
}

BOOL HideCaret(HWND window) {
  UserGuard lk = UserLock();
  ThreadCaret* c = CaretOf(lk, window);
  if (c == nullptr) return FALSE;
  if (c->hideCount++ == 0 && c->drawn) Toggle(lk, *c);
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  UserGuard lk = UserLock();
  ThreadCaret* c = CaretOf(lk, 0);
  if (c == nullptr) return FALSE;
  if (c->pos.x == x && c->pos.y == y) return TRUE;
  // The old rectangle must be erased before `pos` changes, because Toggle computes it from `pos`;
  // the other way round, the old caret would stay on the screen.
  if (c->drawn) Toggle(lk, *c);
  c->pos = {x, y};
  // A hidden caret just keeps the new position, and is drawn there when it is shown.
  if (c->hideCount == 0) {
    Toggle(lk, *c);
    RestartBlink(CurrentQueue(lk));
  }
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  if (point == nullptr) return FALSE;
  UserGuard lk = UserLock();
  ThreadCaret* c = CaretOf(lk, 0);
  if (c == nullptr) return FALSE;
  *point = c->pos;
  return TRUE;
}

UINT GetCaretBlinkTime() {
  UserGuard lk = UserLock();
  return UserStateGet().caretBlink;
}

BOOL SetCaretBlinkTime(UINT ms) {
  UserGuard lk = UserLock();
  UserStateGet().caretBlink = std::max<UINT>(ms, USER_TIMER_MINIMUM);
  return TRUE;
}

void CaretHideForPaint(UserGuard& lk, ThreadQueue* q, HWND hwnd) {
  if (q == nullptr || q->caret.window != hwnd) return;
  // The count rises before Toggle opens the lock, so a blink that gets in meanwhile finds the
  // caret hidden.
  ++q->caret.hideCount;
  if (q->caret.drawn) Toggle(lk, q->caret);
}

void CaretRestoreAfterPaint(UserGuard& lk, ThreadQueue* q, HWND hwnd) {
  if (q == nullptr || q->caret.window != hwnd || q->caret.hideCount == 0) return;
  // The blink is not restarted here as in ShowCaret, since the timer kept running during the
  // paint.
  if (--q->caret.hideCount == 0 && !q->caret.drawn) Toggle(lk, q->caret);
}

void CaretDestroyForWindow(UserGuard&, ThreadQueue* q, HWND hwnd) {
  if (q == nullptr || q->caret.window != hwnd) return;
  // Unlike DestroyCaret, this erases nothing and so never opens the caller's lock.
  KillTimerLocked(hwnd, CARET_TIMER, true);
  q->caret = ThreadCaret();
}
