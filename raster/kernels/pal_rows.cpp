/*
 * Turns rows of palette indices into colours, greys or bits and back, and copies 4-bit rows
 * between palettes. The readers first expand the palette into a full 256-entry table, so their
 * pixel loops need no bounds test. The writers pass colours to one shared choice of nearest-entry
 * search. The 4-bit copy works in two steps: maps for all 16 indices first, then a
 * nibble-by-nibble move through them.
 */
#include "raster/kernels/pal_rows.h"

#include <algorithm>
#include <cstring>

#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/palettes/std_palettes.h"

namespace {

// The entries that an 8-bit index can name, those past the palette black.
struct EntryTable {
  uint8_t bgr[256 * 3];
  // The count is clamped to 0 .. 256 and the rest zeroed, so a null palette gives an all-black
  // table and a longer one is cut to what a byte can index.
  explicit EntryTable(const PaletteRec* palette) {
    const int n = palette ? std::clamp<int>(palette->count, 0, 256) : 0;
    if (n) std::memcpy(bgr, PalEntries(palette), size_t(3 * n));
    std::memset(bgr + 3 * n, 0, size_t(3 * (256 - n)));
  }
  const uint8_t* operator[](int index) const { return bgr + 3 * index; }
};

// Ten times the grey level, 0 to 2550, as the weights sum to 10; callers divide by 10 or compare
// with a scaled threshold.
inline int Luma(const uint8_t* e) { return 3 * e[2] + 6 * e[1] + e[0]; }

inline int NibbleAt(const uint8_t* row, int64_t pos) {
  return pos & 1 ? row[pos >> 1] & 0x0F : row[pos >> 1] >> 4;
}

// Only the standard 236-colour kind has its own rule here; a null palette goes on to
// PalNearestIndex like any other.
int NearestOf(PaletteRec* palette, int red, int green, int blue) {
  if (palette && palette->kind == PAL_STD236) return PalStdIndex(red, green, blue);
  return PalNearestIndex(palette, red, green, blue);
}

}  // namespace

void PalIndexToRgbRow(uint8_t* rgb, const uint8_t* indices, const PaletteRec* palette, int count) {
  const EntryTable table(palette);
  for (int i = 0; i < count; ++i, rgb += 3) std::memcpy(rgb, table[indices[i]], 3);
}

void PalNibbleToRgbRow(uint8_t* rgb, const uint8_t* packed, int lowFirst, const PaletteRec* palette,
                       int count) {
  const EntryTable table(palette);
  for (int i = 0; i < count; ++i, rgb += 3) {
    const uint8_t byte = packed[i >> 1];
    // With `lowFirst` clear, pixel 0 takes the high nibble and pixel 1 the low one; set, the two
    // swap.
    const bool high = (i & 1) == (lowFirst ? 1 : 0);
    std::memcpy(rgb, table[high ? byte >> 4 : byte & 0x0F], 3);
  }
}

void PalIndexToGrayRow(uint8_t* grey, const uint8_t* indices, const PaletteRec* palette,
                       int count) {
  const EntryTable table(palette);
  uint8_t levels[256];
  // Levels are worked out once per entry, so the pixel loop is a plain lookup.
  for (int i = 0; i < 256; ++i) levels[i] = uint8_t(Luma(table[i]) / 10);
  for (int i = 0; i < count; ++i) grey[i] = levels[indices[i]];
}

void BitsFromPalette(uint8_t* bits, int bit, const uint8_t* indices, const PaletteRec* palette,
                     int count) {
  const EntryTable table(palette);
  for (int i = 0; i < count; ++i) {
    const int64_t pos = int64_t{bit} + i;
    const uint8_t m = uint8_t(0x80 >> (pos & 7));
    // 1280 is 128 on Luma's scale: a grey entry of 128 gives 1280 and sets the bit, 127 gives 1270
    // and clears it.
    if (Luma(table[indices[i]]) >= 1280)
      bits[pos >> 3] |= m;
    else
      bits[pos >> 3] &= uint8_t(~m);
  }
}

void RgbToPalIndexRow(uint8_t* indices, PaletteRec* palette, const uint8_t* rgb, int count) {
  for (int i = 0; i < count; ++i, rgb += 3) {
    indices[i] = uint8_t(NearestOf(palette, rgb[2], rgb[1], rgb[0]));
  }
}

void GrayToPalIndexRow(uint8_t* indices, PaletteRec* palette, const uint8_t* grey, int count) {
  for (int i = 0; i < count; ++i)
    indices[i] = uint8_t(NearestOf(palette, grey[i], grey[i], grey[i]));
}

void BitsToPalIndexRow(uint8_t* indices, PaletteRec* palette, const uint8_t* bits, int bit,
                       int count) {
  // Only two colours can occur, so two searches serve the whole row.
  const uint8_t white = uint8_t(NearestOf(palette, 255, 255, 255));
  const uint8_t black = uint8_t(NearestOf(palette, 0, 0, 0));
  for (int i = 0; i < count; ++i) {
    const int64_t pos = int64_t{bit} + i;
    indices[i] = bits[pos >> 3] & (0x80 >> (pos & 7)) ? white : black;
  }
}

void PalRemapNibbles(uint8_t low[16], uint8_t high[16], const PaletteRec* source,
                     PaletteRec* destination) {
  const EntryTable table(source);
  for (int i = 0; i < 16; ++i) {
    const uint8_t* e = table[i];
    const int index = destination && destination->kind == PAL_STD16
                          ? PalNearest16(e[2], e[1], e[0])
                          : PalNearestIndex(destination, e[2], e[1], e[0]);
    low[i] = uint8_t(index & 0x0F);
    // The cast drops what the shift moves past bit 7, so index 5 is kept as 0x05 in `low` and 0x50
    // in `high`.
    high[i] = uint8_t(index << 4);
  }
}

void PalRemapRow4(uint8_t* dst, int dstNibble, const uint8_t* src, int srcNibble, int count,
                  const uint8_t low[16], const uint8_t high[16]) {
  for (int i = 0; i < count; ++i) {
    const int v = NibbleAt(src, int64_t{srcNibble} + i);
    const int64_t pos = int64_t{dstNibble} + i;
    uint8_t& byte = dst[pos >> 1];
    // Only the addressed nibble changes. With `dstNibble` 1 and `count` 2, the low nibble of byte
    // 0 and the high nibble of byte 1 are written.
    byte = pos & 1 ? uint8_t((byte & 0xF0) | (low[v] & 0x0F))
                   : uint8_t((byte & 0x0F) | (high[v] & 0xF0));
  }
}

void ImgCopyRow4(uint8_t* dst, int dstNibble, PaletteRec* dstPalette, const uint8_t* src,
                 int srcNibble, const PaletteRec* srcPalette, int count) {
  uint8_t low[16], high[16];
  if (PalSameEntries(dstPalette, srcPalette)) {
    // Identity maps carry indices over unchanged, so entries of equal colour stay distinct, which
    // a nearest search could merge.
    for (int i = 0; i < 16; ++i) low[i] = uint8_t(i), high[i] = uint8_t(i << 4);
  } else {
    PalRemapNibbles(low, high, srcPalette, dstPalette);
  }
  PalRemapRow4(dst, dstNibble, src, srcNibble, count, low, high);
}
