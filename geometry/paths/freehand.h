// Freehand tracks and their fit into paths of lines and cubic curves: a track collects pointer
// or outline points with a corner value per point (how sharply it turns there), and the fitter
// covers the track from corner to corner with as few cubics as a tolerance allows. The creator
// owns a track and frees it with FreehandFree; output arrays belong to the caller.
#pragma once
#include <cstdint>
#include <vector>

#include "geometry/geo_types.h"

struct FreehandTrack {
  int32_t capacity;
  int32_t growth;  // points added when full; 0 or less forbids growth
  int32_t count;
  GeoPoint* points;
  int32_t* corners;  // 0 while a point's measure is not known
};

// The four control points of one cubic.
struct BezCubic {
  GeoPoint p[4];
};

// What a singular least-squares system answers: above every tolerance in use.
inline constexpr double BEZ_FIT_FAILED = 3.4028234663852886e38;

FreehandTrack* FreehandCreate(int capacity, int growth);
void FreehandFree(FreehandTrack* track);
// 1 when stored or equal to the last point (not stored then); 0 when the track is null, full
// and may not grow, or memory runs out (the track is unchanged).
int FreehandAppend(FreehandTrack* track, int32_t x, int32_t y);
// FreehandAppend, first filling a gap longer than `step` (0: none) with evenly spaced points.
int FreehandAppendSpaced(FreehandTrack* track, int32_t x, int32_t y, int step);
int FreehandLastPoint(const FreehandTrack* track, GeoPoint* out);
// Room a fitted path needs: twice the point count; -1 for a null track.
int FreehandNodeCount(const FreehandTrack* track);
FreehandTrack* FreehandFromPointsRaw(const GeoPoint* pts, int n, int step, int growth, int extra);
// A track of the points closed into a ring (closed 1: the start appended again; 0: the first
// and last point merged); null on failure.
FreehandTrack* FreehandFromPoints(const GeoPoint* pts, int n, int step, int growth, int closed);
// Closes the track into a ring and recomputes the corner values at the seam; 0 for 2 points or
// fewer (fewer than 4 in merge mode 0).
int FreehandFinish(FreehandTrack* track, int mode, int step);

// Fits the track: d flatness factor, e error tolerance, f smoothness. The node count, -1 for a
// missing track or array.
int FreehandFit(const FreehandTrack* track, GeoPoint* outPts, uint8_t* outTypes, int capacity,
                int d, int e, int f);
// FreehandFit, then the first and last node closed and the last one unmarked.
int FreehandFitClosed(const FreehandTrack* track, GeoPoint* outPts, uint8_t* outTypes,
                      int capacity, int d, int e, int f);
// The driver behind FreehandFit, writing from output index `first`; the nodes written.
int FreehandFitRun(const GeoPoint* pts, const int32_t* corners, int n, GeoPoint* outPts,
                   uint8_t* outTypes, int first, int capacity, int d, int e, int f);

// Least-squares cubic through n samples with the tangent directions t0 (at the start) and t1
// (at the end, pointing back); the fit error, BEZ_FIT_FAILED for a singular system (the cubic is
// then straight, its handles on its ends, or the last solution found). The sums of
// samples first .. split - 1 are kept for the calling thread's next fit (reset when first is 0),
// so a growing run costs only its new samples. `iterations` counts the solutions.
double BezFitPoints(int n, int first, int split, const GeoPoint* samples, BezCubic* out,
                    GeoPoint t0, GeoPoint t1, int iterations);

int32_t FreehandCornerValue(int i, const GeoPoint* pts);
// Tangent at track point i; direction 1 forward from the start, 2 back from the end.
GeoPoint FreehandTangent(int i, int direction, int n, const GeoPoint* pts, const int32_t* corners,
                         int f);
int FreehandNextCorner(const int32_t* corners, int start, int n, int f);
int FreehandSplitIndex(const int32_t* corners, int start, int end);

// The corner values of a track in blocks, each with its largest value, for split searches over
// long spans. The record points into the corner array, which must outlive it.
inline constexpr int FREEHAND_SPLIT_BLOCK = 16;
struct FreehandCornerBlocks {
  const int32_t* corners;
  std::vector<int32_t> most;  // most[k]: the largest value of block k
};
void FreehandBlocksBuild(FreehandCornerBlocks* blocks, const int32_t* corners, int n);
// FreehandSplitIndex (corners, start, end), passing whole blocks at a time.
int FreehandBlocksSplit(const FreehandCornerBlocks& blocks, int start, int end);
int PointsStepCount(GeoPoint a, GeoPoint b, int step);
