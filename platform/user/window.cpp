// Windows: creation and destruction with their message order, window words, properties,
// texts and the tree queries.
#include <algorithm>
#include <cstring>

#include "platform/base/atoms.h"
#include "platform/base/codepage.h"
#include "platform/base/lasterror.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/process.h"
#include "platform/user/clipboard.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/user_internal.h"

namespace {

// Creates, changes, queries and destroys windows, which live as records in a tree below one
// desktop window. Creation resolves class, parent and placement, links a hidden record into the
// tree, and then lets the window procedure accept or refuse it through a fixed series of messages
// before it is shown. Destruction moves activation, focus and capture away first, then sends the
// closing messages down the tree and frees each record. Messages and callbacks run with the lock
// released, so the code keeps handles across them and looks the window up again before it touches
// the record.
constexpr char DESKTOP_CLASS[] = "#32769";

LRESULT DesktopProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// Where a new top-level window of CW_USEDEFAULT goes: a cascade over the work area.
void DefaultPlacement(int* x, int* y, int* cx, int* cy, bool position, bool size) {
  UserState& u = UserStateGet();
  const SIZE screen = BackendGet()->ScreenSize();
  if (position) {
    // The cascade repeats after 8 windows: step 0 gives (24, 24), step 3 gives (96, 96), step 7
    // gives (192, 192), and the ninth window is back at (24, 24). The counter moves only when a
    // position is asked for.
    const int step = u.defaultPlacement++ % 8;
    *x = 24 + step * 24;
    *y = 24 + step * 24;
  }
  if (size) {
    *cx = screen.cx * 3 / 4;
    *cy = screen.cy * 3 / 4;
  }
}

// Links a window into its parent's children: top-level windows at the top of their layer
// (below the topmost ones unless topmost themselves), children at the bottom, so that the
// first child made is the first in Z order and tab order.
void Link(Window* w) {
  auto& siblings = w->parent->children;
  // IsTopLevel reads `w->parent`, so the parent must be set before a window is linked.
  if (!IsTopLevel(w)) {
    siblings.push_back(w);
    return;
  }
  siblings.insert(LayerFront(siblings, (w->exStyle & WS_EX_TOPMOST) != 0), w);
}

// Finds the list through `w->parent`, so it has to run before the parent is changed. A window that
// is not in the list leaves it as it was.
void Unlink(Window* w) {
  auto& siblings = w->parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
}

}  // namespace

// Expects a window other than the desktop, since Unlink needs a parent. The shared state, the
// queues and the owned windows drop their pointers to `w` before it is deleted, because they hold
// plain pointers that would otherwise dangle. Sends no messages to `w` itself; callers that owe it
// WM_NCDESTROY send that first.
void FreeWindowLocked(UserGuard& lk, Window* w) {
  UserState& u = UserStateGet();
  CaretDestroyForWindow(lk, w->queue, w->handle);
  if (u.foreground == w) u.foreground = nullptr;
  if (u.capture == w) u.capture = nullptr;
  if (u.pressed == w) u.pressed = nullptr;
  if (u.locked == w) u.locked = nullptr;
  for (ThreadQueue* q : u.queues) {
    if (q->active == w) q->active = nullptr;
    if (q->focus == w) q->focus = nullptr;
  }
  // Owners belong to top-level windows, so the desktop's children are the whole list to search. A
  // window still owned at this point, such as one of another thread that DestroyWindow could not
  // take along, lives on without an owner.
  for (Window* other : u.desktop->children)
    if (other->owner == w) other->owner = nullptr;
  for (auto it = u.dcs.begin(); it != u.dcs.end();) {
    if (it->window == w->handle) {
      DeleteDC(it->dc);
      // `erase` returns the next entry, so the iterator advances only in the other branch.
      it = u.dcs.erase(it);
    } else {
      ++it;
    }
  }
  KillWindowTimers(w->handle);
  // A top-level window's menu bar goes with the window, once the window was made.
  if (!(w->style & WS_CHILD) && w->id && !w->creating) DestroyMenu((HMENU)w->id);
  if (w->systemMenu) DestroyMenu(w->systemMenu);
  Unlink(w);
  for (Window* c : w->children) c->parent = nullptr;  // freed already; defensive
  DropSurfaceLocked(w);
  // Only properties set by a text name took a global atom in SetPropA. Those set by number have an
  // empty name, and their atom is the caller's.
  for (const WindowProp& p : w->props)
    if (p.atom && !p.name.empty()) GlobalDeleteAtom(p.atom);
  // Balances the counts MakeWindowLocked raised.
  if (w->cls) --w->cls->windows;
  if (w->queue) --w->queue->windows;
  HandleFree(w->handle, HK_WINDOW);
  delete w;
}

