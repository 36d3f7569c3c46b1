// What the path and arrowhead writers share: a node's role, the point-list breaks and the
// groups that keep a path's operands together inside a procedure.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

#include "print/postscript/ps_output.h"
#include "print/postscript/ps_texts.h"
#include "print/print_job.h"
#include "render/output_device.h"

inline constexpr int PS_POINTS_PER_BREAK = 100;  // points between breaks inside a procedure
inline constexpr uint8_t PS_NODE_ROLE_MASK = 0xC0;
inline constexpr uint8_t PS_NODE_LOWER_CASE = NODE_SMOOTH | NODE_SYMMETRIC;  // l and c, not L and C

inline uint8_t PsNodeRole(uint8_t type) { return type & PS_NODE_ROLE_MASK; }

// Control points go out only as the two before their curve end, so that every curve operator
// finds its six operands: a curve end after any other number of them is written as a line, and
// control points that no curve end follows are dropped.
struct PsCurveControls {
  GeoPoint points[2];
  int pending = 0;  // since the last on-curve node; 3 stands for more than two
  void Add(const GeoPoint& p) {
    if (pending < 2) points[pending] = p;
    if (pending < 3) ++pending;
  }
  // For a curve end: true when its two control points are in `points`.
  bool TakeCurve() {
    const bool whole = pending == 2;
    pending = 0;
    return whole;
  }
  void Drop() { pending = 0; }
};
inline bool PsInProc(const PrintJob* job) { return job->outputState->procDepth != 0; }
inline void PsGroupOpen(PrintJob* job) {
  if (PsInProc(job)) PsPrintf(job, "%s", PS_GROUP_OPEN);
}
inline void PsGroupClose(PrintJob* job) {
  if (PsInProc(job)) PsPrintf(job, "%s", PS_GROUP_CLOSE);
}
