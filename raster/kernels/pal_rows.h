// Rows between palette indices and other pixel forms: entries to RGB and grey, colours, greys
// and bits to the nearest entries, and 4-bit rows copied between palettes. Entries are stored
// blue, green, red; an index beyond the palette reads as black.
#pragma once
#include <cstdint>

struct PaletteRec;

// The entries' blue, green, red.
void PalIndexToRgbRow(uint8_t* rgb, const uint8_t* indices, const PaletteRec* palette, int count);

// Two pixels a byte, the high nibble first unless `lowFirst` is set.
void PalNibbleToRgbRow(uint8_t* rgb, const uint8_t* packed, int lowFirst, const PaletteRec* palette,
                       int count);

// (3R + 6G + B) / 10 of each entry.
void PalIndexToGrayRow(uint8_t* grey, const uint8_t* indices, const PaletteRec* palette, int count);

// A bit is set when (3R + 6G + B) / 10 of its entry is at least 128.
void BitsFromPalette(uint8_t* bits, int bit, const uint8_t* indices, const PaletteRec* palette,
                     int count);

// The nearest entries of RGB pixels (stored blue, green, red), of grey levels and of bits (set
// bits white, clear bits black): the standard 236-colour palette by its cube rule, any other
// through its inverse colour map.
void RgbToPalIndexRow(uint8_t* indices, PaletteRec* palette, const uint8_t* rgb, int count);
void GrayToPalIndexRow(uint8_t* indices, PaletteRec* palette, const uint8_t* grey, int count);
void BitsToPalIndexRow(uint8_t* indices, PaletteRec* palette, const uint8_t* bits, int bit,
                       int count);

// For each of the 16 source entries the nearest destination entry (the standard 16-colour rule
// for a destination of that kind), in the low nibble of `low` and the high nibble of `high`.
void PalRemapNibbles(uint8_t low[16], uint8_t high[16], const PaletteRec* source,
                     PaletteRec* destination);

// Copies `count` 4-bit indices through the maps, at any pair of nibble offsets, leaving the other
// nibble of a shared destination byte as it was.
void PalRemapRow4(uint8_t* dst, int dstNibble, const uint8_t* src, int srcNibble, int count,
                  const uint8_t low[16], const uint8_t high[16]);

// Copies 4-bit indices, through the nearest entries when the palettes differ.
void ImgCopyRow4(uint8_t* dst, int dstNibble, PaletteRec* dstPalette, const uint8_t* src,
                 int srcNibble, const PaletteRec* srcPalette, int count);
