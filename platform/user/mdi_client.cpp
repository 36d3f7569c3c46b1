// The MDI client window: its children, which of them is active, and their arrangement.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/mdi_internal.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

constexpr int STATE_WORD = 0;
constexpr int CASCADE_STEPS = 8;

MdiClientState* StateOf(HWND client) {
  return reinterpret_cast<MdiClientState*>(GetWindowLongPtrA(client, STATE_WORD));
}

int IndexOf(const MdiClientState* s, HWND child) {
  const auto it = std::find(s->children.begin(), s->children.end(), child);
  return it == s->children.end() ? -1 : (int)(it - s->children.begin());
}

bool Usable(HWND child) { return IsWindowVisible(child) && IsWindowEnabled(child); }

// The children in Z order, the topmost first.
std::vector<HWND> ZOrder(HWND client, const MdiClientState* s) {
  std::vector<HWND> order;
  for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (IndexOf(s, c) >= 0) order.push_back(c);
  return order;
}

// Makes `child` the active one: on top, its caption active, both children told, the focus on
// it while the frame is the active window; a maximised child hands its state on.
void Activate(HWND client, MdiClientState* s, HWND child) {
  const HWND old = s->active;
  if (old == child) return;
  const bool maximized = old && IsZoomed(old);
  s->active = child;
  if (child) SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (old && IsWindow(old)) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_MDIACTIVATE, (WPARAM)old, (LPARAM)child);
  }
  if (child) {
    if (maximized && !IsZoomed(child)) ShowWindow(child, SW_SHOWMAXIMIZED);
    SendMessageA(child, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(child, WM_MDIACTIVATE, (WPARAM)old, (LPARAM)child);
    if (maximized && old && IsWindow(old) && IsZoomed(old)) ShowWindow(old, SW_SHOWNOACTIVATE);
    if (GetActiveWindow() == GetAncestor(client, GA_ROOT) && !IsChild(child, GetFocus()))
      SetFocus(child);
  }
  MdiMenuChanged(s);
}

// The next (or previous) usable child in Z order after `from`, a minimised one too unless
// `restoredOnly`.
HWND NextChild(HWND client, MdiClientState* s, HWND from, bool previous, bool restoredOnly = false) {
  std::vector<HWND> order = ZOrder(client, s);
  auto fits = [&](HWND c) { return c != from && Usable(c) && !(restoredOnly && IsIconic(c)); };
  if (order.empty()) return 0;
  if (previous) {
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      if (fits(*it)) return *it;
    return 0;
  }
  const auto at = std::find(order.begin(), order.end(), from);
  for (size_t step = 1; step <= order.size(); ++step) {
    const size_t i = ((at == order.end() ? 0 : (size_t)(at - order.begin())) + step) % order.size();
    if (fits(order[i])) return order[i];
  }
  return 0;
}

// A child is gone: its number is given to the last child, and another becomes active.
void Forget(HWND client, MdiClientState* s, HWND child) {
  const int index = IndexOf(s, child);
  if (index < 0) return;
  if (s->closing) {
    s->children.erase(s->children.begin() + index);
    if (s->active == child) s->active = 0;
    return;
  }
  if (s->active == child) {
    const HWND next = NextChild(client, s, child, false);
    if (next) {
      Activate(client, s, next);
    } else {
      // The last active child is told that none follows it.
      s->active = 0;
      SendMessageA(child, WM_NCACTIVATE, FALSE, 0);
      SendMessageA(child, WM_MDIACTIVATE, (WPARAM)child, 0);
    }
  }
  s->children.erase(s->children.begin() + index);
  for (size_t i = (size_t)index; i < s->children.size(); ++i)
    SetWindowLongPtrA(s->children[i], GWL_ID, (LONG_PTR)(s->idFirst + i));
  MdiMenuChanged(s);
  MdiScrollChanged(client, s);
}

RECT ClientArea(HWND client) {
  RECT r;
  GetClientRect(client, &r);
  return r;
}

HWND Create(HWND client, MdiClientState* s, const MDICREATESTRUCTA* mcs) {
  const DWORD clientStyle = (DWORD)GetWindowLongA(client, GWL_STYLE);
  DWORD style = mcs->style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (!(clientStyle & MDIS_ALLCHILDSTYLES))
    style |= WS_SYSMENU | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  const bool maximize = (style & WS_MAXIMIZE) || (s->active && IsZoomed(s->active));
  style &= ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);

  // A default place cascades from the top left; a default size is most of the client area.
  const RECT area = ClientArea(client);
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
  if (x == CW_USEDEFAULT) {
    x = y = step * (int)(s->children.size() % CASCADE_STEPS);
  }
  if (cx == CW_USEDEFAULT) {
    cx = std::max<int>(area.right * 3 / 4, 120);
    cy = std::max<int>(area.bottom * 3 / 4, 90);
  }
  const UINT id = s->idFirst + (UINT)s->children.size();
  const HWND child =
      CreateWindowExA(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, client,
                      (HMENU)(UINT_PTR)id, (HINSTANCE)mcs->hOwner, (LPVOID)mcs);
  if (child == 0) return 0;
  s->children.push_back(child);
  // A child asked to be visible shows and becomes active; the others when they are shown.
  if (mcs->style & WS_VISIBLE) {
    ShowWindow(child, maximize ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
    if (IsWindow(child)) Activate(client, s, child);
  }
  return IsWindow(child) ? child : 0;
}

