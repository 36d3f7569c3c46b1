// The palette dialog (12042), as far as the program uses it so far: the user chooses the palette
// a new paletted image starts with, its own palette (the one given) or one of the built-in ones
// (a ramp from black through red and yellow to white, the greys, a circle of hues, the standard
// 236 and the standard 16 colours). GUI thread only.
#pragma once
#include "platform/base/types.h"

struct PaletteRec;

// The start-palette entries of the dialog's list: the given palette, then the built-in ones.
inline constexpr UINT PALETTE_START_CUSTOM = 35251;  // ID_STR_PALETTE_START_OWN
inline constexpr UINT PALETTE_START_LAST = 35256;

// Runs the dialog on *holder with at most `maxCount` colours; an empty holder starts from the
// standard 236 colours. On OK *holder is replaced by a new palette of the chosen colours
// (the old one freed) and the answer is 1; 0 when cancelled, or (reported) when memory runs out.
int RunPaletteDialog(PaletteRec** holder, int maxCount);

// The built-in palette of a later entry of the list; null for another entry, or when memory
// runs out.
PaletteRec* PaletteStartPalette(UINT entry);
