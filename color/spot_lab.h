// The Lab spot catalogue: the named spot colours, defined in Lab, that spot colours (model 14)
// refer to by number 0..2023.
#pragma once
#include "color/color_rec.h"

// out becomes the entry's colour in RGB, lightened by tint percent (100 the full colour), or RGB
// black when the entry does not exist.
void ClrSpotLabColor(int n, int tint, ColorRec* out);
