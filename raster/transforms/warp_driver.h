// The forward four-corner mapping of a convex quad: the source rect's pixels (or, smoothed, the
// squares between four neighbouring source pixels) form the cells of the bilinear grid over the
// quad, each bounded by two row lines and two column lines, and every destination pixel whose
// integer point lies in a cell takes it: a copy of the source pixel, or a blend of the four
// weighted from a 16 x 16 sub-pixel table. A point on a line belongs to both cells and the later
// cell (rows from the bottom, cells left to right) wins. The sides of the lines are decided in
// exact integer arithmetic. The destination is drawn row by row, each pixel finding its cell,
// in bands of destination rows on the shared workers, so the bytes never depend on the thread
// count.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"
#include "raster/transforms/warp_crossings.h"

struct DrawContext;
struct ImageHeader;
struct WarpBand;

// A line of the grid through F / d with direction (a, b): a point p lies on the side of
// a (d p.x - F.x) + b (d p.y - F.y), d being the grid's height for row lines and its width for
// column lines.
struct WarpLine {
  int64_t fx, fy;
  int64_t a, b;
};

struct WarpStrip {
  DrawContext* context;
  ImageHeader* source;
  ImageHeader* destination;
  ImageHeader* destinationBits;  // null: none
  POINT corner[4];               // P0 .. P3: the quad widened to pixel edges
  POINT leftEdge, rightEdge, bottomEdge, topEdge;  // P0 - P3, P1 - P2, P2 - P3, P1 - P0
  RectL sourceRect;  // {L, T, R, B}
  RectL readable;    // the part of it inside the source, which smoothed reads are clamped to
  int32_t width;     // W = R - L + 1
  int32_t height;    // H = T - B + 1
  int32_t gridBase;  // the first cell row and column: 0, or -1 smoothed (the extra cells)
  WarpLine* rows;    // row lines gridBase .. H, through the left and right edges
  WarpLine* columns;  // column lines gridBase .. W, through the bottom and top edges
  int32_t rowSign, columnSign;  // the signs that make line values grow with the line index
  bool narrowValues;            // every line value over the destination fits 64 bits
  void* rowTerms;     // each line's oriented value as a linear function of the point, in 64
  void* columnTerms;  // or 128 bits as narrowValues says
  WarpFamily rowFamily, columnFamily;  // with narrowValues: the same terms, line by line
  int32_t row;        // the destination row set up
  int32_t spanFirst;  // its pixels inside the grid; spanFirst > spanLast: none
  int32_t spanLast;
  int32_t rowHint, columnHint;  // the last row and column line the row's first pixel lies past
  uint32_t (*weights)[4];       // smoothed: 256 entries; null otherwise
  int32_t bytesPerPixel;        // 0 for 1-bit pixels
  int32_t limitX, limitY;       // every write stays below these
  int32_t bandBottom, bandTop;  // the destination rows of the band drawn
  WarpBand* band;               // the band's held tiles
};

// Draws the source rect into the convex quad (destination pixels: top-left, top-right,
// bottom-right, bottom-left): 1 when done (also when the widened quad has no area or the rect
// leaves the source), 0 when a tile cannot be locked, the destination type has no rule
// (paletted with other than 8 bits; smoothed: other than types 1, 11, 3, 5 and 99), the rect has
// more than 2^24 pixels a side, memory runs out or the progress callback answers 0. The
// destination's mask image and the transparency bits are cleared first and then collect what
// the cells cover. 1-bit sources are always drawn nearest.
int ImgWarpDriver(DrawContext* ctx, const POINT* quad, ImageHeader* destination,
                  ImageHeader* destinationBits, const RectL* sourceRect, ImageHeader* source,
                  int smooth);

// The steps of a draw. Begin sets up the record's grid for the destination rows of `rect` (0 for
// a paletted destination of other than 8 bits, or without memory); NextRow moves to the next
// destination row and finds its pixels inside the grid; Run draws destination pixels x .. x +
// count - 1 of row y nearest; SmoothBegin is Begin with the weight table (0 when memory runs
// out); SmoothRow draws `count` pixels of row `row` from `first` smoothed; End frees what Begin
// made.
int ImgWarpStripBegin(WarpStrip* strip, const RectL* rect);
void ImgWarpStripNextRow(WarpStrip* strip);
int ImgWarpStripRun(WarpStrip* strip, int32_t x, int32_t y, int32_t count);
int ImgWarpStripSmoothBegin(WarpStrip* strip, const RectL* rect);
// Entry 16 s + k: (31 - 2s)(31 - 2k), (2s + 1)(31 - 2k), (31 - 2s)(2k + 1), (2s + 1)(2k + 1).
void ImgWarpWeightTable(uint32_t (*table)[4]);
// The sub-pixel fraction 0 .. 15 of a point whose values on the two lines of a cell are `near`
// and `far` (of opposite signs, or 0): 16 near / (near - far), truncated and at most 15; 0
// when the two are equal.
int ImgWarpFraction(__int128 near, __int128 far);
int ImgWarpStripSmoothRow(WarpStrip* strip, int32_t first, int32_t row, int32_t count);
void ImgWarpStripEnd(WarpStrip* strip);
