// Positions: SetWindowPos with its messages and the repainting it causes, showing, minimising
// and maximising, Z order, rectangles and point mapping.
#include <algorithm>

#include "platform/base/lasterror.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/user_internal.h"

namespace {

// Changes to a window's place, size, visibility and Z order come together in SetWindowPosLocked.
// It lets the window adjust the request, works out the new client area, stores both rectangles,
// tells the display, invalidates what changed, moves the activation and finally reports the
// result. Minimising, maximising and restoring prepare the style and a target rectangle and then
// go through it. A top-level window's rectangles are in screen coordinates and a child's in its
// parent's client coordinates. Messages are sent between the steps, so a window pointer is valid
// only up to the next send and is then fetched again by handle.
constexpr int MINIMIZED_POSITION = -32000;

// Tells the display the stacking of the top-level windows from `first` on.
void RestackSurfaces() {
  // The list runs from the top of the Z order down, so each surface is placed below the one before
  // it. For A, B, C the calls are (A, 0), (B, A), (C, B). Windows without a surface are skipped
  // without breaking the chain.
  BackendSurface above = 0;
  for (Window* w : UserStateGet().desktop->children) {
    if (!w->top) continue;
    BackendGet()->StackSurface(w->top->surface, above);
    above = w->top->surface;
  }
}

// Puts `top` at the front of its layer with the windows it owns above it, in their order.
void FrontWithOwned(std::vector<Window*>& list, Window* top) {
  // Follows the whole chain of owners, so a dialog owned by a dialog that `top` owns moves along
  // as well.
  auto ownedBy = [top](const Window* w) {
    for (const Window* o = w->owner; o; o = o->owner)
      if (o == top) return true;
    return false;
  };
  std::vector<Window*> group;
  for (Window* w : list)
    if (ownedBy(w)) group.push_back(w);
  // `top` goes in last, which places it below the windows it owns. With the list X, D, T and D
  // owned by T, the group is D, T and the result is D, T, X. It is added by hand because Restack
  // has already taken it out of the list.
  group.push_back(top);
  // BringToTopLocked calls with `top` still in the list, so it is removed along with the group;
  // otherwise it would appear twice.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](Window* w) {
                              return std::find(group.begin(), group.end(), w) != group.end();
                            }),
             list.end());
  // The insertion point is looked up after the removal, as erasing moves the elements. A group
  // whose `top` is not topmost goes below the topmost windows.
  list.insert(LayerFront(list, (top->exStyle & WS_EX_TOPMOST) != 0), group.begin(), group.end());
}

// Moves `w` in its parent's Z order; true when the order changed.
bool Restack(Window* w, HWND insertAfter) {
  auto& list = w->parent->children;
  const std::vector<Window*> before = list;
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
  if (IsTopLevel(w)) {
    // The style bit has to change before the window is inserted, because FrontWithOwned reads it
    // to choose the layer.
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
  }
  Window* after = nullptr;
  if (insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM && insertAfter != HWND_TOPMOST &&
      insertAfter != HWND_NOTOPMOST) {
    after = WindowGet(insertAfter);
    // A window of another parent cannot serve as a reference. Like an unknown handle, it makes the
    // window go to the front instead.
    if (after && after->parent != w->parent) after = nullptr;
  }
  if (insertAfter == HWND_BOTTOM) {
    list.push_back(w);
  } else if (after) {
    // One place behind `after` in the list, which is directly below it on the screen.
    list.insert(std::find(list.begin(), list.end(), after) + 1, w);
  } else if (IsTopLevel(w)) {
    // An owner comes to the top below the windows it owns.
    FrontWithOwned(list, w);
  } else {
    list.insert(list.begin(), w);
  }
  // Only top-level windows have surfaces of their own to stack. The order of children shows
  // through repainting, which the caller starts from the returned value.
  if (IsTopLevel(w) && list != before) RestackSurfaces();
  return list != before;
}

