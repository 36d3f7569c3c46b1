// 3x3 neighbourhood effects (ids 70 and 72 to 81): edge and relief enhancement, softening,
// directional smoothing, local contrast, edge detection, contour lines and a 3 x 3 median,
// each a row function per channel over the rows below, at and above a block row; plus a
// generic weighted kernel the row driver runs over all channels at once. The table object they
// share (table3x3_object.h) is built from a kernel description and owned by the descriptor; the
// row functions (table3x3_rows.h) stand on that object alone.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/engine/effect_desc.h"
#include "effects/engine/table3x3_object.h"

// Weights row after row, the first row the one below the pixel, each row from the left.
struct FxKernelDesc {
  int32_t size;  // 3
  int16_t divisor;
  double factor;
  int8_t weights[9];
};

// Builds the tables (the strength and clamp blocks unless strength is -1) and the levels for the
// type, and sets the row kernel FxTableRows, the mapping FxGrowByOne and the ownership. On
// failure the descriptor is freed too and the answer is null.
FxTableObject* FxTableObjectCreate(EffectDesc* desc, const FxKernelDesc* kernel,
                                   int32_t strength, FxTableRowFn rowFunction);
void FxTableObjectFree(FxTableObject* object);

// Row kernel (form B) of every 3x3 effect.
int FxTableRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                int32_t srcHeight, const RectL* bounds, FxProgress* progress, EffectDesc* desc);

// Factories: image type first; a descriptor or null.
EffectDesc* FxMakeEdgeEnhance(int32_t type, int32_t detail, int32_t keep);
EffectDesc* FxMakeEdgeOnColour(int32_t type, int32_t colourMode, int32_t gain,
                               const ColorRec& colour);
EffectDesc* FxMakeSoften3(int32_t type, int32_t strength);
EffectDesc* FxMakeBlur3(int32_t type, int32_t strength);
EffectDesc* FxMakeLineSmooth(int32_t type, int32_t strength);
EffectDesc* FxMakeLineContrast(int32_t type, int32_t strength);
EffectDesc* FxMakeLocalContrast(int32_t type, int32_t amount);
EffectDesc* FxMakeTable78(int32_t type, int32_t amount);
EffectDesc* FxMakeFindEdges(int32_t type, int32_t thresholdMode, int32_t level);
EffectDesc* FxMakeContour(int32_t type, int32_t side, int32_t level);
EffectDesc* FxMakeMedian3(int32_t type, int32_t threshold, int32_t medianFlag);

// Runs id 79 for the source's type over the whole images; -108 when it cannot be made.
int FxFindEdgesWhole(ImageHeader* dst, ImageHeader* src, FxProgressFn callback, void* data,
                     int32_t thresholdMode, int32_t level);
