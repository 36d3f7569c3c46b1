/*
 * Keeps a view rectangle in layout units and a client rectangle in pixels, and derives the scale
 * of each axis from the two whenever a point, a size or the zoom is asked for. Fits, zoom factors
 * and dragged rectangles compute a new view and pass it through Constrain; scrolling shifts the
 * view and holds it in the scroll range instead. Both ways set the mode to PVZ_FREE, so a fit
 * stores its own mode afterwards. ZoomIn and ZoomToWindowRect save the view before they change it,
 * for ZoomOut to return to. The corner order of the sheet rectangle decides which way each axis
 * runs.
 */
#include "print/preview/preview_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/gdi/dc.h"
#include "platform/user/scroll.h"

namespace {

// Largest magnitude of a scroll bar position; GetScrollDivisor scales layout coordinates down to
// stay within it.
constexpr int kScrollBound = 0x7fff;
// Range, page, position and the track position.
constexpr UINT kScrollMask = 23;
constexpr double kDefaultPixelsPerInch = 96.0;

// A double truncated toward zero into 32 bits, held to the range.
int32_t Trunc32(double v) {
  // NaN is the one value unequal to itself; it would pass through the clamp, and converting it to
  // an integer is undefined.
  if (!(v == v)) return 0;
  return int32_t(std::clamp(v, double(std::numeric_limits<int32_t>::min()),
                            double(std::numeric_limits<int32_t>::max())));
}

// Sums are formed in 64 bits and held here, so a view near the 32-bit limits sticks to them
// instead of wrapping round.
int32_t Clamp32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

// A rectangle with x0 < x1 and y0 < y1, whatever the orientation it came in.
struct Span {
  int64_t x0, y0, x1, y1;
};

Span Normalised(const PrnRect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

// True when x falls from left to right, as after SetMirrored on an ordinary sheet. The subtraction
// runs in 64 bits, so extreme corners cannot overflow.
bool ReversedX(const PrnRect& sheet) { return sheet.right - int64_t(sheet.left) < 0; }
// True for the usual sheet with y up, where top is greater than bottom.
bool ReversedY(const PrnRect& sheet) { return sheet.bottom - int64_t(sheet.top) < 0; }

}  // namespace

CPreviewZoomStep* CPreviewLayoutList::Pop() {
  return IsEmpty() ? nullptr : static_cast<CPreviewZoomStep*>(RemoveHead());
}

// Pop takes each step off the list before it is deleted, so the list does not hold a deleted step.
void CPreviewLayoutList::DeleteAll() {
  while (CPreviewZoomStep* step = Pop()) delete step;
}

// --- Conversions

bool CPreviewLayout::IsMapped() const {
  // The conversions divide by these four extents or by the scales made from them, so each one
  // checks this first.
  return client.right != client.left && client.bottom != client.top && view.right != view.left &&
         view.bottom != view.top;
}

POINT CPreviewLayout::LayoutToWindow(double x, double y) const {
  if (!IsMapped()) return {client.left, client.top};
  // The scales are signed. With client 0 to 800 and view -400000 to 400000, sx is 0.001 and x = 0
  // lands on pixel 400; a view whose top exceeds its bottom gives a negative sy, which turns y up
  // into y down.
  const double sx = double(client.right - client.left) / (double(view.right) - view.left);
  const double sy = double(client.bottom - client.top) / (double(view.bottom) - view.top);
  return {Trunc32(sx * (x - view.left) + client.left), Trunc32(sy * (y - view.top) + client.top)};
}

// Maps two opposite corners and does not sort them: a rectangle that runs against the view's
// direction comes out with left greater than right or top greater than bottom.
RECT CPreviewLayout::LayoutRectToWindow(const PrnRect& rect) const {
  const POINT a = LayoutToWindow(rect.left, rect.top);
  const POINT b = LayoutToWindow(rect.right, rect.bottom);
  return {a.x, a.y, b.x, b.y};
}

POINT CPreviewLayout::WindowToLayout(int x, int y) const {
  // Without a mapping the answer is the view's corner, in layout units.
  if (!IsMapped()) return {view.left, view.top};
  const double sx = double(client.right - client.left) / (double(view.right) - view.left);
  const double sy = double(client.bottom - client.top) / (double(view.bottom) - view.top);
  return {Trunc32((x - client.left) / sx + view.left), Trunc32((y - client.top) / sy + view.top)};
}

// Converts a distance, so no origin is added; the result keeps the sign of the axis, and a
// positive dy gives a negative value when y runs up.
POINT CPreviewLayout::WindowSizeToLayout(int dx, int dy) const {
  if (!IsMapped()) return {0, 0};
  const double sx = double(client.right - client.left) / (double(view.right) - view.left);
  const double sy = double(client.bottom - client.top) / (double(view.bottom) - view.top);
  return {Trunc32(dx / sx), Trunc32(dy / sy)};
}

double CPreviewLayout::GetZoom() const {
  if (!IsMapped() || baseScale == 0) return 0;
  // Measured on the x axis alone; the absolute value keeps the zoom positive for a mirrored view.
  return std::abs(double(client.right - client.left) / (double(view.right) - view.left) / baseScale);
}

// --- Set-up

void CPreviewLayout::Init(const RECT& rect, HDC dc, const PrnRect& limit, double zoomLimit) {
  client = rect;
  limitRect = limit;
  maxZoom = zoomLimit;
  valid = 1;
  // Without a device context, or when it reports no resolution, the default of 96 pixels an inch
  // applies; at 254000 units an inch that makes baseScale about 0.000378.
  const int ppi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
  baseScale = (ppi > 0 ? ppi : kDefaultPixelsPerInch) / PRN_UNITS_PER_INCH;
}

PrnRect CPreviewLayout::SheetLimit(const PrnRect& sheet) {
  // Signed extents that are positive for a sheet with y up; with the opposite order they turn
  // negative and the edges still move outward. A sheet from -100 to 100 has w = 200 and gets the
  // limit -6500 to 6500.
  const int64_t w = int64_t(sheet.right) - sheet.left, h = int64_t(sheet.top) - sheet.bottom;
  return {Clamp32(sheet.left - PVL_LIMIT_SHEETS * w), Clamp32(sheet.top + PVL_LIMIT_SHEETS * h),
          Clamp32(sheet.right + PVL_LIMIT_SHEETS * w), Clamp32(sheet.bottom - PVL_LIMIT_SHEETS * h)};
}

void CPreviewLayout::SetClientRect(const RECT& rect) {
  const int64_t oldW = client.right - client.left, oldH = client.bottom - client.top;
  const int64_t newW = rect.right - rect.left, newH = rect.bottom - rect.top;
  // While the window has no area the last view stays, to be refitted once it has one again.
  if (oldW && oldH && newW && newH) {
    // The view's extent changes in the same ratio as the client's, which keeps the scale: a window
    // going from 800 to 400 pixels shows half the width, from the same left edge.
    view.right = Trunc32(view.left + double(newW) / oldW * (double(view.right) - view.left));
    view.bottom = Trunc32(view.top + double(newH) / oldH * (double(view.bottom) - view.top));
  }
  // Must be stored before Refit, since the fits read the client's size and aspect ratio.
  client = rect;
  if (newW && newH) Refit();
}

void CPreviewLayout::SetMirrored(int flag) {
  if (flag == mirrored) return;
  mirrored = flag;
  view.left = -view.left;
  view.right = -view.right;
  // Exchanging the corners reverses the direction that ReversedX reads from the sheet, so later
  // fits and scrolling follow the mirrored x axis.
  for (PrnRect* r : {&sheetRect, &contentRect, &selectionRect, &limitRect}) std::swap(r->left, r->right);
}

void CPreviewLayout::CopyFrom(const CPreviewLayout& other) {
  valid = other.valid;
  view = other.view;
  client = other.client;
  mirrored = other.mirrored;
  zoomMode = other.zoomMode;
  baseScale = other.baseScale;
  sheetRect = other.sheetRect;
  contentRect = other.contentRect;
  selectionRect = other.selectionRect;
  limitRect = other.limitRect;
  maxZoom = other.maxZoom;
  fitMargin = other.fitMargin;
  // The steps belong to the other layout's list and would be deleted twice if they were shared.
  history.DeleteAll();
}

// --- Fits

int CPreviewLayout::FitTarget(const PrnRect& target, int mode, bool margin) {
  // An all-zero target means there is nothing to fit: the mode is kept for a later Refit, while
  // the view and the history stay.
  if (RectIsZero(&target)) {
    zoomMode = mode;
    return 0;
  }
  // Without a client area the mode waits for the next size.
  if (client.right != client.left && client.bottom != client.top) {
    if (margin)
      FitWithMargin(target, fitMargin);
    else
      SetViewRect(target);
  }
  // Has to follow the fit, because SetViewRect resets the mode to PVZ_FREE.
  zoomMode = mode;
  history.DeleteAll();
  return 1;
}

int CPreviewLayout::FitSheet() { return FitTarget(sheetRect, PVZ_SHEET, true); }

int CPreviewLayout::FitSheetWidth() {
  PrnRect line = sheetRect;
  // Collapsed to a line at mid-height, the target has no height of its own, so SetViewRect derives
  // the view's height from the width. The sum is taken in 64 bits to avoid overflow.
  line.top = line.bottom = int32_t((int64_t(sheetRect.top) + sheetRect.bottom) / 2);
  return FitTarget(line, PVZ_SHEET_WIDTH, true);
}

int CPreviewLayout::FitSheetHeight() {
  PrnRect line = sheetRect;
  // The counterpart for the height: a line without width makes SetViewRect derive the width from
  // the height.
  line.left = line.right = int32_t((int64_t(sheetRect.left) + sheetRect.right) / 2);
  return FitTarget(line, PVZ_SHEET_HEIGHT, true);
}

int CPreviewLayout::FitSelection() { return FitTarget(selectionRect, PVZ_SELECTION, false); }

int CPreviewLayout::FitContent() { return FitTarget(contentRect, PVZ_CONTENT, false); }

int CPreviewLayout::FitMode(int mode) {
  switch (mode) {
    case PVZ_SHEET: return FitSheet();
    case PVZ_SHEET_WIDTH: return FitSheetWidth();
    case PVZ_SHEET_HEIGHT: return FitSheetHeight();
    case PVZ_SELECTION: return FitSelection();
    case PVZ_CONTENT: return FitContent();
    default: return 1;
  }
}

int CPreviewLayout::Refit() { return FitMode(zoomMode); }

void CPreviewLayout::FitWithMargin(const PrnRect& rect, int margin) {
  // The margin is given in pixels, so the bare rectangle is fitted first to settle the scale at
  // which GrownByMargin converts it; the second call then fits the grown rectangle.
  SetViewRect(rect);
  SetViewRect(GrownByMargin(rect, margin));
}

PrnRect CPreviewLayout::GrownByMargin(const PrnRect& rect, int margin) const {
  // The layout extent of the margin at the current scale, one pixel more on the right and
  // bottom; signed as the view runs, so that it grows the rectangle whatever its orientation.
  const POINT near = WindowSizeToLayout(margin, margin);
  const POINT far = WindowSizeToLayout(margin + 1, margin + 1);
  return {Clamp32(int64_t(rect.left) - near.x), Clamp32(int64_t(rect.top) - near.y),
          Clamp32(int64_t(rect.right) + far.x), Clamp32(int64_t(rect.bottom) + far.y)};
}

// --- The view

void CPreviewLayout::SetViewRect(const PrnRect& rect) {
  const PrnRect before = view;
  view = rect;
  const double cw = client.right - client.left, ch = client.bottom - client.top;
  if (ch != 0) {
    const double g = std::abs(cw / ch);
    const double rw = double(rect.right) - rect.left, rh = double(rect.bottom) - rect.top;
    // A rectangle narrower than the client's shape is widened, otherwise it is heightened. For a
    // client of 800 by 400, g is 2: a 100 by 100 rectangle needs a width of 200, so each side
    // moves out by 50. The test on rh also avoids dividing by zero for a flat line.
    if (rh != 0 && std::abs(rw / rh) < g) {
      // The sign follows the sheet, so even a target without width yields a view that runs the
      // right way.
      const double width = std::abs(rh) * g * (ReversedX(sheetRect) ? -1 : 1);
      const int64_t grow = (int64_t(Trunc32(width)) - int64_t(rw)) / 2;
      view.left = Clamp32(view.left - grow);
      view.right = Clamp32(view.right + grow);
    } else {
      const double height = std::abs(rw) / g * (ReversedY(sheetRect) ? -1 : 1);
      const int64_t grow = (int64_t(Trunc32(height)) - int64_t(rh)) / 2;
      view.top = Clamp32(view.top - grow);
      view.bottom = Clamp32(view.bottom + grow);
    }
  }
  // A rectangle without extent would map nothing: the view stays.
  if (view.right == view.left || view.bottom == view.top) view = before;
  zoomMode = PVZ_FREE;
  Constrain();
}

void CPreviewLayout::ScaleView(double ratio, bool atLeast) {
  const int64_t w = int64_t(view.right) - view.left, h = int64_t(view.bottom) - view.top;
  // Each side grows by half the change, truncated; `atLeast` rounds away from zero instead, so
  // that the view does not stay short of the ratio.
  const auto grow = [&](int64_t extent) {
    if (!atLeast) return (int64_t(Trunc32(ratio * double(extent))) - extent) / 2;
    const double half = (ratio * double(extent) - double(extent)) / 2;
    return int64_t(half < 0 ? std::floor(half) : std::ceil(half));
  };
  const int64_t gw = grow(w), gh = grow(h);
  // Both ends move by the same signed amount, which keeps the centre in place. An extent of 1001
  // at ratio 1.1 gains 50 a side when truncated, 51 with atLeast.
  view = {Clamp32(view.left - gw), Clamp32(view.top - gh), Clamp32(view.right + gw),
          Clamp32(view.bottom + gh)};
}

void CPreviewLayout::ApplyZoom(double factor) {
  const double zoom = GetZoom();
  if (zoom <= 0 || !(factor > 0)) return;
  // The factor is an absolute zoom, not a multiplier: going from zoom 1 to 2 scales the view by
  // 0.5, so an extent of 1000 loses 250 at each end.
  ScaleView(zoom / factor, false);
  zoomMode = PVZ_FREE;
  Constrain();
}

int CPreviewLayout::Constrain() {
  if (!IsMapped()) return 1;
  const PrnRect before = view;
  // No closer than the largest zoom.
  if (GetZoom() > maxZoom && maxZoom > 0) ScaleView(GetZoom() / maxZoom, true);

  // Inside the limit: each cut keeps the view's aspect ratio.
  const Span L = Normalised(limitRect);
  Span V = Normalised(view);
  // Taken before any cut, so that the cuts below work to the same ratio.
  const double a = double(V.x1 - V.x0) / double(V.y1 - V.y0);
  const auto cutHeight = [&](int64_t cut) {
    // A cut in width takes the matching height, half from each end. With a = 2, a view 1200 by 600
    // that reaches 200 past the left limit loses 50 at top and bottom and ends as 1000 by 500.
    const int64_t d = int64_t(cut / a) / 2;
    V.y0 += d;
    V.y1 -= d;
  };
  const auto cutWidth = [&](int64_t cut) {
    const int64_t d = int64_t(cut * a) / 2;
    V.x0 += d;
    V.x1 -= d;
  };
  if (V.x0 < L.x0) {
    cutHeight(L.x0 - V.x0);
    V.x0 = L.x0;
  }
  if (V.x1 > L.x1) {
    cutHeight(V.x1 - L.x1);
    V.x1 = L.x1;
  }
  if (V.y0 < L.y0) {
    cutWidth(L.y0 - V.y0);
    V.y0 = L.y0;
  }
  if (V.y1 > L.y1) {
    cutWidth(V.y1 - L.y1);
    V.y1 = L.y1;
  }
  // A view cut away entirely keeps what it was.
  if (V.x1 <= V.x0 || V.y1 <= V.y0) {
    // Reached when the view lies outside the limit or the limit has no extent. This also undoes
    // the scaling to maxZoom above.
    view = before;
    return 0;
  }

  // Back in the sheet's orientation.
  const bool rx = ReversedX(sheetRect), ry = ReversedY(sheetRect);
  // The cuts worked on sorted edges; the corners go back in the sheet's order, or the picture
  // would flip.
  view.left = int32_t(rx ? V.x1 : V.x0);
  view.right = int32_t(rx ? V.x0 : V.x1);
  view.top = int32_t(ry ? V.y1 : V.y0);
  view.bottom = int32_t(ry ? V.y0 : V.y1);
  return view.left == before.left && view.top == before.top && view.right == before.right &&
         view.bottom == before.bottom;
}

// The mode is saved with the view, so that ZoomOut can apply a fit again at the window's present
// size. The list owns the new step.
void CPreviewLayout::PushHistory() { history.Push(new CPreviewZoomStep(view, zoomMode)); }

// --- Zooming

void CPreviewLayout::SetZoom(double factor) {
  ApplyZoom(factor);
  history.DeleteAll();
}

void CPreviewLayout::ZoomIn(const POINT* at) {
  PushHistory();
  if (at) {
    // The distance from the view's centre to the point: moving by it centres the view there before
    // the zoom, which keeps that centre.
    const int64_t dx = at->x - (int64_t(view.left) + view.right) / 2;
    const int64_t dy = at->y - (int64_t(view.top) + view.bottom) / 2;
    MoveView(dx, dy);
  }
  ApplyZoom(GetZoom() * PVL_ZOOM_IN_STEP);
}

int CPreviewLayout::ZoomOut() {
  // The step is off the list before it is used, since FitMode may empty the history and would
  // otherwise delete it; it is deleted here instead.
  CPreviewZoomStep* step = history.Pop();
  if (!step) {
    ApplyZoom(GetZoom() * 0.5);
    return 0;
  }
  if (step->zoomMode == PVZ_FREE)
    SetViewRect(step->view);
  else
    FitMode(step->zoomMode);
  delete step;
  return 1;
}

void CPreviewLayout::ZoomToWindowRect(const RECT& rect) {
  PushHistory();
  // Sorting the pixels first lets the user drag in any direction; the corners then come out in the
  // view's own orientation.
  const POINT a = WindowToLayout(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom));
  const POINT b = WindowToLayout(std::max(rect.left, rect.right), std::max(rect.top, rect.bottom));
  SetViewRect({a.x, a.y, b.x, b.y});
}