// The part of the client area that a size change uncovered (client coordinates), or all of
// it when the class redraws on that change.
void InvalidateAfterResize(Window* w, const RECT& oldClient) {
  const int oldW = oldClient.right - oldClient.left, oldH = oldClient.bottom - oldClient.top;
  const int newW = w->client.right - w->client.left, newH = w->client.bottom - w->client.top;
  const UINT cs = w->cls ? w->cls->style : 0;
  // Such classes lay out their content by the size, so the old pixels are of no use and the whole
  // client area is painted again.
  if (((cs & CS_HREDRAW) && newW != oldW) || ((cs & CS_VREDRAW) && newH != oldH)) {
    InvalidateLocked(w, nullptr, true, true);
    return;
  }
  // From 100 by 50 to 120 by 60 the strips are {100, 0, 120, 60} and {0, 50, 120, 60}; their
  // common corner merges in the update region. A dimension that shrinks invalidates nothing.
  if (newW > oldW) {
    const RECT strip = {oldW, 0, newW, newH};
    InvalidateLocked(w, &strip, true, true);
  }
  if (newH > oldH) {
    const RECT strip = {0, oldH, newW, newH};
    InvalidateLocked(w, &strip, true, true);
  }
}

// The limits a window asks for when it is maximised: the work area (a child's parent's client
// area) with the frame outside it.
MINMAXINFO MinMaxLocked(UserGuard& lk, Window* w) {
  MINMAXINFO mmi = DefaultMinMax();
  RECT area = BackendGet()->WorkArea();
  if (!IsTopLevel(w))
    area = {0, 0, w->parent->client.right - w->parent->client.left,
            w->parent->client.bottom - w->parent->client.top};
  RECT frame = {0, 0, 0, 0};
  // Adjusting an empty rectangle gives just the borders, so right and bottom are their thickness.
  // With borders of 4 and an area of 1000 by 700 at (0, 0), the window becomes 1008 by 708 at (-4,
  // -4), with its borders outside the area.
  AdjustWindowRectEx(&frame, w->style & ~WS_CAPTION, FALSE, w->exStyle);
  const int bx = frame.right, by = frame.bottom;
  mmi.ptMaxSize = {area.right - area.left + 2 * bx, area.bottom - area.top + 2 * by};
  mmi.ptMaxPosition = {area.left - bx, area.top - by};
  // The handler may change the limits in place. It may also destroy the window, so the caller has
  // to look it up again before using it.
  SendLocked(lk, w->handle, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
  return mmi;
}

// WM_SHOWWINDOW is sent only to a window that was hidden. The result is the visibility before the
// call.
BOOL ShowCore(UserGuard& lk, Window* w, bool activate) {
  const HWND hwnd = w->handle;
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  if (!wasVisible) {
    SendLocked(lk, hwnd, WM_SHOWWINDOW, TRUE, 0);
    if ((w = WindowGet(hwnd)) == nullptr) return FALSE;
  }
  UINT flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
  // A child, or a window shown without activation, keeps its place in the Z order.
  if (!activate || !IsTopLevel(w)) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
  SetWindowPosLocked(lk, w, HWND_TOP, 0, 0, 0, 0, flags);
  return wasVisible;
}

void SaveNormal(Window* w) {
  // Only a window in its normal state saves its rectangle. Minimising a maximised window thus
  // keeps the rectangle from before it was maximised, and Restore goes back to that.
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = w->rect;
}

// A minimised child window's place: the first place along the bottom of the parent's client
// area from the left, then along the rows above, that no other minimised sibling covers.
POINT MinimizedSlot(const Window* w) {
  const int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
  const Window* parent = w->parent;
  const int height = parent->client.bottom - parent->client.top;
  // At least one place per row, so a parent narrower than a minimised window does not cause a
  // division by zero below.
  const int perRow = std::max<int>(1, (parent->client.right - parent->client.left) / cx);
  for (size_t i = 0;; ++i) {
    // With a parent of 500 by 300 and places of 160 by 24, a row holds 3. Place 0 is {0, 276, 160,
    // 300}, and place 3 starts the row above at {0, 252, 160, 276}.
    const RECT slot = {(LONG)(i % perRow) * cx, height - (LONG)(i / perRow + 1) * cy,
                       (LONG)(i % perRow + 1) * cx, height - (LONG)(i / perRow) * cy};
    bool taken = false;
    for (const Window* c : parent->children) {
      RECT common;
      if (c != w && (c->style & WS_MINIMIZE) && (c->style & WS_VISIBLE) &&
          IntersectRect(&common, &c->rect, &slot))
        taken = true;
    }
    // The siblings cover only so many places, so a free one comes.
    if (!taken) return {slot.left, slot.top};
  }
}

void Minimize(UserGuard& lk, Window* w, bool activate) {
  const HWND hwnd = w->handle;
  SaveNormal(w);
  POINT at = {MINIMIZED_POSITION, MINIMIZED_POSITION};
  // A child that is already minimised keeps its place rather than being given a new slot. A
  // top-level window goes to the far off-screen position.
  if (!IsTopLevel(w) && !(w->style & WS_MINIMIZE)) at = MinimizedSlot(w);
  else if (!IsTopLevel(w)) at = {w->rect.left, w->rect.top};
  w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
  // An x of -1 means that no position was set. Any other value overrides the place chosen above,
  // for top-level windows too.
  if (w->minPosition.x != -1) at = w->minPosition;
  if (!(w->style & WS_VISIBLE)) SendLocked(lk, hwnd, WM_SHOWWINDOW, TRUE, 0);
  if ((w = WindowGet(hwnd)) == nullptr) return;
  // SWP_FRAMECHANGED makes the client area be worked out again for the new style, even if the
  // rectangle stays the same. Activation is left out here and settled at the end.
  SetWindowPosLocked(lk, w, HWND_TOP, at.x, at.y, GetSystemMetrics(SM_CXMINIMIZED),
                     GetSystemMetrics(SM_CYMINIMIZED),
                     SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_NOACTIVATE |
                         (IsTopLevel(w) ? 0 : SWP_NOZORDER));
  if ((w = WindowGet(hwnd)) == nullptr) return;
  // A window manager keeps a minimised top-level as an icon, which the user brings back.
  if (IsTopLevel(w) && w->top) BackendGet()->IconifySurface(w->top->surface);
  ThreadQueue* q = w->queue;
  // Only windows of the calling thread's queue take part in activation. If the minimised window
  // was the active one and should not stay so, another window is activated in its place.
  if (IsTopLevel(w) && q == CurrentQueue(lk)) {
    if (activate) ForegroundLocked(lk, w);
    else if (q->active == w) ActivateNextLocked(lk, q, w);
  }
}

void Maximize(UserGuard& lk, Window* w, bool activate) {
  const HWND hwnd = w->handle;
  // The normal rectangle has to be saved before the style says maximised, as SaveNormal skips
  // windows in that state.
  SaveNormal(w);
  const MINMAXINFO mmi = MinMaxLocked(lk, w);
  if ((w = WindowGet(hwnd)) == nullptr) return;
  w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
  if (!(w->style & WS_VISIBLE)) SendLocked(lk, hwnd, WM_SHOWWINDOW, TRUE, 0);
  if ((w = WindowGet(hwnd)) == nullptr) return;
  SetWindowPosLocked(lk, w, HWND_TOP, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x,
                     mmi.ptMaxSize.y,
                     SWP_FRAMECHANGED | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE));
}