namespace {

// WM_DESTROY to the window, then the same for each child, then WM_NCDESTROY, so that the
// window's children still exist while it handles WM_DESTROY and are gone at WM_NCDESTROY.
void DestroyTree(UserGuard& lk, HWND hwnd) {
  Window* w = WindowGet(hwnd);
  if (w == nullptr) return;
  // Set on children too, so a DestroyWindow call for one of them from its own WM_DESTROY handler
  // returns at once and does not start a second destruction.
  w->destroying = true;
  SendLocked(lk, hwnd, WM_DESTROY, 0, 0);
  w = WindowGet(hwnd);
  if (w == nullptr) return;
  // Handles, not pointers: a child's handler may destroy its siblings, and DestroyTree passes over
  // a handle that no longer resolves.
  std::vector<HWND> children;
  for (Window* c : w->children) children.push_back(c->handle);
  for (HWND c : children) DestroyTree(lk, c);
  SendLocked(lk, hwnd, WM_NCDESTROY, 0, 0);
  // Looked up once more because the WM_NCDESTROY handler ran unlocked.
  if ((w = WindowGet(hwnd)) != nullptr) FreeWindowLocked(lk, w);
}

// Number and text names are kept apart: a property set by text is not found by the number of its
// atom, even though the record holds that atom. Text is compared without regard to case.
bool PropMatches(const WindowProp& p, LPCSTR name) {
  if (IS_INTRESOURCE(name)) return p.atom == (ATOM)(ULONG_PTR)name && p.name.empty();
  return !p.name.empty() && CharEqualNoCase(p.name, name);
}

// Lists each window before its own children, siblings topmost first. With A above B and A1 inside
// A, the order is A, A1, B.
void CollectDescendants(const Window* w, std::vector<HWND>* out) {
  for (const Window* c : w->children) {
    out->push_back(c->handle);
    CollectDescendants(c, out);
  }
}

// Calls `proc` for each window of the list that still exists, without the lock.
BOOL EnumList(UserGuard& lk, const std::vector<HWND>& list, WNDENUMPROC proc, LPARAM lParam) {
  // The lock stays released on return, so callers must not touch window records afterwards. The
  // list was copied under the lock: windows made during the walk are not visited, and those
  // destroyed meanwhile are skipped by IsWindow, which takes the lock itself.
  lk.unlock();
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

}  // namespace

// Must be called with the lock free, as it takes it below. A second call leaves an existing
// desktop window as it is.
void DesktopRegisterClass() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DesktopProc;
  wc.lpszClassName = DESKTOP_CLASS;
  UserRegisterSystemClass(&wc);
  UserGuard lk(UserStateGet().lock);
  UserState& u = UserStateGet();
  if (u.desktop) return;
  // The desktop is the one window made here without a parent, and other code recognises it by that
  // null. It has no class record and no queue either, which is why TraceName and
  // GetWindowThreadProcessId check for them.
  auto* d = new Window;
  d->handle = HandleAlloc(HK_WINDOW, d);
  d->style = WS_VISIBLE | WS_CLIPCHILDREN;
  d->proc = DesktopProc;
  const SIZE screen = BackendGet()->ScreenSize();
  d->rect = d->client = {0, 0, screen.cx, screen.cy};
  d->creating = false;
  u.desktop = d;
}

