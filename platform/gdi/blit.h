// Block transfers with ternary raster operations: every one of the 256 operations by its
// truth table over pattern (the destination's selected brush), source and destination.
// Between formats: a monochrome source paints its 0 bits in the destination's text colour and
// its 1 bits in its background colour; a colour source gives a monochrome destination 1
// where it has the source context's background colour and 0 elsewhere; other formats go by
// the nearest colour. Negative extents of StretchBlt mirror.
#pragma once
#include "platform/gdi/gdi_types.h"

#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// Foreground operation (mask bit 1) and background operation (mask bit 0) of MaskBlt.
#define MAKEROP4(fore, back) ((DWORD)((((back) << 8) & 0xFF000000) | (fore)))

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
            DWORD rop);
// Shrinking combines the source pixels of one destination pixel by AND (BLACKONWHITE), OR
// (WHITEONBLACK), takes one of them (COLORONCOLOR) or averages them (HALFTONE); enlarging
// repeats pixels.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// A monochrome mask of the source's size chooses per pixel between the two operations of a
// MAKEROP4 code; a null mask uses the foreground operation.
BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
             HBITMAP mask, int xMask, int yMask, DWORD rop);
// Maps the source rectangle onto the parallelogram of the three destination points (upper
// left, upper right, lower left): each destination pixel takes the source pixel under its
// centre; a monochrome mask of the source's size leaves its 0 pixels untouched.
BOOL PlgBlt(HDC dest, const POINT* points, HDC source, int xSrc, int ySrc, int width, int height,
            HBITMAP mask, int xMask, int yMask);
