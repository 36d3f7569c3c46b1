// Scroll bars: the bars of windows with WS_HSCROLL and WS_VSCROLL, the calls that set and read
// them (SB_CTL forwards to a scroll-bar control), and the drawing, hit testing and tracking
// that window bars and the scroll-bar control share. Tracking sends WM_HSCROLL or WM_VSCROLL
// with the SB_ codes: at once on a press, again after the first repeat delay and then at the
// repeat interval while the button is held over the part, as many times in all as the time
// from the press to the release holds (steps a busy thread was late for come at the release);
// the thumb sends SB_THUMBTRACK while dragged and SB_THUMBPOSITION when released; every
// tracking ends with SB_ENDSCROLL.
#pragma once
#include "platform/gdi/gdi_types.h"

#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3

#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_LTUP 0x0001
#define ESB_DISABLE_RTDN 0x0002
#define ESB_DISABLE_BOTH 0x0003

// Messages of the scroll-bar control, which SB_CTL sends.
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_GETRANGE 0x00E3
#define SBM_ENABLE_ARROWS 0x00E4
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA

struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
typedef SCROLLINFO* LPSCROLLINFO;

// The position is held to min .. max - max(page - 1, 0); returns it. A range of one position
// hides a window's bar unless SIF_DISABLENOSCROLL, which disables it instead.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw);  // the previous position
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, LPINT min, LPINT max);
BOOL ShowScrollBar(HWND window, int bar, BOOL show);
BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows);

// A bar's state as window bars and the scroll-bar control keep it: sets the parts that `in`'s
// mask names, then holds the page to the range and the position as SetScrollInfo does; returns
// the position.
int ScrollInfoApply(SCROLLINFO* bar, const SCROLLINFO& in);
// Copies the parts of `bar` that `out`'s mask names; the track position is the dragged thumb's
// while `tracking`, else the position.
void ScrollInfoGet(const SCROLLINFO& bar, bool tracking, SCROLLINFO* out);

// The parts of a bar.
enum ScrollPart { SBP_NONE, SBP_ARROW_START, SBP_PAGE_START, SBP_THUMB, SBP_PAGE_END, SBP_ARROW_END };

// Where the thumb lies along a bar of `length` pixels (arrows included) whose arrows are
// `arrow` pixels long: its start and its length, in pixels from the bar's start. A bar too short
// for a thumb gives a length of 0.
void ScrollThumbSpan(int length, int arrow, const SCROLLINFO& info, int* start, int* size);
ScrollPart ScrollBarPart(const RECT& bar, bool vertical, const SCROLLINFO& info, POINT point);
// Draws a bar: arrows, the track (the pressed page part dark) and the thumb. A disabled bar
// shows no thumb and grey arrows.
void ScrollBarDraw(HDC dc, const RECT& bar, bool vertical, const SCROLLINFO& info, bool enabled,
                   UINT disabledArrows, ScrollPart pressed);
// Runs the tracking loop for a press at `point` (client coordinates of `window`) on the bar
// `rect` (the same coordinates) and returns when the button is released or the mode is
// cancelled. Notifications go to `notify` with `control` in lParam; `redraw` repaints the bar
// with the pressed part and the thumb where it is dragged.
typedef void (*ScrollRedrawProc)(HWND window, ScrollPart pressed, int trackPos, void* data);
void ScrollBarTrack(HWND window, const RECT& rect, bool vertical, POINT point, HWND notify,
                    HWND control, ScrollRedrawProc redraw, void* data);

// The repeat delays of a held arrow or page part.
#define SCROLL_FIRST_DELAY 200
#define SCROLL_REPEAT_DELAY 50
