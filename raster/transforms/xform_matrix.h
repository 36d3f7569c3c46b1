// The geometry of the image transforms: affine matrices set from coefficients, translations,
// rotations in radians and exact quarter turns in whole degrees, their composition, integer
// points mapped through them, the mapped outline of a rect's pixel area, and the size and
// matrix of an image turned by whole degrees. Matrices are the caller's values; nothing here
// allocates or keeps state.
#pragma once
#include <cstdint>

#include "geometry/matrix.h"
#include "platform/base/types.h"
#include "raster/rect.h"

// A corner of a mapped outline. 64 bits, so that matrices that reach far beyond any image still
// map their corners without overflow; coordinates are held to +-XFORM_POINT_LIMIT.
struct XformPoint {
  int64_t x;
  int64_t y;
};
inline constexpr int64_t XFORM_POINT_LIMIT = int64_t{1} << 60;

// How far the outline of a pixel area lies outside the pixel centres at its edge.
inline constexpr double XFORM_CORNER_MARGIN = 0.5;

void ImgMtxSetAffine(Matrix2D* m, double m0, double m1, double m2, double m3, double m4, double m5);
// {1, 0, tx, 0, 1, ty}.
void ImgMtxSetTranslation(Matrix2D* m, double tx, double ty);
// {cos, -sin, 0, sin, cos, 0}: counter-clockwise with y growing upwards.
void ImgMtxSetRotation(Matrix2D* m, double radians);
// The exact turn for 0, 90, 180, 270 and 360 degrees: 1; for any other angle (negative ones
// too) the identity and 0.
int ImgMtxSetQuarterTurn(Matrix2D* m, int32_t degrees);
// out = first, then second; out may be either input.
void ImgMtxMultiply(Matrix2D* out, const Matrix2D* first, const Matrix2D* second);
// Maps the point, each coordinate truncated toward zero (and held to 32 bits).
void ImgMtxApplyPoint(const Matrix2D* m, POINT* out, const POINT* in);

// The corners of the rect's pixel area (the rect widened by XFORM_CORNER_MARGIN on every side)
// mapped through the matrix and truncated toward zero, in the order (left, bottom), (left, top),
// (right, top), (right, bottom): walking them in turn traces the mapped outline.
void ImgXformPrepare(XformPoint out[4], const RectL* rect, const Matrix2D* m);

// The size of a width x height image turned by `degrees` (reduced to 0..359, so a negative
// quarter turn is exact too) about the source point (width / 2, height / 2), and the matrix
// from source pixels to the turned image's pixels. With `keepSize` the size is the source's and
// the picture turns about its centre; without, the size just holds the turned pixel area, whose
// lowest row and leftmost column become row and column 0.
void ImgRotationGeometry(int64_t* width, int64_t* height, Matrix2D* m, int32_t sourceWidth,
                         int32_t sourceHeight, int32_t degrees, int keepSize);
