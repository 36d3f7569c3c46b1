// Floyd-Steinberg error diffusion: the dither rows that convert one tile area (their error starts
// afresh with each call) and the routines that diffuse a whole rect, walking its rows across the
// tiles of both images so that the error flows over tile boundaries without seams.
//
// The rule, in gathering form, for pixel x of row y converted left to right: value =
// (16 v + e(x - 1, y - 1) + 7 e(x - 1, y) + 5 e(x, y - 1) + 3 e(x + 1, y - 1)) / 16, the
// division truncating toward zero; e are the errors left by converted pixels, kept in the error
// buffer (one line of width + 2 entries a channel, blue, green, red) and 0 outside the area.
// Grey from colour is (B + 6G + 3R) / 10.
#pragma once
#include <cstdint>

#include "raster/convert/row_op.h"

struct ImageHeader;

// 1-bit output: a value of 128 or more sets the bit and leaves value - 255, a smaller one clears
// it and leaves the value. Sources: B, G, R; 8-bit indices (the source palette's entries); grey.
int DitherRowRgbToBitsDiffuse(DITHER_ROW_PARAMS);
int DitherRowPalToBitsDiffuse(DITHER_ROW_PARAMS);
int DitherRowGrayToBitsDiffuse(DITHER_ROW_PARAMS);

// The standard 236-colour palette through the cube tables of a mode-2 converter made for it:
// the first row is diffused once without output first, so that its own errors stand for the row
// before it; each row's left error is its first pixel's error without diffusion; values are held
// to 0..255; equal channels take the nearest extra grey. The grey row keeps one channel, measured
// against the entry's red.
int DitherRowRgbToStdDiffuse(DITHER_ROW_PARAMS);
int DitherRowPalToStdDiffuse(DITHER_ROW_PARAMS);
int DitherRowGrayToStdDiffuse(DITHER_ROW_PARAMS);

// 4-bit rows of the standard 16-colour palette: each pixel takes the threshold rule's entry of
// its values held to 0..255 and leaves the unheld values' errors.
int DitherRowRgbTo16Diffuse(DITHER_ROW_PARAMS);
int DitherRowPalTo16Diffuse(DITHER_ROW_PARAMS);
int DitherRowGrayTo16Diffuse(DITHER_ROW_PARAMS);

// Five significant bits a channel (24-bit or grey output), primed like the standard-palette rows.
int DitherRowRgbTo5BitDiffuse(DITHER_ROW_PARAMS);
int DitherRowGrayTo5BitDiffuse(DITHER_ROW_PARAMS);

// Any 8-bit palette, serpentine through the palette's inverse colour map (attached when it has
// none, and kept).
int DitherRowRgbToPalDiffuse(DITHER_ROW_PARAMS);
int DitherRowPalToPalDiffuse(DITHER_ROW_PARAMS);
int DitherRowGrayToPalDiffuse(DITHER_ROW_PARAMS);

// Whole rects (a 1-bit or an 8-bit paletted destination; the Pal routines take an 8-bit paletted
// source), clipped to both images' clip rects: 1 when done, 0 when memory runs out, a lock fails
// or the progress callback stops them (rows already converted stay). The palette routines run
// serpentine, row 0 left to right, and attach an inverse colour map to the destination palette
// when it has none (it stays).
int ImgDiffuseRectRgbToBits(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy,
                            int32_t width, int32_t height, ImageHeader* src, int32_t sx,
                            int32_t sy);
int ImgDiffuseRectPalToBits(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy,
                            int32_t width, int32_t height, ImageHeader* src, int32_t sx,
                            int32_t sy);
int ImgDiffuseRectGrayToBits(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy,
                             int32_t width, int32_t height, ImageHeader* src, int32_t sx,
                             int32_t sy);
int ImgDiffuseRectRgbToPal(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy,
                           int32_t width, int32_t height, ImageHeader* src, int32_t sx, int32_t sy);
int ImgDiffuseRectPalToPal(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy,
                           int32_t width, int32_t height, ImageHeader* src, int32_t sx, int32_t sy);
int ImgDiffuseRectGrayToPal(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy,
                            int32_t width, int32_t height, ImageHeader* src, int32_t sx,
                            int32_t sy);