// --- Scrolling

void CPreviewLayout::GetScrollRange(PrnRect* out) const {
  Span R = Normalised(GrownByMargin(sheetRect, fitMargin));
  // A range narrower than the view lets it travel from one edge alignment to the other.
  const Span V = Normalised(view);
  const int64_t vw = V.x1 - V.x0, vh = V.y1 - V.y0;
  // With a range of 0 to 100 and a view 300 wide this gives -200 to 300, so the view's left edge
  // can travel from -200 to 0.
  if (R.x1 - R.x0 < vw) R = {R.x1 - vw, R.y0, R.x0 + vw, R.y1};
  if (R.y1 - R.y0 < vh) R = {R.x0, R.y1 - vh, R.x1, R.y0 + vh};
  *out = {Clamp32(R.x0), Clamp32(R.y1), Clamp32(R.x1), Clamp32(R.y0)};
}

int CPreviewLayout::GetScrollDivisor(int axis) const {
  PrnRect range;
  GetScrollRange(&range);
  const int64_t a = axis == PVL_AXIS_HORZ ? range.left : range.bottom;
  const int64_t b = axis == PVL_AXIS_HORZ ? range.right : range.top;
  const int64_t largest = std::max(std::abs(a), std::abs(b));
  // Adding one after the truncating division keeps the quotient within the bound: 1000000 / 32767
  // + 1 is 31, and 1000000 / 31 is 32258.
  return largest < kScrollBound ? 1 : int(largest / kScrollBound + 1);
}