namespace {

// The parent and owner a window of `*style` gets from CreateWindowEx's `parent`: a child's
// parent must be a window other than the desktop; a top-level window lies on the desktop,
// owned by the top-level window of `parent` if one is given. False with the error set when
// `parent` does not do. Top-level windows always clip their siblings; overlapped ones always
// have a caption.
bool ParentForLocked(HWND parent, DWORD* style, Window** parentWindow, Window** owner) {
  // Works on the caller's `style`, so the added bits also reach the CREATESTRUCT and the later
  // choice of messages.
  UserState& u = UserStateGet();
  *owner = nullptr;
  if (*style & WS_CHILD) {
    *parentWindow = WindowGet(parent);
    if (*parentWindow == nullptr || *parentWindow == u.desktop) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    return true;
  }
  *parentWindow = u.desktop;
  // Any window may be named as owner, but its root is what gets stored: a dialog given a button as
  // parent is owned by the button's top-level window. For a bad handle WindowGet has already set
  // the error.
  if (parent && (*owner = RootOf(WindowGet(parent))) == nullptr) return false;
  *style |= WS_CLIPSIBLINGS;
  if (!(*style & WS_POPUP)) *style |= WS_CAPTION;
  return true;
}

// The record of a new window as `cs` describes it, linked into its parent's children, with
// its pixels when it is top-level; hidden, and told nothing yet. Null when no handle is left.
Window* MakeWindowLocked(ThreadQueue* q, WndClass* cls, Window* parent, Window* owner,
                         const CREATESTRUCTA& cs) {
  auto* w = new Window;
  w->handle = HandleAlloc(HK_WINDOW, w);
  // Checked before the class and queue counts are raised and before linking, so there is nothing
  // else to undo.
  if (w->handle == 0) {
    delete w;
    return nullptr;
  }
  w->cls = cls;
  ++cls->windows;
  w->proc = cls->proc;
  w->instance = cs.hInstance;
  // Kept hidden through the creation messages; ShowCreated later reads WS_VISIBLE from the
  // caller's style, not from the record.
  w->style = (DWORD)cs.style & ~WS_VISIBLE;
  w->exStyle = cs.dwExStyle;
  w->id = (UINT_PTR)cs.hMenu;
  // A name that is a resource number is not a pointer to text and must not be read as one.
  w->text = cs.lpszName && !IS_INTRESOURCE(cs.lpszName) ? cs.lpszName : "";
  w->parent = parent;
  w->owner = owner;
  w->queue = q;
  ++q->windows;
  w->words = ExtraWords(cls->wndExtra);
  // Negative sizes count as 0, so the right and bottom edges never lie before the left and top
  // ones.
  w->rect = {cs.x, cs.y, cs.x + std::max(cs.cx, 0), cs.y + std::max(cs.cy, 0)};
  // A first estimate from the styles, which have to be stored by now. WM_NCCALCSIZE replaces it
  // once WM_NCCREATE has succeeded.
  w->client = DefaultClientRect(w, w->rect);
  w->normal = w->rect;
  Link(w);
  if (IsTopLevel(w)) EnsureSurfaceLocked(w);
  return w;
}

// Framed top-level windows learn their limits before anything else: the size of `cs` keeps
// within the largest tracking size. False when the window went.
bool ExchangeMinMaxLocked(UserGuard& lk, HWND hwnd, CREATESTRUCTA* cs) {
  MINMAXINFO mmi = DefaultMinMax();
  const SIZE screen = BackendGet()->ScreenSize();
  const int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
  // The suggested maximised window is larger than the screen by its frame on each side. With an
  // 800 x 600 screen and 4-pixel frames that is 808 x 608 at (-4, -4), which puts the frame just
  // outside the visible area.
  mmi.ptMaxSize = {screen.cx + 2 * fx, screen.cy + 2 * fy};
  mmi.ptMaxPosition = {-fx, -fy};
  SendLocked(lk, hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
  Window* w = WindowGet(hwnd);
  if (w == nullptr) return false;
  // Of the reply only the largest tracking size is used here. A width of 2000 with a limit of 1032
  // leaves a rectangle 1032 wide.
  if (cs->cx > mmi.ptMaxTrackSize.x) w->rect.right = w->rect.left + mmi.ptMaxTrackSize.x;
  if (cs->cy > mmi.ptMaxTrackSize.y) w->rect.bottom = w->rect.top + mmi.ptMaxTrackSize.y;
  // Written back so that WM_NCCREATE and WM_CREATE report the size the window really has, with
  // negative sizes already turned into 0.
  cs->cx = w->rect.right - w->rect.left;
  cs->cy = w->rect.bottom - w->rect.top;
  return true;
}

// The messages a new window gets, in their order: WM_GETMINMAXINFO (framed top-level windows),
// WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, then WM_PARENTNOTIFY to a child's
// parent. False when the window refused (it is destroyed then) or went meanwhile.
bool ExchangeCreationMessages(UserGuard& lk, HWND hwnd, CREATESTRUCTA* cs) {
  const DWORD style = (DWORD)cs->style;
  Window* w = WindowGet(hwnd);
  // A popup without a sizing frame skips this step, as does a child.
  if (IsTopLevel(w) && ((style & WS_THICKFRAME) || !(style & WS_POPUP)) &&
      !ExchangeMinMaxLocked(lk, hwnd, cs))
    return false;

  // A zero answer refuses the window. It gets WM_NCDESTROY but no WM_DESTROY, as WM_CREATE was
  // never sent, and the handler may have destroyed it already.
  if (!SendLocked(lk, hwnd, WM_NCCREATE, 0, (LPARAM)cs)) {
    if (WindowGet(hwnd)) SendLocked(lk, hwnd, WM_NCDESTROY, 0, 0);
    if ((w = WindowGet(hwnd)) != nullptr) FreeWindowLocked(lk, w);
    return false;
  }
  if ((w = WindowGet(hwnd)) == nullptr) return false;
  w->creating = false;
  w->client = CalcClientLocked(lk, w, w->rect);
  if ((w = WindowGet(hwnd)) == nullptr) return false;
  // The pixels made with the record had the size before WM_GETMINMAXINFO, which may have shrunk
  // the rectangle.
  if (IsTopLevel(w)) EnsureSurfaceLocked(w);

  // From here on a refusal takes the full DestroyWindow route, with WM_DESTROY and the children
  // that WM_CREATE may have made. The lock is released for it because DestroyWindow takes it
  // itself.
  if (SendLocked(lk, hwnd, WM_CREATE, 0, (LPARAM)cs) == -1) {
    lk.unlock();
    DestroyWindow(hwnd);
    lk.lock();
    return false;
  }
  if ((w = WindowGet(hwnd)) == nullptr) return false;
  // Position and size are copied before the two sends, since the window may be gone once WM_SIZE
  // has been handled. WM_MOVE therefore reports the place from before WM_SIZE, even if that
  // handler moved the window.
  const POINT move = {w->client.left, w->client.top};
  const int cw = w->client.right - w->client.left, ch = w->client.bottom - w->client.top;
  SendLocked(lk, hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cw, ch));
  SendLocked(lk, hwnd, WM_MOVE, 0, MAKELPARAM(move.x, move.y));
  if ((w = WindowGet(hwnd)) == nullptr) return false;
  if ((style & WS_CHILD) && !(cs->dwExStyle & WS_EX_NOPARENTNOTIFY))
    SendLocked(lk, w->parent->handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, (WORD)w->id),
               (LPARAM)hwnd);
  // The parent's handler may have destroyed the new window.
  return WindowGet(hwnd) != nullptr;
}

