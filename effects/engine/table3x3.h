// 3x3 neighbourhood effects (ids 70 and 72 to 81): edge and relief enhancement, softening,
// directional smoothing, local contrast, edge detection, contour lines and a 3 x 3 median,
// each a row function per channel over the rows below, at and above a block row; plus a
// generic weighted kernel the row driver runs over all channels at once. The table object they
// share is built from a kernel description and owned by the descriptor.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/engine/effect_desc.h"

struct FxTableObject;

// Weights row after row, the first row the one below the pixel, each row from the left.
struct FxKernelDesc {
  int32_t size;  // 3
  int16_t divisor;
  double factor;
  int8_t weights[9];
};

// One channel of a block row: `below`, `row` and `above` point at the block's first pixel (at
// the channel) of the rows below, at and above; columns go `step` bytes apart. On the left and
// right edges the missing neighbour column is the pixel itself.
using FxTableRowFn = void (*)(const uint8_t* below, const uint8_t* row, const uint8_t* above,
                              uint8_t* dst, int32_t channel, int32_t width, int32_t step,
                              const FxTableObject* object, bool leftEdge, bool rightEdge);

struct FxTableObject {
  int32_t type;
  int32_t bytesPerPixel;
  FxTableRowFn rowFunction;
  int16_t* tables;     // nine product tables of 256 entries: table k holds v x weight k
  int16_t* table[9];
  int16_t* strengthBlock;  // 512 entries; `strength` points at the middle (differences -256..255)
  int16_t* strength;
  uint8_t* clampBlock;     // 768 entries; `clamp` points at offset 256 (-256..511)
  uint8_t* clamp;
  int16_t divisor;
  int16_t size;
  uint8_t dark;
  uint8_t light;
  int8_t weights[9];
  int32_t mode;     // edge colour mode (72), threshold mode (79), side (80), median flag (81),
                    // colour mode of the weighted kernel
  int32_t level;    // level or amount
  int32_t detail;   // 70: detail; 81: threshold
  int32_t keep;     // 70
  uint8_t colour[4];  // 72 and the weighted kernel: the colour in pixel bytes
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

// The generic weighted kernel: level x (the weighted sum through the product tables) / divisor,
// plus the colour's byte with a colour mode, else plus the pixel. FxTableRows runs its
// all-channel form once per block with edge flags 1 left, 2 right, 4 first row, 8 last row.
void FxWeightedRow(const uint8_t* below, const uint8_t* row, const uint8_t* above, uint8_t* dst,
                   int32_t channel, int32_t width, int32_t step, const FxTableObject* object,
                   bool leftEdge, bool rightEdge);
void FxWeightedBlock(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                     int32_t width, int32_t height, const FxTableObject* object, int32_t edges);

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

// The exact integer square root.
uint32_t FxISqrt(uint32_t n);
