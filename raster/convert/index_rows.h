// Table-driven conversion rows: a small table computed once by the caller (a colour, grey level,
// bit or palette index for each source value or palette entry) through which every pixel of an
// area passes, and the nearest-colour rows from RGB. Bit rows hold the leftmost pixel in the most
// significant bit from a bit offset 0..7; 4-bit rows the even pixel in the high nibble, from a
// bit offset of 0 (high nibble) or 4 (low nibble). Pixels outside the area are never changed.
// Each row reports progress over its rows and answers 1, or 0 when the callback stops it.
#pragma once
#include <cstdint>

struct DrawContext;
struct PaletteRec;

// The area: `height` rows of `width` pixels, source row i into destination row i, each side's
// rows the given row bytes apart; the bit offsets place the first pixel of 1- and 4-bit rows.
struct RowArea {
  DrawContext* ctx;
  uint8_t* dst;
  int32_t dstRowBytes;
  int32_t dstBit;
  const uint8_t* src;
  int32_t srcRowBytes;
  int32_t srcBit;
  int32_t width;
  int32_t height;
};

// 1-bit sources: a clear bit takes the first value, a set bit the second.
int RowBitsToRgbPair(const RowArea& area, const uint8_t clear[3], const uint8_t set[3]);
int RowBitsToCmykPair(const RowArea& area, const uint8_t clear[4], const uint8_t set[4]);
// Output bits (0 or 1) for a clear and a set source bit: (0, 0) clears the area, (1, 1) sets it,
// (0, 1) copies and (1, 0) inverts.
int RowBitsToBitsByPair(const RowArea& area, int clearBit, int setBit);
int RowBitsToNibblePair(const RowArea& area, uint8_t clear, uint8_t set);
int RowBitsToBytePair(const RowArea& area, uint8_t clear, uint8_t set);

// 4-bit sources through 16 entries (for bits, a nonzero entry gives 1), or between two 16-colour
// palettes through the nearest entries.
int RowNibbleToBitsByTable(const RowArea& area, const uint8_t table[16]);
int RowNibbleToNibbleRemap(const RowArea& area, const PaletteRec* source, PaletteRec* destination);
int RowNibbleToByteByTable(const RowArea& area, const uint8_t table[16]);

// 8-bit sources through 256 entries.
int RowByteToBitsByTable(const RowArea& area, const uint8_t table[256]);
int RowByteToNibbleByTable(const RowArea& area, const uint8_t table[256]);
int RowByteToByteByTable(const RowArea& area, const uint8_t table[256]);

// Palette indices to the entries' blue, green, red (an index past the palette reads black).
int RowByteToRgb(const RowArea& area, const PaletteRec* palette);
int RowNibbleToRgb(const RowArea& area, const PaletteRec* palette);

// RGB (blue, green, red) to the nearer of entries 0 and 1 (ties to 0), to the standard
// 236-colour palette by its cube rule, to any palette's nearest entry (through its inverse
// colour map when it carries one, else by PalNearestIndex) as bytes or nibbles, and to the
// nearest of the standard 16 colours.
int RowRgbToBitsNearestPair(const RowArea& area, const PaletteRec* palette);
int RowRgbToStdIndex(const RowArea& area);
int RowRgbToPalIndex(const RowArea& area, PaletteRec* palette);
int RowRgbToPalNibble(const RowArea& area, PaletteRec* palette);
int RowRgbToStd16Nibble(const RowArea& area);