// Shows a window made with WS_VISIBLE the way its styles ask.
void ShowCreated(HWND hwnd, DWORD style) {
  // Called without the lock. Minimised wins when both state styles are set, and a child is shown
  // without being activated.
  if (!(style & WS_VISIBLE)) return;
  int show = SW_SHOW;
  if (style & WS_MINIMIZE) show = SW_SHOWMINIMIZED;
  else if (style & WS_MAXIMIZE) show = SW_SHOWMAXIMIZED;
  else if (style & WS_CHILD) show = SW_SHOWNA;
  ShowWindow(hwnd, show);
}

}  // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  UserGuard lk = UserLock();
  ThreadQueue* q = CurrentQueue(lk);
  WndClass* cls = FindClassLocked(instance, className);
  if (cls == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return 0;
  }
  Window* parentWindow = nullptr;
  Window* owner = nullptr;
  // May add style bits, so it has to come before the CREATESTRUCT is filled in. It sets the last
  // error itself when it fails.
  if (!ParentForLocked(parent, &style, &parentWindow, &owner)) return 0;
  // A top-level window without a menu of its own takes its class's.
  HMENU classMenu = 0;
  if (!(style & WS_CHILD) && menu == 0 && (cls->menuName || !cls->menuText.empty()))
    menu = classMenu =
        LoadMenuA(cls->module, cls->menuName ? cls->menuName : cls->menuText.c_str());
  // A default `x` replaces both coordinates and a default `width` both sizes, whatever `y` and
  // `height` say. For a child both become 0.
  if (!(style & WS_CHILD)) {
    DefaultPlacement(&x, &y, &width, &height, x == CW_USEDEFAULT, width == CW_USEDEFAULT);
  } else {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  }

  CREATESTRUCTA cs = {};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  // For a child this value is its control id, which MakeWindowLocked stores in the same field as a
  // top-level window's menu.
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.style = (LONG)style;
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  Window* w = MakeWindowLocked(q, cls, parentWindow, owner, cs);
  // Only the handle is kept from here on, because the creation messages may free the record.
  const HWND hwnd = w ? w->handle : 0;
  if (hwnd == 0 || !ExchangeCreationMessages(lk, hwnd, &cs)) {
    if (classMenu) DestroyMenu(classMenu);
    return 0;
  }
  // ShowCreated and IsWindow run without the lock; IsWindow takes it itself and would block on it.
  // Showing sends messages too, so the window is checked once more and 0 returned if it did not
  // survive.
  lk.unlock();
  ShowCreated(hwnd, style);
  return IsWindow(hwnd) ? hwnd : 0;
}

