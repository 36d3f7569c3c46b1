// Structural node edits of paths: joining subpath ends, breaking at nodes, curves into lines and
// back, new nodes inside segments and deletion that keeps the shape. In place on caller-owned
// arrays that hold the room an edit can add; each returns the new count, -1 when memory runs
// out or a closed node lacks its partner, -2 when no valid pair of ends was given.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

// Reverses the entries between *a and *b and exchanges the two indices so that each still names
// the same node; the new *a.
int PathReverseRun(uint8_t* types, GeoPoint* points, int* a, int* b);
// Rotates the closed subpath s..e (optionally a second point array with it) so that node n
// becomes its start; `points` may be null to rotate the bytes alone.
void PathRotateClosed(uint8_t* types, GeoPoint* points, GeoPoint* points2, int s, int e, int n);
int PathJoinEnds(GeoPoint* points, uint8_t* types, int count, int i, int j, int* outIndex,
                 int* outReversedI, int* outReversedJ);
int PathConnectEnds(GeoPoint* points, uint8_t* types, int count, int i, int j, bool withLine);
int PathJoinSelectedEnds(GeoPoint* points, uint8_t* types, int count, bool withLine);
int PathJoinSelectedNoLine(GeoPoint* points, uint8_t* types, int count);
int PathBreakAtSelected(GeoPoint* points, uint8_t* types, int count);
int PathCurvesToLines(GeoPoint* points, uint8_t* types, int count);
int PathCurveToLineAt(GeoPoint* points, uint8_t* types, int count, int i);
int PathLinesToCurves(GeoPoint* points, uint8_t* types, int count);
int PathLineToCurveAt(GeoPoint* points, uint8_t* types, int count, int i);
// Entries added at parameter t of the segment ending at node i: 1 for a line, 3 for a curve,
// 0 for a move or control point.
int PathSplitSegmentAt(GeoPoint* points, uint8_t* types, int count, int i, double t);
int PathAddMidpoints(GeoPoint* points, uint8_t* types, int count, bool selectOld, bool selectNew);
int PathDeleteSelectedNodes(GeoPoint* points, uint8_t* types, int count);

// The path object's commands: the edit, then the marks refreshed over the new count.
int PathJoinSelectedRefresh(GeoPoint* points, uint8_t* types, int count);
int PathBreakAtSelectedRefresh(GeoPoint* points, uint8_t* types, int count);
int PathSetSelectedKindRefresh(GeoPoint* points, uint8_t* types, int count, int kind);
int PathCurvesToLinesRefresh(GeoPoint* points, uint8_t* types, int count);
int PathLinesToCurvesRefresh(GeoPoint* points, uint8_t* types, int count);
int PathAddMidpointsRefresh(GeoPoint* points, uint8_t* types, int count);
// -1 when nothing was added; else the new node i selected and the old end deselected.
int PathSplitAtRefresh(GeoPoint* points, uint8_t* types, int count, int i, double t);
int PathDeleteSelectedRefresh(GeoPoint* points, uint8_t* types, int count);