void Restore(UserGuard& lk, Window* w, bool activate) {
  w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  // Copied before WM_SHOWWINDOW is sent, so the target does not depend on what the handler does to
  // the window.
  const RECT r = w->normal;
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  const HWND hwnd = w->handle;
  if (!wasVisible) SendLocked(lk, hwnd, WM_SHOWWINDOW, TRUE, 0);
  if ((w = WindowGet(hwnd)) == nullptr) return;
  // Restored without activation, a window keeps its place among its siblings (a maximised
  // document window handing its state on stays behind the one that takes it).
  SetWindowPosLocked(lk, w, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_FRAMECHANGED | SWP_SHOWWINDOW |
                         (activate ? 0 : SWP_NOACTIVATE | SWP_NOZORDER));
}

}  // namespace

std::vector<Window*>::iterator LayerFront(std::vector<Window*>& list, bool topmost) {
  auto at = list.begin();
  // Topmost windows form the head of the list. For T1, T2, A a topmost window goes before T1 and
  // any other one before A. With only topmost windows in the list the result is its end.
  if (!topmost)
    while (at != list.end() && ((*at)->exStyle & WS_EX_TOPMOST)) ++at;
  return at;
}

MINMAXINFO DefaultMinMax() {
  // The maximised size and position stay 0 here; MinMaxLocked fills them in from the available
  // area.
  MINMAXINFO mmi = {};
  mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  return mmi;
}

