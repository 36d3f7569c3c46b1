// Exact segment and curve primitives of the path kernel: points on segments, cubic splitting,
// flattening step counts, the classification of two straight segments and the parameters of
// their meeting, and an even-odd point-in-path test. Side values and turn signs are exact
// (128-bit products); parameters and crossing points are doubles rounded half away from zero.
// No state; any thread may call them.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

// The half-width of the band in which 1 - t counts as zero.
constexpr double PATH_T_EPSILON = 1e-9;

// SegClassify bits.
constexpr int SEG_NONE = 0x1;
constexpr int SEG_LINES_MEET = 0x2;
constexpr int SEG_CROSS = 0x4;
constexpr int SEG_COLLINEAR = 0x8;
constexpr int SEG_A_STRADDLES = 0x10;
constexpr int SEG_A0_ON_B = 0x80;
constexpr int SEG_A1_ON_B = 0x100;
constexpr int SEG_B_STRADDLES = 0x200;
constexpr int SEG_B0_ON_A = 0x1000;
constexpr int SEG_B1_ON_A = 0x2000;

// Where two segments meet, as SegIntersectParams tells it.
constexpr int TOUCH_NONE = 0;
constexpr int TOUCH_B_START = 1;
constexpr int TOUCH_BOTH_STARTS = 2;
constexpr int TOUCH_A_START = 3;

// p0 + (p1 - p0) t, each offset rounded before it is added; the Ex form also gives the unrounded x.
GeoPoint LinePointAtT(GeoPoint p0, GeoPoint p1, double t);
GeoPoint LinePointAtTEx(GeoPoint p0, GeoPoint p1, double t, double* exactX);
// The cubic's point at t in the power form the kernel uses everywhere, unrounded.
void BezPowerPointAt(const GeoPoint* ctl, double t, double* x, double* y);
// The two halves of the cubic at t, every point rounded; either output may be null.
void BezSplitAtT(const GeoPoint* ctl, double t, GeoPoint* first, GeoPoint* second);
// The cubic that runs along `ctl` from t1 to t2 (t1 < t2); four copies of P(t1) when 1 - t1 is
// within PATH_T_EPSILON of zero.
void BezSubcurve(const GeoPoint* ctl, double t1, double t2, GeoPoint* out);
// The exact box of the four points: left the least x, top the greatest y.
GeoRect BezControlBounds(const GeoPoint* ctl);
// Flattening pieces for a cubic: 4, 8, 16 or 32 by the larger extent of its control box.
int BezStepCountByBounds(const GeoPoint* ctl);
// The box of every end node and of every curve flattened into 8 pieces; false for no nodes or
// a path that breaks the node rules.
bool PathCurveBounds(const GeoPoint* points, const uint8_t* types, int count, GeoRect* out);
void BoundsAddPoint(GeoRect* box, GeoPoint p);
// The segment ending at `node` as n straight pieces, out[0..n] (room for 33 points); a line is
// one piece, a curve BezStepCountByBounds pieces. Answers n.
int SegFlatten(const GeoPoint* points, const uint8_t* types, int node, GeoPoint* out);

// The SEG_ bits of segment a0-a1 against b0-b1; `cross` gets the lines' meeting point when
// SEG_LINES_MEET or SEG_CROSS is set (an end lying on the other line is that end itself).
int SegClassify(GeoPoint a0, GeoPoint a1, GeoPoint b0, GeoPoint b1, GeoPoint* cross);
// 1 when the segments meet at a point that counts (a proper crossing not at the end of either,
// or the start of a collinear overlap), with both parameters and the touch kind; else 0.
int SegIntersectParams(GeoPoint a0, GeoPoint a1, GeoPoint b0, GeoPoint b1, GeoPoint* point,
                       double* tA, double* tB, int bits, int* touch);
// The parameter of p along the segment, measured along its larger extent; 0 for a point segment.
double SegParamOfPoint(GeoPoint p0, GeoPoint p1, GeoPoint p);
// True when p is no farther from either end than the segment is long.
bool SegContainsPoint(GeoPoint p, GeoPoint p0, GeoPoint p1);
// The sign of the cross product of the two segments' directions: 1, 0 or -1.
int SegTurnSign(GeoPoint a0, GeoPoint a1, GeoPoint b0, GeoPoint b1);
// The exact sign of the side of p against the line through p0 and p1 (positive on the left).
int SegSideSign(GeoPoint p0, GeoPoint p1, GeoPoint p);

// The first line or curve end at or after `start`; `count` when there is none.
int TypesNextSegEnd(const uint8_t* types, int start, int count);
int TypesCountMoves(const uint8_t* types, int count);

// Even-odd test of p against the path (open subpaths closed by a line); 1 with the flag when p
// lies off the outline, 0 when it lies on it or the path breaks the node rules.
int PathPointInside(const GeoPoint* points, const uint8_t* types, int count, GeoPoint p,
                    int* inside);
// The same over the closed subpaths only, for a point whose x is `exactX` (p.x its rounding).
int PathPointInsideF(const GeoPoint* points, const uint8_t* types, int count, GeoPoint p,
                     double exactX, int* inside);