// Only the thread that made a window may destroy it. Each step below may run window procedures, so
// the window is looked up again after it; if it has gone meanwhile, the goal is reached and the
// call returns TRUE.
BOOL DestroyWindow(HWND hwnd) {
  UserGuard lk = UserLock();
  UserState& u = UserStateGet();
  ThreadQueue* q = CurrentQueue(lk);
  Window* w = WindowGet(hwnd);
  if (w == nullptr || w == u.desktop) return FALSE;
  if (w->queue != q) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A nested call, for example from a WM_DESTROY handler, reports success and leaves the work to
  // the outer one.
  if (w->destroying) return TRUE;
  w->destroying = true;

  // A clipboard owner renders what it still owes before it goes.
  lk.unlock();
  ClipboardWindowGoing(hwnd);
  lk.lock();
  if ((w = WindowGet(hwnd)) == nullptr) return TRUE;

  // The windows it owns go first.
  std::vector<HWND> owned;
  for (Window* other : u.desktop->children)
    if (other->owner == w) owned.push_back(other->handle);
  // Handles are gathered first because each call changes the desktop's list. DestroyWindow takes
  // the lock, so it is released around the call. An owned window of another thread is refused
  // there and stays.
  for (HWND o : owned) {
    lk.unlock();
    DestroyWindow(o);
    lk.lock();
  }
  if ((w = WindowGet(hwnd)) == nullptr) return TRUE;

  // Hidden while the tree is still whole, before activation moves on and the closing messages
  // begin.
  if (w->style & WS_VISIBLE)
    SetWindowPosLocked(lk, w, 0, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if ((w = WindowGet(hwnd)) == nullptr) return TRUE;

  // Activation, focus and capture leave it.
  if (q->active == w) {
    ActivateNextLocked(lk, q, w);
    if ((w = WindowGet(hwnd)) == nullptr) return TRUE;
  }
  // The focus may be on a child deep inside `w`, so the whole tree is tested, as for the capture
  // below.
  if (InTree(w, q->focus)) {
    SetFocusLocked(lk, q, nullptr);
    if ((w = WindowGet(hwnd)) == nullptr) return TRUE;
  }
  if (InTree(w, u.capture)) {
    ReleaseCaptureLocked(lk, u.capture);
    if ((w = WindowGet(hwnd)) == nullptr) return TRUE;
  }
  // Sent while the window still exists, so the parent can look at it through the handle. Children
  // further down send no such notice of their own, as DestroyTree does not come through here.
  if (!IsTopLevel(w) && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
    SendLocked(lk, w->parent->handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, (WORD)w->id),
               (LPARAM)hwnd);
  }
  DestroyTree(lk, hwnd);
  return TRUE;
}

