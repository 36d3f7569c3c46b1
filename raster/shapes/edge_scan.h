// The first pass of the antialiased polygon rasteriser: every edge of a polygon paints its own
// pixels (antialiased, or as coverage levels; level and upright edges of the antialiased quality
// plain) and records, for every pixel row it crosses, one crossing
// with its winding. An edge records the rows from its lower end up to but not including its upper
// end, so a vertex between two edges is counted once and a level edge not at all. Work along an
// edge is cut to the image and to the rows recorded, however far its ends lie outside.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

struct BrushDab;
struct CrossingPool;
struct GrayColors;
struct SolidBlend;
struct CrossingRow;
struct DrawContext;
struct ImageHeader;

// What every edge of one polygon paints with and records into.
struct EdgeScan {
  DrawContext* ctx;
  ImageHeader* image;
  BrushDab* dab;
  CrossingRow* rows;
  CrossingPool* pool;
  int32_t rowOrigin;     // the image row of crossing row 0
  ColorRec color;        // in the image's form
  const uint8_t* table;  // the polygon's private radius-2 disc table (qualities 1 and 2)
  int32_t tableZeroFrom; // where its entries are 0 to the end
  GrayColors* grays;     // quality 2: the grey levels in the image's form
  const SolidBlend* blend;  // quality 1: the dab's solid blend, or null
};

// One polygon of n points (the last joined to the first) in quality 1 or 2; the points
// in 1/256 pixel serve quality 2 alone. Makes the dab and the table copy the edges share: quality
// 2 raises pixels to their coverage (MERGE_IF_LIGHTER), or, under MERGE_SUBTRACT_RAW, lowers them
// to the complement (MERGE_IF_DARKER over a complemented table). 1, or 0 when memory runs out, a
// stamp or a run fails.
int ImgScanFillDriver(DrawContext* ctx, ImageHeader* image, CrossingRow* rows, CrossingPool* pool,
                      const POINT* points, const POINT* points256, int32_t n,
                      const ColorRec& color, int32_t rowOrigin);

// One edge from (x0, y0) up to (x1, y1), y0 <= y1, with the winding of its direction in point
// order; 1, or 0 when a crossing cannot be stored or a stamp fails.
// Quality 0: level edges paint their whole run; upright and diagonal edges their pixels but the
// upper end; mostly upright ones the run slices of Bresenham's line but the upper end's pixel;
// mostly level ones all their run slices. A row's crossing lies at its leftmost pixel.
int ImgScanFillPlain(const EdgeScan& scan, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                     int32_t winding);
// Quality 1: level and upright edges as in quality 0; diagonal ones their pixels but the upper
// end, each with its neighbours along x and above at the diagonal coverage; all others the
// Gupta-Sproull line five pixels across, both ends included.
int ImgScanFillAntialias(const EdgeScan& scan, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                         int32_t winding);
// Quality 2, coordinates in 1/256 pixel: five pixels across the line at each pixel line of its
// major axis, each raised to the colour's level times its coverage.
int ImgScanFillCoverage(const EdgeScan& scan, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                        int32_t winding);
