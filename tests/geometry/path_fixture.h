// Paths built node by node for the tests, with a check of the rules of a valid path.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "geometry/geo_types.h"
#include "geometry/paths/node_types.h"

// The node types test paths are written with: moves, lines and curve ends marked as nodes,
// control points, and the closed bit to add to them.
inline constexpr uint8_t M = NODE_MOVE | NODE_MARKED;
inline constexpr uint8_t L = NODE_LINE | NODE_MARKED;
inline constexpr uint8_t C = NODE_CURVE | NODE_MARKED;
inline constexpr uint8_t K = NODE_CONTROL;
inline constexpr uint8_t CL = NODE_CLOSED;

struct TestNode {
  uint8_t type;
  int32_t x, y;
};

struct TestPath {
  std::vector<GeoPoint> pts;
  std::vector<uint8_t> types;

  TestPath() = default;
  TestPath(std::initializer_list<TestNode> nodes, int room = 0) {
    for (const auto& n : nodes) {
      pts.push_back({n.x, n.y});
      types.push_back(n.type);
    }
    pts.resize(pts.size() + room);
    types.resize(types.size() + room);
  }
  int Count() const { return static_cast<int>(types.size()); }
};

// An empty string for a valid path, else the first rule it breaks.
inline std::string PathRuleBroken(const uint8_t* t, int count) {
  if (count == 0) return "";
  if (NodeRole(t[0]) != NODE_MOVE) return "first node is not a move";
  for (int i = 0; i < count; ++i) {
    uint8_t role = NodeRole(t[i]);
    bool last = i + 1 == count;
    if (role == NODE_MOVE && (last || NodeRole(t[i + 1]) == NODE_MOVE)) return "lone move";
    if (role == NODE_CURVE && (i < 3 || !NodeIsControl(t[i - 1]) || !NodeIsControl(t[i - 2]) ||
                               NodeIsControl(t[i - 3]))) {
      return "curve end without its pair of control points";
    }
    if (role == NODE_CONTROL && !NodeIsControl(t[i - 1]) &&
        (i + 2 >= count || !NodeIsControl(t[i + 1]) || NodeRole(t[i + 2]) != NODE_CURVE)) {
      return "control points not in a pair before a curve end";
    }
    if ((t[i] & NODE_CLOSED) && role != NODE_MOVE) {
      int s = i;
      while (NodeRole(t[s]) != NODE_MOVE) --s;
      if (!(t[s] & NODE_CLOSED) || !PathIsSubpathLast(t, count, i)) return "stray closed bit";
    }
    if (PathIsClosedStart(t, i) && !(t[PathSubpathLast(t, count, i)] & NODE_CLOSED)) {
      return "closed start without closing node";
    }
    if (PathIsOpenEnd(t, count, i) && NodeKind(t[i]) != NODE_CUSP) return "open end not a cusp";
  }
  return "";
}
