#include "document/commands/auto_mapped_bounds.h"

#include <algorithm>
#include <cmath>

#include "document/commands/mask_transform_commands.h"
#include "document/commands/object_geometry_commands.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/selection.h"
#include "document/transform_steps.h"

namespace {

// The pixels a smoothed transform pads the mapped rect with on every side.
constexpr double SMOOTH_MARGIN = 2;

struct Box {
  double x0, y0, x1, y1;
};

// The box of the corners of (x0, y0) .. (x1, y1) mapped through the matrix.
Box Mapped(const Matrix2D& m, double x0, double y0, double x1, double y1) {
  const double xs[4] = {x0, x0, x1, x1}, ys[4] = {y0, y1, y1, y0};
  Box box = {INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (int i = 0; i < 4; ++i) {
    const double x = m.m0 * xs[i] + m.m1 * ys[i] + m.m2;
    const double y = m.m3 * xs[i] + m.m4 * ys[i] + m.m5;
    box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
  }
  return box;
}

// Whether every value of the box lies within half the range (a NaN does not).
bool Fits(const Box& box) {
  for (double v : {box.x0, box.y0, box.x1, box.y1})
    if (!(v >= -AUTO_HALF_RANGE && v <= AUTO_HALF_RANGE)) return false;
  return true;
}

}  // namespace

bool AutoMappedRectFits(const Matrix2D& m, const RectL& rect, int32_t targetX, int32_t targetY) {
  for (double entry : {m.m0, m.m1, m.m2, m.m3, m.m4, m.m5})
    if (!std::isfinite(entry)) return false;
  if (RectIsEmpty(&rect)) return true;
  // The rect's pixel edges, x0 .. x1 + 1 and bottom .. top + 1, counted from its lower-left
  // corner, with the margin around them.
  const double w = double(rect.x1) - rect.x0 + 1, h = double(rect.top) - rect.bottom + 1;
  const double left = -SMOOTH_MARGIN, right = w + SMOOTH_MARGIN;
  const double low = -SMOOTH_MARGIN, high = h + SMOOTH_MARGIN;
  const Box there = Mapped(m, rect.x0 + left, rect.bottom + low, rect.x0 + right,
                           rect.bottom + high);
  const Box atOrigin = Mapped(m, left, low, right, high);
  // The engines put the box of the unpadded rect at the target; the margin goes around it.
  const Box anchor = Mapped(m, 0, 0, w, h);
  const double dx = targetX - anchor.x0, dy = targetY - anchor.y0;
  const Box placed = {atOrigin.x0 + dx, atOrigin.y0 + dy, atOrigin.x1 + dx, atOrigin.y1 + dy};
  return Fits(there) && Fits(atOrigin) && Fits(placed);
}

bool AutoRotationFits(const RectL& rect, int32_t angle, int32_t cx, int32_t cy) {
  if (RectIsEmpty(&rect)) return true;
  Matrix2D m;
  MakeRotateMatrix(&m, angle, cx, cy);
  const Box corners = Mapped(m, rect.x0, rect.bottom, rect.x1, rect.top);
  // A corner mapped past the range has no place to put the box.
  if (!Fits(corners)) return false;
  return AutoMappedRectFits(m, rect, int32_t(std::lround(corners.x0)),
                            int32_t(std::lround(corners.y0)));
}

bool AutoScaleFits(const RectL& rect, double sx, double sy, int32_t cx, int32_t cy) {
  Matrix2D m;
  MtxIdentity(&m);
  MtxScaleAbout(&m, sx, sy, cx, cy);
  return AutoMappedRectFits(m, rect, cx, cy);
}

RectL AutoTransformedRect(const CObjectGeometryCommand* command) {
  RectL bounds = {0, 0, -1, 0};
  if (const DocRecord* record = command->document->record) DocSelectionBounds(&bounds, record);
  return bounds;
}

RectL AutoTransformedRect(const CMaskTransformCommand* command) {
  const DocRecord* record = command->document->record;
  return record && record->mask ? record->maskBounds : RectL{0, 0, -1, 0};
}
