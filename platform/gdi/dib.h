// Device-independent bitmaps: reading and checking their headers, the rows of 1, 4, 8, 16, 24
// and 32 bits (BI_RGB and BI_BITFIELDS, bottom-up and top-down) to and from colours, and the
// calls that move DIB pixels to and from contexts and bitmaps. A header is taken only when its
// own sizes agree with each other; a packed DIB also has to fit the bytes it comes in, and no
// call reads beyond the rows its header describes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi_types.h"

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

// Reads what a header describes; false when the header is not one we take (size field,
// planes, depth, compression, masks, colour count) or its sizes disagree (a stated image size
// below what the rows need).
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
// at most 8 bits, else colours (0x00RRGGBB).
void DibDecodeRow(const DibLayout& layout, const uint8_t* row, int x0, int count,
                  const uint32_t* table, uint32_t* out);
// Writes `count` pixels from column x0: indices for at most 8 bits, else colours.
void DibEncodeRow(const DibLayout& layout, uint8_t* row, int x0, int count,
                  const uint32_t* values);

// Calls on contexts and bitmaps. The source rectangle of a bottom-up DIB is measured from its
// bottom row, as the platform does; negative extents of StretchDIBits mirror.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                  int ySrc, int srcWidth, int srcHeight, LPCVOID bits, const BITMAPINFO* info,
                  UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc,
                      int ySrc, UINT startScan, UINT lines, LPCVOID bits,
                      const BITMAPINFO* info, UINT usage);
// Reads rows of a bitmap in the format the header asks for (DIB_RGB_COLORS only); at 1, 4
// and 8 bits the colour table is the bitmap's own when it has that depth, else black and
// white, the 16 standard colours, or 256 colours (the system palette on the palette screen).
// With null bits: biBitCount 0 fills the header from the bitmap, else the image size and
// colour table are filled in. Returns the rows copied (TRUE for the header forms), 0 on
// failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT lines, LPVOID bits,
              BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT lines, LPCVOID bits,
              const BITMAPINFO* info, UINT usage);
