// Control-point curves: a few points from (0, y) to (n - 1, y) that build a table of n output
// levels, smooth (Lagrange over a window of up to four points), in straight segments, drawn
// freehand or as a power function, with the editor's point rules. A point with y -1 takes no
// part. CurveCreate's record and its nodes belong to the caller, who frees them with CurveFree.
#pragma once
#include "color/color_rec.h"
#include "platform/base/types.h"

enum : int { CURVE_SMOOTH = 0, CURVE_LINEAR = 1, CURVE_FREEHAND = 2, CURVE_POWER = 3 };

// The power kind's table is (n - 1) x (i / (n - 1)) ^ (CURVE_POWER_K / parameter).
inline constexpr double CURVE_POWER_K = 100.0;
inline constexpr int CURVE_NEAR = 4;  // the reach of the hit tests
inline constexpr int CURVE_GAP = 5;   // the room an inserted point needs on either side

struct CurveNode {
  int x;
  int y;
  CurveNode* next;
  CurveNode* prev;
};

struct CurveRec {
  int pointCount;
  CurveNode* first;
  CurveNode* last;
  int parameter;
  int size;
  int* table;
  int kind;
  int flag;
  ColorRec colour;
};

// Two end points at (0, (n - 1) / 2) and (n - 1, (n - 1) / 2); the table is not built. Null when
// memory runs out.
CurveRec* CurveCreate(int n, const ColorRec* colour, int parameter, int kind, int flag);
int CurveFree(CurveRec* curve);
void CurveRebuild(CurveRec* curve, int kind);
void CurveBuildTable(CurveRec* curve);
void CurveBuildLinear(CurveRec* curve);
// Freehand kind only: a straight run between two points, both ends included; 0 for another kind.
int CurveSetLinearRun(CurveRec* curve, POINT p0, POINT p1);
int CurveBuildPower(CurveRec* curve);
// The running average over 2 x radius + 1 entries; the new table (the old one is freed), or null
// when memory runs out (the table stays).
int* CurveSmoothTable(CurveRec* curve, int radius);
CurveNode* CurveInsertPoint(CurveRec* curve, POINT point);
int CurveRemovePoint(CurveRec* curve, CurveNode* node);
CurveNode* CurveFindPointNear(CurveRec* curve, POINT point);
CurveNode* CurveFindPointNearX(CurveRec* curve, POINT point);
BOOL CurveCanInsert(CurveRec* curve, POINT point);
