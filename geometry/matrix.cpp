/*
 * Edits, inverts and applies affine matrices, and reads angles and scales back from them. Edits
 * about a centre move it to the origin, change the matrix and move it back, which works because
 * each step acts on the result of the existing mapping. MtxGetAngle and MtxGetScale map integer
 * probe points through MtxTransformPoints and inherit its rounding, while the other queries look
 * at the elements, some exactly and some within kTolerance.
 */
#include "geometry/matrix.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "geometry/plane.h"
#include "geometry/rounding.h"

namespace {

const Matrix2D g_mtxIdentity = {1, 0, 0, 0, 1, 0};

constexpr double kTolerance = 0.001;
constexpr int32_t kProbe = 1000;

// 180000000 millionths are half a turn, so 90000000 gives pi / 2.
double AngleToRadians(int32_t angle) { return angle * std::numbers::pi / 180000000.0; }

// Rounds half away from zero; with `clamp` the value after the half step is held to the
// coordinate limits instead of being truncated out of range.
int32_t ToCoord(double v, bool clamp) {
  // The cast below truncates toward zero, so the half step turns 2.5 into 3 and -2.5 into -3.
  double r = v > 0 ? v + 0.5 : v - 0.5;
  if (clamp) {
    if (r > MTX_COORD_MAX) return MTX_COORD_MAX;
    if (r < MTX_COORD_MIN) return MTX_COORD_MIN;
  }
  return static_cast<int32_t>(r);
}

// The rotation of the existing mapping by (c, s), without the full-turn test.
void RotateBy(Matrix2D* m, double c, double s) {
  // Both rows mix old values of both rows, so the originals are kept aside.
  const Matrix2D o = *m;
  m->m0 = c * o.m0 - s * o.m3;
  m->m3 = s * o.m0 + c * o.m3;
  m->m1 = c * o.m1 - s * o.m4;
  m->m4 = s * o.m1 + c * o.m4;
  m->m2 = c * o.m2 - s * o.m5;
  m->m5 = s * o.m2 + c * o.m5;
}

}  // namespace

void MtxIdentity(Matrix2D* m) { *m = g_mtxIdentity; }

bool MtxIsIdentity(const Matrix2D* m) {
  // Compares bytes, so an element of -0.0 or one off by a rounding error makes the answer false.
  return std::memcmp(m, &g_mtxIdentity, sizeof(Matrix2D)) == 0;
}

void MtxGetLinear(const Matrix2D* m, double* a, double* b, double* c, double* d) {
  if (a) *a = m->m0;
  if (b) *b = m->m3;
  if (c) *c = m->m1;
  if (d) *d = m->m4;
}

void MtxSetLinear(Matrix2D* m, double a, double b, double c, double d) {
  m->m0 = a;
  m->m3 = b;
  m->m1 = c;
  m->m4 = d;
}

void MtxGetTranslation(const Matrix2D* m, int32_t* dx, int32_t* dy) {
  if (dx) *dx = static_cast<int32_t>(m->m2);
  if (dy) *dy = static_cast<int32_t>(m->m5);
}

void MtxSetTranslation(Matrix2D* m, int32_t dx, int32_t dy) {
  m->m2 = dx;
  m->m5 = dy;
}

void MtxTranslate(Matrix2D* m, int32_t dx, int32_t dy) {
  m->m2 += dx;
  m->m5 += dy;
}

void MtxTranslateD(Matrix2D* m, double dx, double dy) {
  m->m2 += dx;
  m->m5 += dy;
}

void MtxRotate(Matrix2D* m, int32_t angle) {
  // Whole turns leave the matrix untouched; the computed sine of a full turn is not exactly 0 and
  // would leave traces in the elements.
  if (angle % MTX_FULL_TURN == 0) return;
  double r = AngleToRadians(angle);
  RotateBy(m, std::cos(r), std::sin(r));
}

void MtxRotateAbout(Matrix2D* m, int32_t angle, int32_t cx, int32_t cy) {
  if (angle % MTX_FULL_TURN == 0) return;
  MtxTranslate(m, -cx, -cy);
  MtxRotate(m, angle);
  MtxTranslate(m, cx, cy);
}

