/*
 * Walks the nodes of a path once: image points collect in a run, a move node hands the finished
 * run to DrawRun and starts the next, and the last run is drawn after the loop. Nodes of other
 * roles than move, line and curve add nothing by themselves.
 */
#include "tools/curve_raster.h"

#include <vector>

#include "color/color_rec.h"
#include "foundation/report.h"
#include "geometry/paths/bezier.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/path_points.h"
#include "raster/draw_context.h"
#include "raster/shapes/lines.h"
#include "raster/view_map.h"
#include "tools/nib_helpers.h"

namespace {

// The flattened curve holds one point more than it has steps, its start, so the buffer has 33
// places.
constexpr int BEZ_STEPS_MAX = 32;

// One run: stamped from its last point backwards, the spacing carried from segment to
// segment, or drawn as a polyline through the context's device points.
void DrawRun(const std::vector<POINT>& run, DrawContext* ctx, ImageHeader* bits,
             ImageHeader* nib, int step) {
  // The first move node flushes an empty run and a lone one leaves a single point; neither draws
  // anything.
  if (run.size() < 2) return;
  if (nib) {
    int offset = 0;
    for (size_t k = run.size() - 1; k > 0; --k)
      offset = StampNibAlongLine(bits, nib, run[k], run[k - 1], offset, step);
    return;
  }
  std::vector<POINT> device(run.size());
  for (size_t k = 0; k < run.size(); ++k) CtxImageToDevice(&device[k], ctx, &run[k]);
  ImgDrawPolyline(ctx, bits, device.data(), int(device.size()));
}

}  // namespace

int CurveRasterize(const CPathPoints& path, ImageHeader* bits, ImageHeader* nib, int step) {
  DrawContext* ctx = CtxCreate();
  if (!ctx) return ReportNoMemoryAt(__FILE__, __LINE__);
  const ColorRec white = ClrPlain(CLR_BW, 1, 0, 0, 0);
  CtxSetForeColor(nullptr, ctx, &white);
  std::vector<POINT> run;
  const GeoPoint* p = path.points;
  for (int i = 0; i < path.count; ++i) {
    const uint8_t role = NodeRole(path.types[i]);
    if (role == NODE_MOVE) {
      DrawRun(run, ctx, bits, nib, step);
      run.assign(1, POINT{p[i].x, p[i].y});
    } else if (role == NODE_LINE) {
      if (run.empty() && i > 0) run.push_back({p[i - 1].x, p[i - 1].y});
      run.push_back({p[i].x, p[i].y});
    } else if (role == NODE_CURVE && i >= 3) {
      // The cubic of the three points before and the node itself.
      GeoPoint flat[BEZ_STEPS_MAX + 1];
      const int n = BezExpand(p + i - 3, flat, BezStepCount(p + i - 3, BEZ_STEPS_MAX));
      if (n < 1) continue;
      // flat[0] is the curve's start, which a run under way already ends with, so only an empty
      // run takes it.
      if (run.empty()) run.push_back({flat[0].x, flat[0].y});
      for (int k = 1; k <= n; ++k) run.push_back({flat[k].x, flat[k].y});
    }
  }
  DrawRun(run, ctx, bits, nib, step);
  CtxFree(ctx);
  return 1;
}
