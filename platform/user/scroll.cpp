// Scroll bars: the state of window bars, the geometry and drawing every bar shares, and the
// tracking loop.
#include "platform/user/scroll.h"

#include <algorithm>
#include <mutex>

#include "platform/base/tick.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/objects.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/user_internal.h"

namespace {

constexpr int MIN_THUMB = 8;

// The highest position that still shows a full page: range 0 to 99 with page 10 gives 90, and page
// 0 or 1 gives 99. It is never below nMin, which the std::clamp calls rely on.
int MaxPos(const SCROLLINFO& info) {
  return std::max(info.nMin, info.nMax - std::max((int)info.nPage - 1, 0));
}

// The track's dither: face and highlight in a checkerboard.
HBRUSH TrackBrush() {
  static HBRUSH brush = 0;
  static std::once_flag made;
  // One brush serves all threads, so it is made exactly once, by whichever thread draws a track
  // first.
  std::call_once(made, [] {
    static const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    const HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    brush = CreatePatternBrush(bits);
    DeleteObject(bits);
    if (GdiObject* o = GdiObjectOf(brush)) o->stock = true;
  });
  return brush;
}

void FillTrack(HDC dc, const RECT& r, bool pressed) {
  if (IsRectEmpty(&r)) return;
  if (pressed) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW));
    return;
  }
  // The pattern has one bit per pixel and takes its two colours from the DC, so they are set for
  // this fill and the caller's are put back after it.
  const COLORREF text = SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
  const COLORREF back = SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillRect(dc, &r, TrackBrush());
  SetTextColor(dc, text);
  SetBkColor(dc, back);
}

// For SB_CTL this sends a message to the control, so its window procedure runs and the user lock
// should not be held here.
bool BarScrollState(HWND window, int bar, SCROLLINFO* info) {
  info->cbSize = sizeof *info;
  info->fMask = SIF_ALL;
  return GetScrollInfo(window, bar, info) != FALSE;
}

void SetTracking(HWND window, int bar, bool tracking, int trackPos) {
  // The `scroll` array holds only the two window bars; a control's state is not kept there.
  if (bar == SB_CTL) return;
  UserGuard lk = UserLock();
  if (Window* w = WindowGet(window)) {
    w->scroll[bar].tracking = tracking;
    w->scroll[bar].info.nTrackPos = trackPos;
  }
}

// A bar's length along its axis and the length of each arrow: square, at most half the bar.
struct BarAxis {
  int length;
  int arrow;
};

// A bar 100 long and 16 broad gets arrows of 16. One 20 long and 16 broad gets arrows of 10, which
// leave no track between them.
BarAxis AxisOf(const RECT& bar, bool vertical) {
  const int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  const int breadth = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  return {length, std::min(breadth, length / 2)};
}

// How far along the bar a point lies from its start.
int Along(POINT p, const RECT& bar, bool vertical) {
  return vertical ? p.y - bar.top : p.x - bar.left;
}

// How many repeat times of a held part lie within `held` ms of the press: the first after the
// first delay, then one each repeat interval.
int RepeatsWithin(DWORD held) {
  // With the delays of 200 and 50, 199 ms gives 0 repeats, 200 gives 1, 249 still 1 and 250 gives
  // 2.
  return held < SCROLL_FIRST_DELAY ? 0 : 1 + (int)((held - SCROLL_FIRST_DELAY) / SCROLL_REPEAT_DELAY);
}

}  // namespace

// The order matters, since each value is bounded by the ones before it: first the range, then the
// page, then the position. With range 0 to 99 and page 20, a position of 95 is held to 80. Even a
// call that sets only the range can thus shrink the page and move the position.
int ScrollInfoApply(SCROLLINFO* bar, const SCROLLINFO& in) {
  if (in.fMask & SIF_RANGE) {
    bar->nMin = in.nMin;
    bar->nMax = in.nMax;
  }
  if (in.fMask & SIF_PAGE) bar->nPage = in.nPage;
  if (in.fMask & SIF_POS) bar->nPos = in.nPos;
  // A reversed range collapses to the single position nMin; otherwise the page limit below would
  // be computed from a negative count.
  if (bar->nMax < bar->nMin) bar->nMax = bar->nMin;
  bar->nPage = std::min<UINT>(bar->nPage, (UINT)(bar->nMax - bar->nMin + 1));
  bar->nPos = std::clamp(bar->nPos, bar->nMin, MaxPos(*bar));
  return bar->nPos;
}

