/*
 * Walks a dab position along a ring of points, step by step. AddPoint and AddValue fill the ring's
 * end, while NextDab works on the oldest point p and its follower n, and drops p once their
 * segment yields no further dab. With one point left it waits until End is called, then eases into
 * that point. The walk state sits in one struct, so Reset and CopyFrom handle it by assignment.
 * Reset must come before the first NextDab, because it arms the start position.
 */
#include "document/stroke_sampler.h"

#include <algorithm>
#include <cmath>

#include "foundation/memory/mem_helpers.h"
#include "foundation/report.h"

IMPLEMENT_DYNAMIC(CStrokeSampler, CFwObject)

namespace {

// Cuts toward zero: 2.7 gives 2 and -2.7 gives -2.
int32_t Trunc(double v) { return static_cast<int32_t>(v); }

double Length(SamplerVector v) { return std::sqrt(v.x * v.x + v.y * v.y); }

SamplerVector Between(const CSamplePoint& from, const CSamplePoint& to) {
  return {double(to.x) - from.x, double(to.y) - from.y};
}

// The vector from the dab position to q.
SamplerVector FromPosition(const int32_t position[2], const CSamplePoint& q) {
  return {double(q.x) - position[0], double(q.y) - position[1]};
}

}  // namespace

CStrokeSampler::CStrokeSampler(int cap) {
  // A segment needs two points. Capacity stays 0 here, and AddPoint then refuses every point.
  if (cap < 2) return;
  points = static_cast<CSamplePoint*>(MemAllocZero(size_t(cap) * sizeof(CSamplePoint)));
  if (!points) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return;
  }
  capacity = cap;
}

CStrokeSampler::~CStrokeSampler() { MemRelease(points); }

int CStrokeSampler::Reset() {
  s = State{};
  s.first = 1;
  s.initialised = 1;
  return 1;
}

int CStrokeSampler::Restart() {
  if (!s.initialised) return Reset();
  s.ended = 0;
  s.direction = {0, 0};
  s.endMode = 0;
  // Makes the next NextDab move twice, so the position held at the restart is passed over.
  s.again = 1;
  return 1;
}

int CStrokeSampler::CopyFrom(const CStrokeSampler& other) {
  if (other.capacity != capacity || capacity == 0) return 0;
  std::copy(other.points, other.points + capacity, points);
  s = other.s;
  return 1;
}

int CStrokeSampler::AddPoint(int32_t x, int32_t y, int32_t flag) {
  if (s.count >= capacity) return 0;
  points[s.writeIndex] = CSamplePoint{x, y, 0, 0, flag};
  // The two indexes are equal both when the ring is empty and when it is full; only count tells
  // these apart.
  s.writeIndex = (s.writeIndex + 1) % capacity;
  ++s.count;
  return 1;
}

int CStrokeSampler::AddValue(int32_t amount, int32_t level) {
  if (s.count <= 0) return 0;
  // Adding capacity first keeps the index from going negative: 8 slots and writeIndex 0 give slot
  // 7.
  CSamplePoint& last = points[(s.writeIndex + capacity - 1) % capacity];
  last.amount += amount;
  last.level = level;
  return 1;
}

int CStrokeSampler::End() {
  s.ended = 1;
  return 1;
}

int CStrokeSampler::Count() const { return s.count; }

int CStrokeSampler::GetProgress(int32_t* amount, int32_t* speed, int32_t* level) const {
  if (amount) *amount = s.amountDelta;
  if (speed) *speed = s.amountDelta > 0 ? Trunc(Length(s.direction) / s.amountDelta) : 0;
  if (level) *level = s.levelMax;
  return 1;
}

void CStrokeSampler::Consume() {
  s.readIndex = (s.readIndex + 1) % capacity;
  --s.count;
}

void CStrokeSampler::SetSegment(SamplerVector d) {
  s.segment = d;
  s.segmentLength2 = d.x * d.x + d.y * d.y;
  s.segmentLength = Trunc(std::sqrt(s.segmentLength2));
}

void CStrokeSampler::SetToPoint(SamplerVector v) {
  s.toPoint = v;
  s.toPointLength2 = v.x * v.x + v.y * v.y;
  s.toPointLength = Trunc(std::sqrt(s.toPointLength2));
}

