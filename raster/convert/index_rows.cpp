/*
 * Converts areas of pixels row by row between 1-, 4- and 8-bit, RGB and CMYK layouts. Each public
 * function first prepares what holds for the whole area, such as a local copy of palette entries,
 * then gives EachRow a lambda that converts one row; the result of ForEachRow is passed back
 * unchanged. Packed rows go through source and sink objects built anew for each row from the
 * area's bit offsets, so no position within a byte carries over to the next row.
 */
#include "raster/convert/index_rows.h"

#include <algorithm>
#include <cstring>

#include "raster/convert/row_op.h"
#include "raster/kernels/bit_rows.h"
#include "raster/kernels/bit_runs.h"
#include "raster/kernels/pal_nearest.h"
#include "raster/kernels/pal_rows.h"
#include "raster/palettes/inv_map.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/palettes/std_palettes.h"

namespace {

// Calls fn(destination row, source row) for each row of the area.
template <typename Fn>
int EachRow(const RowArea& a, Fn fn) {
  return ForEachRow(a.ctx, a.width, a.height, a.dst, a.dstRowBytes, a.src, a.srcRowBytes,
                    [&](int32_t, uint8_t* d, const uint8_t* s) { fn(d, s); });
}

// Each pixel's output bit from value(source row, pixel number).
template <typename Value>
int ToBits(const RowArea& a, Value value) {
  // The value callback gets a pixel number, which suits sources of whole bytes per pixel; packed
  // sources are read in sequence through BitSource or NibbleSource instead.
  return EachRow(a, [&](uint8_t* d, const uint8_t* s) {
    BitSink out(d, a.dstBit);
    for (int32_t j = 0; j < a.width; ++j) out.Put(value(s, j));
    out.Finish();
  });
}

// Each pixel's 4-bit index from value(source row, pixel number).
template <typename Value>
int ToNibbles(const RowArea& a, Value value) {
  return EachRow(a, [&](uint8_t* d, const uint8_t* s) {
    NibbleSink out(d, a.dstBit);
    for (int32_t j = 0; j < a.width; ++j) out.Put(value(s, j));
  });
}

// The bytes promote to int, so negative differences square correctly, and the largest sum, 3 x 255
// x 255 = 195075, fits easily. Both colours must store their channels in the same order.
int SquaredDistance(const uint8_t* a, const uint8_t* b) {
  int d = 0;
  for (int k = 0; k < 3; ++k) d += (a[k] - b[k]) * (a[k] - b[k]);
  return d;
}

// The nearest entry of any palette to a pixel stored blue, green, red.
int NearestEntry(PaletteRec* palette, const uint8_t* bgr) {
  // The pixel's bytes are passed in reverse because both lookups take red first.
  if (PalInvMap* map = PalLookupMap(palette)) {
    return PalMapNearest(map, bgr[2], bgr[1], bgr[0], PalEntries(palette));
  }
  return PalNearestIndex(palette, bgr[2], bgr[1], bgr[0]);
}

}  // namespace

int RowBitsToRgbPair(const RowArea& area, const uint8_t clear[3], const uint8_t set[3]) {
  return EachRow(area, [&](uint8_t* d, const uint8_t* s) {
    BitSource in(s, area.srcBit);
    // The pointer d is the lambda's own copy, so stepping it by a pixel does not disturb where the
    // next row starts.
    for (int32_t j = 0; j < area.width; ++j, d += 3) std::memcpy(d, in.Next() ? set : clear, 3);
  });
}

int RowBitsToCmykPair(const RowArea& area, const uint8_t clear[4], const uint8_t set[4]) {
  return EachRow(area, [&](uint8_t* d, const uint8_t* s) {
    BitSource in(s, area.srcBit);
    for (int32_t j = 0; j < area.width; ++j, d += 4) std::memcpy(d, in.Next() ? set : clear, 4);
  });
}

int RowBitsToBitsByPair(const RowArea& area, int clearBit, int setBit) {
  return EachRow(area, [&](uint8_t* d, const uint8_t* s) {
    // With equal outputs the source is not read at all. Otherwise the set bit's output alone
    // decides: source bits 1011 stay 1011 for the pair (0, 1) and become 0100 for (1, 0).
    if (clearBit == setBit) {
      ImgBitRowFill(d, area.dstBit, area.width, setBit);
    } else if (setBit) {
      BitsCopyRow(d, area.dstBit, s, area.srcBit, area.width);
    } else {
      BitsCopyInvert(d, area.dstBit, s, area.srcBit, area.width);
    }
  });
}

int RowBitsToNibblePair(const RowArea& area, uint8_t clear, uint8_t set) {
  return EachRow(area, [&](uint8_t* d, const uint8_t* s) {
    BitSource in(s, area.srcBit);
    NibbleSink out(d, area.dstBit);
    for (int32_t j = 0; j < area.width; ++j) out.Put(in.Next() ? set : clear);
  });
}

int RowBitsToBytePair(const RowArea& area, uint8_t clear, uint8_t set) {
  return EachRow(area, [&](uint8_t* d, const uint8_t* s) {
    BitSource in(s, area.srcBit);
    for (int32_t j = 0; j < area.width; ++j) d[j] = in.Next() ? set : clear;
  });
}

