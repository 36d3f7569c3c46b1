/*
 * Plain arithmetic on rectangles, points and flags, with no window calls and no state kept between
 * calls. The children are placed around the view rectangle, which in turn depends on the ruler
 * crossing, clamped by its own function. Hit testing works in pixels with corners in either order,
 * while the margin drag works in layout units with y up, so the caller converts between the two.
 */
#include "print/preview/ui/client_geometry.h"

#include <algorithm>
#include <cstdlib>

#include "platform/user/scroll.h"
#include "ui/controls/ruler.h"

namespace {

constexpr int MARGIN_SLACK = 2;
constexpr int BAND_ZOOM_PIXELS = 5;
// Handle bits in window orientation.
constexpr int32_t EDGE_BOTTOM = 1, EDGE_RIGHT = 2, EDGE_TOP = 4, EDGE_LEFT = 8;

bool Near(int32_t a, int32_t line) { return std::abs(a - line) <= MARGIN_SLACK; }
// Takes p and q in either order, so a rectangle whose corners were swapped by the conversion to
// pixels still hits.
bool Within(int32_t a, int32_t p, int32_t q) { return a >= std::min(p, q) && a <= std::max(p, q); }

// One margin line moved by d, with the line opposite it: Shift alone moves that one the other
// way, Alt the same way. `before` tells that the line stays below the other (left of it, or
// under it with y up); with Shift a line that crosses the centre brings the pair onto it, one
// unit apart, and otherwise the line stops one unit short of the other.
void DragLine(LONG* line, LONG* other, LONG d, LONG centre, bool before, bool shift, bool alt) {
  *line += d;
  if (shift && !alt) *other -= d;
  if (alt) *other += d;
  // With left 0, right 100, centre 50 and d 60 under Shift, the left line reaches 60 and the right
  // one 40; both have crossed, so they end at 50 and 51.
  if (shift && (before ? *line > centre : *line < centre)) {
    *line = before ? centre : centre + 1;
    *other = before ? centre + 1 : centre;
  }
  *line = before ? std::min(*line, *other - 1) : std::max(*line, *other + 1);
}

}  // namespace

RECT PreviewViewRect(const RECT& client, const PreviewViewMetrics& m) {
  RECT v = client;
  if (m.fullScreen) return v;
  if (m.rulersShown) {
    // A ruler takes room only while it lies at the edge; with its crossing moved inside, the view
    // keeps that strip.
    if (m.rulerPos.y == 0) v.top += m.corner.cy;
    if (m.rulerPos.x == 0) v.left += m.corner.cx;
  }
  v.bottom -= m.hScrollHeight;
  v.right -= m.vScrollWidth;
  return v;
}

PreviewChildRects PreviewLayoutChildren(const RECT& v, int32_t vScrollWidth,
                                        int32_t hScrollHeight) {
  PreviewChildRects r;
  r.vScroll = {v.right, v.top, v.right + vScrollWidth, v.bottom};
  r.split = {v.left, v.bottom, v.right, v.bottom + hScrollHeight};
  r.grip = {v.right, v.bottom, v.right + vScrollWidth, v.bottom + hScrollHeight};
  return r;
}

POINT PreviewClampRulerPos(POINT pos, SIZE client, const PreviewViewMetrics& m) {
  // The inner max keeps the upper bound at 0 or more, which std::clamp needs in a very small
  // window. A client 500 wide with a 17 bar and a 20 corner allows x up to 463.
  const LONG maxX = std::max<LONG>(client.cx - m.vScrollWidth - m.corner.cx, 0);
  const LONG maxY = std::max<LONG>(client.cy - m.hScrollHeight - m.corner.cy, 0);
  return {std::clamp<LONG>(pos.x, 0, maxX), std::clamp<LONG>(pos.y, 0, maxY)};
}

bool PreviewRulerCrossedEdge(POINT before, POINT after) {
  return (before.x == 0) != (after.x == 0) || (before.y == 0) != (after.y == 0);
}

int PreviewZeroParts(int rulerSet) {
  return ((rulerSet & RULER_FLAG_VERT) ? PREVIEW_ZERO_X : 0) |
         ((rulerSet & RULER_FLAG_HORZ) ? PREVIEW_ZERO_Y : 0);
}

