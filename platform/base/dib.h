// Device-independent bitmaps: the packed header and colour-table records, and the one reader of
// them that the drawing layer, the clipboard and the raster engine share: header checks, the
// layout of the colour table and rows, and the rows of 1, 4, 8, 16, 24 and 32 bits (BI_RGB and
// BI_BITFIELDS, bottom-up and top-down) to and from colours. A header is taken only when its
// own sizes agree with each other; a packed DIB also has to fit the bytes it comes in, and no
// call reads beyond the rows its header describes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: rows bottom-up; negative: top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "the packed header is 40 bytes");

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

#define BI_RGB 0
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

// The largest width and height a DIB may have: the largest side of a drawing surface.
inline constexpr int DIB_MAX_SIDE = 65535;

struct DibLayout {
  int width = 0;
  int height = 0;  // rows, always positive
  bool topDown = false;
  int bits = 0;
  DWORD compression = BI_RGB;
  bool palIndices = false;    // the colour table holds WORD indices into the context's palette
  uint32_t headerBytes = 0;   // biSize
  uint32_t colorCount = 0;    // entries of the colour table
  uint32_t colorBytes = 0;    // bytes between the header and the rows: masks and colour table
  uint32_t rowBytes = 0;
  uint32_t imageBytes = 0;    // rowBytes x height
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue for 16 and 32 bits
};

// Reads what a header describes; false when the header is not one we take (size field of 40,
// 52, 56, 108 or 124 bytes, planes, depth, compression, masks that are not one run of ones
// each or that overlap, colour count) or its sizes disagree (a stated image size below what
// the rows need).
bool DibReadHeader(const BITMAPINFOHEADER* header, UINT usage, DibLayout* layout);
// The same for a packed DIB of `bytes` bytes, which must hold its colour table and rows.
bool DibCheckPacked(const void* dib, size_t bytes, UINT usage, DibLayout* layout);

// Start of image row y (0 is the top row) in `bits`.
const uint8_t* DibRow(const DibLayout& layout, const uint8_t* bits, int y);

// The colour table as 0x00RRGGBB, 2^bits entries (missing ones black); palette indices are
// looked up in `palette` (count entries, 0x00RRGGBB).
void DibColorTable(const BITMAPINFO* info, const DibLayout& layout, const uint32_t* palette,
                   int paletteCount, uint32_t* table);

// Reads `count` pixels from column x0 of a row: indices when `table` is null and the DIB has
// at most 8 bits, else colours (0x00RRGGBB). Bit-field channels of n bits are widened to 8:
// their bits repeated below 8 bits, the top 8 bits above.
void DibDecodeRow(const DibLayout& layout, const uint8_t* row, int x0, int count,
                  const uint32_t* table, uint32_t* out);
// Writes `count` pixels from column x0: indices for at most 8 bits, else colours.
void DibEncodeRow(const DibLayout& layout, uint8_t* row, int x0, int count,
                  const uint32_t* values);
