// The edge trace's beam search: the path of single pixel steps from a start point towards a
// target that keeps to the darkest pixels of an inverted edge map (dark where the image has an
// edge), turns little and heads for the target. Up to 8 candidate paths are kept a pass; the
// search stops at the target or after 100 passes in a row that come no closer. Plain function,
// any thread; the caller owns the map and the path.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/types.h"

inline constexpr int TRACE_CANDIDATES = 8;
inline constexpr int TRACE_STALL_PASSES = 100;

// The inverted edge map's byte at a point of the search's plane (0..255; 255 off the map).
using TraceReadFn = int (*)(void* data, int32_t x, int32_t y);

// The points after `from` up to the target, or up to the point of the path closest to it when
// the search stalled, appended to `path`; their count.
int TraceEdgePath(POINT from, POINT to, TraceReadFn read, void* data, std::vector<POINT>* path);