// Outputs are filled before the move, so a call that returns 1 gives the current dab and prepares
// the next. They may be written on 0 too, so use them only after 1.
int CStrokeSampler::NextDab(int32_t* x, int32_t* y, int32_t lookAhead, int32_t step,
                            int32_t* amount, int32_t* level) {
  for (;;) {
    if (s.count <= 0) return 0;
    CSamplePoint& p = points[s.readIndex];
    if (s.first) {
      s.amountBase = 0;
      s.amountDelta = p.amount;
      s.levelMax = p.level;
      s.t = 0;
      s.position[0] = p.x;
      s.position[1] = p.y;
      s.total = 0;
      s.segmentReady = 0;
      s.first = 0;
    }
    *x = s.position[0];
    *y = s.position[1];
    *amount = s.amountDelta;
    *level = s.levelMax;

    if (s.count == 1) {
      // The last point: wait for more, or ease into it once the stroke has ended.
      if (!s.ended) return 0;
      if (!EaseToEnd(step)) {
        if (p.flag && s.t < 1) SnapToPoint(p);
        p.flag = 0;
        Consume();
      }
    } else {
      CSamplePoint& n = points[(s.readIndex + 1) % capacity];
      if (!s.segmentReady) {
        SetSegment(Between(p, n));
        s.t = 0;
        s.amountBase = 0;
        SetToPoint(FromPosition(s.position, p));
        s.segmentReady = 1;
      }
      const double d = double(lookAhead) + step;
      int moved = 0;
      if (d <= 0) {
        moved = SnapToPoint(n);
      } else if (s.segmentLength + s.toPointLength <= d) {
        // The whole segment is within reach here, as with lengths 3 and 4 against a d of 10. An
        // unflagged n gets no dab of its own.
        if (n.flag) {
          SnapToPoint(n);
          n.flag = 0;
          moved = 1;
        } else {
          PassPoint(n);
        }
      } else {
        // The point of the segment at distance d from the dab position: |V + u D| = d.
        const double b = 2 * (s.toPoint.x * s.segment.x + s.toPoint.y * s.segment.y);
        // Squaring the equation gives a quadratic in u. With the dab on p, a segment of (100, 0)
        // and d 25, the roots are -0.25 and 0.25. Without a positive discriminant the segment's
        // line offers no crossing, and the walk heads for p.
        const double disc = b * b - 4 * s.segmentLength2 * (s.toPointLength2 - d * d);
        if (disc > 0 && s.segmentLength > 0) {
          const double r = std::sqrt(disc);
          const double u1 = -(b + r) / (2 * s.segmentLength2);
          const double u2 = (r - b) / (2 * s.segmentLength2);
          // u1 is the smaller root. Roots before t lie behind the walk and are passed over, so it
          // does not turn back.
          if (u1 >= s.t || u2 >= s.t) {
            moved = PlaceOnSegment(p, n, u1 >= s.t ? u1 : u2, step);
            // Beyond the segment's end: a flagged end point still gets its dab.
            if (!moved && n.flag) {
              SnapToPoint(n);
              n.flag = 0;
              moved = 1;
            }
          } else {
            moved = StepTowards(p, step);
          }
        } else {
          moved = StepTowards(p, step);
        }
      }
      // This segment is used up and n becomes the current point. The next round rewrites the
      // outputs, so they include what PassPoint gathered.
      if (!moved) {
        Consume();
        s.segmentReady = 0;
        continue;
      }
    }

    if (s.again) {
      s.again = 0;
      continue;
    }
    return 1;
  }
}

int CStrokeSampler::SnapToPoint(const CSamplePoint& q) {
  // With t at 1 the segment's end is already reached; the 0 lets NextDab drop the point.
  if (s.t >= 1) return 0;
  s.position[0] = q.x;
  s.position[1] = q.y;
  s.t = 1;
  // This distance needs the old toPoint, so it comes before SetToPoint replaces it.
  s.total += Trunc(Length({s.toPoint.x + s.segment.x, s.toPoint.y + s.segment.y}));
  SetToPoint({-s.segment.x, -s.segment.y});
  s.amountDelta = q.amount - s.amountBase;
  s.levelMax = q.level;
  s.amountBase = q.amount;
  return 1;
}