// Changes only the stacking: no position messages are sent and nothing is invalidated or
// activated. The display is told only if the order really changed.
void BringToTopLocked(Window* top) {
  auto& list = UserStateGet().desktop->children;
  const std::vector<Window*> before = list;
  FrontWithOwned(list, top);
  if (list != before) RestackSurfaces();
}

RECT CalcClientLocked(UserGuard& lk, Window* w, const RECT& windowRect) {
  // While a window is being created no message is sent, and the default frame decides the client
  // area.
  if (w->creating) return DefaultClientRect(w, windowRect);
  NCCALCSIZE_PARAMS p = {};
  // The first rectangle goes in as the new window rectangle and comes back as the client area; the
  // other two give the handler the old window and client rectangles.
  p.rgrc[0] = windowRect;
  p.rgrc[1] = w->rect;
  p.rgrc[2] = w->client;
  SendLocked(lk, w->handle, WM_NCCALCSIZE, TRUE, (LPARAM)&p);
  RECT c = p.rgrc[0];
  // A window smaller than its frame would get a negative client size. If left comes back as 4 and
  // right as 2, right is raised to 4 and the width is 0.
  c.right = std::max(c.right, c.left);
  c.bottom = std::max(c.bottom, c.top);
  return c;
}

BOOL SetWindowPosLocked(UserGuard& lk, Window* w, HWND insertAfter, int x, int y, int cx, int cy,
                        UINT flags, bool fromDisplay) {
  const HWND hwnd = w->handle;
  if (w->parent == nullptr) return FALSE;
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  // Showing a visible window or hiding a hidden one is no change, so the flag is dropped and the
  // display, repaint and activation steps tied to it do not run.
  if (wasVisible) flags &= ~SWP_SHOWWINDOW;
  else flags &= ~SWP_HIDEWINDOW;

  WINDOWPOS wp = {hwnd, insertAfter, x, y, cx, cy, flags};
  // The present place and size are filled in, so the handler of WM_WINDOWPOSCHANGING sees real
  // values even for fields the caller left out.
  if (flags & SWP_NOMOVE) {
    wp.x = w->rect.left;
    wp.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = w->rect.right - w->rect.left;
    wp.cy = w->rect.bottom - w->rect.top;
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendLocked(lk, hwnd, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);
    if ((w = WindowGet(hwnd)) == nullptr) return FALSE;
  }
  // The handler may have changed the flags and the rectangle. From here on the comparison of old
  // and new rectangles decides whether the window moved or was resized, not SWP_NOMOVE and
  // SWP_NOSIZE.
  flags = wp.flags;
  wp.cx = std::max(wp.cx, 0);
  wp.cy = std::max(wp.cy, 0);
  const RECT oldRect = w->rect;
  const RECT oldClient = w->client;
  const RECT newRect = {wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  const bool sized = newRect.right - newRect.left != oldRect.right - oldRect.left ||
                     newRect.bottom - newRect.top != oldRect.bottom - oldRect.top;
  RECT newClient = oldClient;
  // A change of Z order or visibility alone leaves the client area as it is, so WM_NCCALCSIZE is
  // not sent for it.
  if (moved || sized || (flags & SWP_FRAMECHANGED)) {
    newClient = CalcClientLocked(lk, w, newRect);
    if ((w = WindowGet(hwnd)) == nullptr) return FALSE;
  }
  // Stored only once both messages have been answered, so their handlers still find the old
  // rectangles in the window. If it is destroyed before this point, the call fails.
  w->rect = newRect;
  w->client = newClient;
  const bool clientMoved = newClient.left != oldClient.left || newClient.top != oldClient.top;
  const bool clientSized = newClient.right - newClient.left != oldClient.right - oldClient.left ||
                           newClient.bottom - newClient.top != oldClient.bottom - oldClient.top;
  const bool restacked = !(flags & SWP_NOZORDER) && Restack(w, wp.hwndInsertAfter);
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  const bool nowVisible = (w->style & WS_VISIBLE) != 0;

  if (IsTopLevel(w) && w->top) {
    // The pixels are fitted to the new size before the display is told of it.
    if (sized) EnsureSurfaceLocked(w);
    // A place the display reported may be older than one asked of it since, which telling
    // it back would bring back.
    const bool reported = fromDisplay && newRect.left == x && newRect.top == y &&
                          newRect.right == x + cx && newRect.bottom == y + cy;
    // If a WM_WINDOWPOSCHANGING handler altered a rectangle that came from the display, it no
    // longer equals the reported one and the display is told after all.
    if ((moved || sized) && !reported) BackendGet()->MoveSurface(w->top->surface, w->rect);
    if (flags & SWP_SHOWWINDOW) {
      BackendGet()->ShowSurface(w->top->surface, true, !(flags & SWP_NOACTIVATE));
      // The display may put a window it maps on top: the windows kept above it (those it
      // owns, shown before it) go back above it.
      auto& list = UserStateGet().desktop->children;
      // If the window is not the front one of its layer, the program's order is sent again in
      // full.
      if (*LayerFront(list, (w->exStyle & WS_EX_TOPMOST) != 0) != w) RestackSurfaces();
    }
    if (flags & SWP_HIDEWINDOW) {
      // The keyboard is handed on while the surface is still shown; the activation itself follows
      // further down.
      if (w->queue == CurrentQueue(lk) && w->queue->active == w) PassKeyboardOnLocked(w->queue, w);
      BackendGet()->ShowSurface(w->top->surface, false, false);
    }
  }

  if (!(flags & SWP_NOREDRAW)) {
    const bool changed = moved || sized || restacked || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
    // Only a child leaves a gap in its parent, since both share the root's pixels. A top-level
    // window has pixels of its own.
    if (!IsTopLevel(w) && wasVisible && changed) {
      // What the window uncovered in its parent.
      PixelRegion uncovered, kept;
      RgnSetRect(&uncovered, oldRect);
      // A child moved from {0, 0, 100, 100} to {10, 0, 110, 100} uncovers just {0, 0, 10, 100}.
      // After hiding or a change of Z order the whole old rectangle has to be painted again by the
      // parent and the siblings.
      if (nowVisible && !restacked) {
        RgnSetRect(&kept, w->rect);
        RgnCombine(&uncovered, uncovered, kept, RGN_DIFF);
      }
      InvalidateRegionLocked(w->parent, uncovered, true, true);
    }
    if (nowVisible) {
      // Moving a child does not copy its pixels, so it paints anew at its new place. A top-level
      // window that only moved needs no painting, because its surface moves with its content.
      if ((flags & SWP_SHOWWINDOW) || (!IsTopLevel(w) && (moved || restacked))) {
        InvalidateLocked(w, nullptr, true, true);
        InvalidateFrameLocked(w);
      } else if (sized || (flags & SWP_FRAMECHANGED)) {
        InvalidateAfterResize(w, oldClient);
        InvalidateFrameLocked(w);
      }
    }
  }

  if (IsTopLevel(w)) {
    ThreadQueue* q = w->queue;
    // Showing activates only a window of the calling thread, and not one with WS_EX_NOACTIVATE.
    if ((flags & SWP_SHOWWINDOW) && !(flags & SWP_NOACTIVATE) && q == CurrentQueue(lk) &&
        !(w->exStyle & WS_EX_NOACTIVATE)) {
      ForegroundLocked(lk, w);
    } else if ((flags & SWP_HIDEWINDOW) && q == CurrentQueue(lk) && q->active == w) {
      ActivateNextLocked(lk, q, w);
    }
    // Activation sends messages that may destroy the window. The change itself was made, so this
    // still counts as success.
    if ((w = WindowGet(hwnd)) == nullptr) return TRUE;
  }

  WINDOWPOS done = wp;
  // Read from the window again, since handlers that ran during activation may have moved or
  // resized it further.
  done.x = w->rect.left;
  done.y = w->rect.top;
  done.cx = w->rect.right - w->rect.left;
  done.cy = w->rect.bottom - w->rect.top;
  // The flag is set only if neither the window nor its client area moved, so a frame change that
  // shifts the client area is still reported as a move.
  if (!moved && !clientMoved) done.flags |= SWP_NOMOVE;
  if (!sized && !clientSized) done.flags |= SWP_NOSIZE;
  SendLocked(lk, hwnd, WM_WINDOWPOSCHANGED, 0, (LPARAM)&done);
  return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr || w->parent == nullptr) return FALSE;
  return SetWindowPosLocked(lk, w, insertAfter, x, y, cx, cy, flags);
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  // Without `repaint` nothing is invalidated, neither in the window nor in the parent area it
  // uncovers; the caller has to see to that.
  return SetWindowPos(window, 0, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ShowWindow(HWND window, int command) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr || w->parent == nullptr) return FALSE;
  const BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
  switch (command) {
    case SW_HIDE:
      // FALSE here says that the window was hidden before, as for the other commands; it does not
      // signal an error.
      if (!wasVisible) return FALSE;
      SendLocked(lk, window, WM_SHOWWINDOW, FALSE, 0);
      if ((w = WindowGet(window)) == nullptr) return wasVisible;
      SetWindowPosLocked(lk, w, 0, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: Minimize(lk, w, false); break;
    case SW_SHOWMINIMIZED: Minimize(lk, w, true); break;
    case SW_SHOWMAXIMIZED: Maximize(lk, w, true); break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_SHOWNOACTIVATE: {
      const bool activate = command != SW_SHOWNOACTIVATE;
      // Only a minimised or maximised window returns to its saved rectangle. A normal one is just
      // shown where it is.
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) Restore(lk, w, activate);
      else ShowCore(lk, w, activate);
      break;
    }
    case SW_SHOW: ShowCore(lk, w, true); break;
    case SW_SHOWNA: ShowCore(lk, w, false); break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  return w && VisibleLocked(w);
}

BOOL IsIconic(HWND window) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND window) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  return w && (w->style & WS_MAXIMIZE);
}