void CPreviewLayout::GetScrollInfo(int axis, SCROLLINFO* info) const {
  PrnRect range;
  GetScrollRange(&range);
  const bool horizontal = axis == PVL_AXIS_HORZ;
  const bool reversed = horizontal ? ReversedX(sheetRect) : ReversedY(sheetRect);
  int64_t low = horizontal ? range.left : range.bottom;
  int64_t high = horizontal ? range.right : range.top;
  int64_t page = horizontal ? int64_t(view.right) - view.left : int64_t(view.bottom) - view.top;
  int64_t pos = horizontal ? view.left : view.top;
  // On a reversed axis the bar counts from the other end, its range as well.
  if (reversed) {
    page = -page;
    pos = -pos;
    // Negation reverses the order, so the ends are exchanged as well to keep nMin below nMax: -500
    // to 300 becomes -300 to 500.
    std::swap(low, high);
    low = -low;
    high = -high;
  }
  const int64_t d = GetScrollDivisor(axis);
  info->cbSize = sizeof(SCROLLINFO);
  info->fMask = kScrollMask;
  info->nMin = int(low / d);
  info->nMax = int(high / d);
  info->nPage = UINT(std::max<int64_t>(page / d, 0));
  info->nPos = int(pos / d);
}

void CPreviewLayout::ScrollTo(int axis, int position) {
  // Undoes the division in GetScrollInfo. The divisor comes from the current view and sheet, so
  // the position must belong to the same state; what the division truncated is lost.
  const int64_t b = int64_t(position) * GetScrollDivisor(axis);
  if (axis == PVL_AXIS_HORZ)
    MoveView((ReversedX(sheetRect) ? -b : b) - view.left, 0);
  else
    MoveView(0, (ReversedY(sheetRect) ? -b : b) - view.top);
  zoomMode = PVZ_FREE;
  KeepInScrollRange();
}

