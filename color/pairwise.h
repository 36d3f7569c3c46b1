// Converters between two colour models, each from one expected source model to one target.
// A converter given another source model writes model 0, kind 5 and no name and nothing else
// (the Lab converters take any source). Each writes a plain colour (kind 5, no name), except the
// ones that run through the row converters (RGB and Lab offset form), which write only the model
// and the components. out may be src itself.
#pragma once
#include "color/color_rec.h"

void ClrHsbToRgb(ColorRec* out, const ColorRec* src);           // 6 to 5
void ClrHlsToRgb(ColorRec* out, const ColorRec* src);           // 7 to 5
void ClrCmyToRgb(ColorRec* out, const ColorRec* src);           // 4 to 5
void ClrRgbToGray(ColorRec* out, const ColorRec* src);          // 5 to 9
void ClrGrayToBw(ColorRec* out, const ColorRec* src);           // 9 to 8
void ClrHsbToGray(ColorRec* out, const ColorRec* src);          // 6 to 9
void ClrBwToGray(ColorRec* out, const ColorRec* src);           // 8 to 9
void ClrBwToRgb(ColorRec* out, const ColorRec* src);            // 8 to 5
void ClrGrayToRgb(ColorRec* out, const ColorRec* src);          // 9 to 5
void ClrRgbToCmy(ColorRec* out, const ColorRec* src);           // 5 to 4
void ClrRgbToHsb(ColorRec* out, const ColorRec* src);           // 5 to 6
void ClrRgbToHls(ColorRec* out, const ColorRec* src);           // 5 to 7
void ClrRgbToLumaChroma(ColorRec* out, const ColorRec* src);    // 5 to 11
void ClrLumaChromaToRgb(ColorRec* out, const ColorRec* src);    // 11 to 5
void ClrCmykPercentToCmyk(ColorRec* out, const ColorRec* src);  // 2 to 3
void ClrCmykToCmykPercent(ColorRec* out, const ColorRec* src);  // 3 or 13 to 2

void ClrLabToLabOffset(ColorRec* out, const ColorRec* src);  // 12 to 18
void ClrLabOffsetToLab(ColorRec* out, const ColorRec* src);  // 18 to 12
void ClrRgbToLabOffset(ColorRec* out, const ColorRec* src);  // 5 to 18
void ClrRgbToLab(ColorRec* out, const ColorRec* src);        // 5 to 12
void ClrLabOffsetToRgb(ColorRec* out, const ColorRec* src);  // 18 to 5
void ClrLabToRgb(ColorRec* out, const ColorRec* src);        // 12 to 5
void ClrLabToXyz(ColorRec* out, const ColorRec* src);        // 12 to 19
void ClrXyzToLab(ColorRec* out, const ColorRec* src);        // 19 to 12
