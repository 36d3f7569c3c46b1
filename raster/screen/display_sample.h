// Point samples of display cells: a cell's pixels copied, scaled where the sizes differ, into a
// strip image of the same type with the compositor's point-sampling rule (destination column X
// takes source column ((X + 1) SW - 1) / DW, destination row Y source row Y SH / DH), every
// source tile of the cell locked once for reading. Cells whose copy this cannot make are left
// to the compositor. Also the copy of the pixels that tables of columns and rows name.
#pragma once
#include <cstdint>

struct DrawContext;
struct ImageHeader;
struct TileRec;

// What one drawing's cells share: the columns of a destination row and the tiles of a cell.
struct DisplaySampler {
  int32_t* tileColumn;  // the cell's tile column of each destination column
  int32_t* offset;      // the byte offset of its source pixel in that tile's row
  int32_t columns;      // room of both
  int32_t columnsFor[5];  // the source x, widths, tile width and pixel bytes they are for
  TileRec** tiles;      // the locked tiles of one tile row of the cell, from the left
  const uint8_t** rows;  // per tile column, the source row of the current destination row
  uint8_t* solid;       // a row of each tile stored as one colour
  int32_t tileRoom;     // room of tiles, rows and solid rows
};

// Room for destination rows of `width` pixels and cells of sources up to `sourceWidth` pixels
// wide of `image`; false when memory runs out (freed by DisplaySamplerFree).
bool DisplaySamplerInit(DisplaySampler* s, const ImageHeader* image, int32_t width,
                        int32_t sourceWidth);
void DisplaySamplerFree(DisplaySampler* s);

// Copies the source rect (sx, sy its left and bottom, sw x sh) of `src` into (0, 0, w, h) of
// the strip `dst`, point sampled: 1 when copied, 0 when a tile cannot be locked, -1 when this
// copy is not one the sampler makes (another type, a depth below 8 bits, smoothed resampling,
// a rect outside the source's clip, or a cell larger than its room).
int DisplaySampleCell(DisplaySampler* s, const DrawContext* ctx, ImageHeader* dst, int32_t w,
                      int32_t h, ImageHeader* src, int32_t sx, int32_t sy, int32_t sw,
                      int32_t sh);

// Copies into the block (dx, dy, w, h) of the strip `dst` (dx, dy its left and bottom) the
// source pixels the tables name: destination pixel (dx + i, dy + j) takes source pixel
// (columns[i] - ox, rows[j] - oy), the source's clip aside. 1 when copied, 0 when memory runs
// out or a tile cannot be locked, -1 when the tables fall somewhere, name a pixel outside the
// source, or the copy is not one the sampler makes (as DisplaySampleCell).
int DisplaySampleTables(ImageHeader* dst, int32_t dx, int32_t dy, int32_t w, int32_t h,
                        ImageHeader* src, const int32_t* columns, const int32_t* rows,
                        int32_t ox, int32_t oy);
