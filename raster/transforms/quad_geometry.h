// Integer geometry of four-corner mapping: line and segment intersection, the even-odd inside
// test of a quad, carrying a point's place along one segment onto another, and the envelope
// points of a rect. Pure functions on points; products are taken in 64 bits and intersections in
// doubles, so that points anywhere in the 32-bit plane give what exact geometry gives.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

// The intersection of the line p1p2 with the line p3p4, truncated toward zero into `out`: 0 for
// parallel lines (out untouched). With `linesOnly` 1; otherwise 1 only when the point lies on both
// segments, not at an end of either (two segments that only touch at an end do not cross).
int ImgLineIntersect(POINT* out, const POINT* p1, const POINT* p2, const POINT* p3, const POINT* p4,
                     int linesOnly);

// 1 when the point lies inside the bounding box of the segment ab; without `endsAllowed` 0 also
// at a or b.
int ImgPointOnSegment(const POINT* point, const POINT* a, const POINT* b, int endsAllowed);

// 1 when the edge e0e1 strictly straddles the row of p and p lies strictly right of it.
int ImgEdgeSide(const POINT* e0, const POINT* e1, const POINT* p);

// The even-odd inside test of the point against the quad q0q1q2q3.
int ImgPointInQuad(const POINT* point, const POINT* q0, const POINT* q1, const POINT* q2,
                   const POINT* q3);

// Puts `out` on the segment s0s1 at the fraction that p has along q0q1, measured on the axis of
// q0q1's larger extent; integer arithmetic truncating toward zero.
void ImgCarrySegmentPoint(POINT* out, const POINT* s0, const POINT* s1, const POINT* p,
                          const POINT* q0, const POINT* q1);

// The four points (top-left, top-right, bottom-right, bottom-left) of the envelope that maps
// `ref` onto `quad` (given in that order), for the rect of corners (rect[0], rect[1]) and
// (rect[2], rect[3]). 1; 0 with `out` untouched for a reference of no width or height.
int ImgEnvelopePoints(POINT* out, const int32_t* rect, const POINT* quad, const RectL* ref);
