// The standard palettes (black and white, 256 greys, 16 colours, the 236-colour cube with 20
// greys) and the quick rules that find an entry of the two colour ones without a search.
// Entries are stored blue, green, red.
#pragma once
#include <cstdint>

inline constexpr int PAL_STD236_COUNT = 236;
inline constexpr int PAL_STD16_COUNT = 16;

// Each fills the entry storage of a new palette of the standard count (2, 256, 16, 236).
void PalFillBw(uint8_t* entries);
void PalFillGray256(uint8_t* entries);
void PalFill16(uint8_t* entries);
void PalFillStd236(uint8_t* entries);

// Index of the colour in the standard 236-colour palette: greys go to the nearest of the 20
// extra greys (black and white to the cube corners), other colours to the nearest cube level.
int PalStdIndex(int red, int green, int blue);

// Grey level of an entry of the standard 236-colour palette.
int PalStdIndexToGray(int index);

// Index in the standard 16-colour palette by thresholds, repeated in both nibbles.
int PalIndex16(int red, int green, int blue);

// Fills i * i for i = -255..255 into 511 entries; returns the address of the entry for 0.
int32_t* PalSquaresTable(int32_t* table);

// The nearest entry of the standard 16-colour palette; `squares` is the centre of a table
// filled by PalSquaresTable. Both give the same result.
int PalNearestByTable(const int32_t* squares, int red, int green, int blue);
int PalNearest16(int red, int green, int blue);
