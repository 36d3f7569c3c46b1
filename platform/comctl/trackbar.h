// The trackbar: a thumb that slides along a sunken channel between a range's ends, with tick
// marks beside it. Keys, clicks beside the thumb and thumb drags move the position and tell the
// parent through WM_HSCROLL (WM_VSCROLL with TBS_VERT): the scroll code in the low word of
// wParam, the position in its high word for TB_THUMBTRACK and TB_THUMBPOSITION, the trackbar as
// lParam; every action ends with TB_ENDTRACK. The range is 0 to 100 until set.
#pragma once
#include "platform/base/types.h"
#include "platform/user/messages.h"

#define TRACKBAR_CLASSA "msctls_trackbar32"

// Styles; a change takes effect at the next paint.
#define TBS_AUTOTICKS 0x0001  // a tick at every tick-frequency step
#define TBS_VERT 0x0002
#define TBS_HORZ 0x0000
#define TBS_TOP 0x0004  // ticks above (horizontal)
#define TBS_LEFT 0x0004  // ticks left (vertical)
#define TBS_BOTTOM 0x0000
#define TBS_RIGHT 0x0000

// Messages: wParam of the set messages is the redraw flag, lParam the value.
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETPOS (WM_USER + 5)         // held to the range
#define TBM_SETRANGE (WM_USER + 6)       // lParam: minimum in the low word, maximum in the high
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_CLEARTICS (WM_USER + 9)      // only the ticks at the ends stay
#define TBM_SETTICFREQ (WM_USER + 20)    // wParam: the step between ticks
#define TBM_SETPAGESIZE (WM_USER + 21)   // answers the previous size
#define TBM_SETLINESIZE (WM_USER + 23)   // answers the previous size

// Scroll codes.
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// The timer that repeats page steps while the mouse is held beside the thumb.
#define TB_TIMER_PAGE 1

// Registers the class once.
BOOL TrackbarRegisterClass();