void CStrokeSampler::PassPoint(const CSamplePoint& q) {
  s.amountDelta = q.amount - s.amountBase;
  // The maximum keeps a peak at a skipped point, which the running NextDab call still reports.
  s.levelMax = std::max(q.level, s.levelMax);
  s.t = 1;
  s.amountBase += q.amount;
}

int CStrokeSampler::PlaceOnSegment(const CSamplePoint& p, const CSamplePoint& n, double u,
                                   int32_t step) {
  if (u > 1) return 0;
  // The amount is shared out by u: with 40 at n, u 0.25 gives 10 and a later u 0.5 gives 20, a
  // delta of 10 each time.
  const int32_t e = Trunc(u * n.amount);
  s.amountDelta = e - s.amountBase;
  s.amountBase = e;
  s.levelMax = Trunc((1 - u) * p.level + u * n.level);

  const SamplerVector f{s.toPoint.x + u * s.segment.x, s.toPoint.y + u * s.segment.y};
  const double h = Length(f);
  const int32_t oldX = s.position[0], oldY = s.position[1];
  // The target lies lookAhead plus step away, but the dab moves only step towards it, which rounds
  // off corners. With f (30, 40) and step 10 the move is (6, 8).
  if (step >= 1) {
    s.position[0] += Trunc(f.x * step / h);
    s.position[1] += Trunc(f.y * step / h);
    s.total += step;
  } else {
    s.position[0] += Trunc(f.x);
    s.position[1] += Trunc(f.y);
    s.total += Trunc(h);
  }
  s.t = u;
  s.direction = {double(s.position[0]) - oldX, double(s.position[1]) - oldY};
  // Measured again from the cut position, so that rounding errors do not build up.
  SetToPoint(FromPosition(s.position, p));
  return 1;
}

int CStrokeSampler::StepTowards(const CSamplePoint& p, int32_t step) {
  // A step of 0 or less would make no progress, and the caller would ask again for ever.
  if (step <= 0 || step > s.toPointLength) return 0;
  const double len = std::sqrt(s.toPointLength2);
  s.position[0] += Trunc(s.toPoint.x * step / len);
  s.position[1] += Trunc(s.toPoint.y * step / len);
  s.total += step;
  SetToPoint(FromPosition(s.position, p));
  return 1;
}

int CStrokeSampler::EaseToEnd(int32_t step) {
  if (!s.ended || s.count != 1 || step == 0) return 0;
  const CSamplePoint& last = points[s.readIndex];
  const SamplerVector toEnd = FromPosition(s.position, last);
  const double len = Length(toEnd);
  const SamplerVector e = len > 0 ? SamplerVector{toEnd.x / len, toEnd.y / len} : SamplerVector{};
  const int32_t n = Trunc(len / step);
  if (n < 1) {
    s.endMode = 0;
    return 0;
  }
  if (!s.endMode) {
    s.endSteps = s.endStepsLeft = n;
    const double dirLen = Length(s.direction);
    if (dirLen > 0) s.direction = {s.direction.x / dirLen, s.direction.y / dirLen};
    // The point's amount is spread over the steps: 30 over 6 steps gives 5 each.
    s.amountDelta = last.amount / s.endSteps;
    s.endMode = 1;
  } else {
    if (s.endStepsLeft > 0) --s.endStepsLeft;
    s.endStepsLeft = std::min(s.endStepsLeft, n);
  }
  // The step direction turns from the last direction into the direct line to the end point.
  const bool noDirection = s.direction.x == 0 && s.direction.y == 0;
  // The weight starts at 1 and falls: four steps run 1, 0.75, 0.5, 0.25 at most, so the path bends
  // gradually.
  const double w = noDirection ? 0 : double(s.endStepsLeft) / s.endSteps;
  SamplerVector dir{w * s.direction.x + (1 - w) * e.x, w * s.direction.y + (1 - w) * e.y};
  double dirLen = Length(dir);
  if (dirLen == 0) {
    dir = e;  // the last direction points straight away from the end point
    dirLen = 1;
  }
  s.position[0] += Trunc(dir.x * step / dirLen);
  s.position[1] += Trunc(dir.y * step / dirLen);
  return 1;
}
