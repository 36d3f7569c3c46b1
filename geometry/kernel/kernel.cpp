#include "geometry/kernel/kernel.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/memory/memory.h"
#include "foundation/memory/tag_list.h"
#include "geometry/paths/node_types.h"

std::atomic<int32_t> g_pathKernelUsers{0};
MemBlock* g_pathKernelCache = nullptr;

int PathKernelEnter() {
  g_pathKernelUsers.fetch_add(1);
  return 1;
}

int PathKernelLeave() {
  g_pathKernelUsers.fetch_sub(1);
  return 1;
}

int PathKernelCreateCache() {
  g_pathKernelCache = TagListCreate(0);
  return g_pathKernelCache ? 1 : 0;
}

int PathKernelFreeCache() {
  if (g_pathKernelCache) TagListDestroy(g_pathKernelCache);
  g_pathKernelCache = nullptr;
  return 1;
}

bool PathKernelNodesValid(const GeoPoint* points, const uint8_t* types, int count) {
  if (count < 0) return false;
  if (count == 0) return true;
  if (!points || !types || NodeRole(types[0]) != NODE_MOVE) return false;
  for (int i = 1; i < count; ++i) {
    const uint8_t role = NodeRole(types[i]);
    if (role == NODE_CURVE) {
      if (i < 3 || !NodeIsControl(types[i - 1]) || !NodeIsControl(types[i - 2]) ||
          NodeIsControl(types[i - 3])) {
        return false;
      }
    } else if (role == NODE_CONTROL) {
      // A control point is the first or second of a pair that a curve end closes.
      const bool firstOfPair = !NodeIsControl(types[i - 1]);
      const int end = firstOfPair ? i + 2 : i + 1;
      if (end >= count || NodeRole(types[end]) != NODE_CURVE) return false;
      if (firstOfPair && !NodeIsControl(types[i + 1])) return false;
    }
  }
  return true;
}

bool PathHasOpenSubpath(const uint8_t* types, int count) {
  if (!types || count <= 0) return false;
  bool sawMove = false;
  for (int i = 0; i < count; ++i) {
    if (NodeRole(types[i]) != NODE_MOVE) continue;
    if (i > 0 && !(types[i - 1] & NODE_CLOSED)) return true;
    sawMove = true;
  }
  return sawMove && !(types[count - 1] & NODE_CLOSED);
}

bool PathHasClosedSubpath(const uint8_t* types, int count) {
  for (int i = 0; types && i < count; ++i) {
    if (types[i] & NODE_CLOSED) return true;
  }
  return false;
}

int PathCloseOpenSubpaths(const GeoPoint* points, const uint8_t* types, int count,
                          GeoPoint* outPoints, uint8_t* outTypes, int* outCount) {
  if (!PathKernelNodesValid(points, types, count)) return 0;
  int n = 0, first = -1;
  auto closeSubpath = [&] {
    if (first < 0 || (outTypes[n - 1] & NODE_CLOSED)) return;
    outPoints[n] = outPoints[first];
    outTypes[n++] = NODE_LINE | NODE_CLOSED;
  };
  for (int i = 0; i < count; ++i) {
    uint8_t type = types[i];
    if (NodeRole(type) == NODE_MOVE) {
      while (i + 1 < count && NodeRole(types[i + 1]) == NODE_MOVE) ++i;
      if (i == count - 1) break;
      closeSubpath();
      first = n;
      type = types[i] | NODE_CLOSED;
    }
    outPoints[n] = points[i];
    outTypes[n++] = type;
  }
  closeSubpath();
  *outCount = n;
  return 1;
}

namespace {

// The start of the segment that ends at node `end`.
int SegmentStart(const uint8_t* types, int end) {
  return NodeRole(types[end]) == NODE_CURVE ? end - 3 : end - 1;
}

// The largest index j in (from, limit] with j - from + 1 <= room that is not a control point;
// `from` when there is none.
int RunEnd(const uint8_t* types, int from, int limit, int room) {
  int j = from + room - 1;
  if (j > limit) j = limit;
  while (j > from && NodeIsControl(types[j])) --j;
  return j;
}

struct RunWriter {
  const GeoPoint* points;
  const uint8_t* types;
  GeoPoint* runPoints;
  uint8_t* runTypes;
  PathPieceCallback callback;
  void* user;

  // Nodes from..to in place, the first made a move; both ends marked.
  int InPlace(int from, int to, bool clearClosed) {
    const int n = to - from + 1;
    std::memcpy(runTypes, types + from, size_t(n));
    runTypes[0] = uint8_t((runTypes[0] & ~NODE_ROLE_MASK) | NODE_MARKED);
    if (clearClosed) {
      runTypes[0] &= uint8_t(~NODE_CLOSED);
      runTypes[n - 1] &= uint8_t(~NODE_CLOSED);
    }
    runTypes[n - 1] |= NODE_MARKED;
    return callback(points + from, runTypes, n, user);
  }
};

}  // namespace

