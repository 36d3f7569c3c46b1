// Colour on the way to the screen: pixel rows corrected for the monitor through the display's
// monitor transform (by its simulation word: 0 the monitor, 1 the simulated output device),
// CMYK and Lab rows made RGB, and the bitmap headers with the colour tables that paletted, grey
// and 1-bit cells are sent with. RGB rows are three bytes a pixel, padded to 4 bytes a row.
#pragma once
#include <cstdint>

#include "platform/gdi/gdi_types.h"

struct DisplayContext;
struct ImageHeader;

// Corrects `rows` rows of `pixels` RGB pixels in place; 1 without a monitor transform, 0 for a
// transform word the display does not know.
int ImgDisplayCorrectRgb(const DisplayContext* display, int32_t pixels, int32_t rows,
                         uint8_t* rgb);
// CMYK (four bytes a pixel) and Lab rows to corrected RGB rows, or with `plain` to RGB without
// correction; without a monitor transform the conversion is always plain, so that these images
// show their colours on any display.
int ImgDisplayCorrectCmyk(const DisplayContext* display, int32_t pixels, int32_t rows,
                          uint8_t* rgb, const uint8_t* cmyk, int plain);
int ImgDisplayCorrectLab(const DisplayContext* display, int32_t pixels, int32_t rows,
                         uint8_t* rgb, const uint8_t* lab, int plain);
// Corrects `count` colour-table entries (B, G, R, 0) through ImgDisplayCorrectRgb.
int ImgDisplayCorrectQuads(const DisplayContext* display, int32_t count, RGBQUAD* table);

// The standard 16 colours of 4-bit cells: entry 4b + 2g + r is 128 a channel that is on for
// entries 0..7, 255 for entries 8..15, except entry 8, light grey (192, 192, 192).
void DisplayFill16Colors(RGBQUAD* table);

// The 256 entries grey images without a palette are shown with, by the display's channel tint:
// 0 greys, 1 to 3 blue, green or red ramps, 4 to 6 ramps of one channel against white, 7 and 8
// two colour ramps.
void DisplayTintRamp(int32_t tint, RGBQUAD* table);

// The colour table of the bitmap source image of a cell (as many entries as
// ImgDisplayRowBuffer's colour count): grey images by their palette or the display's channel
// tint, 1-bit images black and white, paletted images by their palette (4 bits and dither
// mode 6 of 8 bits the 16 colours); palettes and greys corrected on screens deeper than 8 bits.
void ImgDisplayBitmapInfo(const DisplayContext* display, const ImageHeader* image,
                          RGBQUAD* table);

// A new bitmap header (40 bytes, rows bottom-up, BI_RGB) with its colour table for the bitmap
// source image: 24 bits and no table for 24-bit images, 8 bits and 256 entries for grey, 1 bit
// and 2 for 1-bit images, the palette's entries for paletted images. Freed with MemFree; null
// for other types or when memory runs out.
BITMAPINFO* ImgDisplayRowBuffer(const DisplayContext* display, const ImageHeader* image);
