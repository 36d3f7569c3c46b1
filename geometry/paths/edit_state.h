// Interactive node editing, geometry side: drawing the path's marks and segments through the
// view's callbacks, the selection rules of a click, and the drag of nodes, handles or a point on
// a curve. The callbacks draw self-inverse (exclusive-or) marks, so every change draws the marks
// it affects once before and once after; null callbacks draw nothing. GUI thread only.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

using PathDrawProc = void (*)(void* owner, intptr_t user, const GeoPoint* points,
                              const uint8_t* types, int count, int i);
using PathFeedbackProc = void (*)(void* owner, intptr_t user, const GeoPoint* points,
                                  const uint8_t* types, int count, int segment, double t);

struct PathEditCallbacks {
  void* owner;
  PathDrawProc drawMark;
  PathDrawProc drawSegment;
  PathFeedbackProc drawHitFeedback;
  intptr_t user;
};

// What the caller keeps between clicks.
struct PathClickState {
  int32_t hitIndex;
  int32_t feedbackShown;
  int32_t segment;  // -1 for none
  double t;
};

// The drag under way; every step starts from the points copied when it began.
struct PathEditState {
  GeoPoint* start;  // owned
  uint8_t* types;   // the path's
  int32_t count;
  int32_t curve;  // curve end of a curve drag, -1 for a node drag
  double t;
  int32_t dragNode;
  GeoPoint curvePoint;
  int32_t rangeStart, rangeEnd;
  int32_t elastic;
  int32_t* weights;  // owned, elastic drags only; PATH_WEIGHT_ONE is the whole drag
};

inline constexpr int32_t PATH_WEIGHT_ONE = 65536;

void PathDrawNodeMark(const PathEditCallbacks* cb, const GeoPoint* p, const uint8_t* t, int n,
                      int i);
void PathDrawAllNodeMarks(const PathEditCallbacks* cb, const GeoPoint* p, const uint8_t* t, int n);
void PathDrawSelectedControlMarks(const PathEditCallbacks* cb, const GeoPoint* p, const uint8_t* t,
                                  int n);
void PathDrawNeighbourMarks(const PathEditCallbacks* cb, const GeoPoint* p, const uint8_t* t,
                            int n, int i);
void PathDrawSegment(const PathEditCallbacks* cb, const GeoPoint* p, const uint8_t* t, int n,
                     int i);
void PathDrawAllSegments(const PathEditCallbacks* cb, const GeoPoint* p, const uint8_t* t, int n);
void PathDrawHitFeedback(const PathEditCallbacks* cb, const GeoPoint* p, const uint8_t* t, int n,
                         int shown, int segment, double param);
void PathDrawSegmentAndHandles(const PathEditCallbacks* cb, const GeoPoint* p, const uint8_t* t,
                               int n, int i);

int PathSelectNodeDrawn(const PathEditCallbacks* cb, const GeoPoint* p, uint8_t* t, int n, int i,
                        bool on);
int PathSelectNodeRefresh(const PathEditCallbacks* cb, const GeoPoint* p, uint8_t* t, int n, int i,
                          bool on);
int PathSelectOnlyDrawn(const PathEditCallbacks* cb, const GeoPoint* p, uint8_t* t, int n, int i);
void PathClearSelectionDrawn(const PathEditCallbacks* cb, const GeoPoint* p, uint8_t* t, int n);
int PathSelectSubpathDrawn(const PathEditCallbacks* cb, const GeoPoint* p, uint8_t* t, int n,
                           int i, bool on);
// Toggles the marked end nodes inside the rectangle; the last node that became selected, -1
// for none or an empty rectangle.
int PathSelectNodesInRect(const PathEditCallbacks* cb, const GeoPoint* p, uint8_t* t, int n,
                          int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int PathClickSelect(const PathEditCallbacks* cb, int i, bool shift, bool ctrl, const GeoPoint* p,
                    uint8_t* t, int n);
// True when a node or segment was hit; the hit is in state->hitIndex.
bool PathEditClick(const PathEditCallbacks* cb, bool shift, bool ctrl, bool insertMode,
                   PathClickState* state, int* outDragStart, const GeoPoint* query,
                   const GeoRect* nodeHit, const GeoRect* segmentHit, const GeoPoint* p,
                   uint8_t* t, int n);

PathEditState* PathEditStateCreate(const GeoPoint* points, uint8_t* types, int count, int hitNode,
                                   int curve, double t, int elastic);
int PathEditStateFree(PathEditState* state);
// Live points = start points moved by (dx, dy); the count after the handles are realigned.
int PathEditApplyDrag(PathEditState* state, GeoPoint* live, int32_t dx, int32_t dy);
void PathEditDraw(const PathEditCallbacks* cb, const PathEditState* state, const GeoPoint* live);
void PathEditDragNode(const PathEditState* state, GeoPoint* live, int i, int32_t dx, int32_t dy);
void PathEditDragElastic(const PathEditState* state, GeoPoint* live, int32_t dx, int32_t dy);
void PathEditDragCurve(const PathEditState* state, GeoPoint* live, int32_t dx, int32_t dy);
// Sets handle g opposite to handle h about node n by n's kind.
void PathMirrorHandle(const uint8_t* types, GeoPoint* points, int h, int g, int n);
