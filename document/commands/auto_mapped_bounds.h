// Whether a transform a script asks for keeps the rect it maps within the range the transform
// engines hold: the mapped box, where it lies and where the engines place it, clear of overflow.
#pragma once
#include <cstdint>

#include "geometry/matrix.h"
#include "raster/rect.h"

class CMaskTransformCommand;
class CObjectGeometryCommand;

// Half the 32-bit range. The positions a transform maps to stay within it, so that the span of
// any two of them, and the edge pixel and smoothing margin the engines add around a mapped box,
// still fit in 32 bits.
inline constexpr int32_t AUTO_HALF_RANGE = INT32_MAX / 2;
// The most tenths of a degree a transform's angle has either way: the matrices take it in
// millionths of a degree, a 32-bit value.
inline constexpr int32_t AUTO_MAX_ANGLE = INT32_MAX / 100000;

// Whether mapping the rect's pixels, with the smoothing margin, through the matrix keeps them
// within AUTO_HALF_RANGE both where they lie and moved to the origin, and keeps them there once
// the mapped box is put with its lower-left corner at (targetX, targetY). A matrix with an entry
// that is not finite never fits; an empty rect maps nothing and fits any other.
bool AutoMappedRectFits(const Matrix2D& m, const RectL& rect, int32_t targetX, int32_t targetY);
// The same for a turn by tenths of a degree (within AUTO_MAX_ANGLE) about (cx, cy), whose box
// is put where the rect's corners turn to, and for a scale about (cx, cy), whose box is put at
// the centre.
bool AutoRotationFits(const RectL& rect, int32_t angle, int32_t cx, int32_t cy);
bool AutoScaleFits(const RectL& rect, double sx, double sy, int32_t cx, int32_t cy);

// The rect the command's transform maps: the selected objects' bounds, or the mask's (empty
// without a mask).
RectL AutoTransformedRect(const CObjectGeometryCommand* command);
RectL AutoTransformedRect(const CMaskTransformCommand* command);