// The centre stays fixed: with cx 10 and sx 2, a mapped x of 30 becomes 20, then 40, then 50.
void MtxScaleAbout(Matrix2D* m, double sx, double sy, int32_t cx, int32_t cy) {
  MtxTranslate(m, -cx, -cy);
  if (sx != 1.0) {
    m->m0 *= sx;
    m->m1 *= sx;
    m->m2 *= sx;
  }
  if (sy != 1.0) {
    m->m3 *= sy;
    m->m4 *= sy;
    m->m5 *= sy;
  }
  MtxTranslate(m, cx, cy);
}

void MtxSkewAbout(Matrix2D* m, int32_t ax, int32_t ay, int32_t cx, int32_t cy) {
  double tx = std::tan(AngleToRadians(ax));
  double ty = std::tan(AngleToRadians(ay));
  MtxTranslate(m, -cx, -cy);
  // A horizontal shear x' = x - tx y, then a vertical shear y' = y + ty x', per column.
  double* cols[3][2] = {{&m->m0, &m->m3}, {&m->m1, &m->m4}, {&m->m2, &m->m5}};
  for (auto& col : cols) {
    // Putting x' into y' = v + ty x' gives ty u + (1 - tx ty) v, so both results come from the old
    // u and v.
    double u = *col[0], v = *col[1];
    *col[0] = u - tx * v;
    *col[1] = ty * u + (1 - tx * ty) * v;
  }
  MtxTranslate(m, cx, cy);
}

void MtxConcat(Matrix2D* m, const Matrix2D* n) {
  const Matrix2D o = *m;
  m->m0 = n->m0 * o.m0 + n->m1 * o.m3;
  m->m3 = n->m3 * o.m0 + n->m4 * o.m3;
  m->m1 = n->m0 * o.m1 + n->m1 * o.m4;
  m->m4 = n->m3 * o.m1 + n->m4 * o.m4;
  // The old translation goes through n's linear part before n's own translation is added.
  m->m2 = n->m0 * o.m2 + n->m1 * o.m5 + n->m2;
  m->m5 = n->m3 * o.m2 + n->m4 * o.m5 + n->m5;
}

int MtxInvert(Matrix2D* m) {
  const Matrix2D o = *m;
  double det = o.m0 * o.m4 - o.m1 * o.m3;
  // The limit is absolute: a uniform scale of 1e-7 has the determinant 1e-14 and counts as
  // singular.
  if (det > -MTX_EPSILON && det < MTX_EPSILON) {
    *m = Matrix2D{0, 0, 0, 0, 0, 0};
    return 0;
  }
  m->m0 = o.m4 / det;
  m->m1 = -o.m1 / det;
  m->m3 = -o.m3 / det;
  m->m4 = o.m0 / det;
  // The inverse's translation is the old one sent through the inverted linear part and negated.
  m->m2 = (o.m1 * o.m5 - o.m4 * o.m2) / det;
  m->m5 = (o.m3 * o.m2 - o.m0 * o.m5) / det;
  return 1;
}

void MtxTransformPoints(GeoPoint* pts, const Matrix2D* m, int count) {
  MtxTransformPointsEx(pts, m, count, false);
}

void MtxTransformPointsEx(GeoPoint* pts, const Matrix2D* m, int count, bool clamp) {
  for (int i = 0; i < count; ++i) {
    double x = pts[i].x, y = pts[i].y;
    pts[i].x = ToCoord(m->m0 * x + m->m1 * y + m->m2, clamp);
    pts[i].y = ToCoord(m->m3 * x + m->m4 * y + m->m5, clamp);
  }
}

void MtxInvTransformPoints(GeoPoint* pts, const Matrix2D* m, int count) {
  MtxInvTransformPointsEx(pts, m, count, false);
}