void Maximize(HWND client, MdiClientState* s, HWND child) {
  if (IndexOf(s, child) < 0) return;
  Activate(client, s, child);
  if (!IsZoomed(child)) ShowWindow(child, SW_SHOWMAXIMIZED);
  MdiMenuChanged(s);
}

void Restore(MdiClientState* s, HWND child) {
  if (IndexOf(s, child) < 0) return;
  if (IsZoomed(child) || IsIconic(child)) ShowWindow(child, SW_RESTORE);
  MdiMenuChanged(s);
}

// The minimised children in rows from the bottom left, each row as full as the area is wide.
void ArrangeIcons(HWND client, MdiClientState* s) {
  const RECT area = ClientArea(client);
  const int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
  const int perRow = std::max<int>(1, area.right / cx);
  int placed = 0;
  for (HWND c : s->children) {
    if (!IsIconic(c) || !IsWindowVisible(c)) continue;
    SetWindowPos(c, 0, (placed % perRow) * cx, area.bottom - (placed / perRow + 1) * cy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ++placed;
  }
}

// The client area that tiling and cascading fill: with minimised children, arranged first,
// the part above their rows, unless they leave too little of it.
RECT AreaAboveIcons(HWND client, MdiClientState* s) {
  ArrangeIcons(client, s);
  RECT area = ClientArea(client);
  LONG top = area.bottom;
  for (HWND c : s->children) {
    if (!IsIconic(c) || !IsWindowVisible(c)) continue;
    RECT r;
    GetWindowRect(c, &r);
    MapWindowPoints(0, client, (LPPOINT)&r, 2);
    top = std::min(top, r.top);
  }
  if (top - area.top >= GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME))
    area.bottom = top;
  return area;
}

// The children that take part in an arrangement: shown, not minimised (and enabled).
std::vector<HWND> Arranged(HWND client, MdiClientState* s, bool skipDisabled) {
  std::vector<HWND> list;
  for (HWND c : ZOrder(client, s))
    if (IsWindowVisible(c) && !IsIconic(c) && (!skipDisabled || IsWindowEnabled(c)))
      list.push_back(c);
  return list;
}

