/*
 * Keeps the record behind a set of rulers: the caller's settings, the place of the windows and the
 * start of a drag. Units, scale, origin and label settings are only stored, and show after
 * RulerInvalidate or RulerRedraw. Resizing ends in a layout, which holds the crossing of the
 * rulers inside the reference window and moves the windows to it. dragState decides which feedback
 * is on screen, so tracking works only in state 1 and a drag first removes the indicator. The
 * functions taking a record accept null and then change nothing in it, returning zero values or
 * leaving the output alone.
 */
#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/units.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "ui/controls/ruler_internal.h"

namespace {

// The largest count RulerTickHeight has a table for; a step of 80 pixels split 16 ways still
// leaves 5, above RULER_P1.
constexpr int FIXED_SUBDIVISIONS_MAX = 16;

// The same numbers are kept in dragSource, where the drag feedback reads them.
HWND WindowOfSource(const RulerState* s, int source) {
  switch (source) {
    case 1: return s->horzWnd;
    case 2: return s->vertWnd;
    case 3: return s->cornerWnd;
    default: return 0;
  }
}

void CopyColumns(RulerColumns* to, const RulerColumnsIn& from) {
  // A count out of range is cut to fit, not refused. When no pairs are given the count stays and
  // the pairs are zero.
  const int count = std::clamp<int32_t>(from.count, 0, RULER_MAX_COLUMNS);
  *to = {};
  to->count = count;
  to->equalWidths = from.equalWidths;
  for (int i = 0; i < count && from.pairs; ++i) {
    to->pairs[i][0] = from.pairs[i][0];
    to->pairs[i][1] = from.pairs[i][1];
  }
}

RulerColumnsCopy ShortCopy(const RulerColumns& from) {
  RulerColumnsCopy c = {};
  c.count = std::min<int32_t>(from.count, RULER_COPY_COLUMNS);
  c.equalWidths = from.equalWidths;
  // Copies the whole short array whatever the count, as slots past the count were zeroed by
  // CopyColumns. The source must have at least RULER_COPY_COLUMNS slots.
  for (int i = 0; i < RULER_COPY_COLUMNS; ++i) {
    c.pairs[i][0] = from.pairs[i][0];
    c.pairs[i][1] = from.pairs[i][1];
  }
  return c;
}

// The window's rect in its parent's client coordinates.
RECT PlacedRect(HWND window) {
  RECT r = {0, 0, 0, 0};
  ::GetWindowRect(window, &r);
  ::MapWindowPoints(0, ::GetParent(window), (POINT*)&r, 2);
  return r;
}

// A window of 0 is passed over, so RulerLayout need not test for the corner.
void MoveTo(HWND window, int x, int y) {
  if (window) ::SetWindowPos(window, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Returns null when memory runs out. The caller owns the record and ends it with RulerFree; until
// then it counts as live and keeps the shared metrics from being freed.
RulerState* RulerCreate() {
  auto* s = new (std::nothrow) RulerState{};
  if (s == nullptr) return nullptr;
  s->resolutionX = s->resolutionY = UNIT_DEFAULT_RESOLUTION;
  s->scaleX = s->scaleY = 1.0;
  s->unitV = s->unitH = UNIT_INCH;
  s->trackPt = RULER_NO_POINT;
  s->drawnTrackPt = RULER_NO_POINT;  // nothing drawn yet
  s->labelStyle = 2;
  ++g_rulerMetrics.liveStates;
  return s;
}

// Only the record goes. Its windows write to it while they are destroyed, so RulerDestroyWindows
// belongs before this call.
void RulerFree(RulerState* state) {
  if (state == nullptr) return;
  delete state;
  --g_rulerMetrics.liveStates;
}

RulerState* RulerSetOwnerWnd(RulerState* state, HWND window) {
  if (state) state->ownerWnd = window;
  return state;
}

RulerState* RulerSetReferenceWnd(RulerState* state, HWND window) {
  if (state) state->referenceWnd = window;
  return state;
}

void RulerSetNotify(RulerState* state, HWND window, int id) {
  if (state == nullptr) return;
  state->notifyWnd = window;
  // An id of 0 keeps the earlier one, so the window can be changed alone.
  if (id != 0) state->ctrlId = id;
}

void RulerSetUnits(RulerState* state, int unit, int flags) {
  if (state == nullptr) return;
  // An axis without a window keeps its unit, so the windows must exist before units are set.
  if ((flags & RULER_FLAG_HORZ) && state->horzWnd) state->unitH = unit;
  if ((flags & RULER_FLAG_VERT) && state->vertWnd) state->unitV = unit;
}

void RulerSetResolution(RulerState* state, double x, double y) {
  if (state == nullptr) return;
  // Values below 1, zero and negative ones included, select the default.
  state->resolutionX = x < 1.0 ? UNIT_DEFAULT_RESOLUTION : x;
  state->resolutionY = y < 1.0 ? UNIT_DEFAULT_RESOLUTION : y;
}

void RulerSetScale(RulerState* state, double x, double y) {
  if (state == nullptr) return;
  // A scale below RULER_S0 is stored too; the ruler is then painted without ticks or labels.
  state->scaleX = x;
  state->scaleY = y;
}

void RulerSetOrigin(RulerState* state, double x, double y, int flags) {
  if (state == nullptr) return;
  if (flags & RULER_FLAG_HORZ) state->originX = x;
  if (flags & RULER_FLAG_VERT) state->originY = y;
}

void RulerSetOriginFromDrop(RulerState* state, POINT point, int flags) {
  if (state == nullptr) return;
  // The axes are crossed compared with RulerSetOrigin: the horizontal ruler is placed by its y, as
  // in RulerLayout, so a drop of it sets the vertical origin.
  if (flags & RULER_FLAG_HORZ) state->originY = point.y;
  if (flags & RULER_FLAG_VERT) state->originX = point.x;
}

void RulerGetOrigin(const RulerState* state, POINT* out) {
  if (state == nullptr) return;
  // Rounds halves away from zero, so 10.5 gives 11; RulerGetOriginExact keeps the fraction.
  out->x = (LONG)std::lround(state->originX);
  out->y = (LONG)std::lround(state->originY);
}

void RulerGetOriginExact(const RulerState* state, double* x, double* y) {
  if (state == nullptr) return;
  *x = state->originX;
  *y = state->originY;
}

void RulerSetLabelStyle(RulerState* state, int style) {
  if (state && style >= 0 && style <= 2) state->labelStyle = style;
}
int RulerGetLabelStyle(const RulerState* state) { return state ? state->labelStyle : 0; }

void RulerSetSubdivisions(RulerState* state, int count) {
  // 0 returns to the count that RulerSubdivisionsForUnit picks; a count outside 0 to 16 leaves the
  // old one in place.
  if (state && count >= 0 && count <= FIXED_SUBDIVISIONS_MAX) state->fixedSubdivisions = count;
}
int RulerGetSubdivisions(const RulerState* state) { return state ? state->fixedSubdivisions : 0; }

RulerState* RulerSetMenuVariant(RulerState* state, int variant) {
  if (state) state->menuVariant = variant;
  return state;
}

void RulerSetHorzColumns(RulerState* state, const RulerColumnsIn& columns) {
  if (state) CopyColumns(&state->horzColumns, columns);
}
void RulerSetVertColumns(RulerState* state, const RulerColumnsIn& columns) {
  if (state) CopyColumns(&state->vertColumns, columns);
}
RulerColumnsCopy RulerCopyHorzColumns(const RulerState* state) {
  return state ? ShortCopy(state->horzColumns) : RulerColumnsCopy{};
}
RulerColumnsCopy RulerCopyVertColumns(const RulerState* state) {
  return state ? ShortCopy(state->vertColumns) : RulerColumnsCopy{};
}

void RulerInvalidate(RulerState* state, int flags) {
  if (state == nullptr) return;
  // The corner is repainted with either ruler. No erasing is asked for, because painting starts by
  // filling the whole client area.
  if (flags && state->cornerWnd) ::InvalidateRect(state->cornerWnd, nullptr, FALSE);
  if ((flags & RULER_FLAG_VERT) && state->vertWnd) ::InvalidateRect(state->vertWnd, nullptr, FALSE);
  if ((flags & RULER_FLAG_HORZ) && state->horzWnd) ::InvalidateRect(state->horzWnd, nullptr, FALSE);
}

// Unlike RulerInvalidate, this has the windows painted before it returns.
void RulerRedraw(RulerState* state, int flags, BOOL erase) {
  if (state == nullptr) return;
  const HWND windows[] = {flags ? state->cornerWnd : 0,
                          (flags & RULER_FLAG_VERT) ? state->vertWnd : 0,
                          (flags & RULER_FLAG_HORZ) ? state->horzWnd : 0};
  for (HWND w : windows) {
    if (w == 0) continue;
    ::InvalidateRect(w, nullptr, erase);
    ::UpdateWindow(w);
  }
}

// Returns 1 when at least one window was shown or hidden. Showing does not activate a window.
int RulerShow(RulerState* state, int flags, BOOL show) {
  if (state == nullptr) return 0;
  if (!state->horzWnd && !state->vertWnd && !state->cornerWnd) {
    // With no windows there is nothing to track or drag, so the state is reset as well.
    state->dragState = 0;
    return 0;
  }
  int touched = 0;
  const HWND windows[] = {(flags & RULER_FLAG_HORZ) ? state->horzWnd : 0,
                          (flags & RULER_FLAG_VERT) ? state->vertWnd : 0,
                          flags ? state->cornerWnd : 0};
  for (HWND w : windows) {
    if (w == 0) continue;
    ::ShowWindow(w, show ? SW_SHOWNA : SW_HIDE);
    touched = 1;
  }
  return touched;
}

void RulerDestroyWindows(RulerState* state, int flags) {
  if (state == nullptr) return;
  // Each window forgets itself in the record as it goes.
  if ((flags & RULER_FLAG_HORZ) && state->horzWnd) ::DestroyWindow(state->horzWnd);
  if ((flags & RULER_FLAG_VERT) && state->vertWnd) ::DestroyWindow(state->vertWnd);
  // Relies on DestroyWindow having cleared the handles above. The corner and the drag state stay
  // as long as one ruler does, so destroying only the horizontal one leaves both.
  if (!state->horzWnd && !state->vertWnd) {
    if (state->cornerWnd) ::DestroyWindow(state->cornerWnd);
    state->dragState = 0;
  }
}

void RulerGetWindowRect(const RulerState* state, int which, RECT* out) {
  *out = {0, 0, 0, 0};
  if (state == nullptr) return;
  // 2 gives just the corner's size, placed at 0, 0. For 0, the vertical ruler, and 1, the
  // horizontal one, the rect is in screen coordinates; a missing window or another number leaves
  // it empty.
  if (which == 2) {
    *out = {0, 0, g_rulerMetrics.thickness, g_rulerMetrics.thickness};
    return;
  }
  const HWND w = which == 0 ? state->vertWnd : which == 1 ? state->horzWnd : 0;
  if (w) ::GetWindowRect(w, out);
}

void RulerResize(RulerState* state, int flags) {
  if (state == nullptr || state->referenceWnd == 0) return;
  RECT ref;
  ::GetClientRect(state->referenceWnd, &ref);
  const int t = g_rulerMetrics.thickness;
  const UINT how = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  if (state->horzWnd) ::SetWindowPos(state->horzWnd, 0, 0, 0, ref.right - ref.left, t, how);
  if (state->vertWnd) ::SetWindowPos(state->vertWnd, 0, 0, 0, t, ref.bottom - ref.top, how);
  if (state->cornerWnd) ::SetWindowPos(state->cornerWnd, 0, 0, 0, t, t, how);
  RulerInvalidate(state, flags);
  // Passing the old crossing back in pulls it inside an area that shrank: y = 250 in an area 200
  // high with thickness 23 becomes 200 - 23 + 1 = 178.
  RulerLayout(state, state->crossing, RULER_FLAG_BOTH);
}

void RulerLayout(RulerState* state, POINT point, int flags) {
  if (state == nullptr) return;
  RECT ref = {0, 0, 0, 0};
  if (state->referenceWnd) ::GetClientRect(state->referenceWnd, &ref);
  const int w = g_rulerMetrics.thickness, h = g_rulerMetrics.thickness;
  POINT at = state->crossing;
  // The horizontal ruler is placed by its y and the vertical one by its x; an axis not in `flags`
  // keeps its part of the crossing.
  if (flags & RULER_FLAG_HORZ) at.y = point.y;
  if (flags & RULER_FLAG_VERT) at.x = point.x;
  // The outer max wins when the area is smaller than a ruler, which keeps the left or top edge in
  // view.
  at.x = std::max<LONG>(ref.left, std::min<LONG>(ref.right - w + 1, at.x));
  at.y = std::max<LONG>(ref.top, std::min<LONG>(ref.bottom - h + 1, at.y));
  POINT corner = {at.x, at.y};
  if (state->cornerWnd) {
    // The corner starts from where it stands and follows only an axis whose ruler moves, so its
    // other coordinate is kept.
    const RECT now = PlacedRect(state->cornerWnd);
    corner = {now.left, now.top};
  }
  if ((flags & RULER_FLAG_HORZ) && state->horzWnd) {
    MoveTo(state->horzWnd, ref.left, at.y);
    corner.y = at.y;
  }
  if ((flags & RULER_FLAG_VERT) && state->vertWnd) {
    MoveTo(state->vertWnd, at.x, ref.top);
    corner.x = at.x;
  }
  if (flags) MoveTo(state->cornerWnd, corner.x, corner.y);
  // Stored after the limits were applied, even when no window moved, and used as the start of the
  // next layout.
  state->crossing = at;
  RulerInvalidate(state, RULER_FLAG_BOTH);
}

void RulerGetCrossing(const RulerState* state, POINT* out, int flags) {
  if (state == nullptr) return;
  // A coordinate whose ruler has no window is left as the caller set it, so `out` should hold a
  // value beforehand.
  if ((flags & RULER_FLAG_HORZ) && state->horzWnd) out->y = state->crossing.y;
  if ((flags & RULER_FLAG_VERT) && state->vertWnd) out->x = state->crossing.x;
}

void RulerTrackPoint(RulerState* state, POINT point) {
  // During a drag trackPt is the point of the drag's lines, which an indicator position must not
  // replace.
  if (state == nullptr || state->dragState != 1) return;
  state->trackPt = point;
  RulerUpdateFeedback(state, RULER_FLAG_BOTH);
}

// A source without a window or an unknown kind returns before capture or state is touched.
void RulerBeginDrag(RulerState* state, int kind, int source, const POINT* point) {
  if (state == nullptr) return;
  const HWND window = WindowOfSource(state, source);
  if (window == 0) return;
  int armed;
  switch (kind) {
    case RULER_DRAG_LINE: armed = 3; break;
    case RULER_DRAG_MOVE: armed = 5; break;
    case RULER_DRAG_CROSS: armed = 17; break;
    default: return;
  }
  // The indicator goes before the drag draws its own feedback.
  if (state->dragState == 1) {
    // Done while dragState is still 1, since RulerUpdateFeedback picks the shape to erase by it.
    // The drawn point is then empty, and the drag starts with nothing to take away.
    state->trackPt = RULER_NO_POINT;
    RulerUpdateFeedback(state, RULER_FLAG_BOTH);
  }
  ::SetCapture(window);
  state->dragState = armed;
  state->dragSource = source;
  // pressPt is in the owner's client coordinates: a given point must already be, while the cursor
  // position is converted.
  if (point) {
    state->pressPt = *point;
  } else {
    ::GetCursorPos(&state->pressPt);
    ::ScreenToClient(state->ownerWnd, &state->pressPt);
  }
}

void RulerGetDropPoint(const RulerState* state, POINT* out) {
  if (state) *out = state->dropPt;
}
void RulerGetRawDropPoint(const RulerState* state, POINT* out) {
  if (state) *out = state->rawDropPt;
}
int RulerGetNotifyValue(const RulerState* state) { return state ? state->notifyValue : 0; }
