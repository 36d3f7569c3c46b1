// The records of four-corner mapping that its parts share: the parameter block of one mapping
// call, the quad record of one piece with its edge lines and per-row terms, the job that draws a
// piece by inverse mapping, and the form of the row kernels. Coordinates of pieces are quarter
// pixels (a pixel times 4). Everything lives for one mapping call; a quad refers to points that
// its caller keeps alive.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DrawContext;
struct ImageHeader;
struct TileRec;
struct WarpJob;
struct XformTileSet;

// A row kernel fills destination columns xStart .. xEnd (quarter pixels, one pixel every four)
// of the job's sample row, through cursors into the locked rows of tiles: the destination's
// pixels, its transparency bits (no tile: none) and its mask (no tile: none), each a tile record
// of its row, whose next record is the next tile, and the byte offset of the row inside it.
// 1, or 0 when a source tile cannot be locked.
using WarpRowKernel = int (*)(WarpJob* job, int64_t xStart, int64_t xEnd,
                              const ImageHeader* sourceBits, TileRec* pixelTile,
                              int64_t pixelOffset, TileRec* bitsTile, int64_t bitsOffset,
                              TileRec* maskTile, int64_t maskOffset);

struct WarpParams {
  ImageHeader* source;
  ImageHeader* destination;
  DrawContext* context;
  int32_t progressTotal;  // 200
  int32_t progressShare;  // 100: the units of one piece
  int32_t progressDone;   // raised by the share after each finished piece
  int32_t smooth;
  int32_t hasMask;                // the source carries an 8-bit mask image
  ImageHeader* sourceBits;        // the source's transparency as a 1-bit image, or null
  ImageHeader* destinationBits;   // collects the destination's transparency, or null
  WarpRowKernel rowKernel;
};

// The line of an edge: a point (x, y) on it has a x + b y + c = 0.
struct WarpEdge {
  int64_t a, b, c;
};

struct WarpQuad {
  const POINT* corner[4];  // the same point may stand twice (a triangle)
  int64_t rowTerm;         // (p1.x - p2.x) d0 + (p3.x - p0.x) d1 for the current row
  int64_t d0;              // p0.y - Y
  int64_t d1;              // p1.y - Y
  double cross;            // E1.a E3.b - E1.b E3.a: 0 when p1p2 and p3p0 are parallel
  WarpEdge edge[4];        // edge i from corner i to corner i + 1 (corner 4 = corner 0)
  double defaultParam;     // 100, or the parameter solved at the first repeated corner
};

struct WarpJob {
  WarpParams* params;
  POINT sample;        // y set by the row walk before each span, x by the kernels
  WarpQuad source;     // the piece's source corners
  WarpQuad firstOrder;   // the destination piece, corners in its first order
  WarpQuad secondOrder;  // and in its second
  uint8_t weights[16][4];  // entry 4 i + j: the smoothed kernels' weights at fractions i, j
  XformTileSet* sourceTiles;  // source tiles kept locked across spans; null: locked per span
};
