// The geometries of graded fills: each set-up fills its part of the record, builds the ramp and
// installs the hooks that turn the pixels of a run into ramp indices 0..R - 1 (R the ramp's
// cells). Rows of a tile come bottom-up and runs left to right; a geometry's state starts at the
// tile's first column and row of the region and advances by the same steps whatever runs the
// walker makes, so the indices never depend on how a row is split. Set-ups answer 0 when memory
// runs out; the caller then frees the record.
#pragma once
#include <cstdint>

#include "raster/fills/graded_rec.h"

struct DrawContext;

// The parameter runs from 0 to R across the box in the direction of the fill's angle.
int GradLinearSetup(DrawContext* context, GradedFill* record);
void GradLinearTile(GradedFill* record);
void GradLinearNewRow(GradedFill* record, int32_t y);
void GradLinearRow(GradedFill* record, int32_t x, int32_t count);

// The last ramp cell at the centre, falling with the exact distance to the farthest corner; with
// an explicit geometry it hands over to the elliptical form.
int GradRadialSetup(DrawContext* context, GradedFill* record);
void GradRadialNewRow(GradedFill* record, int32_t y);
void GradRadialRow(GradedFill* record, int32_t x, int32_t count);

// The last cell at the centre, the first from the ellipse's rim on.
int GradEllipseSetup(DrawContext* context, GradedFill* record);
void GradEllipseNewRow(GradedFill* record, int32_t y);
void GradEllipseRow(GradedFill* record, int32_t x, int32_t count);

// Box contours: the smaller of a column term and a row term, each the last cell at the centre
// and the first at its box edges (fitted) or at the centre's farther edge distance (centred).
int GradBoxFittedSetup(DrawContext* context, GradedFill* record);
void GradBoxFittedNewRow(GradedFill* record, int32_t y);
int GradBoxCenteredSetup(DrawContext* context, GradedFill* record);
void GradBoxCenteredNewRow(GradedFill* record, int32_t y);
void GradBoxRow(GradedFill* record, int32_t x, int32_t count);

// Index 0 along the fill's angle, growing symmetrically on both sides to the last cell in the
// opposite direction. Smoothed fills write pixels averaged over each pixel's angle range.
int GradConicalSetup(DrawContext* context, GradedFill* record);
void GradConicalRow(GradedFill* record, int32_t x, int32_t count);
void GradConicalSmoothRow(GradedFill* record, int32_t x, int32_t count);

// The angle of (x, y) around the origin in 1/64 degree, counter-clockwise from +x: 0..23040.
int32_t GradConicalAngle(int64_t x, int64_t y);