void CPreviewLayout::ScrollStep(int axis, int step) {
  const bool horizontal = axis == PVL_AXIS_HORZ;
  // Signed like the view, so stepping on moves towards its right or bottom edge whichever way the
  // axis runs.
  const int64_t extent =
      horizontal ? int64_t(view.right) - view.left : int64_t(view.bottom) - view.top;
  int64_t d;
  switch (step) {
    case PVL_LINE_BACK: d = -extent / 10; break;
    case PVL_PAGE_BACK: d = -extent / 2; break;
    case PVL_LINE_ON: d = extent / 10; break;
    case PVL_PAGE_ON: d = extent / 2; break;
    // An unknown step leaves the view and the fit mode untouched.
    default: return;
  }
  if (horizontal)
    MoveView(d, 0);
  else
    MoveView(0, d);
  zoomMode = PVZ_FREE;
  KeepInScrollRange();
}

int CPreviewLayout::KeepInScrollRange() {
  PrnRect range;
  GetScrollRange(&range);
  const Span R = Normalised(range), V = Normalised(view);
  int64_t dx = 0, dy = 0;
  // One correction per axis is enough, because GetScrollRange never returns a range smaller than
  // the view.
  if (V.x0 < R.x0)
    dx = R.x0 - V.x0;
  else if (V.x1 > R.x1)
    dx = R.x1 - V.x1;
  if (V.y0 < R.y0)
    dy = R.y0 - V.y0;
  else if (V.y1 > R.y1)
    dy = R.y1 - V.y1;
  MoveView(dx, dy);
  return dx == 0 && dy == 0;
}

void CPreviewLayout::MoveView(int64_t dx, int64_t dy) {
  // Shifts without any limit but the 32-bit one; callers follow with KeepInScrollRange or a zoom
  // that constrains the view.
  view = {Clamp32(view.left + dx), Clamp32(view.top + dy), Clamp32(view.right + dx),
          Clamp32(view.bottom + dy)};
}
