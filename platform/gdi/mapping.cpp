/*
 * Converts points, lengths and rectangles between a context's logical units and pixels, and
 * changes the mapping state behind that. The state is the mode plus the window and viewport
 * origins and extents in DcState; the public setters and getters hand a pointer to the wanted
 * member to a few shared helpers, while the Dc functions only read it. Conversions divide by an
 * extent, so extents must stay nonzero: SetExtent refuses zeros and FixIsotropic never rounds one
 * down to zero. Choose the mode first, because new extents are ignored outside MM_ISOTROPIC and
 * MM_ANISOTROPIC.
 */
#include "platform/gdi/mapping.h"

#include <cmath>
#include <cstdlib>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_internal.h"

namespace {

// a x b / c rounded half away from zero.
int ScaleRound(int64_t a, int64_t b, int64_t c) {
  // Integer division truncates towards zero, so the rounding is done on magnitudes and the sign
  // put back: 5 x 1 / 2 gives (5 + 1) / 2 = 3, and -5 x 1 / 2 gives -3. c must not be zero.
  const int64_t p = a * b;
  const bool negative = (p < 0) != (c < 0);
  const int64_t ap = p < 0 ? -p : p, ac = c < 0 ? -c : c;
  const int64_t q = (ap + ac / 2) / ac;
  return static_cast<int>(negative ? -q : q);
}

bool HasExtents(int mode) { return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC; }

// In MM_ISOTROPIC the larger viewport scale is brought down to the smaller one.
void FixIsotropic(DcState& st) {
  // The shrunken value replaces the stored viewport extent, so later calls start from it: a 200 x
  // 200 viewport becomes 100 x 200 under a 100 x 200 window, and a 100 x 100 window then makes it
  // 100 x 100.
  if (st.mapMode != MM_ISOTROPIC) return;
  const double xdim = std::fabs(static_cast<double>(st.viewportExt.x) / st.windowExt.x);
  const double ydim = std::fabs(static_cast<double>(st.viewportExt.y) / st.windowExt.y);
  if (xdim > ydim) {
    // An extent that rounds to 0 becomes 1 or -1, which keeps the axis direction and leaves
    // DcToLogical a nonzero divisor.
    const int sign = st.viewportExt.x >= 0 ? 1 : -1;
    st.viewportExt.x = static_cast<int>(std::floor(st.viewportExt.x * ydim / xdim + 0.5));
    if (st.viewportExt.x == 0) st.viewportExt.x = sign;
  } else if (ydim > xdim) {
    const int sign = st.viewportExt.y >= 0 ? 1 : -1;
    st.viewportExt.y = static_cast<int>(std::floor(st.viewportExt.y * xdim / ydim + 0.5));
    if (st.viewportExt.y == 0) st.viewportExt.y = sign;
  }
}

BOOL SetPoint(HDC dc, POINT DcState::*field, int x, int y, LPPOINT previous, bool offset) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return FALSE;
  POINT& p = d->st.*field;
  if (previous) *previous = p;
  p = offset ? POINT{p.x + x, p.y + y} : POINT{x, y};
  return TRUE;
}

BOOL SetExtent(HDC dc, POINT DcState::*field, int x, int y, LPSIZE previous) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return FALSE;
  POINT& p = d->st.*field;
  if (previous) *previous = {p.x, p.y};
  // The old extent has been reported by now, even if the new one is ignored or refused.
  if (!HasExtents(d->st.mapMode)) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  p = {x, y};
  FixIsotropic(d->st);
  return TRUE;
}

BOOL ScaleExtent(HDC dc, POINT DcState::*field, int xNum, int xDenom, int yNum, int yDenom,
                 LPSIZE previous) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || xDenom == 0 || yDenom == 0) return FALSE;
  // The quotients truncate towards zero: 100 x 1 / 3 gives 33, but 1 x 1 / 2 gives 0, which
  // SetExtent refuses in the two settable modes.
  const POINT p = d->st.*field;
  return SetExtent(dc, field, static_cast<int>(int64_t{p.x} * xNum / xDenom),
                   static_cast<int>(int64_t{p.y} * yNum / yDenom), previous);
}

// Only x is tested for null, since callers pass two members of one structure they have already
// checked.
BOOL GetPoint(HDC dc, POINT DcState::*field, LONG* x, LONG* y) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || x == nullptr) return FALSE;
  *x = (d->st.*field).x;
  *y = (d->st.*field).y;
  return TRUE;
}

}  // namespace