int RowNibbleToBitsByTable(const RowArea& area, const uint8_t table[16]) {
  return EachRow(area, [&](uint8_t* d, const uint8_t* s) {
    NibbleSource in(s, area.srcBit);
    BitSink out(d, area.dstBit);
    for (int32_t j = 0; j < area.width; ++j) out.Put(table[in.Next()] != 0);
    out.Finish();
  });
}

int RowNibbleToNibbleRemap(const RowArea& area, const PaletteRec* source, PaletteRec* destination) {
  uint8_t low[16], high[16];
  // Both tables depend only on the two palettes, so they are built once, before the first row.
  PalRemapNibbles(low, high, source, destination);
  return EachRow(area, [&](uint8_t* d, const uint8_t* s) {
    // Turns a bit offset into the first pixel's place in its byte: 0 gives 0 (high nibble), 4
    // gives 1 (low nibble).
    PalRemapRow4(d, area.dstBit >= 4 ? 1 : 0, s, area.srcBit >= 4 ? 1 : 0, area.width, low, high);
  });
}

int RowNibbleToByteByTable(const RowArea& area, const uint8_t table[16]) {
  return EachRow(area, [&](uint8_t* d, const uint8_t* s) {
    NibbleSource in(s, area.srcBit);
    for (int32_t j = 0; j < area.width; ++j) d[j] = table[in.Next()];
  });
}

int RowByteToBitsByTable(const RowArea& area, const uint8_t table[256]) {
  return ToBits(area, [&](const uint8_t* s, int32_t j) { return table[s[j]] != 0; });
}

int RowByteToNibbleByTable(const RowArea& area, const uint8_t table[256]) {
  return ToNibbles(area, [&](const uint8_t* s, int32_t j) { return table[s[j]]; });
}

int RowByteToByteByTable(const RowArea& area, const uint8_t table[256]) {
  return EachRow(area, [&](uint8_t* d, const uint8_t* s) {
    for (int32_t j = 0; j < area.width; ++j) d[j] = table[s[j]];
  });
}

int RowByteToRgb(const RowArea& area, const PaletteRec* palette) {
  return EachRow(
      area, [&](uint8_t* d, const uint8_t* s) { PalIndexToRgbRow(d, s, palette, area.width); });
}

int RowNibbleToRgb(const RowArea& area, const PaletteRec* palette) {
  // A null palette counts as empty and a longer one is cut to 16. The zeroed 16-entry copy lets
  // every nibble be looked up without a check: with 10 entries, index 12 gives black.
  const int n = palette ? std::clamp<int>(palette->count, 0, 16) : 0;
  uint8_t entries[16][3] = {};
  if (n) std::memcpy(entries, PalEntries(palette), size_t(3 * n));
  return EachRow(area, [&](uint8_t* d, const uint8_t* s) {
    NibbleSource in(s, area.srcBit);
    for (int32_t j = 0; j < area.width; ++j, d += 3) std::memcpy(d, entries[in.Next()], 3);
  });
}

int RowRgbToBitsNearestPair(const RowArea& area, const PaletteRec* palette) {
  const int n = palette ? std::clamp<int>(palette->count, 0, 2) : 0;
  uint8_t entries[2][3] = {};
  if (n) std::memcpy(entries, PalEntries(palette), size_t(3 * n));
  // With a single entry both distances are now equal, so every pixel gives 0. Left black, the
  // second slot could win for dark pixels and yield index 1, which the palette does not have.
  if (n == 1) std::memcpy(entries[1], entries[0], 3);
  return ToBits(area, [&](const uint8_t* s, int32_t j) {
    const uint8_t* p = s + 3 * j;
    // Between black and white, grey 127 compares 3 x 128 x 128 with 3 x 127 x 127 and gives 0;
    // grey 128 gives 1.
    return SquaredDistance(p, entries[1]) < SquaredDistance(p, entries[0]);
  });
}

int RowRgbToStdIndex(const RowArea& area) {
  return EachRow(area, [&](uint8_t* d, const uint8_t* s) {
    for (int32_t j = 0; j < area.width; ++j, s += 3) d[j] = uint8_t(PalStdIndex(s[2], s[1], s[0]));
  });
}

int RowRgbToPalIndex(const RowArea& area, PaletteRec* palette) {
  return EachRow(area, [&](uint8_t* d, const uint8_t* s) {
    for (int32_t j = 0; j < area.width; ++j, s += 3) d[j] = uint8_t(NearestEntry(palette, s));
  });
}

int RowRgbToPalNibble(const RowArea& area, PaletteRec* palette) {
  return ToNibbles(area,
                   [&](const uint8_t* s, int32_t j) { return NearestEntry(palette, s + 3 * j); });
}

int RowRgbToStd16Nibble(const RowArea& area) {
  int32_t table[511];
  // The table is filled once per call and then serves every pixel of the area.
  const int32_t* squares = PalSquaresTable(table);
  return ToNibbles(area, [&](const uint8_t* s, int32_t j) {
    const uint8_t* p = s + 3 * j;
    return PalNearestByTable(squares, p[2], p[1], p[0]);
  });
}
