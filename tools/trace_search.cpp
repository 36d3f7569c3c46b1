/*
 * Grows paths pixel by pixel towards a target with a beam search. A pass extends the kept
 * candidates in all eight directions, scores the results by darkness, turn and heading, and keeps
 * the best of them as new nodes. Nodes point back to their parents, so the finished path is read
 * from its end and reversed. Score decides what survives a pass, while distance to the target
 * decides progress and the path handed back.
 */
#include "tools/trace_search.h"

#include <algorithm>
#include <cmath>

namespace {

// The steps by direction index; 0 is no step.
constexpr int DX[9] = {0, 1, 0, -1, 1, -1, 1, 0, -1};
// Directions d and 9 - d are opposite: 1 steps by (1, 1) and 8 by (-1, -1).
constexpr int DY[9] = {0, 1, 1, 1, 0, 0, -1, -1, -1};
constexpr double DIAGONAL = 0.7072;
// The heading weights of the directions ranked by how well they point at the target.
constexpr int HEADING[8] = {16, 12, 8, 4, 2, 1, 1, 0};
constexpr double REVERSAL_SCORE = -1.0;
constexpr double NO_DISTANCE = 2000000.0;

struct Unit {
  double x, y;
};

Unit StepUnit(int d) {
  const double k = DX[d] && DY[d] ? DIAGONAL : 1.0;
  return {DX[d] * k, DY[d] * k};
}

// The direction's angle in 45 degree steps, 0..7.
int Octant(int d) {
  static constexpr int kOctant[9] = {0, 1, 2, 3, 0, 4, 7, 6, 5};
  return kOctant[d];
}

// 8 straight on, 6, 4 and 2 for wider turns, 0 for a reversal or a start.
int TurnScore(int from, int to) {
  if (from == 0) return 0;
  // The octants wrap: directions 4 and 6 have 0 and 7, a difference of 7 that counts as 1, so the
  // score is 6.
  const int diff = std::abs(Octant(from) - Octant(to));
  return 8 - 2 * std::min(diff, 8 - diff);
}

// Parents are indices because the vector may move its nodes as it grows.
struct Node {
  int parent;  // -1 at the start
  POINT at;
  int dir;
};

struct Candidate {
  int node;
  double score;
  double distance;
  Unit toTarget;
};

Candidate MakeCandidate(int node, const POINT& at, double score, POINT target) {
  const double dx = double(target.x - at.x), dy = double(target.y - at.y);
  const double distance = std::sqrt(dx * dx + dy * dy);
  const Unit unit = distance > 0 ? Unit{dx / distance, dy / distance} : Unit{0, 0};
  return {node, score, distance, unit};
}

struct Extension {
  int parent;
  int dir;
  POINT at;
  double score;
};

}  // namespace

int TraceEdgePath(POINT from, POINT to, TraceReadFn read, void* data, std::vector<POINT>* path) {
  if (from.x == to.x && from.y == to.y) return 0;
  std::vector<Node> nodes = {{-1, from, 0}};
  std::vector<Candidate> candidates = {MakeCandidate(0, from, 0.0, to)};
  std::vector<Extension> extensions;
  double best = candidates[0].distance;
  bool reached = false;
  for (int stalled = 0; !reached && stalled < TRACE_STALL_PASSES;) {
    extensions.clear();
    for (const Candidate& c : candidates) {
      const Node& node = nodes[size_t(c.node)];
      // The weights of the directions by their rank towards the target.
      int order[8];
      for (int i = 0; i < 8; ++i) order[i] = i + 1;
      // Directions equally well aimed keep their index order. With the target due right, 4 gets
      // 16, then 1 and 6 get 12 and 8, 2 and 7 get 4 and 2, and 5 gets 0.
      std::stable_sort(order, order + 8, [&c](int a, int b) {
        const Unit ua = StepUnit(a), ub = StepUnit(b);
        return ua.x * c.toTarget.x + ua.y * c.toTarget.y > ub.x * c.toTarget.x + ub.y * c.toTarget.y;
      });
      int weight[9] = {};
      for (int rank = 0; rank < 8; ++rank) weight[order[rank]] = HEADING[rank];
      for (int d = 1; d <= 8; ++d) {
        const POINT at = {node.at.x + DX[d], node.at.y + DY[d]};
        const bool reverses = node.dir && DX[d] == -DX[node.dir] && DY[d] == -DY[node.dir];
        // A black pixel straight on towards the target scores 0 + 8 + 16 = 24, a white one about
        // 8.
        const double step = reverses ? REVERSAL_SCORE
                                     : -std::sqrt(double(read(data, at.x, at.y))) +
                                           TurnScore(node.dir, d) + weight[d];
        extensions.push_back({c.node, d, at, c.score + step});
      }
    }
    const size_t keep = std::min<size_t>(TRACE_CANDIDATES, extensions.size());
    std::stable_sort(extensions.begin(), extensions.end(),
                     [](const Extension& a, const Extension& b) { return a.score > b.score; });
    candidates.clear();
    double passBest = NO_DISTANCE;
    for (size_t i = 0; i < keep; ++i) {
      const Extension& e = extensions[i];
      nodes.push_back({e.parent, e.at, e.dir});
      candidates.push_back(MakeCandidate(int(nodes.size() - 1), e.at, e.score, to));
      passBest = std::min(passBest, candidates.back().distance);
      if (e.at.x == to.x && e.at.y == to.y) reached = true;
    }
    // One candidate coming closer than before is enough to restart the count.
    if (passBest < best) {
      best = passBest;
      stalled = 0;
    } else {
      ++stalled;
    }
  }
  // The candidate closest to the target gives the path.
  const Candidate* closest = nullptr;
  double distance = NO_DISTANCE;
  // Candidates stand in falling score, so of equally close ones the better scored wins.
  for (const Candidate& c : candidates) {
    if (c.distance < distance) {
      distance = c.distance;
      closest = &c;
    }
  }
  std::vector<POINT> steps;
  // Node 0 is the start and stays out of the path.
  for (int n = closest ? closest->node : 0; n > 0; n = nodes[size_t(n)].parent)
    steps.push_back(nodes[size_t(n)].at);
  std::reverse(steps.begin(), steps.end());
  if (!reached) {
    // Cut at the point of the path closest to the target.
    size_t cut = steps.size();
    double nearest = NO_DISTANCE;
    for (size_t i = 0; i < steps.size(); ++i) {
      const double dx = double(to.x - steps[i].x), dy = double(to.y - steps[i].y);
      const double d = std::sqrt(dx * dx + dy * dy);
      // The first of equally near points wins, which gives the shorter path.
      if (d < nearest) {
        nearest = d;
        cut = i + 1;
      }
    }
    steps.resize(cut);
  }
  path->insert(path->end(), steps.begin(), steps.end());
  return int(steps.size());
}