void ScrollInfoGet(const SCROLLINFO& bar, bool tracking, SCROLLINFO* out) {
  if (out->fMask & SIF_RANGE) {
    out->nMin = bar.nMin;
    out->nMax = bar.nMax;
  }
  if (out->fMask & SIF_PAGE) out->nPage = bar.nPage;
  if (out->fMask & SIF_POS) out->nPos = bar.nPos;
  if (out->fMask & SIF_TRACKPOS) out->nTrackPos = tracking ? bar.nTrackPos : bar.nPos;
}

// The thumb takes the share of the track that the page has of the range, and its start runs over
// what is left. Length 200, arrows 16, range 0 to 99 and page 25 give a track of 168 and a thumb
// of 42; at the last position, 75, it starts at 16 + 126 = 142 and ends at 184, right at the far
// arrow. Products are taken in 64 bits because a large range times the track can exceed an int.
void ScrollThumbSpan(int length, int arrow, const SCROLLINFO& info, int* start, int* size) {
  const int track = length - 2 * arrow;
  int thumb = info.nPage ? std::max(MIN_THUMB, (int)((int64_t)track * (int)info.nPage /
                                                     std::max(1, info.nMax - info.nMin + 1)))
                         : GetSystemMetrics(SM_CXHTHUMB);
  if (thumb > track || track <= 0) {
    *start = arrow;
    *size = 0;
    return;
  }
  const int span = MaxPos(info) - info.nMin;
  const int pos = std::clamp(info.nPos, info.nMin, MaxPos(info));
  *start = arrow + (span > 0 ? (int)((int64_t)(track - thumb) * (pos - info.nMin) / span) : 0);
  *size = thumb;
}

// The arrows are tested before the thumb, so they still work on a bar too short for one; there the
// space between them, if any, counts as no part. The tests run from the start of the bar to its
// end, so each needs only an upper bound.
ScrollPart ScrollBarPart(const RECT& bar, bool vertical, const SCROLLINFO& info, POINT point) {
  if (!PtInRect(&bar, point)) return SBP_NONE;
  const auto [length, arrow] = AxisOf(bar, vertical);
  const int at = Along(point, bar, vertical);
  if (at < arrow) return SBP_ARROW_START;
  if (at >= length - arrow) return SBP_ARROW_END;
  int start, size;
  ScrollThumbSpan(length, arrow, info, &start, &size);
  if (size == 0) return SBP_NONE;
  if (at < start) return SBP_PAGE_START;
  if (at < start + size) return SBP_THUMB;
  return SBP_PAGE_END;
}

