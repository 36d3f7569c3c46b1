// The forward four-corner mapping of a convex quad: every source pixel (or, smoothed, every
// square between four neighbouring source pixels) maps to a cell of the destination bounded by
// two row lines and two column lines of the bilinear grid over the quad, and every destination
// pixel whose integer point lies in the cell takes it: a copy of the source pixel, or a blend
// of the four weighted from a 16 x 16 sub-pixel table. Points on a line belong to both cells
// and the later cell (rows from the bottom, cells left to right) wins. The geometry is in
// doubles. Bands of destination rows run on the shared workers, each drawing every cell that
// reaches it in that order, so the bytes never depend on the thread count.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;
struct WarpBand;

// A line of the grid through its first point (x, y): a point p gives a (p.x - x) + b (p.y - y).
struct WarpLine {
  double a, b;
  double x, y;
};

struct WarpStrip {
  DrawContext* context;
  ImageHeader* source;
  ImageHeader* destination;
  ImageHeader* destinationBits;  // null: none
  POINT corner[4];               // P0 .. P3: the quad widened to pixel edges
  double cornerF[4][2];
  POINT leftEdge, rightEdge, bottomEdge, topEdge;  // P0 - P3, P1 - P2, P2 - P3, P1 - P0
  RectL sourceRect;  // {L, T, R, B}
  int32_t width;     // W = R - L + 1
  int32_t height;    // H = T - B + 1
  int32_t row;       // the source row whose band of lines is set up
  WarpLine lower, upper;
  WarpLine left, right;
  uint32_t (*weights)[4];  // smoothed: 256 entries; null otherwise
  int32_t bytesPerPixel;   // 0 for 1-bit pixels
  // What the draw keeps beside the Part's fields: the destination rows a band writes, the
  // extent every write stays inside, and the column lines of the grid.
  int32_t bandBottom, bandTop;
  int32_t limitX, limitY;
  WarpLine* columns;  // columns[m - columnBase] for m = columnBase .. W
  int32_t columnBase;
  // The band's held destination tiles, source rows and grid intersections.
  WarpBand* band;
};

// Draws the source rect into the convex quad (destination pixels: top-left, top-right,
// bottom-right, bottom-left): 1 when done (also when the widened quad has no area), 0 when a
// tile cannot be locked, the destination type has no rule (paletted with other than 8 bits;
// smoothed: other than types 1, 11, 3, 5 and 99), a smoothed cell's lines are parallel, memory
// runs out or the progress callback answers 0. The destination's mask image and the
// transparency bits are cleared first and then collect what the cells cover. 1-bit sources are
// always drawn nearest.
int ImgWarpDriver(DrawContext* ctx, const POINT* quad, ImageHeader* destination,
                  ImageHeader* destinationBits, const RectL* sourceRect, ImageHeader* source,
                  int smooth);

// The steps of a draw. Begin sets up the record for source row rect.bottom (0 for a paletted
// destination of other than 8 bits); NextRow moves its band of row lines up one source row;
// Run draws source pixels x .. x + count - 1 of row y nearest (`mask` the source mask bytes of
// those pixels, or null); SmoothBegin is Begin with the weight table (0 when memory runs out);
// SmoothRow draws `count` cells of source row r from column `first`; End frees the table.
int ImgWarpStripBegin(WarpStrip* strip, const RectL* rect);
void ImgWarpStripNextRow(WarpStrip* strip);
int ImgWarpStripRun(WarpStrip* strip, int32_t x, int32_t y, int32_t count, const uint8_t* mask);
int ImgWarpStripSmoothBegin(WarpStrip* strip, const RectL* rect);
// Entry 16 s + k: (31 - 2s)(31 - 2k), (2s + 1)(31 - 2k), (31 - 2s)(2k + 1), (2s + 1)(2k + 1).
void ImgWarpWeightTable(uint32_t (*table)[4]);
// The sub-pixel fraction 0 .. 15 of a point whose values on the two lines of a cell are `near`
// and `far`: 16 near / (near - far), truncated and at most 15; 0 when the two are equal.
int ImgWarpFraction(double near, double far);
int ImgWarpStripSmoothRow(WarpStrip* strip, int32_t first, int32_t r, int32_t count);
void ImgWarpStripEnd(WarpStrip* strip);
