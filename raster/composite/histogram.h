// Histograms of an image region and the multiplication of an image's channels by a mask. The
// histograms count the pixels of an area that every given mask image covers (any non-zero mask
// byte counts the pixel fully) into five tables of 256 counters, a band of tile rows a job of
// the worker pool; paletted images count indices and fold them through the palette.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct ImageHeader;
struct PaletteRec;

inline constexpr int HIST_COUNTERS = 1280;

struct HistogramRequest {
  ImageHeader* image;
  RectL area;
  ImageHeader* mask1;  // 8-bit mask images placed at their rects, or null
  RectL mask1Rect;
  ImageHeader* mask2;
  RectL mask2Rect;
  uint32_t* counts;  // HIST_COUNTERS counters
  uint32_t* total;   // pixels counted
};

// Counters 0..255 the luminance, then one table per stored channel: R, G, B of a 3-byte pixel
// (of type 1; bytes 2, 1, 0 of Lab), C, M, Y, K of CMYK; a one-byte (or unpacked 1- and 4-bit)
// pixel counts its value in the first table only (1-bit pixels as 0 and 255). 1 on success; 0
// with nothing written for a null image or counts, and 0 (total 0) when the area holds none of
// the image or a tile cannot be locked.
int ImgHistogram(HistogramRequest request);

// The same region into luminance, hue (256 + H, 0..359), saturation (768 + S) and brightness
// (1024 + V); CMYK pixels are first converted to B, G, R.
int ImgHistogramHsb(HistogramRequest request);

// Rewrite the tables of a paletted image from its index counts in counters 0..255.
void ImgHistogramFoldPalette(uint32_t* counts, const PaletteRec* palette);
void ImgHistogramFoldPaletteHsb(uint32_t* counts, const PaletteRec* palette);

// Multiplies (or, with `multiply` 0, divides) every channel of the image by the mask image of
// the same size; CMYK ink is divided where light is multiplied. 1 when done or with no mask; 0
// for no image, no memory for a context, or a failing composite.
int ImgScaleChannelsByMask(ImageHeader* image, ImageHeader* mask, int multiply);
