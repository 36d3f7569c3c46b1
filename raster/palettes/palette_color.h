// Colour records and palette indices: a colour's nearest entry as a palette-index record, the
// colour of such a record, and the nearest pure grey of a palette.
#pragma once
#include "color/color_rec.h"

struct PaletteRec;

// out becomes a palette-index record (model 17, kind 5, no name): an index record's index is
// taken over unchanged, any other colour gets the index of the entry nearest to its RGB form.
// out may be in.
void ClrToPaletteIndex(ColorRec* out, PaletteRec* palette, const ColorRec* in);

// An index record gives the RGB record (model 5, kind 5, no name) of its entry: 1, or 0 with out
// unchanged when the palette is missing or the index lies outside it. Any other colour is
// converted to RGB: 1.
int ClrFromPaletteIndex(ColorRec* out, const PaletteRec* palette, const ColorRec* in);

// Index of the pure-grey entry nearest to the level, ties to the lower index; count + 1 when
// the palette has no grey entry (0 for null).
int PalNearestGray(const PaletteRec* palette, int level);
