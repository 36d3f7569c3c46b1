// The neighbourhood table effects: eleven filter effects over one 3 x 3 filter of the engine
// each, with one or two parameters. Two of them (the 3 x 3 blurs) also run over the images'
// attached masks, through the same weights as a user kernel; the others copy the masks.
#pragma once
#include "effects/filter_classes.h"

FX_ROW_EFFECT(CTableEffect12110)   // sum-based correction: level
FX_ROW_EFFECT(CTableEffect12136)   // edge lines: gain, background (white, black, paint)
FX_ROW_EFFECT(CTableEffect12137)   // contour: level, side
FX_ROW_EFFECT(CTableEffect12158)   // line contrast: strength
FX_ROW_EFFECT(CTableEffect12159)   // Laplacian sharpening: detail, keep
FX_ROW_EFFECT(CTableEffect12160)   // edge outline: level, threshold mode
FX_ROW_EFFECT(CWindowEffect12161)  // 3 x 3 blur: strength
FX_ROW_EFFECT(CWindowEffect12162)  // 3 x 3 soften: strength
FX_ROW_EFFECT(CTableEffect12163)   // local contrast: amount
FX_ROW_EFFECT(CTableEffect12164)   // median or thresholded mean: threshold, median flag
FX_ROW_EFFECT(CTableEffect12166)   // line smoothing: strength
