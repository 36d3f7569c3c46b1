// Blending two colour records by weights: directly in RGB (or CMYK in percent, or the tint of
// one catalogue colour), or around the hue circle in HSB.
#pragma once
#include "color/color_rec.h"

// out becomes weightA parts of a and weightB parts of b, rounded to the nearest integer (halves
// down). direction 0 blends the components; 1 and 2 blend in HSB, 1 with the hue rising from b
// to a, 2 with it falling. The result is in a's model (RGB for a catalogue colour), except
// that two tints of one catalogue colour give that colour at the blended tint and two CMYK
// percent colours blended directly give CMYK in percent.
void ClrBlend(ColorRec* out, const ColorRec* a, const ColorRec* b, double weightA,
              double weightB, int direction);

// ClrBlend with the weights i / n for a and 1 - i / n for b: step 0 gives b, step n gives a.
void ClrBlendStep(ColorRec* out, const ColorRec* a, const ColorRec* b, int i, int n,
                  int direction);
