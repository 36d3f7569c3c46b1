// Elliptical arcs and pies between two angles, centred on the drawing context's current point:
// the arc's outline in the fore colour (fill kind FILL_NONE), the pie bounded by the arc and its
// two radii in the fill's colour (FILL_UNIFORM), or the pie filled with any other fill through a
// 1-bit image of its shape. Angles are in tenths of a degree counter-clockwise from +x with y
// up; 3600 is a full turn.
#pragma once
#include <cstdint>

struct BrushDab;
struct ColorRec;
struct DrawContext;
struct ImageHeader;

// The limit points of one arc and the part of each quadrant it draws. Quadrant q holds the
// angles 900 q .. 900 (q + 1): 0 is (+x, +y), 1 (-x, +y), 2 (-x, -y), 3 (+x, -y); a point of the
// ellipse is its offsets (x, y) >= 0 from the centre with a quadrant.
struct ArcLimits {
  int32_t startX, startY;  // offsets of the start limit point
  int32_t endX, endY;      // offsets of the end limit point
  int32_t startQuadrant;
  int32_t centerX, centerY;
  int32_t quadrantState[4];  // ARC_* below
  int32_t rx, ry;
  int32_t startAngle, endAngle;
};

// Quadrant states.
enum : int32_t {
  ARC_NONE = 0,       // nothing of the quadrant
  ARC_FROM_START = 1, // from the start limit to the quadrant's end
  ARC_WHOLE = 2,
  ARC_TO_END = 3,     // from the quadrant's start to the end limit
  ARC_BETWEEN = 4,    // between the limits, both in the quadrant, start before end
  ARC_BUT_GAP = 5,    // all but the gap between the end and the start limit, both in it
};

// The limits and states of the arc; angles as ImgDrawArc takes them (start 0..3599, end
// 1..3600).
void ArcLimitsSet(ArcLimits* limits, int32_t rx, int32_t ry, int32_t start, int32_t end,
                  int32_t cx, int32_t cy);

// Whether the arc draws the ellipse point (x, y) of quadrant q.
bool ArcDraws(const ArcLimits& limits, int32_t q, int64_t x, int64_t y);

// Maps the device radii to the image and draws the arc: 0 without context or image with tiles,
// for a radius of 0 or less; else ImgDrawArc's result.
int ImgDrawArcBox(DrawContext* ctx, ImageHeader* image, int32_t rx, int32_t ry, int32_t start,
                  int32_t end);

// Draws the arc, pie or masked pie of the image radii (taken absolute) by the fill's kind; an end
// of 0 or 3600 is a full turn's end, other angles are brought into 0..3599. 1 when done; 0
// without context, image with tiles or fill, for a fill kind outside 1..9, when memory runs out,
// a stamp or paint fails or the progress callback cancels. Radii of 0 draw a line or a point.
int ImgDrawArc(DrawContext* ctx, ImageHeader* image, int32_t rx, int32_t ry, int32_t start,
               int32_t end);

// The renderers, with angles as ArcLimitsSet takes them. The outline stamps the arc's pixels
// through the dab (of a colour in the image's form) at the context's opacity. The pie fills the
// region between the arc and its two radii row by row with `color` (the dab's, in the image's
// form) under the context's merge code and opacity: spans between the points of a list of the
// arc's and the radii's points, each limit point and the centre in it once or twice as its row
// needs, and the edge's pixels outside the spans through the dab, so that no pixel is painted
// twice. The masked pie paints the context's fill through a 1-bit image of the pie, 2 rx + 1 by
// 2 ry + 1 pixels.
int ImgArcOutline(DrawContext* ctx, BrushDab* dab, int32_t rx, int32_t ry, int32_t start,
                  int32_t end);
int ImgArcPie(DrawContext* ctx, BrushDab* dab, int32_t rx, int32_t ry, int32_t start, int32_t end,
              const ColorRec* color);
int ImgArcMaskedPie(DrawContext* ctx, ImageHeader* image, int32_t rx, int32_t ry, int32_t start,
                    int32_t end);
