// The MDI client's scroll bars, through which the children it holds beyond its area are
// reached: scrolling moves the children, so the area always starts at position 0.
#include <algorithm>

#include "platform/user/mdi.h"
#include "platform/user/mdi_internal.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"

namespace {

RECT ChildRect(HWND client, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(0, client, (LPPOINT)&r, 2);
  return r;
}

// Where the area and the shown children reach; only the area while a child is maximised.
RECT Reach(HWND client, const MdiClientState* s, const RECT& area) {
  RECT reach = area;
  for (HWND c : s->children) {
    const DWORD style = (DWORD)GetWindowLongA(c, GWL_STYLE);
    if (!(style & WS_VISIBLE)) continue;
    if (style & WS_MAXIMIZE) return area;
    const RECT r = ChildRect(client, c);
    UnionRect(&reach, &reach, &r);
  }
  return reach;
}

void SetBar(HWND client, int bar, int first, int end, int page) {
  SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, first, end - 1,
                     (UINT)std::max(page, 0), 0, 0};
  SetScrollInfo(client, bar, &info, TRUE);
}

}  // namespace

void MdiScrollChanged(HWND client, MdiClientState* s) {
  if (s->scrollBars == 0 || s->closing) return;
  // Showing or hiding a bar resizes the area (which may come back here): the ranges are set
  // again for the new area until it stays.
  if (s->settingScroll) {
    s->scrollAgain = true;
    return;
  }
  s->settingScroll = true;
  RECT before;
  GetClientRect(client, &before);
  RECT area = before;
  for (int round = 0; round < 4; ++round) {
    s->scrollAgain = false;
    const RECT reach = Reach(client, s, area);
    if (s->scrollBars & WS_HSCROLL) SetBar(client, SB_HORZ, reach.left, reach.right, area.right);
    if (s->scrollBars & WS_VSCROLL) SetBar(client, SB_VERT, reach.top, reach.bottom, area.bottom);
    RECT now;
    GetClientRect(client, &now);
    const bool same = EqualRect(&now, &area) != 0;
    area = now;
    if (same && !s->scrollAgain) break;
  }
  s->settingScroll = false;
  // A maximised child fills the area the bars leave.
  if (!EqualRect(&area, &before) && s->active && IsZoomed(s->active))
    ShowWindow(s->active, SW_SHOWMAXIMIZED);
}

void MdiScroll(HWND client, MdiClientState* s, UINT message, WPARAM wParam) {
  const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
  SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(client, bar, &info)) return;
  RECT area;
  GetClientRect(client, &area);
  const int line = GetSystemMetrics(bar == SB_VERT ? SM_CYVSCROLL : SM_CXHSCROLL);
  const int half = (bar == SB_VERT ? area.bottom : area.right) / 2;
  int pos = info.nPos;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= half; break;
    case SB_PAGEDOWN: pos += half; break;
    case SB_THUMBPOSITION: pos = info.nTrackPos; break;
    case SB_TOP: pos = info.nMin; break;
    case SB_BOTTOM: pos = info.nMax; break;
    default: return;  // the thumb moves the children only where it is dropped
  }
  const int last = std::max(info.nMin, info.nMax - std::max((int)info.nPage - 1, 0));
  const int delta = std::clamp(pos, info.nMin, last) - info.nPos;
  if (delta == 0) return;
  // The ranges follow once every child has moved.
  const bool setting = s->settingScroll;
  s->settingScroll = true;
  for (HWND c : s->children) {
    const RECT r = ChildRect(client, c);
    SetWindowPos(c, 0, r.left - (bar == SB_HORZ ? delta : 0), r.top - (bar == SB_VERT ? delta : 0),
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  s->settingScroll = setting;
  if (!setting) MdiScrollChanged(client, s);
}
