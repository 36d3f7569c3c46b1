// The paint tables of the byte formats, and the choice of a table row.
#include "raster/kernels/paint_tables.h"

#include "raster/kernels/cpu.h"
#include "raster/kernels/paint_run.h"

// Its address is not null, so a row holding it passes the test in ImgPaintTable and stays distinct
// from a code without kernels.
void PaintKernelNoOp(const PaintArgs*, uint32_t, uint8_t*, const KernelCoverage*) {}

namespace {

// Grey and mask pixels have no hue, saturation, lightness or channel codes.
using GrayCodes = PaintCodes<MERGE_NORMAL, MERGE_AND, MERGE_OR, MERGE_XOR, MERGE_AND_NOT,
                             MERGE_INVERT, MERGE_INVERTED_SOURCE, MERGE_ADD, MERGE_SUBTRACT,
                             MERGE_MULTIPLY, MERGE_DIVIDE, MERGE_IF_LIGHTER, MERGE_IF_DARKER,
                             MERGE_TEXTURIZE, MERGE_LIGHTEN, MERGE_DIFFERENCE,
                             MERGE_SUBTRACT_RAW, MERGE_MULTIPLY_INVERSE>;

// Three-byte pixels have every code but the fourth channel.
using BgrCodes = PaintCodes<MERGE_NORMAL, MERGE_AND, MERGE_OR, MERGE_XOR, MERGE_AND_NOT,
                            MERGE_INVERT, MERGE_INVERTED_SOURCE, MERGE_ADD, MERGE_SUBTRACT,
                            MERGE_MULTIPLY, MERGE_DIVIDE, MERGE_IF_LIGHTER, MERGE_IF_DARKER,
                            MERGE_TEXTURIZE, MERGE_LIGHTEN, MERGE_HUE, MERGE_SATURATION,
                            MERGE_LIGHTNESS, MERGE_CHANNEL_0, MERGE_CHANNEL_1, MERGE_CHANNEL_2,
                            MERGE_DIFFERENCE, MERGE_SUBTRACT_RAW, MERGE_MULTIPLY_INVERSE>;

// Lab pixels leave hue, saturation and lightness to a paint through B, G, R.
using LabCodes = PaintCodes<MERGE_NORMAL, MERGE_AND, MERGE_OR, MERGE_XOR, MERGE_AND_NOT,
                            MERGE_INVERT, MERGE_INVERTED_SOURCE, MERGE_ADD, MERGE_SUBTRACT,
                            MERGE_MULTIPLY, MERGE_DIVIDE, MERGE_IF_LIGHTER, MERGE_IF_DARKER,
                            MERGE_TEXTURIZE, MERGE_LIGHTEN, MERGE_CHANNEL_0, MERGE_CHANNEL_1,
                            MERGE_CHANNEL_2, MERGE_DIFFERENCE, MERGE_SUBTRACT_RAW,
                            MERGE_MULTIPLY_INVERSE>;

// C, M, Y, K pixels have every code but hue, saturation and lightness.
using CmykCodes = PaintCodes<MERGE_NORMAL, MERGE_AND, MERGE_OR, MERGE_XOR, MERGE_AND_NOT,
                             MERGE_INVERT, MERGE_INVERTED_SOURCE, MERGE_ADD, MERGE_SUBTRACT,
                             MERGE_MULTIPLY, MERGE_DIVIDE, MERGE_IF_LIGHTER, MERGE_IF_DARKER,
                             MERGE_TEXTURIZE, MERGE_LIGHTEN, MERGE_CHANNEL_0, MERGE_CHANNEL_1,
                             MERGE_CHANNEL_2, MERGE_CHANNEL_3, MERGE_DIFFERENCE,
                             MERGE_SUBTRACT_RAW, MERGE_MULTIPLY_INVERSE>;

}  // namespace

// The code list may name only codes that the merge table fills: PaintByMerge calls the table's
// entry without a null test, so MERGE_HUE listed here would call a null kernel.
constexpr PaintTable g_paintTableGray =
    PaintTableByMerge<&g_mergeTableGray, OpNormal, 1>(GrayCodes{});
// The operation must belong to the same set as the table, because MERGE_NORMAL takes its blends
// from the operation and the other codes take theirs from the table.
constexpr PaintTable g_paintTableGrayExact =
    PaintTableByMerge<&g_mergeTableGrayExact, OpNormalExact, 1>(GrayCodes{});
// The 3 is the pixel width in bytes and must match the merge table's format: the second stretch of
// a run starts at pixel 256, which is byte 768.
constexpr PaintTable g_paintTableBgr =
    PaintTableByMerge<&g_mergeTableBgr, OpNormal, 3>(BgrCodes{});
constexpr PaintTable g_paintTableBgrExact =
    PaintTableByMerge<&g_mergeTableBgrExact, OpNormalExact, 3>(BgrCodes{});
constexpr PaintTable g_paintTableLab =
    PaintTableByMerge<&g_mergeTableLab, OpNormal, 3>(LabCodes{});
constexpr PaintTable g_paintTableLabExact =
    PaintTableByMerge<&g_mergeTableLabExact, OpNormalExact, 3>(LabCodes{});
// MERGE_CHANNEL_3 moves both rows on by 3 bytes, so in a full colour stretch of 1024 bytes its
// last read is at 255 * 4 + 3 = 1023, still inside.
constexpr PaintTable g_paintTableCmyk =
    PaintTableByMerge<&g_mergeTableCmyk, OpNormal, 4>(CmykCodes{});
constexpr PaintTable g_paintTableCmykExact =
    PaintTableByMerge<&g_mergeTableCmykExact, OpNormalExact, 4>(CmykCodes{});

const PaintKernel* ImgPaintTable(int32_t type, int32_t bitsPerPixel, int32_t code) {
  // The code indexes a fixed array without a further check, so 24 is the last one let through.
  if (code < 0 || code >= MERGE_CODES) return nullptr;
  // The same test as in ImgKernelTable, so paints and merges into one image blend by the same set.
  const bool exact = ImgCpuTakesExactSet(g_cpuClass, g_cpuFeatures) != 0;
  const PaintTable* table;
  switch (type) {
    case 1: table = exact ? &g_paintTableBgrExact : &g_paintTableBgr; break;
    case 3: table = exact ? &g_paintTableCmykExact : &g_paintTableCmyk; break;
    case 5:
    case 99: table = exact ? &g_paintTableGrayExact : &g_paintTableGray; break;
    // One table serves both sets, since 1-bit coverage is all or nothing and blends no values.
    case 6: table = &g_paintTableBits; break;
    case 10:
      // The paletted kernels treat each destination byte as one index, so other depths are
      // refused; no other type looks at the depth.
      if (bitsPerPixel != 8) return nullptr;
      table = &g_paintTablePal8;
      break;
    case 11: table = exact ? &g_paintTableLabExact : &g_paintTableLab; break;
    default: return nullptr;
  }
  const PaintKernel* row = (*table)[code].entry;
  // One entry is enough to test, because every paint table fills all six entries of a row or none.
  return row[COV_NONE] ? row : nullptr;
}
