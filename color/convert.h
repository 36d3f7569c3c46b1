// Conversion of any colour record between colour models: reference colours are resolved through
// the catalogues and the tint list, then converted as concrete colours (color/model_convert.h);
// and the canonical form of a colour before it is stored.
#pragma once
#include "color/color_rec.h"

// Writes into out the colour src expressed in model target; out may be src. Where no conversion
// exists (targets outside 1..20 and 10, 14..17; sources 10, 15, 16 and those with no RGB form;
// a reference colour to its own model) out is left unchanged.
void ClrConvert(ColorRec* out, int target, const ColorRec* src);

// out becomes the concrete colour that a reference colour (catalogue, spot, tinted RGB, tint
// list entry) stands for; 0 with out unchanged when src is none or resolves to nothing.
int ClrResolveReference(const ColorRec* src, ColorRec* out);

// Rewrites a colour in place into the canonical model of its palette kind (the low byte of the
// kind field) before it is stored: plain colours in CMY, YIQ or Lab become RGB and HLS becomes
// HSB; kinds 9 to 11 and spot colours (kind 12) become CMYK in percent; kinds 14 to 16 become
// RGB; everything else stays.
void ClrNormalizeStored(ColorRec* color);
