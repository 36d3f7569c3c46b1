// Bitmaps: monochrome and screen-compatible device bitmaps, bitmaps made from DIBs, DIB
// sections whose bits the caller reads and writes directly (the drawing calls see the
// changes, and the bits see theirs when the call returns), and bitmaps from the bitmap
// resources of a resource module.
#pragma once
#include "platform/gdi/gdi_types.h"

// 1 bit per pixel gives a monochrome bitmap; 32 (or 8 on the palette screen) a
// screen-compatible one. `bits` (may be null) holds rows of 16-bit aligned bytes, top-down.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, LPCVOID bits);
// The format of the bitmap selected into `dc` when it is monochrome, else of the screen;
// a zero width or height gives a 1 x 1 monochrome bitmap.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

#define CBM_INIT 0x04
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, LPCVOID bits,
                       const BITMAPINFO* info, UINT usage);
// `section` and `offset` (file-mapping sections) are not supported and must be 0.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                         HANDLE section, DWORD offset);

// Bitmap resource `id` of `module` (platform/resource); 0 when missing or damaged. A 1-bit
// picture with a black and a white entry becomes a monochrome bitmap.
HBITMAP LoadBitmapA(HMODULE module, UINT id);