// Asks the handle table directly, so a stale handle does not set the last error as WindowGet
// would.
BOOL IsWindow(HWND window) {
  if (window == 0) return FALSE;
  UserGuard lk = UserLock();
  return HandleGet(window, HK_WINDOW) != nullptr;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return 0;
  switch (index) {
    case GWL_WNDPROC: return (LONG_PTR)w->proc;
    case GWL_HINSTANCE: return (LONG_PTR)w->instance;
    case GWL_HWNDPARENT:
      return IsTopLevel(w) ? (w->owner ? (LONG_PTR)w->owner->handle : 0)
                           : (LONG_PTR)w->parent->handle;
    case GWL_ID: return (LONG_PTR)w->id;
    case GWL_STYLE: return (LONG)w->style;
    case GWL_EXSTYLE: return (LONG)w->exStyle;
    case GWL_USERDATA: return w->userData;
    default: break;
  }
  // The GWL_ indexes are negative and cannot meet the extra words, which are numbered 0, 4, 8 and
  // so on. Index 8 is the third slot and exists once the class asked for 9 or more extra bytes,
  // since (9 + 3) / 4 is 3.
  if (LONG_PTR* word = ExtraWord(w->words, index)) return *word;
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

// Returns the previous value, so a 0 may be an old value as well as a failure. The desktop's
// values cannot be changed.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr || w->parent == nullptr) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWL_WNDPROC:
      old = (LONG_PTR)w->proc;
      w->proc = (WNDPROC)value;
      return old;
    case GWL_HINSTANCE:
      old = (LONG_PTR)w->instance;
      w->instance = (HINSTANCE)value;
      return old;
    case GWL_HWNDPARENT:
      if (!IsTopLevel(w)) return 0;
      old = w->owner ? (LONG_PTR)w->owner->handle : 0;
      // The owner is stored as a top-level window: a child given here is replaced by its root. A
      // value of 0, or a handle that does not resolve, leaves the window without an owner.
      w->owner = value ? RootOf(WindowGet((HWND)value)) : nullptr;
      return old;
    case GWL_ID:
      old = (LONG_PTR)w->id;
      w->id = (UINT_PTR)value;
      return old;
    case GWL_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      DWORD* field = index == GWL_STYLE ? &w->style : &w->exStyle;
      // The window may alter `styleNew` while it handles WM_STYLECHANGING, so what gets stored is
      // the value left in `ss` and not `value`.
      STYLESTRUCT ss = {*field, (DWORD)value};
      SendLocked(lk, window, WM_STYLECHANGING, (WPARAM)index, (LPARAM)&ss);
      if ((w = WindowGet(window)) == nullptr) return 0;
      // The pointer is taken anew and the old style read again, since the handler ran unlocked and
      // may itself have changed the style. Storing the bits does not move, show or redraw the
      // window.
      field = index == GWL_STYLE ? &w->style : &w->exStyle;
      old = (LONG)*field;
      ss.styleOld = *field;
      *field = ss.styleNew;
      SendLocked(lk, window, WM_STYLECHANGED, (WPARAM)index, (LPARAM)&ss);
      return old;
    }
    default: break;
  }
  if (LONG_PTR* word = ExtraWord(w->words, index)) {
    old = *word;
    *word = value;
    return old;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

// Cuts the value to a LONG, so where pointers are wider, a procedure or user pointer needs the
// pointer-sized form.
LONG GetWindowLongA(HWND window, int index) { return (LONG)GetWindowLongPtrA(window, index); }

LONG SetWindowLongA(HWND window, int index, LONG value) {
  return (LONG)SetWindowLongPtrA(window, index, value);
}

// Calls the procedure directly on the calling thread, without the lock and without a look at the
// handle; subclass procedures pass messages on this way. A null procedure answers 0.
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

BOOL SetPropA(HWND window, LPCSTR name, HANDLE data) {
  if (name == nullptr) return FALSE;
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return FALSE;
  // Replacing a value adds no second atom reference, so the single delete in RemovePropA or
  // FreeWindowLocked stays balanced.
  for (WindowProp& p : w->props)
    if (PropMatches(p, name)) {
      p.data = data;
      return TRUE;
    }
  WindowProp p;
  if (IS_INTRESOURCE(name)) {
    p.atom = (ATOM)(ULONG_PTR)name;
  } else {
    p.name = name;
    p.atom = GlobalAddAtomA(name);
  }
  p.data = data;
  w->props.push_back(p);
  return TRUE;
}

// Returns 0 for a missing property, which looks the same as a stored 0.
HANDLE GetPropA(HWND window, LPCSTR name) {
  if (name == nullptr) return 0;
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return 0;
  for (const WindowProp& p : w->props)
    if (PropMatches(p, name)) return p.data;
  return 0;
}

HANDLE RemovePropA(HWND window, LPCSTR name) {
  if (name == nullptr) return 0;
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return 0;
  for (auto it = w->props.begin(); it != w->props.end(); ++it) {
    if (!PropMatches(*it, name)) continue;
    const HANDLE data = it->data;
    // Gives back the atom SetPropA added for a text name; a number name added none.
    if (!it->name.empty()) GlobalDeleteAtom(it->atom);
    w->props.erase(it);
    return data;
  }
  return 0;
}

// A child answers with its parent and a popup with its owner. An overlapped window gives 0 even
// when it is owned; GetWindow with GW_OWNER tells that owner.
HWND GetParent(HWND window) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr || w->parent == nullptr) return 0;
  if (w->style & WS_CHILD) return w->parent->handle;
  return (w->style & WS_POPUP) && w->owner ? w->owner->handle : 0;
}

