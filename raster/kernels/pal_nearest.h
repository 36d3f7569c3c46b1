// Nearest palette entries for the paletted kernels and the error diffusion: through a palette's
// inverse colour map, with ties to the lower index, and the entries that pixel indices name.
#pragma once
#include <cstdint>

struct PalInvMap;
struct PaletteRec;

// The entry nearest to the colour through `map`, built for the `count` entries (blue, green,
// red). The map answers 0 also when it cannot fill a cell for want of memory, so an answer of 0
// is confirmed by a search of every entry: the result is the nearest entry in every case.
int KrnPalNearest(PalInvMap* map, const uint8_t* entries, int count, int red, int green,
                  int blue);

// Blue, green, red of entry `index`; an index past the palette's entries reads as black.
const uint8_t* KrnPalEntry(const PaletteRec* palette, uint32_t index);