void MtxInvTransformPointsEx(GeoPoint* pts, const Matrix2D* m, int count, bool clamp) {
  for (int i = 0; i < count; ++i) {
    double bx = pts[i].x - m->m2, by = pts[i].y - m->m5;
    // Solve with the first row, or with the sum of both rows when m0 is too small to divide by.
    double p = m->m0, q = m->m1, r = bx;
    // Adding the second row to the first leaves the determinant d unchanged. For a quarter turn
    // (m0 0, m1 -1, m3 1, m4 0) p is 1, q is -1 and d is 1, giving y = -bx and x = by.
    if (std::fabs(m->m0) < kTolerance) {
      p = m->m0 + m->m3;
      q = m->m1 + m->m4;
      r = bx + by;
    }
    double d = m->m4 * p - q * m->m3;
    double y = (p * by - m->m3 * r) / d;
    double x = (r - q * y) / p;
    pts[i].x = ToCoord(x, clamp);
    pts[i].y = ToCoord(y, clamp);
  }
}

bool MtxHasLinearPart(const Matrix2D* m) {
  return m->m0 != 1.0 || m->m3 != 0.0 || m->m1 != 0.0 || m->m4 != 1.0;
}

bool MtxIsNearTranslation(const Matrix2D* m) {
  return std::fabs(1 - m->m0) < kTolerance && std::fabs(1 - m->m4) < kTolerance &&
         std::fabs(m->m1) < kTolerance && std::fabs(m->m3) < kTolerance;
}

// Scales and mirrors pass, but a quarter turn does not, although it keeps the axes parallel.
bool MtxIsAxisAligned(const Matrix2D* m) {
  return m->m3 >= -kTolerance && m->m3 <= kTolerance && m->m1 >= -kTolerance &&
         m->m1 <= kTolerance;
}

// True for skews as well, since any nonzero m1 or m3 counts.
bool MtxHasRotation(const Matrix2D* m) { return m->m3 != 0.0 || m->m1 != 0.0; }

int32_t MtxGetAngle(const Matrix2D* m) {
  GeoPoint probe[2] = {{0, 0}, {kProbe, 0}};
  MtxTransformPoints(probe, m, 2);
  // Subtracting the mapped origin removes the translation. Without one, at scale 1, a turn of 0.02
  // degrees moves the probe by 0.35, which rounds to 0 and is lost.
  return GeoAngleBetween(0, 0, kProbe, 0, probe[1].x - probe[0].x, probe[1].y - probe[0].y);
}

void MtxGetScale(const Matrix2D* m, float* sx, float* sy) {
  GeoPoint probe[3] = {{0, 0}, {kProbe, 0}, {0, kProbe}};
  MtxTransformPoints(probe, m, 3);
  *sx = static_cast<float>(
      std::hypot(double(probe[1].x) - probe[0].x, double(probe[1].y) - probe[0].y) * 0.001);
  *sy = static_cast<float>(
      std::hypot(double(probe[2].x) - probe[0].x, double(probe[2].y) - probe[0].y) * 0.001);
}

double MtxGetMaxScale(const Matrix2D* m) {
  double a = m->m0, b = m->m1, c = m->m3, d = m->m4;
  double s = a * a + b * b + c * c + d * d;
  // The larger singular value of the linear part: scales 3 and 2 give s = 13 and sqrt(6.5 + 2.5) =
  // 3.
  return std::sqrt(s / 2 + std::hypot((a * a + c * c - b * b - d * d) / 2, a * b + c * d));
}

bool MtxGetRotationScale(const Matrix2D* m, int32_t* angle, float* scale) {
  // The comparison is exact, so a rounding difference between the elements is enough to refuse.
  if (m->m4 != m->m0 || -m->m1 != m->m3) return false;
  // Without rotation the scale keeps the sign of m0: m0 = m4 = -2 gives scale -2 and angle 0.
  if (m->m3 == 0.0) {
    *scale = static_cast<float>(m->m0);
    *angle = 0;
  } else {
    *scale = static_cast<float>(std::hypot(m->m0, m->m3));
    *angle = GeoRound(std::atan2(m->m3, m->m0) * 180000000.0 / std::numbers::pi);
  }
  return true;
}
