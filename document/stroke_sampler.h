// The stroke point sampler: turns the points a stroke tool receives from the mouse into dab
// positions at a fixed spacing along the stroke. The tool pushes points (a flagged point is
// always reached exactly by a dab), adds its amount and level values to them, asks for dabs one
// by one until there are none, and ends the stroke, after which the rest of the way to the last
// point is walked in steps that ease from the last direction into the end point.
#pragma once
#include <cstdint>

#include "framework/core/object.h"

struct CSamplePoint {
  int32_t x;
  int32_t y;
  int32_t amount;  // accumulated
  int32_t level;   // the last value set
  int32_t flag;
};

struct SamplerVector {
  double x;
  double y;
};

class CStrokeSampler : public CFwObject {
  DECLARE_DYNAMIC(CStrokeSampler)

 public:
  // A ring of `capacity` points (at least 2); when it cannot be allocated the failure is
  // reported and the sampler holds no points.
  explicit CStrokeSampler(int capacity);
  ~CStrokeSampler() override;
  CStrokeSampler(const CStrokeSampler&) = delete;
  CStrokeSampler& operator=(const CStrokeSampler&) = delete;

  // Empties the ring and starts a new stroke.
  virtual int Reset();
  // Starts a new part of the stroke on the same points.
  int Restart();
  // Takes the points and the walk of `other`, so that the stroke can be walked ahead on this
  // one while `other` waits for more points; 0 (nothing taken) when the rings differ in size.
  int CopyFrom(const CStrokeSampler& other);
  // 0 when the ring is full.
  int AddPoint(int32_t x, int32_t y, int32_t flag);
  // Adds to the amount and sets the level of the last point; 0 when there is none.
  int AddValue(int32_t amount, int32_t level);
  int End();
  int Count() const;
  // Reports the dab position with the amount since the previous dab and the highest level, then
  // moves on to the next dab: 1 when it moved, 0 when it needs more points or the stroke is done.
  int NextDab(int32_t* x, int32_t* y, int32_t lookAhead, int32_t step, int32_t* amount,
              int32_t* level);
  // Each output may be null: the amount since the previous dab, the length of the last step
  // divided by that amount (0 when it is not positive), and the highest level.
  int GetProgress(int32_t* amount, int32_t* speed, int32_t* level) const;

 private:
  void Consume();
  void SetSegment(SamplerVector d);
  void SetToPoint(SamplerVector v);
  int SnapToPoint(const CSamplePoint& q);
  void PassPoint(const CSamplePoint& q);
  int PlaceOnSegment(const CSamplePoint& p, const CSamplePoint& n, double u, int32_t step);
  int StepTowards(const CSamplePoint& p, int32_t step);
  int EaseToEnd(int32_t step);

  // Everything that Reset clears: all but the ring itself.
  struct State {
    int32_t initialised = 0;
    int32_t readIndex = 0;
    int32_t writeIndex = 0;
    int32_t count = 0;
    int32_t segmentReady = 0;
    SamplerVector segment{};  // D = next point - current point
    double segmentLength2 = 0;
    int32_t segmentLength = 0;
    SamplerVector direction{};  // the last step of the dab position
    SamplerVector toPoint{};    // V = current point - dab position
    double toPointLength2 = 0;
    int32_t toPointLength = 0;
    double t = 0;  // where the dab position lies on the current segment
    int32_t position[2] = {0, 0};
    int32_t first = 0;
    int32_t ended = 0;
    int32_t again = 0;
    int32_t total = 0;
    int32_t endMode = 0;
    int32_t endSteps = 0;
    int32_t endStepsLeft = 0;
    int32_t amountBase = 0;
    int32_t amountDelta = 0;
    int32_t levelMax = 0;
  };

  int32_t capacity = 0;
  CSamplePoint* points = nullptr;
  State s;
};
