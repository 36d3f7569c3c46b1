// The steps of a transform drag: the scale, rotation, skew and corner moves shown with XOR,
// and a step composed onto the pending transform at the release or typed on the settings
// pages.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "document/doc_hooks.h"
#include "document/handle_geometry.h"
#include "document/interaction/handles.h"
#include "platform/backend/keys.h"
#include "tools/tool_view.h"
#include "tools/transform_tool_base.h"

// A scaling drag by the document's handle-drag rule: the handle moves with the pointer, the
// opposite corner stays (with Shift the centre); corners keep the aspect, edges scale one axis,
// Ctrl takes whole multiples of the size. The rule works on the bounds' outer pixel edges, so
// that a box of w pixels scaled by f is f w pixels wide; its factors are signed from the fixed
// corner, and a factor against the handle's side mirrors.
void CTransformToolBase::ScaleMove() {
  if (m_hitHandle < 0 || m_hitHandle >= HANDLE_COUNT || RectIsEmpty(&m_bounds)) return;
  const RectL& b = m_bounds;
  const int32_t left = b.x0, right = b.x1 + 1, low = b.bottom, high = b.top + 1;
  // Handles clockwise from the upper left; the upper edge is the higher image y.
  static constexpr int SIDE_X[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
  static constexpr int SIDE_Y[8] = {1, 1, 1, 0, -1, -1, -1, 0};
  const int h = m_hitHandle;
  const POINT anchor = {SIDE_X[h] > 0 ? left : right, SIDE_Y[h] > 0 ? low : high};
  const POINT handle = {SIDE_X[h] > 0 ? right : left, SIDE_Y[h] > 0 ? high : low};
  const POINT current = {handle.x + m_currentImage.x - m_pressImage.x,
                         handle.y + m_currentImage.y - m_pressImage.y};
  const POINT centre = {left + (right - left) / 2, low + (high - low) / 2};
  RectL rect = b;
  double qx = 1.0, qy = 1.0;
  if (!HandleDragScale(ToolView()->m_ctx, &rect, h, &current, &anchor, &centre, right - left,
                       high - low, &qx, &qy))
    return;
  if (SIDE_X[h] < 0) qx = -qx;
  if (SIDE_Y[h] < 0) qy = -qy;
  // Less than a pixel across shows nothing.
  if (std::fabs(qx * (right - left)) < 1 || std::fabs(qy * (high - low)) < 1) return;
  MtxIdentity(&m_stepAbout);
  // The rule reads the keys as they are held now; so does the choice of the fixed point.
  if (DocHooksOf().keyDown(VK_SHIFT)) {
    const double cx = (left + right) / 2.0, cy = (low + high) / 2.0;
    MtxTranslateD(&m_stepAbout, -cx, -cy);
    MtxScaleAbout(&m_stepAbout, qx, qy, 0, 0);
    MtxTranslateD(&m_stepAbout, cx, cy);
  } else {
    MtxScaleAbout(&m_stepAbout, qx, qy, anchor.x, anchor.y);
  }
  MtxIdentity(&m_stepLinear);
  MtxScaleAbout(&m_stepLinear, qx, qy, 0, 0);
  m_stepValid = qx != 1.0 || qy != 1.0;
  RectNormalize(&m_stepBox, &rect);
  ShowStep();
  if (HCURSOR cursor = HandleCursor(h)) ::SetCursor(cursor);
}

// A rotating drag: the angle at the centre from the press to the pointer, in 15-degree steps
// with Ctrl.
void CTransformToolBase::RotateMove() {
  int angle = VecAngleTenths(m_centre.x, m_centre.y, &m_pressImage, &m_currentImage);
  if (m_modifiers & TOOL_MOD_CTRL) {
    constexpr int STEP = 150;
    angle = (angle >= 0 ? angle + STEP / 2 : angle - STEP / 2) / STEP * STEP;
  }
  m_angle = angle;
  // The corners are pixel edges: about the bounds' middle the turned box stays centred.
  double cx, cy;
  TurnPivot(&cx, &cy);
  MtxIdentity(&m_stepAbout);
  MtxTranslateD(&m_stepAbout, -cx, -cy);
  MtxRotate(&m_stepAbout, angle * 100000);
  MtxTranslateD(&m_stepAbout, cx, cy);
  MtxIdentity(&m_stepLinear);
  MtxRotate(&m_stepLinear, angle * 100000);
  m_stepValid = angle != 0;
  ShowStep();
}

// A skewing drag: the dragged edge slides along itself by the pointer's move, the opposite edge
// stays; the document's skew rule gives the angle, in tenths of a degree.
void CTransformToolBase::SkewMove() {
  const int h = m_hitHandle;
  if (h < 0 || h >= HANDLE_COUNT || h % 2 == 0 || RectIsEmpty(&m_bounds)) return;
  const RectL& b = m_bounds;
  // The handles on the outer pixel edges, the upper edge the higher image y.
  const RectL edges = {b.x0, b.top + 1, b.x1 + 1, b.bottom};
  POINT points[HANDLE_COUNT];
  RectHandlePoints(points, &edges);
  const POINT current = {points[h].x + m_currentImage.x - m_pressImage.x,
                         points[h].y + m_currentImage.y - m_pressImage.y};
  int32_t angle = 0;
  RectL box;
  if (!HandleDragSkew(points, h, &current, &angle, &box)) return;
  // The skew x' = x - tan(a) y leans against the turn the rule measures.
  m_angle = -angle;
  const bool across = h == 1 || h == 5;
  const int32_t ax = across ? m_angle * 100000 : 0, ay = across ? 0 : m_angle * 100000;
  // About the opposite edge.
  const int32_t cx = h == 7 ? edges.x1 : edges.x0, cy = h == 5 ? edges.top : edges.bottom;
  MtxIdentity(&m_stepAbout);
  MtxSkewAbout(&m_stepAbout, ax, ay, cx, cy);
  MtxIdentity(&m_stepLinear);
  MtxSkewAbout(&m_stepLinear, ax, ay, 0, 0);
  m_stepValid = m_angle != 0;
  ShowStep();
  if (HCURSOR cursor = HandleCustomCursor(h)) ::SetCursor(cursor);
}

void CTransformToolBase::CentreMove() {
  EraseHandles();
  m_centre = m_currentImage;
  ToggleHandles();
}

// A corner drag: the corner nearest the press follows the pointer; in perspective the corner
// before it (upper-left, upper-right, lower-right, lower-left, round) mirrors the move.
void CTransformToolBase::CornerMove() {
  if (m_distortCorner < 0) {
    int64_t nearest = INT64_MAX;
    for (int i = 0; i < 4; ++i) {
      const int64_t dx = m_corners[i].x - m_pressImage.x, dy = m_corners[i].y - m_pressImage.y;
      if (dx * dx + dy * dy < nearest) nearest = dx * dx + dy * dy, m_distortCorner = i;
    }
  }
  const int dx = m_currentImage.x - m_pressImage.x, dy = m_currentImage.y - m_pressImage.y;
  for (int i = 0; i < 4; ++i) m_stepCorners[i] = m_corners[i];
  const int c = m_distortCorner;
  m_stepCorners[c].x += dx;
  m_stepCorners[c].y += dy;
  if (m_dragMode == PICK_PERSPECTIVE) {
    // In the order above the dragged corner is 3 - c and the one before it (3 - c + 3) % 4.
    const int order = 3 - c, before = 3 - (order + 3) % 4;
    const int sign = order % 2 ? 1 : -1;
    m_stepCorners[before].x -= sign * dx;
    m_stepCorners[before].y += sign * dy;
  }
  POINT quad[4];
  for (int i = 0; i < 4; ++i) quad[i] = ToDevice(POINT{m_stepCorners[i].x, m_stepCorners[i].y});
  ShowDragQuad(quad);
}

void CTransformToolBase::ShowStep() {
  GeoPoint corners[4] = {m_corners[0], m_corners[1], m_corners[2], m_corners[3]};
  MtxTransformPoints(corners, &m_stepAbout, 4);
  POINT quad[4];
  for (int i = 0; i < 4; ++i) quad[i] = ToDevice(POINT{corners[i].x, corners[i].y});
  ShowDragQuad(quad);
}

void CTransformToolBase::MoveCorners() {
  for (GeoPoint& c : m_corners) c.x += m_moveOffset.x, c.y += m_moveOffset.y;
  m_target.x += m_moveOffset.x;
  m_target.y += m_moveOffset.y;
}

int CTransformToolBase::StepRelease() {
  HideDragRect();
  if (!m_stepValid) return 0;
  EraseHandles();
  MtxConcat(&m_totalMatrix, &m_stepLinear);
  MtxTransformPoints(m_corners, &m_stepAbout, 4);
  TargetFromCorners();
  return ApplyStepShown();
}

void CTransformToolBase::TargetFromCorners() {
  m_target = {std::min({m_corners[0].x, m_corners[1].x, m_corners[2].x, m_corners[3].x}),
              std::min({m_corners[0].y, m_corners[1].y, m_corners[2].y, m_corners[3].y})};
}

int CTransformToolBase::ApplyNumericTransform(int dragMode, const Matrix2D& matrix) {
  if (!m_pending || !Record()) return 0;
  const Matrix2D total = m_totalMatrix;
  const POINT target = m_target;
  GeoPoint corners[4];
  std::copy(m_corners, m_corners + 4, corners);
  EraseHandles();
  m_dragMode = dragMode;
  MtxTransformPoints(m_corners, &matrix, 4);
  TargetFromCorners();
  if (dragMode == PICK_MOVE) {
    m_moveOffset = {m_target.x - target.x, m_target.y - target.y};
  } else {
    // The content is placed at the target: the total keeps the linear part alone.
    Matrix2D linear = matrix;
    linear.m2 = linear.m5 = 0;
    MtxConcat(&m_totalMatrix, &linear);
  }
  const bool done = ShowPreview();
  if (done) {
    TellObjectsChanged();
  } else {
    m_totalMatrix = total;
    m_target = target;
    std::copy(corners, corners + 4, m_corners);
  }
  m_moveOffset = {0, 0};
  m_dragMode = PICK_IDLE;
  ShowHandles();
  return done;
}
