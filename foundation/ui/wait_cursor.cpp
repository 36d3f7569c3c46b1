/*
 * Shows an animated wait cursor for nested operations, with all state in g_wait. Begin and end
 * move a depth count, and the outermost pair saves and restores the earlier cursor. Animation has
 * no timer: it advances only when the running operation calls in and FrameDue agrees.
 */
#include "foundation/ui/wait_cursor.h"

#include "foundation/res_module.h"
#include "platform/base/tick.h"
#include "platform/user/cursor.h"

namespace {

constexpr bool WAIT_ANIMATED = true;

struct WaitState {
  HCURSOR cursors[WAIT_FRAMES] = {};
  bool loaded[WAIT_FRAMES] = {};  // loaded here (not a system cursor)
  int frame = 0;
  DWORD lastTick = 0;
  int depth = 0;
  HCURSOR saved = 0;
  int starts = 0;
};

WaitState g_wait;

// Whether the clock ran backwards or a frame's time passed since the last change; the tick
// becomes the last change when it did.
bool FrameDue() {
  const DWORD now = GetTickCount();
  // With lastTick 1000, tick 1100 is not yet due and 1101 is; tick 50, after the counter wrapped,
  // is due at once.
  if (now >= g_wait.lastTick && now - g_wait.lastTick <= WAIT_FRAME_MS) return false;
  g_wait.lastTick = now;
  return true;
}

HCURSOR Shown() { return SetCursor(g_wait.cursors[g_wait.frame]); }

}  // namespace

void WaitCursorInit() {
  if (g_wait.starts++ == 0) {
    const int frames = WAIT_ANIMATED ? WAIT_FRAMES : 1;
    for (int i = 0; i < frames; ++i) {
      g_wait.cursors[i] =
          WAIT_ANIMATED ? LoadCursorA(g_resModule, MAKEINTRESOURCEA(WAIT_CURSOR_FIRST + i)) : 0;
      g_wait.loaded[i] = g_wait.cursors[i] != 0;
      if (!g_wait.loaded[i]) g_wait.cursors[i] = LoadCursorA(0, IDC_WAIT);
    }
  }
  g_wait.frame = 0;
  g_wait.depth = 0;
}

void WaitCursorFree() {
  if (g_wait.starts <= 0 || --g_wait.starts > 0) return;
  for (int i = 0; i < WAIT_FRAMES; ++i) {
    // The system's wait cursor is shared, so only cursors loaded from the module are destroyed.
    if (g_wait.loaded[i]) DestroyCursor(g_wait.cursors[i]);
    g_wait.cursors[i] = 0;
    g_wait.loaded[i] = false;
  }
}

HCURSOR WaitCursorBegin() {
  g_wait.depth = g_wait.depth <= 0 ? 1 : g_wait.depth + 1;
  // Begins in quick succession keep the current frame, so the animation does not jump back to 0.
  if (!WAIT_ANIMATED || FrameDue()) g_wait.frame = 0;
  const HCURSOR before = Shown();
  // A nested begin gets the wait cursor itself as the earlier one; saving that would leave it
  // showing after the last end.
  if (g_wait.depth == 1) g_wait.saved = before;
  return before;
}

int WaitCursorEnd() {
  if (g_wait.depth <= 0) {
    g_wait.depth = 0;
    return 0;
  }
  if (--g_wait.depth == 0) SetCursor(g_wait.saved);
  return g_wait.depth;
}

void WaitCursorAnimate() {
  if (!WAIT_ANIMATED || g_wait.depth <= 0 || !FrameDue()) return;
  g_wait.frame = (g_wait.frame + 1) % WAIT_FRAMES;
  Shown();
}

int WaitCursorFrame() { return g_wait.frame; }
int WaitCursorDepth() { return g_wait.depth; }
