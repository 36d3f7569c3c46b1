// Line-end arrowheads of the PostScript stream: the ends of every open subpath are pulled back
// under their arrowheads, which are written as small filled shapes sized to the pen's width,
// turned to the line's direction and placed at its ends.
#pragma once
#include <cstdint>

struct GeoPoint;
struct Matrix2D;
struct PenDesc;
struct PrintJob;
struct PsShape;

// An arrowhead shape (a movable block): its length along the line, then `count` node types at
// offset 8 and `count` points (x, y pairs of i32) at `pointsOffset`. Coordinates are in
// thousandths of the arrowhead's scale; the tip is at the origin and the shape points along +x.
struct PsArrowHeader {
  int32_t length;
  uint16_t count;
  uint16_t pointsOffset;
};

inline constexpr int PS_ARROW_START = 18435;
inline constexpr int PS_ARROW_END = 18436;
inline constexpr int32_t PS_ARROW_MIN_SCALE = 3556;
inline constexpr int32_t PS_ARROW_MAX_SCALE = 127000;

// The path of `shape` with its arrowheads; without arrowheads or outline, `PsWritePath` alone.
int PsWritePathWithEnds(PrintJob* job, PsShape* shape);
// Pulls back the ends of every open subpath of `shape` (its points change) and, with `draw`,
// writes their arrowheads.
void PsWriteLineEnds(PrintJob* job, PsShape* shape, int draw);
// One arrowhead at `shape->points[endPoint]` in direction (dx, dy); answers its scale C.
int32_t PsWriteArrowhead(PrintJob* job, PsShape* shape, int endPoint, const void* head,
                         int notLine, double dx, double dy, int endKind, int draw);
void PsPenNibMatrices(const PenDesc* pen, Matrix2D* backward, Matrix2D* forward);
// A quarter turn of `vector`, scaled to unit length.
void PsArrowPerpendicular(double vector[2]);
// The index of the direction point of the subpath's start (`start`, `count` nodes) or end.
int PathFirstDistinctPoint(const GeoPoint* points, const uint8_t* types, int start, int count);
int PathLastDistinctPoint(const GeoPoint* points, const uint8_t* types, int start, int count);
