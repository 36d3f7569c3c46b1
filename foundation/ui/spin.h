// The spin field of value fields: an up arrow, a narrow drag strip and a down arrow. A press
// on an arrow steps at once, again after 500 ms and then every 100 ms while the pointer stays
// on it; dragging the strip steps by the distance moved. The owning control keeps the state and
// calls these functions from its window procedure; its owner hears of steps through WM_VSCROLL
// (SB_LINEUP or SB_LINEDOWN, during a drag the further steps in the high word) and of the end
// of an interaction through SB_ENDSCROLL.
#pragma once
#include "platform/user/messages.h"

inline constexpr UINT SPIN_CURSOR_DRAG = 20496;
inline constexpr UINT_PTR SPIN_TIMER = 1;

#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_ENDSCROLL 8

struct SpinState {
  RECT field;      // the spin field in the control's client coordinates
  int pressed;     // an arrow is held
  int arrow;       // 0 up, 1 down
  int dragging;
  int inside;      // the pointer is inside the held arrow
  POINT last;      // the last drag position
  int interval;    // the repeat interval in ms, 0 before the first repeat
};

// Splits the field (bottom exclusive) into the up arrow, the strip and the down arrow.
void SpinSplitRect(const RECT* field, RECT* up, RECT* strip, RECT* down);
// A press at `point`: on the strip a drag starts; on an arrow the first step is made at once.
void SpinButtonTrack(HWND window, POINT point, SpinState* state);
// For WM_SETCURSOR and WM_MOUSEMOVE: the drag cursor over the strip (and while dragging),
// the arrow elsewhere; while dragging, a step whenever the pointer crossed half a strip height,
// followed by SB_ENDSCROLL when `endEachStep` is set.
void SpinButtonSetCursor(HWND window, HWND owner, POINT point, SpinState* state, int endEachStep);
// For WM_TIMER: the auto-repeat of a held arrow (timer SPIN_TIMER).
void SpinButtonTimer(HWND window, HWND owner, UINT_PTR timerId, SpinState* state);
// For the button's release and the loss of the capture: ends a press or a drag.
void SpinButtonRelease(HWND window, HWND owner, SpinState* state);
// For WM_PAINT: BeginPaint, the arrows raised (disabled when the window is) and the strip.
void SpinButtonDraw(HWND window, const RECT* field);
