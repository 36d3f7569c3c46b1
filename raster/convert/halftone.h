// Halftone screens: a grey image becomes a 1-bit image by comparing every pixel with a square
// screen of thresholds, repeated over the page and turned by an angle, whose values open each
// cell in a fixed pattern as the grey grows. The screen is A x A copies (A = 1, 2, 4 or 8) of one
// n x n cell, each copy raised by its own offset from the standard 8 x 8 matrix so that their
// thresholds interleave; the screen phase follows the destination's coordinates alone.
#pragma once
#include <cstdint>

struct ImageHeader;

// Screen types.
enum : int32_t {
  HALFTONE_SQUARE = 1,       // a square dot grown from the cell's centre
  HALFTONE_ROUND = 2,        // a round dot
  HALFTONE_LINES = 3,        // lines, from the middle row out
  HALFTONE_SQUARE_EDGE = 4,  // a square dot grown from the cell's edge
};

struct HalftoneRequest {
  ImageHeader* destination;  // IMG_BITS1
  int32_t destinationX, destinationY;
  ImageHeader* source;  // IMG_GRAY8
  int32_t sourceX, sourceY;
  int32_t width, height;
  int32_t screenType;
  int32_t angle;     // whole degrees
  int32_t cellSize;  // n, at least 2
};

// Thresholds the source rect into the destination rect: a bit is set (white) where the screen's
// threshold lies below the grey. 1 when done; 0 with nothing written for a cell size
// outside 2..255, a screen type outside 1..4, other image types, or no memory for the screen; 0
// when a row table or a lock fails later, the pieces converted before staying converted.
int ImgHalftone(HalftoneRequest request);

// The screen of S x S thresholds (row-major, from MemAlloc; the caller frees it with MemFree) for
// a cell size n given in *cellSize, which then holds S: the smallest supercell of at least 253
// thresholds, never exactly 256, of at most 8 x 8 cells. Null for n outside 2..255, a type
// outside 1..4 or no memory.
uint8_t* ImgHalftoneScreen(int32_t screenType, int32_t* cellSize);

// Thresholds `height` rows of `width` pixels whose first (lowest-left) pixel is at destination
// (x, y), starting at bit `dstBitOffset` of the first destination byte, against the screen read
// at the turned position (row (y cos - x sin) mod S, column (x cos + y sin) mod S) in 14-bit
// fixed point. The other bits of the destination bytes stay. False only when its row table
// cannot be allocated.
bool ImgHalftoneRow(int32_t width, int32_t height, uint8_t* dst, int32_t dstRowBytes,
                    const uint8_t* src, int32_t srcRowBytes, int32_t x, int32_t y,
                    const uint8_t* screen, int32_t screenRowBytes, int32_t screenWidth,
                    int32_t screenHeight, int32_t angle, int32_t dstBitOffset);

// For `height` rows of `width` bytes: destination byte = source byte + offset (modulo 256), both
// rows advancing by `rowBytes`.
void ImgHalftoneCopyCell(uint8_t* dst, const uint8_t* src, int32_t width, int32_t height,
                         int32_t rowBytes, uint8_t offset);
