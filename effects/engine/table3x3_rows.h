// The row functions of the 3x3 effects, one per effect id (FxTableRowFn of table3x3.h).
#pragma once
#include "effects/engine/table3x3.h"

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
