/*
 * Moves and resizes the selection and the grid cell of a CropViewState in client pixels, holds
 * them to their limits and converts the result to image pixels. One hit code ties the steps
 * together: CropViewDragHandle applies a pointer step freely, CropViewConstrain then restores
 * minimum size, budget and bounds for that code, and CropViewClientToArea converts only the values
 * that code can change. Constraining has to follow the drag, because an edge or inside drag may
 * leave the selection too small or outside the bounds. Widths count both end pixels, whereas the
 * minimum side is compared with right - left.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/user/rect.h"
#include "ui/controls/crop_view_internal.h"

namespace {

int32_t Width(const RECT& r) { return r.right - r.left + 1; }
int32_t Height(const RECT& r) { return r.bottom - r.top + 1; }

bool IsCorner(int code) {
  return code == CV_HIT_TOP_LEFT || code == CV_HIT_TOP_RIGHT || code == CV_HIT_BOTTOM_LEFT ||
         code == CV_HIT_BOTTOM_RIGHT;
}
bool IsEdge(int code) {
  return code == CV_HIT_TOP || code == CV_HIT_LEFT || code == CV_HIT_BOTTOM || code == CV_HIT_RIGHT;
}
bool IsLeftSide(int code) {
  return code == CV_HIT_TOP_LEFT || code == CV_HIT_LEFT || code == CV_HIT_BOTTOM_LEFT;
}
bool IsRightSide(int code) {
  return code == CV_HIT_TOP_RIGHT || code == CV_HIT_BOTTOM_RIGHT || code == CV_HIT_RIGHT;
}
bool IsTopSide(int code) {
  return code == CV_HIT_TOP_LEFT || code == CV_HIT_TOP || code == CV_HIT_TOP_RIGHT;
}
bool IsBottomSide(int code) {
  return code == CV_HIT_BOTTOM_LEFT || code == CV_HIT_BOTTOM || code == CV_HIT_BOTTOM_RIGHT;
}

// Half open: the box covers x - 5 to x + 4, so about half of each handle lies outside the
// selection and can still be grabbed there.
bool InBox(POINT p, int32_t x, int32_t y) {
  return p.x >= x - CV_HANDLE && p.x < x + CV_HANDLE && p.y >= y - CV_HANDLE && p.y < y + CV_HANDLE;
}

bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Rows round up to whole bytes with no further padding: 10 pixels at 1 bit take 2 bytes. The
// 64-bit type keeps the products from overflowing.
int64_t RowBytes(int64_t width, int32_t bits) { return (width * bits + 7) / 8; }

void ClampSides(RECT* r, const RECT& bounds) {
  r->left = std::max(r->left, bounds.left);
  r->top = std::max(r->top, bounds.top);
  r->right = std::min(r->right, bounds.right);
  r->bottom = std::min(r->bottom, bounds.bottom);
}

// One axis of CutCellToBounds: the selection's ends `lo` and `hi`, the cell's, and the bounds'.
void CutAxis(LONG& lo, LONG& hi, LONG& cellLo, LONG& cellHi, LONG boundLo, LONG boundHi) {
  // With bounds 0 to 99, a cell and selection of -15 to 14 become a selection of 0 to 20, since 14
  // is under the minimum side, and a cell of -9 to 20: its size is kept and its far end follows
  // the selection.
  const LONG size = cellHi - cellLo;
  if (lo < boundLo) {
    lo = boundLo;
    if (hi - lo < CV_MIN_SIDE) hi = lo + CV_MIN_SIDE;
    cellHi = hi;
    cellLo = cellHi - size;
  }
  if (hi > boundHi) {
    hi = boundHi;
    if (hi - lo < CV_MIN_SIDE) lo = hi - CV_MIN_SIDE;
    cellLo = lo;
    cellHi = cellLo + size;
  }
}

// Grid mode: the selection cut to the bounds on each side the cell crosses, at least the
// minimum size, the cell pinned to the side that stayed.
void CutCellToBounds(CropViewState* s) {
  RECT& sel = s->selection;
  RECT& cell = s->cell;
  CutAxis(sel.top, sel.bottom, cell.top, cell.bottom, s->bounds.top, s->bounds.bottom);
  CutAxis(sel.left, sel.right, cell.left, cell.right, s->bounds.left, s->bounds.right);
}

}  // namespace

int32_t CvNearest(double v) { return int32_t(v + 0.5); }
// A scale of 0 answers 0 rather than dividing by it.
int32_t CvToClientLength(int32_t length, double scale) {
  return scale > 0 ? CvNearest(length / scale) : 0;
}
int32_t CvToImageLength(int32_t length, double scale) { return CvNearest(length * scale); }
// The origin comes off before scaling: with originX 10 and 4 image pixels per client pixel, x 35
// is image column 100, and CvImageXToClient brings 100 back to 35.
int32_t CvClientXToImage(const CropViewState& s, int32_t x) {
  return CvNearest((x - s.originX) * s.scaleX);
}
int32_t CvClientYToImage(const CropViewState& s, int32_t y) {
  return CvNearest((y - s.originY) * s.scaleY);
}
int32_t CvImageXToClient(const CropViewState& s, int32_t x) {
  return CvToClientLength(x, s.scaleX) + s.originX;
}
int32_t CvImageYToClient(const CropViewState& s, int32_t y) {
  return CvToClientLength(y, s.scaleY) + s.originY;
}

void CvRecomputeAspect(CropViewState* s) {
  const int32_t h = Height(s->selection);
  // A selection without height keeps the former aspect, which avoids a division by zero.
  if (h > 0) s->aspect = double(Width(s->selection)) / h;
}

int CropViewHitTest(const CropViewState& s, POINT p) {
  const RECT& r = s.selection;
  const int32_t midX = r.left + Width(r) / 2, midY = r.top + Height(r) / 2;
  const struct {
    int code;
    int32_t x, y;
  } handles[] = {{CV_HIT_TOP_LEFT, r.left, r.top},         {CV_HIT_TOP_RIGHT, r.right, r.top},
                 {CV_HIT_BOTTOM_RIGHT, r.right, r.bottom}, {CV_HIT_BOTTOM_LEFT, r.left, r.bottom},
                 {CV_HIT_TOP, midX, r.top},                {CV_HIT_BOTTOM, midX, r.bottom},
                 {CV_HIT_LEFT, r.left, midY},              {CV_HIT_RIGHT, r.right, midY}};
  // The first match wins, so corners precede edges where boxes overlap on a small selection, and
  // handles precede the inside test because their boxes reach into the selection.
  for (const auto& h : handles)
    if (InBox(p, h.x, h.y)) return h.code;
  return Contains(r, p) ? CV_HIT_INSIDE : CV_HIT_OUTSIDE;
}

// Inside and edge drags add the step since `last`, so the pointer keeps its distance from the side
// it grabbed. Corner drags put the corner at the pointer itself and therefore leave `last` alone.
void CropViewDragHandle(CropViewState* s, int code, POINT p, POINT* last) {
  RECT& r = s->selection;
  if (IsCorner(code)) {
    // std::clamp requires its low limit not to exceed the high one; the inner max keeps that true
    // for empty bounds.
    p.x = std::clamp(p.x, s->bounds.left, std::max(s->bounds.left, s->bounds.right));
    p.y = std::clamp(p.y, s->bounds.top, std::max(s->bounds.top, s->bounds.bottom));
  }
  const int32_t dx = p.x - last->x, dy = p.y - last->y;
  switch (code) {
    case CV_HIT_INSIDE:
      if (s->gridMode) {
        // The whole cell moves and the selection is copied from it, so a part cut off at the
        // bounds earlier comes back when the cell moves inwards.
        OffsetRect(&s->cell, dx, dy);
        r = s->cell;
      } else {
        OffsetRect(&r, dx, dy);
      }
      *last = p;
      return;
    case CV_HIT_TOP: r.top += dy; break;
    case CV_HIT_BOTTOM: r.bottom += dy; break;
    case CV_HIT_LEFT: r.left += dx; break;
    case CV_HIT_RIGHT: r.right += dx; break;
    default: break;
  }
  if (IsEdge(code)) {
    *last = p;
    return;
  }
  if (!IsCorner(code)) return;
  const bool left = IsLeftSide(code), top = IsTopSide(code);
  // These are references into the selection: setting one corner coordinate changes the side length
  // from which the other is computed below. The opposite corner is copied and stays fixed.
  LONG& cornerX = left ? r.left : r.right;
  LONG& cornerY = top ? r.top : r.bottom;
  const LONG oppositeX = left ? r.right : r.left, oppositeY = top ? r.bottom : r.top;
  const int32_t distanceX = std::abs(p.x - cornerX), distanceY = std::abs(p.y - cornerY);
  // The axis with the smaller movement leads and the other follows by the aspect. With aspect 2, a
  // bottom right corner at (200, 100), top left at (0, 0), dragged to (260, 110) gives bottom 110
  // and right 220.
  if (distanceY < distanceX) {  // y leads
    // A pointer at or past the opposite side leaves the corner the minimum side away from it, so
    // the rectangle does not turn over.
    const bool beyond = top ? p.y >= oppositeY : p.y <= oppositeY;
    cornerY = beyond ? (top ? oppositeY - CV_MIN_SIDE : oppositeY + CV_MIN_SIDE) : p.y;
    const int32_t follow = int32_t((r.bottom - r.top) * s->aspect);
    cornerX = left ? oppositeX - follow : oppositeX + follow;
  } else {
    const bool beyond = left ? p.x >= oppositeX : p.x <= oppositeX;
    cornerX = beyond ? (left ? oppositeX - CV_MIN_SIDE : oppositeX + CV_MIN_SIDE) : p.x;
    const int32_t follow = s->aspect > 0 ? int32_t((r.right - r.left) / s->aspect) : 0;
    cornerY = top ? oppositeY - follow : oppositeY + follow;
  }
}

void CropViewEnforceMinSize(CropViewState* s, int code) {
  RECT& r = s->selection;
  int32_t minWidth = CV_MIN_SIDE, minHeight = CV_MIN_SIDE;
  // A corner drag raises the minimum of the longer side so that both limits share the aspect: 1.5
  // gives 30 by 20, 0.5 gives 20 by 40. Only the dragged sides move to reach it.
  if (IsCorner(code) && s->aspect > 0) {
    if (s->aspect >= 1)
      minWidth = CvNearest(CV_MIN_SIDE * s->aspect);
    else
      minHeight = CvNearest(CV_MIN_SIDE / s->aspect);
  }
  if (r.right - r.left < minWidth) {
    if (IsLeftSide(code)) r.left = r.right - minWidth;
    if (IsRightSide(code)) r.right = r.left + minWidth;
  }
  if (r.bottom - r.top < minHeight) {
    if (IsTopSide(code)) r.top = r.bottom - minHeight;
    if (IsBottomSide(code)) r.bottom = r.top + minHeight;
  }
}

// `limited` remembers that the selection has been cut to the budget. The first excess is cut to
// fit; further growth then falls back to `previous` instead of being cut again at each move.
void CropViewEnforceBudget(CropViewState* s, const RECT& previous, int code) {
  RECT& r = s->selection;
  const int32_t bits = std::max(1, s->bitsPerPixel);
  const int64_t width = Width(r), height = Height(r);
  const int64_t rowBytes = RowBytes(width, bits), bytes = height * rowBytes;
  const double budget = s->budget;
  if (bytes > s->budget && !s->limited) {
    s->limited = 1;
    if (IsCorner(code)) {
      // Both sides shrink by the square root because bytes grow with their product: 200 by 100 at
      // 24 bits is 60000 bytes, and a budget of 15000 gives scale 0.5, so 100 by 50.
      const double scale = std::sqrt(budget / double(bytes));
      const int32_t w = CvNearest(double(width) * scale), h = CvNearest(double(height) * scale);
      if (IsLeftSide(code)) r.left = r.right - w + 1; else r.right = r.left + w - 1;
      if (IsTopSide(code)) r.top = r.bottom - h + 1; else r.bottom = r.top + h - 1;
    } else if (code == CV_HIT_TOP || code == CV_HIT_BOTTOM) {
      const int32_t h = rowBytes > 0 ? CvNearest(budget / double(rowBytes)) : 0;
      if (code == CV_HIT_TOP) r.top = r.bottom - h + 1; else r.bottom = r.top + h - 1;
    } else if (code == CV_HIT_LEFT || code == CV_HIT_RIGHT) {
      // Solves RowBytes for the width, the 7 undoing its rounding up: budget 15000, height 100 and
      // 24 bits give (1200 - 7) / 24, rounded to 50 pixels.
      const int32_t w = CvNearest(((budget / double(height)) * 8 - 7) / bits);
      if (code == CV_HIT_LEFT) r.left = r.right - w + 1; else r.right = r.left + w - 1;
    }
  } else if (bytes >= s->budget) {
    // Both products use the current row size, so this compares heights: `previous` returns unless
    // the selection has become lower, which lifts the limit.
    if (int64_t(Height(previous)) * rowBytes <= bytes)
      r = previous;
    else
      s->limited = 0;
  } else {
    s->limited = 0;
  }
  ClampSides(&r, s->bounds);
  // An edge drag sets a new aspect for later corner drags; a corner drag keeps the old one, so
  // rounding does not make it drift.
  if (IsEdge(code)) CvRecomputeAspect(s);
}

void CropViewShiftInside(CropViewState* s) {
  RECT& r = s->selection;
  // The near side is tested first, so a selection larger than the bounds lines up with their top
  // and left.
  if (r.top < s->bounds.top)
    OffsetRect(&r, 0, s->bounds.top - r.top);
  else if (r.bottom > s->bounds.bottom)
    OffsetRect(&r, 0, s->bounds.bottom - r.bottom);
  if (r.left < s->bounds.left)
    OffsetRect(&r, s->bounds.left - r.left, 0);
  else if (r.right > s->bounds.right)
    OffsetRect(&r, s->bounds.right - r.right, 0);
  CvRecomputeAspect(s);
}

void CropViewConstrain(CropViewState* s, const RECT& previous, int code) {
  if (code != CV_HIT_INSIDE) {
    // The budget comes after the minimum size and so prevails over it. The result is copied to the
    // cell, which in plain mode records the accepted selection.
    CropViewEnforceMinSize(s, code);
    CropViewEnforceBudget(s, previous, code);
    s->cell = s->selection;
  } else if (!s->gridMode) {
    CropViewShiftInside(s);
  } else {
    CutCellToBounds(s);
  }
}

void CropViewJumpTo(CropViewState* s, POINT p) {
  if (!Contains(s->bounds, p)) return;
  RECT& r = s->selection;
  if (!s->gridMode) {
    const int32_t w = Width(r), h = Height(r);
    r.left = p.x - w / 2;
    r.top = p.y - h / 2;
    r.right = r.left + w - 1;
    r.bottom = r.top + h - 1;
    CropViewShiftInside(s);
    return;
  }
  RECT& cell = s->cell;
  const int32_t cellWidth = Width(cell), cellHeight = Height(cell);
  if (cellWidth <= 0 || cellHeight <= 0) return;
  // Before the cell, distance counts from its far end: for a cell of 100 to 149, p.x 99 gives -50
  // / 50 = -1, while counting from 100 would truncate to 0.
  const int32_t down = p.y >= cell.top ? (p.y - cell.top) / cellHeight : (p.y - cell.bottom) / cellHeight;
  const int32_t across = p.x >= cell.left ? (p.x - cell.left) / cellWidth : (p.x - cell.right) / cellWidth;
  // The image position advances by whole image cells rather than through client pixels, so
  // repeated jumps gather no rounding error.
  s->selX += across * s->selWidth;
  s->selY += down * s->selHeight;
  OffsetRect(&cell, across * cellWidth, down * cellHeight);
  r = cell;
  // A resizable cell may itself shift to keep the minimum side; a fixed one stays on its grid and
  // only the selection is cut.
  if (s->resizable)
    CutCellToBounds(s);
  else
    ClampSides(&r, s->bounds);
}

// Values the code does not touch keep their exact image pixels instead of being rounded again: a
// left edge drag converts x and width, a right edge drag only the width.
void CropViewClientToArea(CropViewState* s, int code) {
  const RECT& r = s->selection;
  const bool x = code == 0 || code == 1 || code == 4 || code == 5 || code == 9;
  const bool y = code == 0 || code == 1 || code == 2 || code == 3 || code == 9;
  const bool w = code == 1 || code == 3 || code == 4 || code == 5 || code == 7 || code == 8;
  const bool h = code == 1 || code == 2 || code == 3 || code == 5 || code == 6 || code == 7;
  if (x) s->selX = CvClientXToImage(*s, r.left);
  if (y) s->selY = CvClientYToImage(*s, r.top);
  if (w) s->selWidth = CvToImageLength(Width(r), s->scaleX);
  if (h) s->selHeight = CvToImageLength(Height(r), s->scaleY);
  // Position and size round separately and can overshoot by a pixel: at scale 2.5 in a 100 pixel
  // image, left 1 and width 39 become 3 and 98, so x is pulled back to 2.
  if (s->selX + s->selWidth > s->imageWidth) s->selX = s->imageWidth - s->selWidth;
  if (s->selY + s->selHeight > s->imageHeight) s->selY = s->imageHeight - s->selHeight;
}
