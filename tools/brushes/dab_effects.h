// The pixel effects of the effect brushes, on the work image of one dab: each changes the part
// of the work image inside the document in place, by the amount and by the byte m of the work
// image's mask under each pixel. Written per image type (RGB, CMYK, grey and mask, 8-bit
// paletted through the palette entry, Lab); a type an effect does not handle is left alone.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct DrawContext;
struct ImageHeader;
struct ToolState;

// The work image (one strip) and its mask (8-bit, the same size), and the inside part: columns
// x0..x1 and rows y0..y1 (from the bottom) of the work image.
struct DabEffectArea {
  ImageHeader* work;
  const ImageHeader* mask;
  int x0, y0, x1, y1;
};

// Brightness in HSB + m x A / 100.
void DabBrightness(const DabEffectArea& area, int amount);
// Every channel (of Lab only L) away from or toward 127 by u = m x A / 255 percent.
void DabContrast(const DabEffectArea& area, int amount);
// Hue + m x A / 255 degrees, round the circle.
void DabHueShift(const DabEffectArea& area, int amount);
// The hue moves u = m x A / 255 percent of the shorter way to the target hue (0..359).
void DabColorize(const DabEffectArea& area, int amount, int targetHue);
// Saturation + 2 x (m x A / 255).
void DabSaturation(const DabEffectArea& area, int amount);
// Every channel drawn toward the mean of the inside part: c = mean + (c - mean) x w / 255 with
// w = 255 - m x A / 100.
void DabAverage(const DabEffectArea& area, int amount);
// The whole work image painted with the colour at A percent opacity, shaped by its mask.
void DabTint(const DabEffectArea& area, DrawContext* ctx, int amount, const ColorRec& colour);
// H x A x W / 100 random pairs of inside pixels P, Q: Q blended toward P by A x m / 510 percent,
// m the mask byte under Q.
void DabDiffuse(const DabEffectArea& area, int amount);
// Pixels with m > 0 that match the paint colour under the state's colour tolerance move toward
// the paper colour: each channel c += (b - c) x m / 255 (a paletted pixel's entry, written back
// as the nearest index; at m = 255 the index nearest to the paper colour).
void DabColorReplace(const DabEffectArea& area, const ToolState* state, const ColorRec& paint,
                     const ColorRec& paper);

// Every component of q becomes (q x (100 - w) + p x w) / 100 (both in the image type's pixel
// model, as ImgGetPixel reads it); for 1-bit images q becomes p from w = 76 on.
void DabBlendColors(ColorRec* q, const ColorRec& p, int weight, int32_t imageType);
// The hue (0..359) of a colour.
int DabHueOf(const ColorRec& colour);