void ScrollBarDraw(HDC dc, const RECT& bar, bool vertical, const SCROLLINFO& info, bool enabled,
                   UINT disabledArrows, ScrollPart pressed) {
  const auto [length, arrow] = AxisOf(bar, vertical);
  auto span = [&](int from, int to) {
    return vertical ? RECT{bar.left, bar.top + from, bar.right, bar.top + to}
                    : RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
  };
  // A range of a single position has nowhere to scroll, so it is drawn like a disabled bar.
  const bool usable = enabled && info.nMax > info.nMin;
  RECT first = span(0, arrow), last = span(length - arrow, length);
  UINT s1 = vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT;
  UINT s2 = vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT;
  if (!usable || (disabledArrows & ESB_DISABLE_LTUP)) s1 |= DFCS_INACTIVE;
  if (!usable || (disabledArrows & ESB_DISABLE_RTDN)) s2 |= DFCS_INACTIVE;
  if (pressed == SBP_ARROW_START) s1 |= DFCS_PUSHED | DFCS_FLAT;
  if (pressed == SBP_ARROW_END) s2 |= DFCS_PUSHED | DFCS_FLAT;
  DrawFrameControl(dc, &first, DFC_SCROLL, s1);
  DrawFrameControl(dc, &last, DFC_SCROLL, s2);
  int start = arrow, size = 0;
  if (usable) ScrollThumbSpan(length, arrow, info, &start, &size);
  // Reached both for an unusable bar and for one too short for a thumb: the track is filled in one
  // piece, never as pressed.
  if (size == 0) {
    FillTrack(dc, span(arrow, length - arrow), false);
    return;
  }
  FillTrack(dc, span(arrow, start), pressed == SBP_PAGE_START);
  FillTrack(dc, span(start + size, length - arrow), pressed == SBP_PAGE_END);
  RECT thumb = span(start, start + size);
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// Holds the thread in its own message loop from the press to the end of the mode. Each
// notification runs the owner's code, which may change the range, move the thumb, take the capture
// or destroy the window. So the bar's state is read again before it is used, windows are reached
// by handle only, and the capture is checked after every message handled.
void ScrollBarTrack(HWND window, const RECT& rect, bool vertical, POINT point, HWND notify,
                    HWND control, ScrollRedrawProc redraw, void* data) {
  const int bar = control ? SB_CTL : (vertical ? SB_VERT : SB_HORZ);
  const HWND infoWindow = control ? control : window;
  SCROLLINFO info;
  if (!BarScrollState(infoWindow, bar, &info)) return;
  const ScrollPart part = ScrollBarPart(rect, vertical, info, point);
  if (part == SBP_NONE) return;
  const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
  const LPARAM from = (LPARAM)control;
  auto send = [&](WORD code, int pos) {
    SendMessageA(notify, message, MAKEWPARAM(code, (WORD)pos), from);
  };
  // Indexed by ScrollPart; the zeros stand at SBP_NONE and SBP_THUMB, which never send through
  // this table.
  static const WORD CODES[] = {0, SB_LINEUP, SB_PAGEUP, 0, SB_PAGEDOWN, SB_LINEDOWN};
  const auto [length, arrow] = AxisOf(rect, vertical);
  int thumbStart, thumbSize;
  ScrollThumbSpan(length, arrow, info, &thumbStart, &thumbSize);
  // The distance from the thumb's start to the press is kept through the drag, so the thumb does
  // not jump to put its start under the pointer.
  const int grab = Along(point, rect, vertical) - thumbStart;
  int trackPos = info.nPos;

  // A held part repeats by the time it is held: the thread's clock paces the steps while the
  // button is down, and the release, by the display's times of the press and the release, adds
  // the steps that a busy thread came to late.
  const DWORD pressTime = (DWORD)GetMessageTime();
  const DWORD start = GetTickCount();
  int repeats = 0;  // repeat times passed, stepped or not (the pointer away from the part)
  // Brings the count of repeat times up to `due`. Each step tests the part again, because the
  // owner's scrolling moves the thumb: once it reaches the pointer, a held page part stops
  // stepping. Times passed while the pointer is elsewhere are counted without a step, so they do
  // not come in a burst when it returns.
  auto repeatUntil = [&](int due, POINT at) {
    bool stepped = false;
    for (; repeats < due; ++repeats) {
      BarScrollState(infoWindow, bar, &info);
      if (ScrollBarPart(rect, vertical, info, at) != part) continue;
      send(CODES[part], 0);
      stepped = true;
    }
    if (stepped && redraw) redraw(window, part, trackPos, data);
  };

  SetCapture(window);
  UINT_PTR timer = 0;
  if (part == SBP_THUMB) {
    SetTracking(infoWindow, bar, true, trackPos);
  } else {
    // The thumb needs no repeats, so `timer` stays 0 for it, and the tests of `timer` below skip
    // the repeat code. The first step is sent at once and is not one of the counted repeats.
    timer = SetTimer(0, 0, SCROLL_FIRST_DELAY, nullptr);
    send(CODES[part], 0);
  }
  if (redraw) redraw(window, part, trackPos, data);
  POINT pointer = point;
  for (;;) {
    MSG msg;
    if (!PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
      // PeekMessage also serves messages sent by other threads, and their handlers can take the
      // capture away, so this is checked before the thread goes to sleep.
      if (GetCapture() != window) break;
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      // The quit message has been taken from the queue, so it is posted again for the loop that
      // called into this one.
      PostQuitMessage((int)msg.wParam);
      break;
    }
    if (msg.message == WM_LBUTTONUP) {
      // The signed difference survives a wrap of the clock, and a negative one counts as 0. A
      // press at 1000 and a release at 1320 hold three repeats (at 200, 250 and 300 ms); if the
      // timer brought only one, the other two are sent here.
      const int32_t held = (int32_t)(msg.time - pressTime);
      if (timer) repeatUntil(RepeatsWithin((DWORD)std::max(held, 0)), msg.pt);
      break;
    }
    // Leaves by the same ending as a release, so a dragged thumb still reports its last position.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
    if (msg.message == WM_MOUSEMOVE) {
      pointer = msg.pt;
      if (part == SBP_THUMB) {
        BarScrollState(infoWindow, bar, &info);
        const int track = length - 2 * arrow - thumbSize;
        const int at = Along(pointer, rect, vertical) - grab - arrow;
        const int span = MaxPos(info) - info.nMin;
        // Turns the thumb's pixel offset into the nearest position by adding half the divisor.
        // With 126 pixels of travel and 75 positions, offset 63 gives (4725 + 63) / 126 = 38.
        // Beyond either end the result leaves the range, and the clamp below brings it back.
        const int pos = track > 0 ? info.nMin + (int)(((int64_t)at * span + track / 2) / track)
                                  : info.nMin;
        const int clamped = std::clamp(pos, info.nMin, MaxPos(info));
        if (clamped != trackPos) {
          trackPos = clamped;
          // Stored before the message goes out, so that a window bar's owner can read the whole
          // position from nTrackPos; the message itself carries only 16 bits of it.
          SetTracking(infoWindow, bar, true, trackPos);
          send(SB_THUMBTRACK, trackPos);
          if (redraw) redraw(window, part, trackPos, data);
        }
      }
    } else if (msg.message == WM_TIMER && msg.hwnd == 0 && timer && msg.wParam == timer) {
      // The next tick at the next repeat time, set before the owner deals with this one.
      const DWORD elapsed = GetTickCount() - start;
      // After 310 ms three repeats are due and the next falls at 200 + 3 * 50 = 350, so the timer
      // is set for 40 ms. Counting from the press keeps late ticks from adding up.
      const int due = RepeatsWithin(elapsed);
      const DWORD next = SCROLL_FIRST_DELAY + (DWORD)due * SCROLL_REPEAT_DELAY;
      SetTimer(0, timer, next > elapsed ? next - elapsed : 1, nullptr);
      // Only while the display still has the button down: a release on its way brings the
      // steps that the time held holds.
      if (BackendGet()->LeftButtonHeld()) repeatUntil(due, pointer);
    } else if ((msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) &&
               (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST)) {
      // Painting, other timers and posted messages go on as usual; mouse and key messages the loop
      // has no use for are dropped here.
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (GetCapture() != window) break;
  }
  if (timer) KillTimer(0, timer);
  if (part == SBP_THUMB) {
    // Sent while the bar is still marked as tracking, so the handler can read the final nTrackPos;
    // after the next call GetScrollInfo reports nPos there.
    send(SB_THUMBPOSITION, trackPos);
    SetTracking(infoWindow, bar, false, trackPos);
  }
  send(SB_ENDSCROLL, 0);
  // Someone else may hold the capture by now, and theirs must stay.
  if (GetCapture() == window) ReleaseCapture();
  if (redraw) redraw(window, SBP_NONE, trackPos, data);
}

// A window bar's state changes under the user lock, while showing, hiding and the redraw call wait
// until the lock is released. The result is the position after clamping, which may differ from the
// one asked for.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
  if (info == nullptr) return 0;
  if (bar == SB_CTL) return (int)SendMessageA(window, SBM_SETSCROLLINFO, redraw, (LPARAM)info);
  if (bar != SB_HORZ && bar != SB_VERT) return 0;
  bool show = false, hide = false;
  int pos;
  {
    UserGuard lk = UserLock();
    Window* w = WindowGet(window);
    if (w == nullptr) return 0;
    ScrollState& s = w->scroll[bar];
    pos = ScrollInfoApply(&s.info, *info);
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
      const SCROLLINFO& i = s.info;
      // A page that covers the whole range needs no bar: for 0 to 99, page 99 still needs one and
      // page 100 does not.
      const bool needed = i.nMax > i.nMin && (i.nPage == 0 || (int)i.nPage <= i.nMax - i.nMin);
      const DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
      if (info->fMask & SIF_DISABLENOSCROLL) {
        s.disabled = needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
      } else {
        show = needed && !(w->style & bit);
        hide = !needed && (w->style & bit);
      }
    }
    if (redraw && !show && !hide) InvalidateFrameLocked(w);
  }
  if (show || hide) ShowScrollBar(window, bar, show);
  else if (redraw) NcRedrawScrollBars(window);
  return pos;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  if (info == nullptr) return FALSE;
  if (bar == SB_CTL) return (BOOL)SendMessageA(window, SBM_GETSCROLLINFO, 0, (LPARAM)info);
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr || bar < SB_HORZ || bar > SB_VERT) return FALSE;
  ScrollInfoGet(w->scroll[bar].info, w->scroll[bar].tracking, info);
  return TRUE;
}

