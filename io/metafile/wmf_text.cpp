#include "io/metafile/wmf_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "io/metafile/mf_text.h"
#include "render/output_device.h"

namespace {

constexpr int32_t TA_UPDATECP = 1;
constexpr int32_t TA_RIGHT = 2;
constexpr int32_t TA_CENTER = 6;
constexpr int32_t TA_BOTTOM = 8;
constexpr int32_t TA_BASELINE = 24;
constexpr uint32_t ETO_OPAQUE = 2;
constexpr uint32_t ETO_CLIPPED = 4;

RectL MapBox(const Matrix2D* matrix, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  GeoPoint c[2] = {{left, top}, {right, bottom}};
  MtxTransformPointsEx(c, matrix, 2, true);
  return {std::min(c[0].x, c[1].x), std::max(c[0].y, c[1].y), std::max(c[0].x, c[1].x),
          std::min(c[0].y, c[1].y)};
}

// The logical box filled with the background colour, without outline.
int32_t FillBackground(WmfPlayState* s, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  MfPath& p = s->shape;
  p.count = 0;
  MfAddRectangle(&p, left, top, right, bottom);
  MtxTransformPointsEx(p.points, &s->dc.matrix, p.count, true);
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color = MfColor(s->dc.backgroundColor);
  PenDesc pen = {};
  pen.flags = PEN_NO_OUTLINE;
  MtxIdentity(&pen.matrix);
  const RectL bounds = MapBox(&s->dc.matrix, left, top, right, bottom);
  return s->output.drawPath(s->output.user, p.points, p.types, p.count, &fill, &pen, &bounds,
                            1, nullptr, 0);
}

}  // namespace

int32_t WmfDrawText(WmfPlayState* s, const WmfTextRecord* t) {
  const WmfDcState& dc = s->dc;
  const int32_t n = t->count;
  auto* codes = static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * n));
  auto* positions = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * n));
  auto* points = static_cast<GeoPoint*>(std::malloc(sizeof(GeoPoint) * n));
  if (codes == nullptr || positions == nullptr || points == nullptr) {
    std::free(codes), std::free(positions), std::free(points);
    return 2;
  }
  MfTextEngine engine;
  MfTextEngineOpen(&engine, &dc.font);
  for (int32_t i = 0; i < n; ++i) codes[i] = MfCodeOf1252(t->bytes[i]);
  int32_t lastWidth;
  if (t->widths != nullptr) {
    positions[0] = 0;
    for (int32_t i = 1; i < n; ++i) positions[i] = positions[i - 1] + MfS16(t->widths + 2 * (i - 1));
    lastWidth = MfS16(t->widths + 2 * (n - 1));
  } else {
    MfTextPositions(&engine, codes, n, dc.charExtra, dc.breakExtra, dc.breakRemainder, positions);
    lastWidth = MfTextAdvance(&engine, codes[n - 1]);
  }
  const double width = static_cast<double>(positions[n - 1]) + lastWidth;

  double x = t->x, y = t->y;
  if (dc.textAlign & TA_UPDATECP) x = dc.positionX, y = dc.positionY;
  const double originalX = x;
  if ((dc.textAlign & TA_CENTER) == TA_CENTER) x -= std::trunc(width / 2);
  else if ((dc.textAlign & TA_CENTER) == TA_RIGHT) x -= width;
  if (dc.textAlign & TA_UPDATECP) s->dc.positionX = MfClampCoord(originalX + width);

  double top = y;
  if ((dc.textAlign & TA_BASELINE) == TA_BASELINE) top = y - engine.ascent;
  else if (dc.textAlign & TA_BOTTOM) top = y - engine.size;
  int32_t boxLeft = MfClampCoord(x), boxTop = MfClampCoord(top), boxRight = MfClampCoord(x + width),
          boxBottom = MfClampCoord(top + engine.size);
  if (t->hasRect && (t->options & ETO_CLIPPED))
    boxLeft = t->rect.left, boxTop = t->rect.top, boxRight = t->rect.right, boxBottom = t->rect.bottom;

  int32_t result = 0;
  if (t->extended && (t->options & ETO_OPAQUE) && t->hasRect)
    result = FillBackground(s, t->rect.left, t->rect.top, t->rect.right, t->rect.bottom);
  else if (!t->extended && dc.backgroundMode == 2)
    result = FillBackground(s, boxLeft, boxTop, boxRight, boxBottom);

  if (result == 0) {
    const int32_t escapement = dc.font.lfEscapement;
    Matrix2D run = dc.matrix;
    if (n > 1) MtxRotate(&run, static_cast<int32_t>(-static_cast<int64_t>(escapement) * 100000 % MTX_FULL_TURN));
    run.m2 = run.m5 = 0;
    const MfMapping& m = dc.mapping;
    if (m.viewportExtX * dc.matrix.m0 < 0 || m.viewportExtY * dc.matrix.m4 < 0)
      MtxScaleAbout(&run, 1, -1, 0, 0);
    GeoPoint start = {MfClampCoord(x), MfClampCoord(y)};
    MtxTransformPointsEx(&start, &dc.matrix, 1, true);
    if ((dc.textAlign & TA_BASELINE) == 0)
      start.y = MfClampCoord(std::round(start.y - engine.ascent * run.m4));
    run.m2 = start.x, run.m5 = start.y;
    for (int32_t i = 0; i < n; ++i) points[i] = {positions[i], 0};
    FillDesc fill = {};
    fill.kind = FILL_DESC_UNIFORM;
    fill.uniform.color = MfColor(dc.textColor);
    PenDesc pen = {};
    pen.flags = PEN_NO_OUTLINE;
    MtxIdentity(&pen.matrix);
    const RectL box = MapBox(&dc.matrix, boxLeft, boxTop, boxRight, boxBottom);
    const int32_t angle = static_cast<int32_t>(std::llround(escapement / 10.0 * 1e6));
    result = s->output.drawText(s->output.user, engine.fontId, engine.styleBits, engine.size,
                                angle, &run, points, codes, n, &fill, &pen, &box);
  }
  MfTextEngineClose(&engine);
  std::free(codes), std::free(positions), std::free(points);
  return result;
}
