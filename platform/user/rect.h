// Rectangle helpers. Rectangles are left, top, right, bottom with right and bottom exclusive; a
// rectangle whose right is not beyond its left, or bottom beyond its top, is empty.
#pragma once
#include "platform/base/types.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT dst, LPCRECT src);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL IsRectEmpty(LPCRECT rect);
BOOL EqualRect(LPCRECT a, LPCRECT b);
BOOL PtInRect(LPCRECT rect, POINT point);
// FALSE (and an empty result) when the rectangles do not overlap.
BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b);
// The smallest rectangle holding both; an empty one counts as absent.
BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b);
// `a` less `b` when what is left is a rectangle, else `a`.
BOOL SubtractRect(LPRECT dst, LPCRECT a, LPCRECT b);
