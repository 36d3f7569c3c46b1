// The palette entries that pixel indices name, for the paletted kernels and the error diffusion.
#pragma once
#include <cstdint>

struct PaletteRec;

// Blue, green, red of entry `index`; an index past the palette's entries reads as black.
const uint8_t* KrnPalEntry(const PaletteRec* palette, uint32_t index);
