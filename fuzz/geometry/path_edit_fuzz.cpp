// Node edits on any normalised path: fitting its points as a freehand track, the structural
// edits, node reduction and drags must leave a valid path inside the arrays' room, and every
// edit drawn through the callbacks must leave the marks on screen as they should be.
// Input: as the other path targets (a scale byte, then type byte and coordinates per node).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz/geometry/path_input.h"
#include "geometry/paths/edit_state.h"
#include "geometry/paths/edits.h"
#include "geometry/paths/freehand.h"
#include "geometry/paths/node_select.h"
#include "geometry/paths/normalize.h"
#include "geometry/paths/reduce.h"
#include "geometry/paths/refit.h"
#include "tests/geometry/path_fixture.h"

namespace {

constexpr size_t kMaxNodes = 256;

struct Screen {
  std::map<std::tuple<int, int32_t, int32_t, bool>, int> marks;
  static void Mark(void* owner, intptr_t, const GeoPoint* p, const uint8_t* t, int, int i) {
    static_cast<Screen*>(owner)->marks[{i, p[i].x, p[i].y, (t[i] & NODE_SELECTED) != 0}] ^= 1;
  }
  static void Segment(void*, intptr_t, const GeoPoint*, const uint8_t*, int, int) {}
  bool Matches(const GeoPoint* p, const uint8_t* t, int n) const {
    std::map<std::tuple<int, int32_t, int32_t, bool>, int> want;
    for (int i = 0; i < n; ++i) {
      if (t[i] & NODE_MARKED) want[{i, p[i].x, p[i].y, (t[i] & NODE_SELECTED) != 0}] = 1;
    }
    for (const auto& [k, v] : marks) {
      if (v && !want.count(k)) return false;
      if (v) want.erase(k);
    }
    return want.empty();
  }
};

void Check(const std::vector<uint8_t>& t, int n, size_t room) {
  if (n < 0) return;
  if (size_t(n) > room || !PathRuleBroken(t.data(), n).empty()) std::abort();
}

using Edit = int (*)(GeoPoint*, uint8_t*, int);

int ReduceFour(GeoPoint* p, uint8_t* t, int n) { return PathReduceNodes(p, t, n, 4); }
int SplitFirst(GeoPoint* p, uint8_t* t, int n) { return PathSplitAtRefresh(p, t, n, n - 1, 0.3); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> types;
  std::vector<GeoPoint> pts;
  ReadFuzzPath(data, size, kMaxNodes, &types, &pts);
  int n = PathNormalize(types.data(), pts.data(), static_cast<int>(types.size()));
  // Selection only as the editor makes it: the partners of a ring share theirs.
  PathClearSelection(types.data(), n);

  // The points as a freehand track, open and closed.
  if (n >= 2) {
    FreehandTrack* track = FreehandFromPointsRaw(pts.data(), n, 0, 16, 0);
    if (track) {
      const size_t room = size_t(FreehandNodeCount(track)) + 4;
      std::vector<GeoPoint> out(room);
      std::vector<uint8_t> outTypes(room);
      Check(outTypes, FreehandFit(track, out.data(), outTypes.data(), int(room), 1, 1, 5), room);
      if (FreehandFinish(track, 1, 0)) {
        FreehandFitClosed(track, out.data(), outTypes.data(), int(room), 1, 1, 5);
      }
      FreehandFree(track);
    }
  }

  const Edit edits[] = {&PathJoinSelectedRefresh,  &PathBreakAtSelectedRefresh,
                        &PathCurvesToLinesRefresh, &PathLinesToCurvesRefresh,
                        &PathAddMidpointsRefresh,  &PathDeleteSelectedRefresh,
                        &ReduceFour,               &SplitFirst};
  const int stride = size > 0 ? 1 + data[size - 1] % 4 : 2;
  for (Edit edit : edits) {
    const size_t room = size_t(n) * 4 + 8;
    std::vector<uint8_t> t(types.begin(), types.begin() + n);
    std::vector<GeoPoint> p(pts.begin(), pts.begin() + n);
    t.resize(room);
    p.resize(room);
    for (int i = 0; i < n; i += stride) PathSetSelected(t.data(), n, i, true);
    PathRefreshMarks(t.data(), n);
    Check(t, edit(p.data(), t.data(), n), room);
  }

  // Clicks and drags, drawn.
  if (n > 0) {
    Screen screen;
    PathEditCallbacks cb{&screen, &Screen::Mark, &Screen::Segment, nullptr, 0};
    std::vector<uint8_t> t(types.begin(), types.begin() + n);
    std::vector<GeoPoint> p(pts.begin(), pts.begin() + n);
    // Handles show as the selection derives them, as after any edit.
    PathRefreshMarks(t.data(), n);
    PathDrawAllNodeMarks(&cb, p.data(), t.data(), n);
    for (int i = 0; i < n; i += stride) PathClickSelect(&cb, i, i % 2, i % 3 == 0, p.data(), t.data(), n);
    if (!screen.Matches(p.data(), t.data(), n)) std::abort();
    for (int elastic = 0; elastic < 2; ++elastic) {
      PathEditState* st = PathEditStateCreate(p.data(), t.data(), n, n / 2, -1, -1, elastic);
      if (st) {
        PathEditDraw(&cb, st, p.data());
        PathEditApplyDrag(st, p.data(), 7, -5);
        PathEditDraw(&cb, st, p.data());
        PathEditStateFree(st);
      }
    }
    if (!screen.Matches(p.data(), t.data(), n)) std::abort();
    // A curve drag also realigns the selected handles elsewhere, which fuzzed paths do not
    // start with: only its path is checked.
    PathEditState* curve = PathEditStateCreate(p.data(), t.data(), n, -1, n - 1, 0.4, 0);
    if (curve) {
      PathEditApplyDrag(curve, p.data(), 3, 9);
      PathEditStateFree(curve);
    }
    Check(t, n, size_t(n));
  }
  return 0;
}
