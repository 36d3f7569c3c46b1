// The row functions of the 3x3 effects, one per effect id (FxTableRowFn of table3x3_object.h),
// the generic weighted kernel and the integer square root they use.
#pragma once
#include <cstdint>

#include "effects/engine/table3x3_object.h"

#define FX_TABLE_ROW(name)                                                                    \
  void name(const uint8_t* below, const uint8_t* row, const uint8_t* above, uint8_t* dst,     \
            int32_t channel, int32_t width, int32_t step, const FxTableObject* object,        \
            bool leftEdge, bool rightEdge)

FX_TABLE_ROW(FxEdgeEnhanceRow);
FX_TABLE_ROW(FxEdgeOnColourRow);
FX_TABLE_ROW(FxSoften3Row);
FX_TABLE_ROW(FxBlur3Row);
FX_TABLE_ROW(FxLineSmoothRow);
FX_TABLE_ROW(FxLineContrastRow);
FX_TABLE_ROW(FxLocalContrastRow);
FX_TABLE_ROW(FxTable78Row);
FX_TABLE_ROW(FxFindEdgesRow);
FX_TABLE_ROW(FxContourRow);
FX_TABLE_ROW(FxMedian3Row);

// The generic weighted kernel: level x (the weighted sum through the product tables) / divisor,
// plus the colour's byte with a colour mode, else plus the pixel. FxTableRows runs its
// all-channel form once per block with edge flags 1 left, 2 right, 4 first row, 8 last row.
void FxWeightedRow(const uint8_t* below, const uint8_t* row, const uint8_t* above, uint8_t* dst,
                   int32_t channel, int32_t width, int32_t step, const FxTableObject* object,
                   bool leftEdge, bool rightEdge);
void FxWeightedBlock(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                     int32_t width, int32_t height, const FxTableObject* object, int32_t edges);

// The exact integer square root.
uint32_t FxISqrt(uint32_t n);