int PathEnumSegmentRuns(const GeoPoint* points, const uint8_t* types, int count, int maxNodes,
                        int32_t penKind, PathPieceCallback callback, void* user) {
  if (maxNodes < 4 || !callback || !PathKernelNodesValid(points, types, count)) return 0;
  const bool overlap = penKind < 0 || (penKind & 7) == 2;
  // No run holds more nodes than the path.
  const size_t room = size_t(std::min(maxNodes, std::max(count, 1)));
  auto* block = static_cast<uint8_t*>(MemAlloc(room * 9));
  if (!block) return 0;
  RunWriter w{points, types, reinterpret_cast<GeoPoint*>(block), block + room * 8, callback, user};
  int result = 1;
  for (int s = 0; s < count && result;) {
    int z = s + 1;
    while (z < count && NodeRole(types[z]) != NODE_MOVE) ++z;
    const int next = z--;  // z: the subpath's last node
    const int length = z - s + 1;
    if (length <= maxNodes) {
      result = w.InPlace(s, z, false);
      s = next;
      continue;
    }
    // First run.
    int runStart = -1, runEnd = -1;  // the nodes of the path the run ended with
    if ((types[s] & NODE_CLOSED) && overlap) {
      // Start with the closing segment so that the start point is drawn as a join.
      const int e = SegmentStart(types, z);
      const int k = z - e + 1;
      const int j = RunEnd(types, s, z, maxNodes - k + 1);
      if (e > s && j > s) {
        std::memcpy(w.runPoints, points + e, sizeof(GeoPoint) * size_t(k));
        std::memcpy(w.runTypes, types + e, size_t(k));
        std::memcpy(w.runPoints + k, points + s + 1, sizeof(GeoPoint) * size_t(j - s));
        std::memcpy(w.runTypes + k, types + s + 1, size_t(j - s));
        const int n = k + j - s;
        w.runTypes[0] = uint8_t((w.runTypes[0] & ~(NODE_ROLE_MASK | NODE_CLOSED)) | NODE_MARKED);
        w.runTypes[k - 1] = uint8_t((w.runTypes[k - 1] & ~NODE_CLOSED) | NODE_MARKED);
        w.runTypes[n - 1] |= NODE_MARKED;
        result = callback(w.runPoints, w.runTypes, n, user);
        runStart = s;
        runEnd = j;
      }
    }
    if (runEnd < 0) {
      runStart = s;
      runEnd = RunEnd(types, s, z, maxNodes);
      result = w.InPlace(s, runEnd, true);
    }
    // Later runs, each starting where the one before ended (in overlap mode at the start of its
    // last segment, unless that segment was all the run held).
    while (result && runEnd < z) {
      int from = runEnd;
      if (overlap) {
        const int back = SegmentStart(types, runEnd);
        if (back > runStart) from = back;
      }
      int to = RunEnd(types, from, z, maxNodes);
      if (to <= runEnd) {
        from = runEnd;
        to = RunEnd(types, from, z, maxNodes);
      }
      result = w.InPlace(from, to, true);
      runStart = from;
      runEnd = to;
    }
    s = next;
  }
  MemFree(block);
  return result ? 1 : 0;
}

int PathReverseAll(GeoPoint* points, uint8_t* types, int count) {
  if (count <= 0 || !PathKernelNodesValid(points, types, count)) return 0;
  // Every end node hands its role to the end node before it, so that each segment, read
  // backward, ends where it used to start.
  const uint8_t f = types[0];
  int prevEnd = 0;
  for (int i = 1; i < count; ++i) {
    const uint8_t role = NodeRole(types[i]);
    if (role != NODE_LINE && role != NODE_CURVE) continue;
    types[prevEnd] = uint8_t((types[prevEnd] & ~NODE_ROLE_MASK) | role);
    prevEnd = i;
  }
  types[count - 1] = uint8_t((types[count - 1] & ~NODE_ROLE_MASK) | NodeRole(f));
  for (int i = 0, j = count - 1; i < j; ++i, --j) {
    std::swap(points[i], points[j]);
    std::swap(types[i], types[j]);
  }
  const uint8_t nf = types[0];
  types[count - 1] =
      uint8_t((types[count - 1] & ~(NODE_CLOSED | NODE_MARKED)) | (nf & (NODE_CLOSED | NODE_MARKED)));
  types[0] = uint8_t((nf & ~(NODE_CLOSED | NODE_GROUP_START)) | (f & (NODE_CLOSED | NODE_GROUP_START)) |
                     NODE_MARKED);
  return 1;
}
