// The window-filter effects: nine filter effects over one neighbourhood filter of the engine
// each (sharpen, minimum, maximum, median, ring, mean, high pass, despeckle, rectangle blur),
// over the images and over the images' attached masks (the high pass not over masks).
#pragma once
#include "effects/filter_classes.h"

FX_ROW_EFFECT(CWindowEffect12146)  // sharpen: strength, radius
FX_ROW_EFFECT(CWindowEffect12147)  // minimum: strength, radius
FX_ROW_EFFECT(CWindowEffect12148)  // maximum: strength, radius
FX_ROW_EFFECT(CWindowEffect12149)  // median: radius
FX_ROW_EFFECT(CWindowEffect12150)  // ring: strength
FX_ROW_EFFECT(CWindowEffect12151)  // mean: strength, radius
FX_ROW_EFFECT(CWindowEffect12152)  // high pass: strength, radius
FX_ROW_EFFECT(CWindowEffect12153)  // despeckle: threshold, radius
FX_ROW_EFFECT(CWindowEffect12154)  // rectangle blur: height, width, link
