// The XOR marks of a path on a tool's view, drawn through the path kernel's callbacks: a node's
// mark is a square with a dot inside when selected (handles smaller), a segment its line or its
// flattened curve, the point a click found on a segment a small square. The path's points are
// the view's image points. GUI thread only.
#pragma once
#include "geometry/geo_types.h"
#include "geometry/paths/edit_state.h"
#include "platform/base/types.h"

class CToolBase;

struct PathMarkDrawer {
  CToolBase* tool;
  HDC dc;  // null: each mark takes the view's own
};

// The callbacks that draw through the drawer, which must outlive them.
PathEditCallbacks PathMarkCallbacks(PathMarkDrawer* drawer);

// The image rect (top the larger y) under the device box of half-size (hx, hy) around a device
// point; a flat rect is widened by one unit each way, since it would find nothing.
void PathMarkHitRect(const PathMarkDrawer* drawer, POINT device, int hx, int hy, GeoRect* out);

// The view's device context in the drawer for the length of a scope, when it holds none.
class CPathMarkDc {
 public:
  explicit CPathMarkDc(PathMarkDrawer* drawer);
  ~CPathMarkDc();
  CPathMarkDc(const CPathMarkDc&) = delete;
  CPathMarkDc& operator=(const CPathMarkDc&) = delete;

 private:
  PathMarkDrawer* m_drawer;
  HDC m_dc = 0;
};
