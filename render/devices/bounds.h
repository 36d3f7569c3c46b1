// Measuring primitives: the rectangle that a path, an outlined rectangle or a placed image covers
// when drawn, the outline's width included (half of it on every side). Rectangles have top the
// larger y.
#pragma once
#include <cstdint>

#include "render/output_device.h"

// The width an outline draws with: 0 without an outline; the width, stretched by the nib when
// its stretch is above 100 percent and carried through the pen matrix when the pen has one.
int32_t PenEffectiveWidth(const PenDesc* pen);

// The rectangle grown by half the pen's effective width (rounded up) on every side; the rectangle
// itself without a pen.
void BoundsOutlinedRect(const PenDesc* pen, const RectL* rect, RectL* out);
// The path's bounds (those given, else those of its points) grown by its outline.
void BoundsPath(const PenDesc* pen, int32_t count, const PointL* points, const RectL* bounds,
                RectL* out);
// The bounds of the rectangle's four corners through the matrix.
void BoundsPlacedRect(const RectL* rect, const Matrix2D* matrix, RectL* out);
