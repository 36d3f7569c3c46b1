// Nearest-entry lookups in a palette through the inverse colour map it carries (lookup mode 1).
// The palette owns its map; it must be reset after the entries change. Threads that look up
// in one palette at once attach one map between them and share it.
#pragma once
#include <cstdint>

struct PalInvMap;
struct PaletteRec;

// Mode 1 attaches a new inverse colour map for the palette's count in place of any previous
// one: 1. Any other mode, or a map that cannot be made (more than 256 entries, no memory),
// changes nothing: 0.
int PalSetLookupMode(PaletteRec* palette, int mode);

// The attached map, attaching one when there is none, once however many threads ask at the same
// time; null for null or when none can be made.
PalInvMap* PalAttachLookup(PaletteRec* palette);
// The attached map, or null.
PalInvMap* PalLookupMap(const PaletteRec* palette);

// Frees an attached map and sets mode 0: 1 (0 for null).
int PalFreeLookup(PaletteRec* palette);

// Empties the cells of an attached map; 1 when there is none or the map restarted, else 0.
int PalResetLookup(PaletteRec* palette);

// Index of the entry nearest to the colour (components 0..255), ties to the lower index,
// attaching a map on first use; 0 for null or when no map can be made.
int PalNearestIndex(PaletteRec* palette, int red, int green, int blue);

// out (blue, green, red) gets the entry nearest to in (blue, green, red); without a palette, in.
void PalSnapColor(PaletteRec* palette, const uint8_t* in, uint8_t* out);
