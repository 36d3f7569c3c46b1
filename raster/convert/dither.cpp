/*
 * Builds the records that the dither rows read. ImgDitherCreate asks TableFor which table a mode
 * and target need, allocates record and table as one block and fills the table with cube levels,
 * ordered-dither levels, alternate entries or the address of a static matrix. ImgDitherMatrix
 * reads that address back; its test must stay in step with TableFor, since the record does not say
 * what its table holds.
 */
#include "raster/convert/dither.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_color.h"

namespace {

constexpr uint8_t kBayer4[16] = {
    0,  8,  2,  10,  //
    12, 4,  14, 6,   //
    3,  11, 1,  9,   //
    15, 7,  13, 5,   //
};

// Two dots of one cell each, the second centred half a cell away and filled from the other end
// of the range, so that dark and light tones both form round clusters.
constexpr uint8_t kClustered[64] = {
    24, 10, 12, 26, 35, 47, 49, 37,  //
    8,  0,  2,  14, 45, 59, 61, 51,  //
    22, 6,  4,  16, 43, 57, 63, 53,  //
    30, 20, 18, 28, 33, 41, 55, 39,  //
    34, 46, 48, 36, 25, 11, 13, 27,  //
    44, 58, 60, 50, 9,  1,  3,  15,  //
    42, 56, 62, 52, 23, 7,  5,  17,  //
    32, 40, 54, 38, 31, 21, 19, 29,  //
};

// What a converter's inline table holds.
enum class Table { None, Empty, Cube, SixLevels, ThirtyTwoLevels, Alternate, Matrix };

// None refuses the combination, so that ImgDitherCreate returns null, while Empty accepts it with
// a table that needs no filling.
Table TableFor(int32_t mode, const PaletteRec* palette, int32_t kind) {
  const int palKind = PalGetKind(palette);
  switch (kind) {
    case DITHER_KIND_BITS:
      if (mode == 1 || mode == 2) return Table::Empty;
      return mode >= 3 && mode <= 6 ? Table::Matrix : Table::None;
    case DITHER_KIND_PALETTE:
      if (mode == 1 || mode == 2) return palKind == PAL_STD236 ? Table::Cube : Table::Empty;
      if (mode == 3) {
        if (palKind == 0) return Table::None;
        return palKind == PAL_STD236 ? Table::SixLevels : Table::Alternate;
      }
      return mode == 6 ? Table::Matrix : Table::None;
    case DITHER_KIND_TRUE:
      if (mode == 1 || mode == 2) return Table::Empty;
      return mode == 3 ? Table::ThirtyTwoLevels : Table::None;
    default:
      return Table::None;
  }
}

size_t TableBytes(Table table) {
  switch (table) {
    case Table::Cube:
      return DITHER_CUBE_BYTES;
    case Table::SixLevels:
    case Table::ThirtyTwoLevels:
      return DITHER_LEVEL_BYTES;
    case Table::Alternate:
      return DITHER_ALTERNATE_BYTES;
    default:
      // Empty and Matrix both get room for one pointer.
      return sizeof(const DitherMatrix*);
  }
}

void FillCube(uint8_t* t, const PaletteRec* palette) {
  for (int v = 0; v < 256; ++v) {
    // v / 43 gives levels 0 to 5, and the scales 36, 6 and 1 let one byte from each block add up
    // to an index of at most 215. Value 100 is level 2 and stores 72, 12 and 2.
    t[v] = uint8_t(36 * (v / 43));
    t[256 + v] = uint8_t(6 * (v / 43));
    t[512 + v] = uint8_t(v / 43);
    t[768 + v] = uint8_t(PalNearestGray(palette, v));
  }
}

// By position (row y, column x of the standard matrix) and value v: the level q = v / step,
// raised by one where the remainder's share of a step passes the threshold's share of 63. The
// tables depend on nothing else, so each is worked out once and copied into its converters.
struct LevelTable {
  uint8_t bytes[DITHER_LEVEL_BYTES];
  LevelTable(int step, int top, int outScale) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const int m = g_ditherStandard8[y * 8 + x];
        for (int v = 0; v < 256; ++v) {
          const int q = v / step, r = v % step;
          // Cross-multiplying avoids fractions. With six levels, v = 60 has q = 1 and r = 9, so
          // thresholds 0 to 11 (51 m < 567) give 2 and the rest 1. The q < top test holds 255 at
          // 248 in the thirty-two-level table, as 8 * 32 would wrap to 0 in a byte.
          const bool up = step * m < 63 * r && q < top;
          bytes[y * 2048 + x * 256 + v] = uint8_t(outScale * (q + (up ? 1 : 0)));
        }
      }
    }
  }
};

void FillLevels(uint8_t* t, bool sixLevels) {
  // Both tables are built on the first call, whichever is asked for.
  static const LevelTable six(51, 5, 1), thirtyTwo(8, 31, 8);
  std::memcpy(t, (sixLevels ? six : thirtyTwo).bytes, DITHER_LEVEL_BYTES);
}

