// The record of one graded fill: the target and its tile of the moment, the fill in use, how
// ramp pixels reach the image (straight into the tile, through the merge kernels, through a
// working format), the colour ramp, and the state of the geometry that turns pixel positions
// into ramp indices. One record lives for one fill call; every buffer it points to is its own.
#pragma once
#include <cstdint>

#include "raster/kernels/convert_rows.h"
#include "raster/kernels/merge_kernel.h"
#include "raster/rect.h"

struct DrawContext;
struct FillRec;
struct ImageHeader;
struct TileRec;

struct GradedFill;

// Geometry hooks: the first run of a tile, the first run of a row, the indices (or, for the
// smoothed conical fill, the pixels) of `count` pixels from column x of the current row, and the
// release of the geometry's tables.
using GradedHook = void (*)(GradedFill* record);
using GradedRowHook = void (*)(GradedFill* record, int32_t y);
using GradedFillRow = void (*)(GradedFill* record, int32_t x, int32_t count);

struct GradedFill {
  ImageHeader* image;
  TileRec* tile;       // the tile of the current walk step
  int32_t tileLocked;  // 1 while `tile` is locked for writing by this record
  FillRec* fill;       // the fill in use: the context's, or its edge-padded copy
  FillRec* savedFill;  // the context's own fill while the padded copy stands in for it

  int32_t convert;  // 1 when pixels pass through a working format
  ConvertRow writeConvert;  // working format to the image's pixels, or null
  ConvertRowArgs writeArgs;
  ConvertRow readConvert;   // the image's pixels to the working format, or null
  ConvertRowArgs readArgs;
  MergeArgs mergeArgs;

  uint16_t* indexRow;  // ramp indices of the current run
  uint8_t* pixelRow;   // ramp pixels of the current run; in direct mode a place in the tile
  uint8_t* convertRow; // image pixels of the current run in the working format
  uint8_t* tileRow;    // the current row in the locked tile
  int32_t useIndexRow; // 1 when the geometry writes indices
  int32_t direct;      // 1 when ramp pixels are written into the tile without a kernel
  int32_t rowY;        // row of the last run
  int32_t curX;        // column up to which the geometry's run state is advanced

  MergeKernel kernelNoRow;
  MergeKernel kernelOneRow;
  MergeKernel kernelTwoRows;

  GradedHook onTileBegin;
  GradedRowHook onNewRow;
  GradedFillRow fillRow;
  GradedHook onFinish;

  int32_t geometryLength;  // distinct positions along the gradient, or the steps
  int32_t rampCount;       // R, the cells of `ramp`
  int32_t rampFormat;      // colour model of the ramp: 3 CMYK, 5 RGB, 9 grey, 18 Lab
  int32_t bytesPerPixel;   // 4, 3, 1, 3 for those models
  uint32_t* ramp;          // one pixel a cell, in the cell's first bytes
  double* geometry;        // explicit ellipse {radius 1, radius 2, rotation}, or null

  uint32_t kind;
  int32_t steps;
  int32_t angle;  // 0..359
  int32_t centerX;
  int32_t centerY;
  RectL box;       // the fill's extent
  RectL region;    // the part of the box that is painted
  RectL tileRect;  // the current tile's part of the region
  int32_t boxWidth;
  int32_t boxHeight;
  int32_t smooth;  // 1 when the context's quality is not plain
  int32_t repeat;  // supersampling factor of the ramp
  int32_t tileWidth;
  int32_t tileHeight;

  // Linear.
  double lineBase;   // parameter at the box's first column and reference row
  double rowBase;    // parameter at the box's first column in the current row
  int32_t refRow;    // the box's bottom or top row
  int32_t firstColumn;  // the region's first tile column
  int32_t columnCount;
  double dx;         // parameter step per column
  double dy;         // parameter step per row away from refRow
  double tileParam;  // column part of the parameter at the tile's first column
  double curParam;   // and at curX
  double* columnTable;  // column part at the first region column of each tile column

  // Circular radial: at curX the squared distance from the centre times repeat squared, its
  // step to the next column, and its integer square root, the scaled distance.
  int64_t runSquare;
  int64_t runSquareStep;
  int64_t runDist;
  uint16_t* distanceTable;  // ramp index per scaled distance
  int64_t distanceCount;

  // Elliptical radial: the quadratic form of x², y² and x·y, and at curX its value and step.
  double coefA;
  double coefB;
  double coefC;
  int32_t yExtent;  // rows at least this far from the centre row are all index 0
  double runValue;
  double runValueStep;

  // Boxes.
  uint16_t* columnTerms;  // per region column
  uint16_t* rowTerms;     // per region row
  int64_t spanLo;         // region-relative columns between which the row term is the smaller
  int64_t spanHi;
  int64_t leftReach;      // fitted: from the centre to the four edges, at least 1
  int64_t rightReach;
  int64_t topReach;
  int64_t bottomReach;
  int64_t halfWidth;      // centred: from the centre to the farther edges, at least 1
  int64_t halfHeight;

  // Conical.
  int32_t conicalSteps;  // ramp cells the angle table spans
  int32_t angleStep;     // sample step of smoothed pixels, in 1/64 degree
  uint16_t* angleTable;  // 23041 ramp indices, one per 1/64 degree, the last equal to the first
};
