// The path object: a growable pair of point and node-type arrays, the state node editing keeps
// between mouse events, and the editing commands, each a thin wrapper that makes room, erases
// the path's marks through the caller's callbacks, runs one node-array edit and draws the marks
// again. The path owns its arrays; the owner frees the edit state (FreeEditState) before the
// path. Also the polyline measures that walk a stroke along a path. GUI thread only, but for
// FreehandOutlineFitMake.
#pragma once
#include <cstdint>

#include "framework/core/object.h"
#include "geometry/geo_types.h"
#include "geometry/paths/edit_state.h"

struct PolyList;

inline constexpr int PATH_GROW_STEP = 32;

// The nodes of the closed fit of one outline polygon, made on any thread for a path to take on
// the GUI thread: `room` 0 when the polygon gives no track, `count` -1 when the arrays could
// not be made (nothing is reported). Freed with FreehandOutlineFitFree.
struct FreehandOutlineFit {
  int room;
  int count;
  GeoPoint* points;
  uint8_t* types;
};
void FreehandOutlineFitMake(const PolyList* source, int index, int a, int b,
                            FreehandOutlineFit* fit);
void FreehandOutlineFitFree(FreehandOutlineFit* fit);

class CPathPoints : public CFwObject {
  DECLARE_DYNCREATE(CPathPoints)

 public:
  CPathPoints();
  explicit CPathPoints(int capacity);
  CPathPoints(int n, const GeoPoint* points, const uint8_t* types);
  ~CPathPoints() override;
  CPathPoints(const CPathPoints&) = delete;
  CPathPoints& operator=(const CPathPoints&) = delete;

  void Copy(const CPathPoints& other);
  bool Grow(int n);
  bool Reserve(int n);
  bool SetPoints(const GeoPoint* list, int n);
  void Offset(int32_t dx, int32_t dy);
  void GetBounds(GeoRect* rect) const;
  void GetSelectionBounds(GeoRect* rect, int n) const;
  // Writes the path as a polyline (room for 32 points a node); the number of points.
  int Flatten(GeoPoint* out) const;
  // Rebuilds the path as one closed subpath fitted to polygon `index` of `source` with
  // tolerance a and smoothness b; true when nodes came out.
  bool FromFreehand(const PolyList* source, int index, int a, int b);
  // FromFreehand with the nodes of a fit made apart (FreehandOutlineFitMake, count 0 or more).
  bool TakeFreehandFit(const FreehandOutlineFit& fit);

  // Building by program; 0 when the arrays cannot grow (the path then unchanged).
  int AppendPoint(int32_t x, int32_t y);
  int InsertNodes(int index, GeoPoint point);
  int InsertCurve(int index, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                  int32_t y3);
  void SetNodeKind(int index, int kind);
  void SetKindAt(int index, int kind);
  void DeleteCurveAt(int* index);
  int LineToCurveAt(int* index);
  int JoinAtPoints(int i, int j, int* outIndex, int* outReversedI, int* outReversedJ);
  int NextControlPoint(int index) const;
  int PrevControlPoint(int index) const;
  bool CanEndSegment(int a, int b) const;

  // Editing commands: the new count, or -1 (nothing drawn, nothing changed).
  int AddNodesAtMidpoints(const PathEditCallbacks* cb);
  int AddNodeAt(const PathEditCallbacks* cb, int segment, double t);
  int DeleteSelected(const PathEditCallbacks* cb);
  int JoinSelectedEnds(const PathEditCallbacks* cb);
  int BreakAtSelected(const PathEditCallbacks* cb);
  int ReduceSelected(const PathEditCallbacks* cb, float tolerance);
  int CurvesToLines(const PathEditCallbacks* cb);
  int LinesToCurves(const PathEditCallbacks* cb);
  int SetSelectedCusp(const PathEditCallbacks* cb);
  int SetSelectedSmooth(const PathEditCallbacks* cb);
  int SetSelectedSymmetric(const PathEditCallbacks* cb);

  // Selection and marks.
  int EditClick(const PathEditCallbacks* cb, const GeoPoint& query, bool shift, bool ctrl,
                bool insertMode, const GeoRect* nodeHit, const GeoRect* segmentHit,
                int* outDragStart, GeoPoint* outPoint);
  void SetNodeSelected(const PathEditCallbacks* cb, int index, bool on);
  int SelectInRect(const PathEditCallbacks* cb, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void ClearSelection(const PathEditCallbacks* cb);
  void SelectSingle(const PathEditCallbacks* cb, int mode, int index, int c);
  void RemoveCurve(const PathEditCallbacks* cb, int* index);
  PathEditState* BeginEdit(int elastic);
  int FreeEditState();
  void ApplyEdit(const PathEditCallbacks* cb, int32_t dx, int32_t dy);
  void DrawNodeMark(const PathEditCallbacks* cb, int i) const;
  void DrawNeighbourMarks(const PathEditCallbacks* cb, int i) const;
  void DrawAllNodeMarks(const PathEditCallbacks* cb) const;
  void DrawAllSegments(const PathEditCallbacks* cb) const;
  void DrawSubpathSegment(const PathEditCallbacks* cb, int index) const;
  void DrawAll(const PathEditCallbacks* cb) const;
  void Redraw(const PathEditCallbacks* cb) const;

  int32_t active = 0;
  int32_t aux = 0;
  int32_t drawing = 0;
  GeoPoint* points = nullptr;
  uint8_t* types = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  CPathPoints* next = nullptr;
  CPathPoints* prev = nullptr;
  PathEditState* editState = nullptr;
  int32_t hitIndex = -1;
  int32_t hitFeedback = 0;
  int32_t hitSegment = -1;
  double hitParam = -1.0;

 private:
  bool Allocate(int n);
  // Room for the nodes of a fit of `room` nodes, grown as FromFreehand grows it.
  bool ReserveForFit(int room);
  int SelectedEnds() const;
  // Erases the marks, runs the edit, keeps a non-negative count and draws the marks again.
  template <typename Edit>
  int Run(const PathEditCallbacks* cb, Edit edit);
};

// The n - 1 segment lengths of a polyline and their sum; 0 for n < 2.
double PathSegmentLengths(const GeoPoint* points, double* lengths, int n);
// Steps `distance` further along the polyline from *point on segment *index (or, with
// `resume` clear, starts at its first point); 1 when a point was produced, 0 at the end.
int PathWalkAlong(const GeoPoint* points, const double* lengths, int resume, double distance,
                  int* index, GeoPoint* point, int n);
