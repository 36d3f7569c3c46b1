// The display palette of a multi-ink image: the 256 entries filled from its tone-curve set,
// with the inverse colour map rebuilt.
#pragma once

struct PaletteRec;
struct ToneCurveSet;

// Entry 255 - p becomes the colour of ink level p; the palette needs 256 entries. 1, or 0 for
// no set, no palette or a smaller palette.
int ToneCurvesApplyToPalette(const ToneCurveSet* set, PaletteRec* palette);