void Tile(HWND client, MdiClientState* s, UINT how) {
  if (s->active && IsZoomed(s->active)) Restore(s, s->active);
  const std::vector<HWND> list = Arranged(client, s, (how & MDITILE_SKIPDISABLED) != 0);
  if (list.empty()) return;
  const RECT area = AreaAboveIcons(client, s);
  // Columns side by side (rows one above the other for a horizontal tiling), as many as the
  // square root rounded up, each holding its share of the children.
  const int n = (int)list.size();
  int lines = 1;
  while (lines * lines < n) ++lines;
  const bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
  for (int i = 0, placed = 0; i < lines; ++i) {
    const int inLine = n / lines + (i < n % lines ? 1 : 0);
    for (int j = 0; j < inLine; ++j, ++placed) {
      RECT r;
      if (horizontal) {  // lines are rows stacked top to bottom
        r = {area.right * j / inLine, area.bottom * i / lines, area.right * (j + 1) / inLine,
             area.bottom * (i + 1) / lines};
      } else {  // lines are columns side by side
        r = {area.right * i / lines, area.bottom * j / inLine, area.right * (i + 1) / lines,
             area.bottom * (j + 1) / inLine};
      }
      MoveWindow(list[(size_t)placed], r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
  }
}

void Cascade(HWND client, MdiClientState* s, UINT how) {
  if (s->active && IsZoomed(s->active)) Restore(s, s->active);
  std::vector<HWND> list = Arranged(client, s, (how & MDITILE_SKIPDISABLED) != 0);
  std::reverse(list.begin(), list.end());  // the active one ends on top, last
  const RECT area = AreaAboveIcons(client, s);
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  const int cx = std::max<int>(area.right * 3 / 4, 120),
            cy = std::max<int>(area.bottom * 3 / 4, 90);
  for (size_t i = 0; i < list.size(); ++i) {
    const int offset = step * (int)(i % CASCADE_STEPS);
    SetWindowPos(list[i], HWND_TOP, offset, offset, cx, cy, SWP_NOACTIVATE);
  }
}

LRESULT MdiClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  MdiClientState* s = StateOf(client);
  switch (message) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams);
      s = new MdiClientState;
      if (ccs) {
        s->windowMenu = ccs->hWindowMenu;
        s->idFirst = ccs->idFirstChild;
      }
      s->frame = GetParent(client);
      s->scrollBars = (DWORD)cs->style & (WS_HSCROLL | WS_VSCROLL);
      SetWindowLongPtrA(client, STATE_WORD, (LONG_PTR)s);
      MdiScrollChanged(client, s);  // no child reaches out yet
      return 0;
    }
    case WM_DESTROY:
      if (s) {
        s->closing = true;
        MdiMenuRelease(s);
      }
      return DefWindowProcA(client, message, wParam, lParam);
    case WM_NCDESTROY:
      SetWindowLongPtrA(client, STATE_WORD, 0);
      delete s;
      return DefWindowProcA(client, message, wParam, lParam);
    default: break;
  }
  if (s == nullptr) return DefWindowProcA(client, message, wParam, lParam);
  switch (message) {
    case WM_MDICREATE:
      return lParam ? (LRESULT)Create(client, s, reinterpret_cast<const MDICREATESTRUCTA*>(lParam))
                    : 0;
    case WM_MDIDESTROY: {
      const HWND child = (HWND)wParam;
      if (IndexOf(s, child) < 0) return 0;
      Forget(client, s, child);
      DestroyWindow(child);
      return 0;
    }
    case WM_PARENTNOTIFY:
      // A child destroyed without WM_MDIDESTROY is forgotten all the same.
      if (LOWORD(wParam) == WM_DESTROY) Forget(client, s, (HWND)lParam);
      return 0;
    case WM_MDIACTIVATE:
      if (IndexOf(s, (HWND)wParam) >= 0) Activate(client, s, (HWND)wParam);
      return 0;
    case WM_MDINEXT: {
      const HWND from = wParam ? (HWND)wParam : s->active;
      const HWND next = NextChild(client, s, from, lParam != 0);
      if (next == 0) return 0;
      Activate(client, s, next);
      // Going forward, the child left behind goes to the bottom, so that the next step
      // reaches the others first.
      if (lParam == 0 && from && IsWindow(from))
        SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return 0;
    }
    case WM_MDIMAXIMIZE: Maximize(client, s, (HWND)wParam); return 0;
    case WM_MDIRESTORE: Restore(s, (HWND)wParam); return 0;
    case WM_MDIGETACTIVE:
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = s->active && IsZoomed(s->active);
      return (LRESULT)s->active;
    case WM_MDITILE: Tile(client, s, (UINT)wParam); return TRUE;
    case WM_MDICASCADE: Cascade(client, s, (UINT)wParam); return TRUE;
    case WM_MDIICONARRANGE: ArrangeIcons(client, s); return 0;
    case WM_MDISETMENU: return (LRESULT)MdiSetMenu(s, (HMENU)wParam, (HMENU)lParam);
    case WM_MDIREFRESHMENU: MdiMenuChanged(s); return (LRESULT)GetMenu(s->frame);
    case WM_SETFOCUS:
      if (s->active && IsWindow(s->active)) SetFocus(s->active);
      return 0;
    case WM_SIZE:
      // A maximised child keeps filling the client area.
      if (s->active && IsZoomed(s->active)) ShowWindow(s->active, SW_SHOWMAXIMIZED);
      MdiScrollChanged(client, s);
      return DefWindowProcA(client, message, wParam, lParam);
    case WM_HSCROLL:
    case WM_VSCROLL: MdiScroll(client, s, message, wParam); return 0;
    default: return DefWindowProcA(client, message, wParam, lParam);
  }
}

}  // namespace

void MdiChildMinimized(HWND client, MdiClientState* s, HWND child) {
  const HWND next = s->active == child ? NextChild(client, s, child, false, true) : 0;
  if (next) Activate(client, s, next);
  else MdiMenuChanged(s);  // a maximised child minimised takes its items out of the bar
}

MdiClientState* MdiStateOf(HWND client) {
  char name[32];
  if (GetClassNameA(client, name, sizeof name) == 0 || std::string(name) != MDICLIENT_CLASS)
    return nullptr;
  return StateOf(client);
}

BOOL MdiClientRegisterClass() {
  static BOOL registered = FALSE;
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MdiClientProc;
    wc.cbWndExtra = 4;
    wc.hCursor = LoadCursorA(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = MDICLIENT_CLASS;
    registered = UserRegisterSystemClass(&wc) != 0;
  });
  return registered;
}
