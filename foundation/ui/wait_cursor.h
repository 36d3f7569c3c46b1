// The nested wait cursor of long operations: animated through the ten cursors 20512 to 20521 of
// the resource module, a frame at least every 100 ms while the operation calls
// WaitCursorAnimate. Every begin is paired with an end. GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT WAIT_CURSOR_FIRST = 20512;
inline constexpr int WAIT_FRAMES = 10;
inline constexpr DWORD WAIT_FRAME_MS = 100;

// Counted: the first start loads the cursors (a missing one is the system's wait cursor), the
// last WaitCursorFree destroys them. Frame and depth start at 0.
void WaitCursorInit();
void WaitCursorFree();
// Shows the wait cursor and answers the one shown before; the outermost begin keeps that one
// for the matching end. A begin more than WAIT_FRAME_MS after the last frame change (or after
// the clock ran backwards) starts again at frame 0.
HCURSOR WaitCursorBegin();
// The new depth; the outermost end shows the cursor of before again. At depth 0 nothing
// changes.
int WaitCursorEnd();
// Inside a begin, shows the next frame (after frame 9, frame 0) once WAIT_FRAME_MS have passed.
void WaitCursorAnimate();

// The state, for tests.
int WaitCursorFrame();
int WaitCursorDepth();