void FillAlternate(uint8_t* t, const PaletteRec* palette) {
  const int n = std::clamp<int>(palette->count, 0, 256);
  const uint8_t* e = PalEntries(palette);
  // Indices past the palette's count, and entries with no differently coloured partner, keep
  // mapping to themselves.
  for (int i = 0; i < 256; ++i) t[i] = uint8_t(i);
  for (int i = 0; i < n; ++i) {
    int best = -1;
    for (int j = 0; j < n; ++j) {
      int d = 0;
      for (int k = 0; k < 3; ++k)
        d += (e[3 * i + k] - e[3 * j + k]) * (e[3 * i + k] - e[3 * j + k]);
      // A distance of 0 is the entry itself or a duplicate colour and is passed over; the strict
      // comparison keeps the lowest index on a tie. Greys 0, 10, 10, 30 give 1, 0, 0, 1.
      if (d > 0 && (best < 0 || d < best)) {
        best = d;
        t[i] = uint8_t(j);
      }
    }
  }
}

const DitherMatrix* MatrixOfMode(int32_t mode) {
  if (mode == 4) return &g_ditherMatrix4;
  if (mode == 5) return &g_ditherMatrix5;
  // Modes 3 and 6 both end here.
  return &g_ditherMatrix6;
}

}  // namespace

const uint8_t g_ditherStandard8[64] = {
    0,  32, 8,  40, 2,  34, 10, 42,  //
    48, 16, 56, 24, 50, 18, 58, 26,  //
    12, 44, 4,  36, 14, 46, 6,  38,  //
    60, 28, 52, 20, 62, 30, 54, 22,  //
    3,  35, 11, 43, 1,  33, 9,  41,  //
    51, 19, 59, 27, 49, 17, 57, 25,  //
    15, 47, 7,  39, 13, 45, 5,  37,  //
    63, 31, 55, 23, 61, 29, 53, 21,  //
};

const uint8_t g_ditherAlternate8[64] = {
    0,  48, 12, 60, 3,  51, 15, 63,  //
    32, 16, 44, 28, 35, 19, 47, 31,  //
    8,  56, 4,  52, 11, 59, 7,  55,  //
    40, 24, 36, 20, 43, 27, 39, 23,  //
    2,  50, 14, 62, 1,  49, 13, 61,  //
    34, 18, 46, 30, 33, 17, 45, 29,  //
    10, 58, 6,  54, 9,  57, 5,  53,  //
    42, 26, 38, 22, 41, 25, 37, 21,  //
};

const DitherMatrix g_ditherMatrix4 = {4, 16, kBayer4};
const DitherMatrix g_ditherMatrix5 = {8, 64, kClustered};
// LevelTable reads the same array, so a change to these thresholds alters this matrix and both
// level tables.
const DitherMatrix g_ditherMatrix6 = {8, 64, g_ditherStandard8};

DitherRec* ImgDitherCreate(int32_t mode, PaletteRec* palette, int32_t kind) {
  const Table table = TableFor(mode, palette, kind);
  if (table == Table::None) return nullptr;
  const size_t bytes = TableBytes(table);
  auto* dither = static_cast<DitherRec*>(MemCalloc(1, sizeof(DitherRec) + bytes));
  if (!dither) return nullptr;
  dither->mode = mode;
  dither->kind = kind;
  // The table starts right behind the record, so one free releases both, and a copied record would
  // still point into this block.
  dither->table = reinterpret_cast<uint8_t*>(dither + 1);
  uint8_t* t = dither->table;
  switch (table) {
    case Table::Cube:
      FillCube(t, palette);
      break;
    case Table::SixLevels:
      FillLevels(t, true);
      break;
    case Table::ThirtyTwoLevels:
      FillLevels(t, false);
      break;
    case Table::Alternate:
      FillAlternate(t, palette);
      break;
    case Table::Matrix: {
      const DitherMatrix* matrix = MatrixOfMode(mode);
      // Only the matrix's address is stored; the matrix is static and is not freed with the
      // converter.
      std::memcpy(t, &matrix, sizeof matrix);
      break;
    }
    default:
      break;
  }
  return dither;
}

void ImgDitherFree(DitherRec* dither) { MemFree(dither); }

int32_t ImgDitherMode(const DitherRec* dither) { return dither ? dither->mode : 0; }

const DitherMatrix* ImgDitherMatrix(const DitherRec* dither) {
  if (!dither) return nullptr;
  // Other converters hold levels, indices or nothing filled in, which must not be read as an
  // address. Mode 3 shows the difference: a matrix for bits, but a level or alternate table for a
  // palette.
  const bool matrix =
      (dither->kind == DITHER_KIND_BITS && dither->mode >= 3 && dither->mode <= 6) ||
      (dither->kind == DITHER_KIND_PALETTE && dither->mode == 6);
  if (!matrix) return nullptr;
  const DitherMatrix* out;
  std::memcpy(&out, dither->table, sizeof out);
  return out;
}
