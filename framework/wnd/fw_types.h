// Points, sizes and rectangles of the framework: the layer's records with the arithmetic
// that frames, bars and views use. Rectangles keep the layer's rule: right and bottom are
// exclusive and y grows downwards.
#pragma once
#include "platform/base/types.h"

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int x, int y) : SIZE{x, y} {}
  // Converts implicitly, so a plain SIZE can be returned as a CSize, as CDC::GetTextExtent does.
  CSize(SIZE s) : SIZE(s) {}
  friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
  CSize operator+(const SIZE& s) const { return CSize(cx + s.cx, cy + s.cy); }
};

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x0, int y0) : POINT{x0, y0} {}
  // Implicit as well; CDC::MoveTo returns its old POINT this way.
  CPoint(POINT p) : POINT(p) {}
  friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
  void Offset(int dx, int dy) { x += dx, y += dy; }
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  CRect(POINT topLeft, SIZE size)
      : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

  // Needs no + 1, as right is exclusive: 10 to 20 is 10 wide. It is negative when the sides are
  // swapped.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Halves are cut towards zero: 0 to 5 gives 2, and -5 to 0 gives -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  // Swapped sides count as empty too, not just equal ones.
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  // A point on the left or top edge is inside, one on the right or bottom edge is not, so
  // adjoining rectangles never share a point.
  bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
  // Moves each side, so the width grows by twice dx: 10 to 20 inflated by 3 becomes 7 to 23, 16
  // wide.
  void InflateRect(int dx, int dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  friend bool operator==(const CRect& a, const CRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  // Points into this object, so a call that takes an LPRECT changes the rectangle itself.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }
};
