// The calls that move device-independent bitmap pixels to and from contexts and bitmaps. Their
// headers, colour tables and rows are read by the shared reader of platform/base/dib.h.
#pragma once
#include "platform/base/dib.h"
#include "platform/gdi/gdi_types.h"

// The source rectangle of a bottom-up DIB is measured from its bottom row, as the platform does;
// negative extents of StretchDIBits mirror.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                  int ySrc, int srcWidth, int srcHeight, LPCVOID bits, const BITMAPINFO* info,
                  UINT usage, DWORD rop);
// Whether StretchDIBits may run on the context from several threads at once, each call writing
// pixels that no other writes, while nothing else uses the context: true for a context whose
// surface holds its pixels itself (not a DIB section copied in and out around each call), its
// clip then made ready for the calls; false for other contexts and for bad handles.
bool GdiTakesConcurrentDibs(HDC dc);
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
// Sets `count` colour-table entries from `start` of the 1-, 4- or 8-bit DIB section selected
// into the memory context; the entries set (cut at the table's end), 0 for other bitmaps.
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);
