// Optimised palettes: the image source that hands a builder the tiles of an RGB image, the three
// builders (median cut, octree, popularity) that find at most n colours for what it hands them,
// and PalOptimize, which brings any image to RGB first. Whoever gets a palette frees it with
// PalFree.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct ImageHeader;
struct PaletteRec;
struct TileRec;

// Builder methods of PalOptimize and PalOptimizeSource.
enum : int32_t {
  PAL_METHOD_MEDIAN_CUT = 0,
  PAL_METHOD_OCTREE = 1,
  PAL_METHOD_POPULARITY = 2,
};

struct PalSource;

// The walk over an image: begin answers 1 when it can walk, next the next tile (null after the
// last), setting the pixels a row and the rows of the tile's part, end clears it. A builder locks
// each tile for reading, reads the part from `firstPixel` or, when that is null, from the tile's
// data (its row bytes apart), and unlocks it.
struct PalSource {
  int32_t width;
  int32_t height;
  int32_t rowBytes;
  ImageHeader* image;
  RectL rect;            // the rect walked: the whole image
  TileRec* tile;         // the current tile, null before the first and after the last
  int32_t pixelsPerRow;  // of the current tile's part
  int32_t rows;          // of the current tile row's part
  const uint8_t* firstPixel;
  int (*begin)(PalSource* source);
  TileRec* (*next)(PalSource* source);
  void (*end)(PalSource* source);
};

// The three callbacks of an image source over a whole RGB image: begin fails for other types;
// tiles come left to right along each tile row, tile rows from the bottom up.
int PalSourceBegin(PalSource* source);
TileRec* PalSourceNextRows(PalSource* source);
void PalSourceEnd(PalSource* source);

// An image source over the image with the three callbacks above.
PalSource PalImageSource(ImageHeader* image);

// Counts each pixel the source hands over in its cell (R / 8) x 1024 + (G / 8) x 32 + B / 8 of
// 32768 counters, which stop at 65535: 1, or 0 when the source cannot begin or a tile cannot be
// locked.
int PalSourceHistogram(PalSource* source, uint16_t* counts);

// The same counters in a new block (MemFree frees it), or null on failure.
uint16_t* PalSourceCounts(PalSource* source);

// The builders: at most n colours (blue, green, red) into `entries`; the number written, 0 on
// failure or for an empty source.
// Median cut: boxes of cells split at the median of their widest axis until there are
// min(occupied cells, n), each giving its mean; brightest first.
int PalMedianCutSource(PalSource* source, uint8_t* entries, int32_t n);
// Octree to depth 8 over runs of equal pixels, the least important leaves merged into their
// parents until at most n nodes hold pixels; exact colours when there are few enough.
int PalOctree(PalSource* source, uint8_t* entries, int32_t n);
// Popularity: the centres of the min(occupied, n) fullest cells, in cell order.
int PalPopularSource(PalSource* source, uint8_t* entries, int32_t n);

// A palette of kind PAL_COLORS of the colours the method's builder finds, at most `maximum`;
// null for another method, no colour found or no memory.
PaletteRec* PalOptimizeSource(PalSource* source, int32_t method, int32_t maximum);

// An optimised palette for the image: CMYK, Lab, grey and masks (and paletted images whose
// palette has more than `maximum` entries) are brought to a temporary RGB image first; a
// paletted image's own palette is copied when it has at most `maximum` entries; a 1-bit image
// gets the 256 greys. Null on failure, with every temporary freed.
PaletteRec* PalOptimize(ImageHeader* image, int32_t method, int32_t maximum);