BOOL BringWindowToTop(HWND window) {
  // Activation in SetWindowPosLocked depends on SWP_SHOWWINDOW, which is not passed, so this
  // changes the Z order without activating the window.
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
  if (rect == nullptr) return FALSE;
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return FALSE;
  *rect = ScreenWindowRect(w);
  return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  if (rect == nullptr) return FALSE;
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return FALSE;
  *rect = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  UserGuard lk = UserLock();
  Window* f = from ? WindowGet(from) : nullptr;
  Window* t = to ? WindowGet(to) : nullptr;
  // An unknown handle gives 0 and leaves the points alone. Two windows with the same origin also
  // give 0, so the result alone does not tell failure from success.
  if ((from && f == nullptr) || (to && t == nullptr)) return 0;
  const POINT a = f ? ClientOrigin(f) : POINT{0, 0};
  const POINT b = t ? ClientOrigin(t) : POINT{0, 0};
  // With origins at (100, 50) and (30, 20) the offset is (70, 30), and the point (5, 5) becomes
  // (75, 35). A null window stands for the screen, with its origin at (0, 0).
  const int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The offset is packed as two signed 16-bit halves, dx in the low word and dy in the high word,
  // so callers have to read them back as signed values.
  return MAKELONG((WORD)(SHORT)dx, (WORD)(SHORT)dy);
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
  // The handle is checked here because the 0 from MapWindowPoints would be ambiguous.
  if (point == nullptr || !IsWindow(window)) return FALSE;
  MapWindowPoints(window, 0, point, 1);
  return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
  if (point == nullptr || !IsWindow(window)) return FALSE;
  MapWindowPoints(0, window, point, 1);
  return TRUE;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
  if (placement == nullptr) return FALSE;
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return FALSE;
  placement->flags = 0;
  placement->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                  : SW_SHOWNORMAL;
  // `normal` is saved on leaving the normal state, so for a window still in that state the current
  // rectangle is the right one.
  placement->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normal : w->rect;
  placement->ptMinPosition = w->minPosition;
  placement->ptMaxPosition = w->maxPosition;
  return TRUE;
}

BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
  if (placement == nullptr) return FALSE;
  {
    // The inner block releases this lock before IsWindowVisible and ShowWindow below, which take
    // it themselves.
    UserGuard lk = UserLock();
    Window* w = WindowGet(window);
    if (w == nullptr) return FALSE;
    // Stored whatever the state is, so a minimised or maximised window goes to this rectangle when
    // it is restored.
    w->normal = placement->rcNormalPosition;
    w->minPosition = placement->ptMinPosition;
    w->maxPosition = placement->ptMaxPosition;
    // A minimised or maximised window is not moved now, as its present rectangle belongs to that
    // state.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
      const RECT& r = placement->rcNormalPosition;
      SetWindowPosLocked(lk, w, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // Hiding a window that is already hidden is left out; any other command is carried out by
  // ShowWindow, with its messages.
  if (placement->showCmd != SW_HIDE || IsWindowVisible(window))
    ShowWindow(window, (int)placement->showCmd);
  return TRUE;
}
