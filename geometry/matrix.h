// Affine matrices of six doubles that map integer plane coordinates (y up, angles in millionths
// of a degree, counter-clockwise positive). Every edit composes after the existing mapping and
// works in place on a caller-owned matrix; the functions keep no state and suit any thread.
// Format modules receive several of them by address, so their argument orders are fixed.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

// x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5.
struct Matrix2D {
  double m0, m1, m2, m3, m4, m5;
};

constexpr int32_t MTX_FULL_TURN = 360000000;
constexpr int32_t MTX_COORD_MAX = 536870911;
constexpr int32_t MTX_COORD_MIN = -536870912;
constexpr double MTX_EPSILON = 1e-12;

void MtxIdentity(Matrix2D* m);
bool MtxIsIdentity(const Matrix2D* m);
// Outputs come in the order m0, m3, m1, m4; a null output is skipped.
void MtxGetLinear(const Matrix2D* m, double* a, double* b, double* c, double* d);
void MtxSetLinear(Matrix2D* m, double a, double b, double c, double d);
// Writes m2 and m5 truncated toward zero; a null output is skipped.
void MtxGetTranslation(const Matrix2D* m, int32_t* dx, int32_t* dy);
void MtxSetTranslation(Matrix2D* m, int32_t dx, int32_t dy);
void MtxTranslate(Matrix2D* m, int32_t dx, int32_t dy);
void MtxTranslateD(Matrix2D* m, double dx, double dy);
void MtxRotate(Matrix2D* m, int32_t angle);
void MtxRotateAbout(Matrix2D* m, int32_t angle, int32_t cx, int32_t cy);
void MtxScaleAbout(Matrix2D* m, double sx, double sy, int32_t cx, int32_t cy);
void MtxSkewAbout(Matrix2D* m, int32_t ax, int32_t ay, int32_t cx, int32_t cy);
// m becomes the mapping that applies m first and n second.
void MtxConcat(Matrix2D* m, const Matrix2D* n);
// Returns 1, or 0 with all six elements zeroed when the matrix is singular.
int MtxInvert(Matrix2D* m);

// Points are mapped in place and rounded half away from zero; with `clamp` the results are held
// to MTX_COORD_MIN..MTX_COORD_MAX. Unclamped results that do not fit 32 bits are undefined.
void MtxTransformPoints(GeoPoint* pts, const Matrix2D* m, int count);
void MtxTransformPointsEx(GeoPoint* pts, const Matrix2D* m, int count, bool clamp);
// The matrix must be invertible.
void MtxInvTransformPoints(GeoPoint* pts, const Matrix2D* m, int count);
void MtxInvTransformPointsEx(GeoPoint* pts, const Matrix2D* m, int count, bool clamp);

bool MtxHasLinearPart(const Matrix2D* m);
bool MtxIsNearTranslation(const Matrix2D* m);
bool MtxIsAxisAligned(const Matrix2D* m);
bool MtxHasRotation(const Matrix2D* m);
// Angle of the mapped x axis, measured on a probe of length 1000 rounded to integers.
int32_t MtxGetAngle(const Matrix2D* m);
// Lengths of the mapped unit vectors, measured on probes of length 1000 (precision 1/1000).
void MtxGetScale(const Matrix2D* m, float* sx, float* sy);
double MtxGetMaxScale(const Matrix2D* m);
// True for a rotation with uniform scale (mirrors and skews refused); nothing written otherwise.
bool MtxGetRotationScale(const Matrix2D* m, int32_t* angle, float* scale);