HWND SetParent(HWND child, HWND parent) {
  UserGuard lk = UserLock();
  UserState& u = UserStateGet();
  Window* w = WindowGet(child);
  Window* p = parent ? WindowGet(parent) : u.desktop;
  // A window cannot go inside itself or one of its descendants: the parent chain would become a
  // loop, and walks such as RootOf would not end.
  if (w == nullptr || p == nullptr || w == u.desktop || w == p || IsDescendant(w, p)) return 0;
  Window* old = w->parent;
  const bool visible = (w->style & WS_VISIBLE) != 0;
  // `rect` is still relative to the old parent here, so this has to come before the move. The
  // numbers are not converted afterwards: a window at (10, 10) lies at (10, 10) of its new parent.
  if (visible && old != u.desktop) InvalidateLocked(old, &w->rect, true, true);
  Unlink(w);
  const bool wasTop = IsTopLevel(w);
  w->parent = p;
  // WS_CHILD must agree with the place in the tree, because GetParent and IsChildLocked go by the
  // style while IsTopLevel goes by the tree.
  if (p == u.desktop) {
    w->style &= ~WS_CHILD;
    w->owner = nullptr;
  } else {
    w->style |= WS_CHILD;
  }
  Link(w);
  // A top-level window has pixels of its own and a child draws on its root's, so they are made or
  // dropped when the window changes between the two.
  if (IsTopLevel(w) != wasTop) {
    if (IsTopLevel(w)) EnsureSurfaceLocked(w);
    else DropSurfaceLocked(w);
  }
  if (visible) InvalidateLocked(w, nullptr, true, true);
  // A window that was top-level had the desktop as parent, which is reported as 0.
  return old == u.desktop ? 0 : old->handle;
}

HWND GetWindow(HWND window, UINT relation) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return 0;
  // These two relations need no siblings, so they are answered before the desktop, which has no
  // parent, is turned away.
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front()->handle;
  if (relation == GW_OWNER) return w->owner ? w->owner->handle : 0;
  if (w->parent == nullptr) return 0;
  const auto& siblings = w->parent->children;
  const auto at = std::find(siblings.begin(), siblings.end(), w);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front()->handle;
    case GW_HWNDLAST: return siblings.back()->handle;
    // The list runs from the top down: next is the window below, previous the one above, and 0
    // marks either end.
    case GW_HWNDNEXT: return at + 1 != siblings.end() ? (*(at + 1))->handle : 0;
    case GW_HWNDPREV: return at != siblings.begin() ? (*(at - 1))->handle : 0;
    default: return 0;
  }
}

