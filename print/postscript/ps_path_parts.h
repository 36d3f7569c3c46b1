// What the path and arrowhead writers share: a node's role, the point-list breaks and the
// groups that keep a path's operands together inside a procedure.
#pragma once
#include <cstdint>

#include "print/postscript/ps_output.h"
#include "print/postscript/ps_texts.h"
#include "print/print_job.h"
#include "render/output_device.h"

inline constexpr int PS_POINTS_PER_BREAK = 100;  // points between breaks inside a procedure
inline constexpr uint8_t PS_NODE_ROLE_MASK = 0xC0;
inline constexpr uint8_t PS_NODE_LOWER_CASE = NODE_SMOOTH | NODE_SYMMETRIC;  // l and c, not L and C

inline uint8_t PsNodeRole(uint8_t type) { return type & PS_NODE_ROLE_MASK; }
inline bool PsInProc(const PrintJob* job) { return job->outputState->procDepth != 0; }
inline void PsGroupOpen(PrintJob* job) {
  if (PsInProc(job)) PsPrintf(job, "%s", PS_GROUP_OPEN);
}
inline void PsGroupClose(PrintJob* job) {
  if (PsInProc(job)) PsPrintf(job, "%s", PS_GROUP_CLOSE);
}