int SetMapMode(HDC dc, int mode) {
  DeviceContext* d = DcGet(dc);
  // 0 is not a mode, so it can signal failure; the state is then unchanged.
  if (d == nullptr || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  DcState& st = d->st;
  const int previous = st.mapMode;
  st.mapMode = mode;
  // The fixed modes: units per inch against the screen's pixels per inch, y upwards.
  int unitsPerInch = 0;
  switch (mode) {
    // DcToLogical and the length functions have no branch for MM_TEXT and rely on these unit
    // extents to scale by one.
    case MM_TEXT:
      st.windowExt = {1, 1};
      st.viewportExt = {1, 1};
      break;
    case MM_LOMETRIC: unitsPerInch = 254; break;
    case MM_HIMETRIC: unitsPerInch = 2540; break;
    case MM_LOENGLISH: unitsPerInch = 100; break;
    case MM_HIENGLISH: unitsPerInch = 1000; break;
    case MM_TWIPS: unitsPerInch = 1440; break;
    case MM_ISOTROPIC: FixIsotropic(st); break;
    // MM_ANISOTROPIC keeps the extents the previous mode left, such as 254 to 96 with y upwards
    // after MM_LOMETRIC, until new ones are set.
    default: break;
  }
  if (unitsPerInch) {
    st.windowExt = {unitsPerInch, unitsPerInch};
    st.viewportExt = {SCREEN_LOGPIXELS, -SCREEN_LOGPIXELS};
  }
  return previous;
}

int GetMapMode(HDC dc) { return DcStateOf(dc, &DcState::mapMode, 0); }

BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous) {
  return SetExtent(dc, &DcState::windowExt, x, y, previous);
}
BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous) {
  return SetExtent(dc, &DcState::viewportExt, x, y, previous);
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return SetPoint(dc, &DcState::windowOrg, x, y, previous, false);
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return SetPoint(dc, &DcState::viewportOrg, x, y, previous, false);
}
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
  return SetPoint(dc, &DcState::windowOrg, dx, dy, previous, true);
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
  return SetPoint(dc, &DcState::viewportOrg, dx, dy, previous, true);
}
BOOL ScaleWindowExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous) {
  return ScaleExtent(dc, &DcState::windowExt, xNum, xDenom, yNum, yDenom, previous);
}
BOOL ScaleViewportExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous) {
  return ScaleExtent(dc, &DcState::viewportExt, xNum, xDenom, yNum, yDenom, previous);
}
BOOL GetWindowExtEx(HDC dc, LPSIZE size) {
  return size ? GetPoint(dc, &DcState::windowExt, &size->cx, &size->cy) : FALSE;
}
BOOL GetViewportExtEx(HDC dc, LPSIZE size) {
  return size ? GetPoint(dc, &DcState::viewportExt, &size->cx, &size->cy) : FALSE;
}
BOOL GetWindowOrgEx(HDC dc, LPPOINT origin) {
  return origin ? GetPoint(dc, &DcState::windowOrg, &origin->x, &origin->y) : FALSE;
}
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) {
  return origin ? GetPoint(dc, &DcState::viewportOrg, &origin->x, &origin->y) : FALSE;
}

// These device coordinates leave out dc->origin, which DcToSurface adds. A null array passes when
// there is nothing to convert.
BOOL LPtoDP(HDC dc, LPPOINT points, int count) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || (points == nullptr && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = DcToDevice(d, points[i].x, points[i].y);
  return TRUE;
}

BOOL DPtoLP(HDC dc, LPPOINT points, int count) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || (points == nullptr && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = DcToLogical(d, points[i].x, points[i].y);
  return TRUE;
}

POINT DcToDevice(const DeviceContext* dc, int x, int y) {
  const DcState& st = dc->st;
  if (st.mapMode == MM_TEXT)
    return {x - st.windowOrg.x + st.viewportOrg.x, y - st.windowOrg.y + st.viewportOrg.y};
  // One origin comes off before scaling and the other goes on after it: in MM_LOENGLISH with zero
  // origins, y = 50 gives 50 x -96 / 100 = -48.
  return {ScaleRound(int64_t{x} - st.windowOrg.x, st.viewportExt.x, st.windowExt.x) +
              st.viewportOrg.x,
          ScaleRound(int64_t{y} - st.windowOrg.y, st.viewportExt.y, st.windowExt.y) +
              st.viewportOrg.y};
}

POINT DcToSurface(const DeviceContext* dc, int x, int y) {
  const POINT p = DcToDevice(dc, x, y);
  return {p.x + dc->origin.x, p.y + dc->origin.y};
}

POINT DcToLogical(const DeviceContext* dc, int x, int y) {
  const DcState& st = dc->st;
  // The extents swap roles here, and rounding makes the way back inexact: in MM_TWIPS 15 units
  // make a pixel, so x = 8 maps to pixel 1, which maps back to 15.
  return {ScaleRound(int64_t{x} - st.viewportOrg.x, st.windowExt.x, st.viewportExt.x) +
              st.windowOrg.x,
          ScaleRound(int64_t{y} - st.viewportOrg.y, st.windowExt.y, st.viewportExt.y) +
              st.windowOrg.y};
}

// Lengths ignore the origins but keep the sign of the scale: in MM_LOMETRIC DcScaleY turns 254
// into -96.
int DcScaleX(const DeviceContext* dc, int dx) {
  return ScaleRound(dx, dc->st.viewportExt.x, dc->st.windowExt.x);
}
int DcScaleY(const DeviceContext* dc, int dy) {
  return ScaleRound(dy, dc->st.viewportExt.y, dc->st.windowExt.y);
}
int DcUnscaleX(const DeviceContext* dc, int dx) {
  return ScaleRound(dx, dc->st.windowExt.x, dc->st.viewportExt.x);
}
int DcUnscaleY(const DeviceContext* dc, int dy) {
  return ScaleRound(dy, dc->st.windowExt.y, dc->st.viewportExt.y);
}

RECT DcRectToSurface(const DeviceContext* dc, const RECT& r) {
  const POINT a = DcToSurface(dc, r.left, r.top);
  const POINT b = DcToSurface(dc, r.right, r.bottom);
  // The corners are reordered because an upward y axis or a negative extent swaps them; the result
  // has left <= right and top <= bottom.
  return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x < b.x ? b.x : a.x,
          a.y < b.y ? b.y : a.y};
}
