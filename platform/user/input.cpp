// Input: routing the backend's events to the queue of the window they are for, making queued
// input into client or non-client messages (hit test, activation, cursor, double clicks), the
// keyboard state, focus, activation, enabling, capture and the pointer.
#include <algorithm>
#include <cstdlib>

#include "platform/base/lasterror.h"
#include "platform/base/tick.h"
#include "platform/base/trace.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/user_internal.h"

namespace {

constexpr UINT DOUBLE_CLICK_MS = 500;

bool IsButtonDown(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN;
}

// A press of a button in any form: down or double click, in the client area or not.
bool IsPress(UINT m) {
  const UINT base = m >= WM_LBUTTONDOWN ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN;
  return m >= base && m <= base + 8 && (m - base) % 3 != 1;
}

bool Down(const BYTE* keys, UINT vk) { return (keys[vk] & 0x80) != 0; }

// Sets a key's down bit (and flips its toggle bit on a press), also for the generic key of a
// left or right one.
void SetKey(BYTE* keys, UINT vk, bool down) {
  auto set = [keys, down](UINT k) {
    if (down && !(keys[k] & 0x80)) keys[k] ^= 0x01;
    keys[k] = (BYTE)(down ? keys[k] | 0x80 : keys[k] & ~0x80);
  };
  set(vk);
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) set(VK_SHIFT);
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) set(VK_CONTROL);
  if (vk == VK_LMENU || vk == VK_RMENU) set(VK_MENU);
}

WORD MouseKeys(const BYTE* keys) {
  WORD mk = 0;
  if (Down(keys, VK_LBUTTON)) mk |= MK_LBUTTON;
  if (Down(keys, VK_RBUTTON)) mk |= MK_RBUTTON;
  if (Down(keys, VK_MBUTTON)) mk |= MK_MBUTTON;
  if (Down(keys, VK_SHIFT)) mk |= MK_SHIFT;
  if (Down(keys, VK_CONTROL)) mk |= MK_CONTROL;
  return mk;
}

// A visible window whose rectangle holds the screen point.
bool Covers(const Window* w, POINT pt) {
  if (!(w->style & WS_VISIBLE)) return false;
  const RECT r = ScreenWindowRect(w);
  return PtInRect(&r, pt) != 0;
}

Window* HitChild(Window* parent, POINT pt);

// The deepest window at a point that `w` covers: a child under it in its client area, else `w`.
Window* HitWithin(Window* w, POINT pt) {
  const RECT cr = ScreenClientRect(w);
  return PtInRect(&cr, pt) ? HitChild(w, pt) : w;
}

// The deepest visible child of `parent` at a screen point that lies in its client area; a
// disabled child gives its parent.
Window* HitChild(Window* parent, POINT pt) {
  for (Window* c : parent->children) {
    if (!Covers(c, pt)) continue;
    return (c->style & WS_DISABLED) ? parent : HitWithin(c, pt);
  }
  return parent;
}

}  // namespace

Window* WindowAtPoint(POINT pt) {
  for (Window* top : UserStateGet().desktop->children) {
    if (!Covers(top, pt)) continue;
    return (top->style & WS_DISABLED) ? top : HitWithin(top, pt);
  }
  return nullptr;
}

Window* WindowOfSurface(BackendSurface surface) {
  for (Window* w : UserStateGet().desktop->children)
    if (w->top && w->top->surface == surface) return w;
  return nullptr;
}