POINT PreviewZeroOffsetAt(POINT offset, POINT point, POINT pageOrigin, int parts) {
  if (parts & PREVIEW_ZERO_X) offset.x = point.x - pageOrigin.x;
  if (parts & PREVIEW_ZERO_Y) offset.y = point.y - pageOrigin.y;
  return offset;
}

POINT PreviewZeroOffsetReset(POINT offset, int parts) {
  if (parts & PREVIEW_ZERO_X) offset.x = 0;
  if (parts & PREVIEW_ZERO_Y) offset.y = 0;
  return offset;
}

int PreviewScrollStepCode(UINT code) {
  switch (code) {
    case SB_LINEUP: return 0;
    case SB_PAGEUP: return 1;
    case SB_LINEDOWN: return 2;
    case SB_PAGEDOWN: return 3;
    default: return -1;
  }
}

int PreviewHitMargin(const RECT& m, POINT p) {
  // The left and right lines are tested first, so a point at a corner of the margins counts as one
  // of them.
  if (Near(p.x, m.left) && Within(p.y, m.top, m.bottom)) return 1;
  if (Near(p.x, m.right) && Within(p.y, m.top, m.bottom)) return 2;
  if (Near(p.y, m.top) && Within(p.x, m.left, m.right)) return 3;
  if (Near(p.y, m.bottom) && Within(p.x, m.left, m.right)) return 4;
  return 0;
}

RECT PreviewDragMargin(const RECT& start, int line, int32_t dx, int32_t dy, bool shift,
                       bool alt) {
  RECT r = start;
  const LONG cx = (start.left + start.right) / 2, cy = (start.top + start.bottom) / 2;
  switch (line) {
    case 1: DragLine(&r.left, &r.right, dx, cx, true, shift, alt); break;
    case 2: DragLine(&r.right, &r.left, dx, cx, false, shift, alt); break;
    // With y up the top is the larger value, so it plays the part of the right line and the bottom
    // that of the left.
    case 3: DragLine(&r.top, &r.bottom, dy, cy, false, shift, alt); break;
    case 4: DragLine(&r.bottom, &r.top, dy, cy, true, shift, alt); break;
    default: break;
  }
  return r;
}

int32_t PreviewMirrorHandle(int32_t code) {
  const int32_t sides = code & (EDGE_LEFT | EDGE_RIGHT);
  if (sides == 0 || sides == (EDGE_LEFT | EDGE_RIGHT)) return code;
  // A corner keeps its top or bottom bit: 9 (left and bottom) becomes 3 (right and bottom).
  return (code & ~(EDGE_LEFT | EDGE_RIGHT)) | (sides ^ (EDGE_LEFT | EDGE_RIGHT));
}

UINT PreviewHandleCursor(int32_t handle, bool dragging, bool dragMoved, int margin) {
  switch (handle) {
    case EDGE_BOTTOM:
    case EDGE_TOP: return PREVIEW_CUR_EDGE_TB;
    case EDGE_RIGHT:
    case EDGE_LEFT: return PREVIEW_CUR_EDGE_LR;
    case EDGE_BOTTOM | EDGE_RIGHT:
    case EDGE_TOP | EDGE_RIGHT:
    case EDGE_BOTTOM | EDGE_LEFT:
    case EDGE_TOP | EDGE_LEFT: return dragMoved ? PREVIEW_CUR_CORNER_MOVING : PREVIEW_CUR_CORNER;
    case 0:
    // With all four bits set, or none, no single edge is meant, so a margin line may choose the
    // cursor.
    case 15: break;
    default: return 0;
  }
  if (dragging) return 0;
  if (margin == 1 || margin == 2) return PREVIEW_CUR_MARGIN_LR;
  if (margin == 3 || margin == 4) return PREVIEW_CUR_MARGIN_TB;
  return 0;
}

bool PreviewBandZooms(const RECT& band) {
  return std::abs(band.right - band.left) >= BAND_ZOOM_PIXELS ||
         std::abs(band.bottom - band.top) >= BAND_ZOOM_PIXELS;
}
