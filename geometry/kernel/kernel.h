// The path kernel's interface: the callback that receives results piece by piece, the use
// counter and record cache of the rendering engine, open and closed subpath queries, closing open
// subpaths, cutting a stroked path into runs of at most N nodes, and reversing a subpath.
// Paths are caller-owned (points, types, count) triples; every entry point first checks the node
// rules it relies on and answers 0 (or false) for a path that breaks them. Work memory is per
// call, so several threads may run the kernel at once.
#pragma once
#include <atomic>
#include <cstdint>

#include "foundation/memory/mem_block.h"
#include "geometry/geo_types.h"

// Receives one piece; the arrays are valid only during the call. 0 stops the operation.
using PathPieceCallback = int32_t (*)(const GeoPoint* points, const uint8_t* types, int32_t count,
                                      void* user);

extern std::atomic<int32_t> g_pathKernelUsers;
extern MemBlock* g_pathKernelCache;

int PathKernelEnter();
int PathKernelLeave();
int PathKernelCreateCache();
int PathKernelFreeCache();

// True when the path starts with a move, every curve end follows exactly two control points and
// no control point stands elsewhere; an empty path passes.
bool PathKernelNodesValid(const GeoPoint* points, const uint8_t* types, int count);

bool PathHasOpenSubpath(const uint8_t* types, int count);
bool PathHasClosedSubpath(const uint8_t* types, int count);
// Copies the path with every open subpath closed by a line back to its start (and NODE_CLOSED on
// every move); runs of moves keep their last, a final move is dropped. The output needs room for
// count plus one node per move. 1, or 0 for a path that breaks the node rules.
int PathCloseOpenSubpaths(const GeoPoint* points, const uint8_t* types, int count,
                          GeoPoint* outPoints, uint8_t* outTypes, int* outCount);
// Hands every subpath to the callback in runs of at most maxNodes (at least 4) nodes, never
// ending a run on a control point. penKind is the pen's kind word, -1 for no pen; without a pen
// or with kind 2 consecutive runs share a segment so that the joins are drawn.
int PathEnumSegmentRuns(const GeoPoint* points, const uint8_t* types, int count, int maxNodes,
                        int32_t penKind, PathPieceCallback callback, void* user);
// Reverses one subpath (the arrays start with its move node) in place, every segment keeping
// its role.
int PathReverseAll(GeoPoint* points, uint8_t* types, int count);