namespace {

// The window under `pt` behind `w` (which answered HTTRANSPARENT): a lower sibling, else the
// parent; null when there is none on the same thread.
Window* WindowBehind(Window* w, POINT pt) {
  Window* parent = w->parent;
  if (parent == nullptr || parent->parent == nullptr) return nullptr;
  const auto& siblings = parent->children;
  auto at = std::find(siblings.begin(), siblings.end(), w);
  for (++at; at != siblings.end(); ++at) {
    if (!Covers(*at, pt) || ((*at)->style & WS_DISABLED)) continue;
    Window* hit = HitWithin(*at, pt);
    return hit->queue == w->queue ? hit : nullptr;
  }
  return parent->queue == w->queue ? parent : nullptr;
}

// The time input is stamped with: the display's, else the layer's clock when it arrives.
DWORD InputTime(const BackendEvent& e) { return e.time ? e.time : GetTickCount(); }

// Queues mouse input for the window it goes to.
// Without a capture, the pointer stays with the window that got the press while buttons are
// held (as displays grab the pointer on a press), so a release outside still reaches it.
void RoutePointer(UINT message, const BackendEvent& e) {
  const POINT pt = e.point;
  UserState& u = UserStateGet();
  Window* target = u.capture ? u.capture : (u.pressed ? u.pressed : WindowAtPoint(pt));
  if (target == nullptr || target->queue == nullptr || !target->queue->alive) return;
  if (!u.capture && (RootOf(target)->style & WS_DISABLED)) return;
  ThreadQueue* q = target->queue;
  QueuedMsg m;
  m.input = true;
  m.captured = u.capture != nullptr;
  m.msg = {target->handle, message, MouseKeys(u.asyncKeys), (LPARAM)e.wheel, InputTime(e), pt};
  if (message == WM_MOUSEMOVE && !q->input.empty()) {
    QueuedMsg& last = q->input.back();
    if (!last.cooked && last.msg.message == WM_MOUSEMOVE && last.msg.hwnd == m.msg.hwnd &&
        last.captured == m.captured) {
      m.arrival = ++q->arrivals;
      last = m;
      WakeQueue(q);
      return;
    }
  }
  m.arrival = ++q->arrivals;
  q->input.push_back(m);
  WakeQueue(q);
}

void RouteKey(const BackendEvent& e) {
  UserState& u = UserStateGet();
  const UINT vk = e.key & 0xFF;
  const bool down = e.kind == BE_KEY_DOWN;
  const bool wasDown = Down(u.asyncKeys, vk);
  SetKey(u.asyncKeys, vk, down);
  // A key let go while no window is in front (the display moving the keyboard between two of
  // the program's windows) goes to the thread the keys went to last, which took its press and
  // would hold it down for ever: a shortcut without it would match nothing from then on.
  ThreadQueue* q = u.foreground ? u.foreground->queue : nullptr;
  if (q == nullptr && !down) q = u.keysTo;
  if (q == nullptr) {
    TRACE("user key 0x%02x %s dropped: no window in front", vk, down ? "down" : "up");
    return;
  }
  u.keysTo = q;
  const bool alt = Down(u.asyncKeys, VK_MENU);
  const bool control = Down(u.asyncKeys, VK_CONTROL);
  const bool system = (alt && !control) || vk == VK_MENU || vk == VK_F10;
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  const DWORD flags = 1u | ((e.scanCode & 0xFF) << 16) | (e.extended ? 1u << 24 : 0) |
                      (alt ? 1u << 29 : 0) | (wasDown ? 1u << 30 : 0) | (down ? 0 : 1u << 31);
  QueuedMsg m;
  m.input = true;
  m.msg = {0, message, vk, (LPARAM)(LONG)flags, InputTime(e), u.pointer};
  std::copy(e.text, e.text + sizeof m.text, m.text);
  m.text[sizeof m.text - 1] = 0;
  m.arrival = ++q->arrivals;
  TRACE("user key 0x%02x %s #%llu for %s", vk, down ? "down" : "up",
        (unsigned long long)m.arrival, TraceName(u.foreground).c_str());
  q->input.push_back(m);
  WakeQueue(q);
}

// A press in a child tells its parent, and each parent above it that is a child itself, with
// WM_PARENTNOTIFY (the point in the parent's client coordinates), up to a window made with
// WS_EX_NOPARENTNOTIFY.
void NotifyParentsOfPress(UserGuard& lk, HWND hwnd, UINT message, POINT pt) {
  Window* w = WindowGet(hwnd);
  while (w && (w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
    const HWND parent = w->parent->handle;
    const POINT o = ClientOrigin(w->parent);
    SendLocked(lk, parent, WM_PARENTNOTIFY, MAKEWPARAM(message, 0),
               MAKELPARAM(pt.x - o.x, pt.y - o.y));
    w = WindowGet(parent);
  }
}

bool CookMouse(UserGuard& lk, ThreadQueue* q, QueuedMsg* m) {
  const UINT raw = m->msg.message;
  const POINT pt = m->msg.pt;
  // The capture holds when the message is taken, also for input queued before it was set.
  // Input routed to a capture that let go since goes where the pointer was, as it would have
  // without the capture.
  Window* capture = UserStateGet().capture;
  if (capture && capture->queue == q) {
    m->captured = true;
    m->msg.hwnd = capture->handle;
  } else if (m->captured) {
    m->captured = false;
    Window* under = WindowAtPoint(pt);
    if (under == nullptr || under->queue != q || (RootOf(under)->style & WS_DISABLED))
      return false;
    m->msg.hwnd = under->handle;
  } else if (Window* routed = WindowGet(m->msg.hwnd); routed == nullptr || !VisibleLocked(routed)) {
    // The window it was given on is hidden or gone since (a pop-up menu the thread closed on
    // keys it read before this press): it goes where the pointer was, as it would have had
    // the window not been there.
    Window* under = WindowAtPoint(pt);
    if (under == nullptr || under->queue != q || (RootOf(under)->style & WS_DISABLED))
      return false;
    m->msg.hwnd = under->handle;
  }
  HWND h = m->msg.hwnd;
  Window* w = WindowGet(h);
  if (w == nullptr || w->queue != q) return false;
  const WORD mk = (WORD)m->msg.wParam;

  if (raw == WM_MOUSEWHEEL || raw == WM_MOUSEHWHEEL) {
    Window* target = q->focus ? q->focus : (q->active ? q->active : w);
    m->msg.hwnd = target->handle;
    m->msg.wParam = MAKEWPARAM(mk, (WORD)(SHORT)m->msg.lParam);
    m->msg.lParam = MAKELPARAM(pt.x, pt.y);
    return true;
  }

  int hit = HTCLIENT;
  if (!m->captured) {
    for (int guard = 0; guard < 64; ++guard) {
      hit = (int)SendLocked(lk, h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
      if ((w = WindowGet(h)) == nullptr) return false;
      if (hit != HTTRANSPARENT) break;
      Window* behind = WindowBehind(w, pt);
      if (behind == nullptr) return false;
      h = behind->handle;
    }
    if (hit == HTTRANSPARENT || hit == HTERROR) return false;

    if (IsButtonDown(raw)) {
      NotifyParentsOfPress(lk, h, raw, pt);
      if ((w = WindowGet(h)) == nullptr) return false;
    }
    // A press on any window but the active one asks it (and through the default handling its
    // parents) whether to activate and whether the press goes on: a child of the active window
    // may activate something of its own, as a document window in a frame does.
    bool eaten = false;
    if (IsButtonDown(raw)) {
      Window* top = RootOf(w);
      const bool topActive = q->active == top && UserStateGet().foreground == top;
      if (!topActive || w != top) {
        const HWND topH = top->handle;
        const LRESULT ma =
            SendLocked(lk, h, WM_MOUSEACTIVATE, (WPARAM)topH, MAKELPARAM(hit, raw));
        if (!topActive && (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0)) {
          if (Window* t = WindowGet(topH)) ForegroundLocked(lk, t);
        }
        eaten = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
      }
    }
    if (WindowGet(h)) SendLocked(lk, h, WM_SETCURSOR, (WPARAM)h, MAKELPARAM(hit, raw));
    if (eaten || (w = WindowGet(h)) == nullptr) return false;
  }

  UINT message = raw;
  const bool nonClient = hit != HTCLIENT;
  if (IsButtonDown(raw)) {
    const bool allowed = nonClient || (w->cls && (w->cls->style & CS_DBLCLKS));
    const DWORD now = m->msg.time;
    if (allowed && q->clickWindow == h && q->clickMessage == raw &&
        q->clickNonClient == nonClient && now - q->clickTime <= DOUBLE_CLICK_MS &&
        std::abs(pt.x - q->clickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
        std::abs(pt.y - q->clickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2) {
      message = raw + 2;  // the button's DBLCLK
      q->clickWindow = 0;
    } else {
      q->clickWindow = h;
      q->clickMessage = raw;
      q->clickTime = now;
      q->clickPoint = pt;
      q->clickNonClient = nonClient;
    }
  }
  m->msg.hwnd = h;
  if (nonClient) {
    m->msg.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    m->msg.wParam = (WPARAM)hit;
    m->msg.lParam = MAKELPARAM(pt.x, pt.y);
  } else {
    const POINT o = ClientOrigin(w);
    m->msg.message = message;
    m->msg.wParam = mk;
    m->msg.lParam = MAKELPARAM(pt.x - o.x, pt.y - o.y);
  }
  return true;
}

}  // namespace

void ForegroundLocked(UserGuard& lk, Window* w) {
  UserState& u = UserStateGet();
  ThreadQueue* me = CurrentQueue(lk);
  Window* old = u.foreground;
  u.foreground = w;
  if (old && old != w && old->queue != w->queue) {
    if (old->queue == me) ActivateLocked(lk, me, nullptr, WA_INACTIVE);
    else PostLayer(old->queue, WM_LAYER_DEACTIVATE, 0, 0);
  }
  if (w->queue == me) ActivateLocked(lk, me, w, WA_ACTIVE);
  else PostLayer(w->queue, WM_LAYER_ACTIVATE, (WPARAM)w->handle, 0);
}

void OnBackendEvent(const BackendEvent& e) {
  UserGuard lk = UserLock();
  UserState& u = UserStateGet();
  switch (e.kind) {
    case BE_KEY_DOWN:
    case BE_KEY_UP: RouteKey(e); break;
    case BE_POINTER_MOVE:
      u.pointer = e.point;
      RoutePointer(WM_MOUSEMOVE, e);
      break;
    case BE_BUTTON_DOWN:
    case BE_BUTTON_UP: {
      static const UINT VKS[] = {0, VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
      static const UINT DOWNS[] = {0, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
      if (e.button < BB_LEFT || e.button > BB_MIDDLE) break;
      const bool down = e.kind == BE_BUTTON_DOWN;
      u.pointer = e.point;
      if (down && u.pressed == nullptr && u.capture == nullptr) u.pressed = WindowAtPoint(e.point);
      SetKey(u.asyncKeys, VKS[e.button], down);
      RoutePointer(down ? DOWNS[e.button] : DOWNS[e.button] + 1, e);
      if (!Down(u.asyncKeys, VK_LBUTTON) && !Down(u.asyncKeys, VK_RBUTTON) && !Down(u.asyncKeys, VK_MBUTTON))
        u.pressed = nullptr;
      break;
    }
    case BE_WHEEL:
    case BE_HWHEEL:
      u.pointer = e.point;
      RoutePointer(e.kind == BE_WHEEL ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL, e);
      break;
    case BE_FOCUS_IN:
      TRACE("user display focus in %s (in front %s)", TraceName(WindowOfSurface(e.surface)).c_str(),
            TraceName(u.foreground).c_str());
      if (Window* w = WindowOfSurface(e.surface); w && u.foreground != w) {
        u.foreground = w;
        ++u.displayFocusChanges;
        PostLayer(w->queue, WM_LAYER_ACTIVATE, (WPARAM)w->handle, 0);
      }
      break;
    case BE_FOCUS_OUT:
      TRACE("user display focus out %s (in front %s)",
            TraceName(WindowOfSurface(e.surface)).c_str(), TraceName(u.foreground).c_str());
      // A window that lost the keyboard after another one of the program's was given it (the
      // display told of the two out of order) leaves the new one in front.
      if (Window* old = u.foreground; old && WindowOfSurface(e.surface) == old) {
        u.foreground = nullptr;
        ++u.displayFocusChanges;
        PostLayer(old->queue, WM_LAYER_DEACTIVATE, 0, 0);
      }
      if (u.capture) PostLayer(u.capture->queue, WM_LAYER_CANCELMODE, (WPARAM)u.capture->handle, 0);
      break;
    case BE_CLOSE:
      // A window that a modal loop has disabled takes no close from the display, as it takes
      // no input: the dialog over it still works on what the window holds.
      if (Window* w = WindowOfSurface(e.surface); w && !(w->style & WS_DISABLED))
        PostLocked(w->queue, w->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case BE_MOVED:
      if (Window* w = WindowOfSurface(e.surface)) {
        QueuedMsg m;
        m.msg.message = WM_LAYER_MOVED;
        m.msg.wParam = (WPARAM)w->handle;
        m.msg.pt = {e.rect.left, e.rect.top};
        m.msg.lParam = MAKELPARAM(e.rect.right - e.rect.left, e.rect.bottom - e.rect.top);
        w->queue->layer.push_back(m);
        WakeQueue(w->queue);
      }
      break;
    case BE_RESTORED:
      if (Window* w = WindowOfSurface(e.surface); w && (w->style & WS_MINIMIZE))
        PostLocked(w->queue, w->handle, WM_SYSCOMMAND, SC_RESTORE, 0);
      break;
    case BE_CLOCK: WakeAllQueues(); break;
  }
}

bool CookInput(UserGuard& lk, ThreadQueue* q, QueuedMsg* m) {
  m->cooked = true;
  if (m->msg.message >= WM_KEYFIRST && m->msg.message <= WM_KEYLAST) {
    Window* target = q->focus ? q->focus : q->active;
    TRACE("user cook key 0x%02x #%llu to %s", (unsigned)m->msg.wParam & 0xFF,
          (unsigned long long)m->arrival, TraceName(target).c_str());
    if (target == nullptr) return false;
    if (q->focus == nullptr) {
      if (m->msg.message == WM_KEYDOWN) m->msg.message = WM_SYSKEYDOWN;
      if (m->msg.message == WM_KEYUP) m->msg.message = WM_SYSKEYUP;
    }
    m->msg.hwnd = target->handle;
    return true;
  }
  return CookMouse(lk, q, m);
}

void TookKeyMessage(ThreadQueue* q, const QueuedMsg& m) {
  const UINT message = m.msg.message;
  if (message >= WM_KEYDOWN && message <= WM_SYSKEYUP && message != WM_CHAR) {
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const UINT vk = (UINT)m.msg.wParam & 0xFF;
    SetKey(q->keys, vk, down);
    if (down && !(m.msg.lParam & (1 << 30))) q->menuKeyAlone = vk == VK_MENU || vk == VK_F10;
    if (down) {
      q->lastKeyVk = (UINT)m.msg.wParam;
      q->lastKeyTime = m.msg.time;
      std::copy(m.text, m.text + sizeof q->lastKeyText, q->lastKeyText);
    }
    return;
  }
  // Alt held through a click (a button dragged with Alt) opens no menu when it goes up.
  if (IsPress(message)) q->menuKeyAlone = false;
  const BYTE* async = UserStateGet().asyncKeys;
  for (UINT vk : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
    q->keys[vk] = (BYTE)((q->keys[vk] & ~0x80) | (async[vk] & 0x80));
}

namespace {

constexpr struct {
  UINT vk, lock;
} LOCK_KEYS[] = {{VK_CAPITAL, LOCK_CAPS}, {VK_NUMLOCK, LOCK_NUM}, {VK_SCROLL, LOCK_SCROLL}};

bool IsLockKey(UINT vk) { return vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL; }

// A key's state with the toggle bit `locks` give it when it is a lock key.
BYTE WithLock(BYTE k, UINT vk, UINT locks) {
  for (const auto& l : LOCK_KEYS)
    if (l.vk == vk) return (BYTE)((k & ~0x01) | ((locks & l.lock) ? 0x01 : 0));
  return k;
}

}  // namespace

// The lock keys' toggle bits are the display's: it turns them whichever program has the keys.
// The display is asked before the layer's lock is taken.
SHORT GetKeyState(int vk) {
  const UINT locks = IsLockKey(vk & 0xFF) ? BackendGet()->LockKeys() : 0;
  UserGuard lk = UserLock();
  const BYTE k = WithLock(CurrentQueue(lk)->keys[vk & 0xFF], vk & 0xFF, locks);
  return (SHORT)(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
  UserGuard lk = UserLock();
  const BYTE k = UserStateGet().asyncKeys[vk & 0xFF];
  return (SHORT)((k & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* state256) {
  if (state256 == nullptr) return FALSE;
  const UINT locks = BackendGet()->LockKeys();
  UserGuard lk = UserLock();
  std::copy(CurrentQueue(lk)->keys, CurrentQueue(lk)->keys + 256, state256);
  for (const auto& l : LOCK_KEYS) state256[l.vk] = WithLock(state256[l.vk], l.vk, locks);
  return TRUE;
}

BOOL SetKeyboardState(const BYTE* state256) {
  if (state256 == nullptr) return FALSE;
  {
    UserGuard lk = UserLock();
    std::copy(state256, state256 + 256, CurrentQueue(lk)->keys);
  }
  UINT locks = 0;
  for (const auto& l : LOCK_KEYS)
    if (state256[l.vk] & 0x01) locks |= l.lock;
  Backend* const backend = BackendGet();
  if (locks != backend->LockKeys()) backend->SetLockKeys(locks);
  return TRUE;
}

void keybd_event(BYTE vk, BYTE, DWORD flags, ULONG_PTR) {
  BackendGet()->SynthesizeKey(vk, (flags & KEYEVENTF_KEYUP) == 0);
}

int ToAscii(UINT vk, UINT, const BYTE* keyState, LPWORD chars, UINT) {
  static const BYTE NONE[256] = {};
  const BYTE* k = keyState ? keyState : NONE;
  if ((k[VK_MENU] & 0x80) && !(k[VK_CONTROL] & 0x80)) return 0;
  const BYTE c = KeymapCharOf(vk & 0xFF, (k[VK_SHIFT] & 0x80) != 0, (k[VK_CONTROL] & 0x80) != 0,
                              (k[VK_CAPITAL] & 0x01) != 0);
  if (c == 0 || chars == nullptr) return 0;
  *chars = c;
  return 1;
}

UINT MapVirtualKeyA(UINT code, UINT mapType) {
  switch (mapType) {
    case MAPVK_VK_TO_VSC: return KeymapScanCode(code);
    case MAPVK_VSC_TO_VK: return KeymapKeyOfScan(code);
    case MAPVK_VK_TO_CHAR: {
      const BYTE c = KeymapCharOf(code, false, false, false);
      return (c >= 'a' && c <= 'z') ? (UINT)(c - 'a' + 'A') : c;
    }
    default: return 0;
  }
}

SHORT VkKeyScanA(CHAR c) {
  UINT vk;
  bool shift;
  if (!KeymapKeyOf((BYTE)c, &vk, &shift)) return -1;
  return (SHORT)(vk | (shift ? 0x100 : 0));
}

void SetFocusLocked(UserGuard& lk, ThreadQueue* q, Window* w) {
  const HWND newH = w ? w->handle : 0;
  if (w) {
    Window* top = RootOf(w);
    if (q->active != top) {
      ForegroundLocked(lk, top);
      if ((w = WindowGet(newH)) == nullptr) return;
    }
  }
  Window* old = q->focus;
  if (old == w) return;
  const HWND oldH = old ? old->handle : 0;
  TRACE("user focus %s -> %s", TraceName(old).c_str(), TraceName(w).c_str());
  q->focus = w;
  if (oldH && WindowGet(oldH)) SendLocked(lk, oldH, WM_KILLFOCUS, (WPARAM)newH, 0);
  if (newH && q->focus && q->focus->handle == newH)
    SendLocked(lk, newH, WM_SETFOCUS, (WPARAM)oldH, 0);
}

HWND SetFocus(HWND window) {
  UserGuard lk = UserLock();
  ThreadQueue* q = CurrentQueue(lk);
  Window* w = nullptr;
  if (window) {
    w = WindowGet(window);
    if (w == nullptr) return 0;
    if (w->queue != q) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  const HWND old = q->focus ? q->focus->handle : 0;
  SetFocusLocked(lk, q, w);
  return old;
}

HWND GetFocus() {
  UserGuard lk = UserLock();
  ThreadQueue* q = CurrentQueue(lk);
  return q->focus ? q->focus->handle : 0;
}

Window* NextActiveCandidate(ThreadQueue* q, Window* leaving) {
  auto usable = [q, leaving](Window* w) {
    return w && w != leaving && w->queue == q && (w->style & WS_VISIBLE) &&
           !(w->style & WS_DISABLED) && !w->destroying;
  };
  if (leaving && usable(leaving->owner)) return leaving->owner;
  for (Window* w : UserStateGet().desktop->children)
    if (usable(w) && w->owner != leaving) return w;
  return nullptr;
}

namespace {

void TakeKeyboard(Window* top) {
  if (top && top->top && (top->style & WS_VISIBLE))
    BackendGet()->ShowSurface(top->top->surface, true, true);
}

// A shown, enabled window of the thread owned (directly or not) by `top`.
Window* EnabledOwnedBy(ThreadQueue* q, Window* top) {
  for (Window* w : UserStateGet().desktop->children) {
    if (w == top || w->queue != q || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED) ||
        w->destroying)
      continue;
    for (const Window* o = w->owner; o; o = o->owner)
      if (o == top) return w;
  }
  return nullptr;
}

}  // namespace

void ActivateNextLocked(UserGuard& lk, ThreadQueue* q, Window* leaving) {
  ActivateLocked(lk, q, NextActiveCandidate(q, leaving), WA_ACTIVE);
  if (q->active != leaving) TakeKeyboard(q->active);
}

void PassKeyboardOnLocked(ThreadQueue* q, Window* leaving) {
  TakeKeyboard(NextActiveCandidate(q, leaving));
}

void ActivateFromDisplayLocked(UserGuard& lk, ThreadQueue* q, Window* top) {
  if (top->style & WS_DISABLED) {
    if (Window* dialog = EnabledOwnedBy(q, top)) {
      ActivateLocked(lk, q, dialog, WA_ACTIVE);
      TakeKeyboard(q->active);
      return;
    }
  }
  ActivateLocked(lk, q, top, WA_ACTIVE);
}

void ActivateLocked(UserGuard& lk, ThreadQueue* q, Window* top, int how) {
  UserState& u = UserStateGet();
  Window* old = q->active;
  if (old == top) {
    if (top) u.foreground = top;
    return;
  }
  const HWND oldH = old ? old->handle : 0;
  const HWND topH = top ? top->handle : 0;
  TRACE("user activate %s (owner %s) -> %s", TraceName(old).c_str(),
        TraceName(old ? old->owner : nullptr).c_str(), TraceName(top).c_str());
  const unsigned displayChanges = u.displayFocusChanges;
  if (old) {
    const BOOL minimized = (old->style & WS_MINIMIZE) != 0;
    SendLocked(lk, oldH, WM_NCACTIVATE, FALSE, 0);
    if (WindowGet(oldH))
      SendLocked(lk, oldH, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, minimized), (LPARAM)topH);
  }
  q->active = topH ? WindowGet(topH) : nullptr;
  if (q->active == nullptr) {
    // The display may have given the keyboard to a window while the old one was told, also
    // back to the old one: that choice stands, and its activation follows.
    if (u.displayFocusChanges == displayChanges && u.foreground && u.foreground->queue == q &&
        u.foreground->handle == oldH)
      u.foreground = nullptr;
    if (q->focus) SetFocusLocked(lk, q, nullptr);
    return;
  }
  // A window the display gave the keyboard to while the old one was told stays in front: its
  // activation follows, and takes over from this one.
  if (u.displayFocusChanges == displayChanges || u.foreground == nullptr) u.foreground = q->active;
  BringToTopLocked(q->active);
  const BOOL minimized = (q->active->style & WS_MINIMIZE) != 0;
  SendLocked(lk, topH, WM_NCACTIVATE, TRUE, 0);
  if (WindowGet(topH)) SendLocked(lk, topH, WM_ACTIVATE, MAKEWPARAM(how, minimized), (LPARAM)oldH);
  Window* now = WindowGet(topH);
  if (now && q->active == now && q->focus && !InTree(now, q->focus))
    SetFocusLocked(lk, q, nullptr);
}

HWND SetActiveWindow(HWND window) {
  UserGuard lk = UserLock();
  ThreadQueue* q = CurrentQueue(lk);
  const HWND old = q->active ? q->active->handle : 0;
  Window* w = window ? WindowGet(window) : nullptr;
  if (window && (w == nullptr || w->queue != q)) return 0;
  if (w) ForegroundLocked(lk, RootOf(w));
  else ActivateLocked(lk, q, nullptr, WA_INACTIVE);
  return old;
}

HWND GetActiveWindow() {
  UserGuard lk = UserLock();
  ThreadQueue* q = CurrentQueue(lk);
  return q->active ? q->active->handle : 0;
}

BOOL SetForegroundWindow(HWND window) {
  UserGuard lk = UserLock();
  Window* w = RootOf(WindowGet(window));
  if (w == nullptr || w->queue == nullptr) return FALSE;
  ForegroundLocked(lk, w);
  return TRUE;
}

HWND GetForegroundWindow() {
  UserGuard lk = UserLock();
  return UserStateGet().foreground ? UserStateGet().foreground->handle : 0;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return FALSE;
  const BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    SendLocked(lk, window, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    SendLocked(lk, window, WM_CANCELMODE, 0, 0);
    if ((w = WindowGet(window)) == nullptr) return FALSE;
    w->style |= WS_DISABLED;
    ThreadQueue* q = w->queue;
    if (q == CurrentQueue(lk) && InTree(w, q->focus)) {
      SetFocusLocked(lk, q, nullptr);
      if ((w = WindowGet(window)) == nullptr) return FALSE;
    }
    if (InTree(w, UserStateGet().capture))
      ReleaseCaptureLocked(lk, UserStateGet().capture);
    if (WindowGet(window)) SendLocked(lk, window, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  return w && !(w->style & WS_DISABLED);
}

void ReleaseCaptureLocked(UserGuard& lk, Window* w) {
  UserState& u = UserStateGet();
  if (w == nullptr || u.capture != w) return;
  u.capture = nullptr;
  BackendGet()->GrabPointer(0);
  SendLocked(lk, w->handle, WM_CAPTURECHANGED, 0, 0);
}

HWND SetCapture(HWND window) {
  UserGuard lk = UserLock();
  UserState& u = UserStateGet();
  ThreadQueue* me = CurrentQueue(lk);
  Window* w = WindowGet(window);
  if (w == nullptr || w->queue != me) return 0;
  Window* old = u.capture;
  const HWND oldH = old && old->queue == me ? old->handle : 0;
  u.capture = w;
  Window* root = RootOf(w);
  BackendGet()->GrabPointer(root->top ? root->top->surface : 0);
  if (old && old != w) SendLocked(lk, old->handle, WM_CAPTURECHANGED, 0, (LPARAM)window);
  return oldH;
}

BOOL ReleaseCapture() {
  UserGuard lk = UserLock();
  UserState& u = UserStateGet();
  if (u.capture && u.capture->queue == CurrentQueue(lk)) ReleaseCaptureLocked(lk, u.capture);
  return TRUE;
}

HWND GetCapture() {
  UserGuard lk = UserLock();
  UserState& u = UserStateGet();
  return u.capture && u.capture->queue == CurrentQueue(lk) ? u.capture->handle : 0;
}

BOOL GetCursorPos(LPPOINT point) {
  if (point == nullptr) return FALSE;
  UserGuard lk = UserLock();
  *point = UserStateGet().pointer;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  UserGuard lk = UserLock();
  UserState& u = UserStateGet();
  POINT p = {x, y};
  const SIZE screen = BackendGet()->ScreenSize();
  p.x = std::clamp<LONG>(p.x, 0, screen.cx - 1);
  p.y = std::clamp<LONG>(p.y, 0, screen.cy - 1);
  if (u.clipped) {
    p.x = std::clamp<LONG>(p.x, u.clip.left, std::max(u.clip.left, u.clip.right - 1));
    p.y = std::clamp<LONG>(p.y, u.clip.top, std::max(u.clip.top, u.clip.bottom - 1));
  }
  u.pointer = p;
  BackendGet()->WarpPointer(p);
  BackendEvent moved;
  moved.point = p;
  RoutePointer(WM_MOUSEMOVE, moved);
  return TRUE;
}

BOOL ClipCursor(LPCRECT rect) {
  // A rectangle over the whole screen holds the pointer nowhere, so it is no clip: loops give
  // back the one GetClipCursor answered, and the display keeps no grab for it.
  const SIZE screen = BackendGet()->ScreenSize();
  if (rect && rect->left <= 0 && rect->top <= 0 && rect->right >= screen.cx &&
      rect->bottom >= screen.cy)
    rect = nullptr;
  UserGuard lk = UserLock();
  UserState& u = UserStateGet();
  u.clipped = rect != nullptr;
  if (rect) u.clip = *rect;
  BackendGet()->ConfinePointer(rect);
  return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
  if (rect == nullptr) return FALSE;
  UserGuard lk = UserLock();
  UserState& u = UserStateGet();
  if (u.clipped) {
    *rect = u.clip;
  } else {
    const SIZE screen = BackendGet()->ScreenSize();
    *rect = {0, 0, screen.cx, screen.cy};
  }
  return TRUE;
}

UINT GetDoubleClickTime() { return DOUBLE_CLICK_MS; }

BOOL DragDetect(HWND window, POINT point) {
  const int dx = GetSystemMetrics(SM_CXDRAG), dy = GetSystemMetrics(SM_CYDRAG);
  const RECT box = {point.x - dx, point.y - dy, point.x + dx + 1, point.y + dy + 1};
  SetCapture(window);
  BOOL drag = FALSE;
  for (;;) {
    MSG msg;
    if (!ModalGetMessage(&msg)) break;
    if (msg.message == WM_LBUTTONUP || msg.message == WM_CANCELMODE) break;
    if (msg.message == WM_MOUSEMOVE) {
      if (!PtInRect(&box, msg.pt)) {
        drag = TRUE;
        break;
      }
      continue;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
    if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  if (GetCapture() == window) ReleaseCapture();
  return drag;
}

HWND WindowFromPoint(POINT point) {
  UserGuard lk = UserLock();
  Window* w = WindowAtPoint(point);
  return w && !(w->style & WS_DISABLED) ? w->handle : 0;
}

HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  UserGuard lk = UserLock();
  Window* p = WindowGet(parent);
  if (p == nullptr) return 0;
  const RECT inClient = {p->rect.left - p->client.left, p->rect.top - p->client.top,
                         p->rect.right - p->client.left, p->rect.bottom - p->client.top};
  if (!PtInRect(&inClient, point)) return 0;
  const POINT o = ClientOrigin(p);
  const POINT screen = {point.x + o.x, point.y + o.y};
  for (Window* c : p->children) {
    if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
    const RECT r = ScreenWindowRect(c);
    if (PtInRect(&r, screen)) return c->handle;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
  return ChildWindowFromPointEx(parent, point, CWP_ALL);
}