// The new position passes through the same clamping as SetScrollInfo. A result of 0 can mean
// either an old position of 0 or a failed read.
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
  SCROLLINFO old = {sizeof old, SIF_POS, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(window, bar, &old)) return 0;
  SCROLLINFO info = {sizeof info, SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(window, bar, &info, redraw);
  return old.nPos;
}

int GetScrollPos(HWND window, int bar) {
  SCROLLINFO info = {sizeof info, SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

// The mask lacks SIF_DISABLENOSCROLL, so for a window bar the new range can show or hide the bar
// as well.
BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw) {
  SCROLLINFO info = {sizeof info, SIF_RANGE, min, max, 0, 0, 0};
  SetScrollInfo(window, bar, &info, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, LPINT min, LPINT max) {
  SCROLLINFO info = {sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(window, bar, &info)) return FALSE;
  if (min) *min = info.nMin;
  if (max) *max = info.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  if (bar == SB_CTL) {
    ShowWindow(window, show ? SW_SHOWNA : SW_HIDE);
    return TRUE;
  }
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return FALSE;
  DWORD bits = 0;
  if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
  if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
  const DWORD style = show ? (w->style | bits) : (w->style & ~bits);
  // Bars already in the wanted state cost no frame change.
  if (style == w->style) return TRUE;
  w->style = style;
  return SetWindowPosLocked(lk, w, 0, 0, 0, 0, 0,
                            SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                SWP_NOACTIVATE);
}

BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows) {
  if (bar == SB_CTL) return (BOOL)SendMessageA(window, SBM_ENABLE_ARROWS, arrows, 0);
  {
    UserGuard lk = UserLock();
    Window* w = WindowGet(window);
    if (w == nullptr) return FALSE;
    // The flags replace the earlier ones rather than adding to them, so ESB_ENABLE_BOTH turns both
    // arrows on again.
    if (bar == SB_HORZ || bar == SB_BOTH) w->scroll[SB_HORZ].disabled = arrows;
    if (bar == SB_VERT || bar == SB_BOTH) w->scroll[SB_VERT].disabled = arrows;
  }
  NcRedrawScrollBars(window);
  return TRUE;
}
