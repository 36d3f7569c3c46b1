// Conversion of concrete colour records between colour models with the fixed formulas and the
// row converters, and the tint of an RGB colour. Reference colours (catalogue, spot, tinted RGB,
// tint list entries) are resolved above this module, in color/convert.h.
#pragma once
#include "color/color_rec.h"

// Lightens the blue, green and red of an RGB colour towards white by tint percent (0..100,
// 100 the full colour).
void ClrTintRgb(ColorRec* color, int tint);

// Writes into out the concrete colour src expressed in model target; out may be src. 1 when it
// did; 0 with out unchanged where no conversion exists: targets outside 1..20, 10 and 14..17,
// the catalogue target 1, and sources with no RGB form (references among them).
int ClrConvertPlain(ColorRec* out, int target, const ColorRec* src);
