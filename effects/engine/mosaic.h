// Mosaic: the effect area in cells of one colour each, mixed with the image by an opacity.
// Square and rectangular cells start at the area's left and bottom and are cut at its right and
// top; each is the average of its source pixels, those the source mask leaves out not counted.
// Polar cells are sectors and rings about the area's centre, each pixel taking the source pixel
// at its cell's inner corner. Every cell is summed whole for each block it meets, so a cell
// across tiles has one colour. Pixels of a block outside the area are left. The descriptor is
// the caller's, freed with FxFree.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"

enum : int32_t { FX_MOSAIC_SQUARE = 0, FX_MOSAIC_RECT = 1, FX_MOSAIC_POLAR = 2 };

// Cell width and height in pixels (for polar cells the sector angle in degrees and the ring
// width), held to 1..100, and the opacity in percent, held to 1..100; square cells are as high
// as they are wide. Null when memory runs out.
EffectDesc* FxCreateMosaic(int32_t type, int32_t form, int32_t cellWidth, int32_t cellHeight,
                           int32_t opacity);

// The mapping: the rect of the cells a block meets (polar: of the pixels its samples come
// from), within the area.
void FxMosaicSourceRect(const EffectDesc* desc, const RectL* band, const RectL* area,
                        RectL* out);
void FxGridSourceRect(const RectL& band, const RectL& area, RectL* out, int32_t cellWidth,
                      int32_t cellHeight);
void FxPolarSourceRect(const RectL& band, const RectL& area, RectL* out, int32_t sectorWidth,
                       int32_t ringWidth);

// Blocks without masks (form B) and with them (form A; the masks count only when both are
// given). 0, or 1 when the progress asked to stop.
int FxMosaicRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                 int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                 int32_t srcHeight, const RectL* bounds, FxProgress* progress, EffectDesc* desc);
int FxPolarMosaicRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                      int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                      int32_t srcHeight, const RectL* bounds, FxProgress* progress,
                      EffectDesc* desc);
int FxMosaicBand(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                 int32_t height, const uint8_t* src, int32_t srcStride, const RectL* needed,
                 uint8_t* dstMask, int32_t dstMaskStride, const uint8_t* srcMask,
                 int32_t srcMaskStride, const RectL* bounds, FxProgress* progress,
                 EffectDesc* desc);
int FxPolarMosaicBand(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                      int32_t height, const uint8_t* src, int32_t srcStride, const RectL* needed,
                      uint8_t* dstMask, int32_t dstMaskStride, const uint8_t* srcMask,
                      int32_t srcMaskStride, const RectL* bounds, FxProgress* progress,
                      EffectDesc* desc);