HWND GetTopWindow(HWND parent) {
  UserGuard lk = UserLock();
  Window* p = parent ? WindowGet(parent) : UserStateGet().desktop;
  return p && !p->children.empty() ? p->children.front()->handle : 0;
}

HWND GetDesktopWindow() {
  UserGuard lk = UserLock();
  return UserStateGet().desktop->handle;
}

BOOL IsChild(HWND parent, HWND window) {
  UserGuard lk = UserLock();
  Window* p = WindowGet(parent);
  Window* w = WindowGet(window);
  return p && w && IsChildLocked(p, w);
}

// The desktop has no ancestors and gives 0. GA_PARENT of a top-level window is the desktop, unlike
// GetParent, which answers with the owner or 0.
HWND GetAncestor(HWND window, UINT relation) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr || w->parent == nullptr) return 0;
  switch (relation) {
    case GA_PARENT: return w->parent->handle;
    case GA_ROOT: return RootOf(w)->handle;
    // Goes to the root first, as a child has no owner, and then up from owner to owner. For a
    // button in a dialog owned by a main window this gives the main window.
    case GA_ROOTOWNER: {
      Window* r = RootOf(w);
      while (r->owner) r = r->owner;
      return r->handle;
    }
    default: return 0;
  }
}

// Covers all levels below `parent`, not only its direct children. With 0 it starts at the desktop
// and so lists the top-level windows and everything inside them.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (proc == nullptr) return FALSE;
  UserGuard lk = UserLock();
  Window* p = parent ? WindowGet(parent) : UserStateGet().desktop;
  if (p == nullptr) return FALSE;
  std::vector<HWND> list;
  CollectDescendants(p, &list);
  return EnumList(lk, list, proc, lParam);
}

// Lists top-level windows only, topmost first. A thread without any gives TRUE without a call to
// `proc`.
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
  if (proc == nullptr) return FALSE;
  UserGuard lk = UserLock();
  std::vector<HWND> list;
  for (Window* w : UserStateGet().desktop->children)
    if (w->queue && w->queue->threadId == threadId) list.push_back(w->handle);
  return EnumList(lk, list, proc, lParam);
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (proc == nullptr) return FALSE;
  UserGuard lk = UserLock();
  std::vector<HWND> list;
  for (Window* w : UserStateGet().desktop->children) list.push_back(w->handle);
  return EnumList(lk, list, proc, lParam);
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr || w->queue == nullptr) return 0;
  // The windows kept here belong to this process, so its own id is the answer for each of them.
  // The desktop has no queue and returned 0 above.
  if (processId) *processId = GetCurrentProcessId();
  return w->queue->threadId;
}

// Goes through the window procedure, so a control can treat its text in its own way. A null text
// clears it.
BOOL SetWindowTextA(HWND window, LPCSTR text) {
  return (BOOL)SendMessageA(window, WM_SETTEXT, 0, (LPARAM)(text ? text : ""));
}

int GetWindowTextA(HWND window, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // Emptied first, so the caller has a valid string even when the window does not exist.
  buffer[0] = 0;
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return 0;
  // The thread's own window is asked through WM_GETTEXT, so its procedure can supply the text. For
  // another thread's window the stored text is copied under the lock, without waiting for that
  // thread to handle a message.
  if (w->queue == CurrentQueue(lk)) {
    lk.unlock();
    return (int)SendMessageA(window, WM_GETTEXT, (WPARAM)size, (LPARAM)buffer);
  }
  // Copies at most `size` - 1 characters and the closing zero: "Hello" into a buffer of 4 gives
  // "Hel", and 3 is returned.
  lstrcpynA(buffer, w->text.c_str(), size);
  return (int)std::strlen(buffer);
}

int GetWindowTextLengthA(HWND window) {
  return (int)SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
}
