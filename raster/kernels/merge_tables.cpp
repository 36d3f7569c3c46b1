/*
 * Maps an image type, pixel depth and merge code to a row of six kernels, testing the processor on
 * each call to choose between plain and exact tables.
 */
#include "raster/kernels/merge_tables.h"

#include "raster/kernels/cpu.h"

void MergeKernelNoOp(const MergeArgs*, uint32_t, uint8_t*, const uint8_t*,
                     const KernelCoverage*) {}

const MergeKernel* ImgKernelTable(int32_t type, int32_t bitsPerPixel, int32_t code) {
  if (code < 0 || code >= MERGE_CODES) return nullptr;
  const bool exact = ImgCpuTakesExactSet(g_cpuClass, g_cpuFeatures) != 0;
  const MergeTable* table;
  switch (type) {
    case 1: table = exact ? &g_mergeTableBgrExact : &g_mergeTableBgr; break;
    case 3: table = exact ? &g_mergeTableCmykExact : &g_mergeTableCmyk; break;
    case 5:
    case 99: table = exact ? &g_mergeTableGrayExact : &g_mergeTableGray; break;
    case 6: table = &g_mergeTableBits; break;
    case 10:
      if (bitsPerPixel != 8) return nullptr;
      table = &g_mergeTablePal8;
      break;
    case 11: table = exact ? &g_mergeTableLabExact : &g_mergeTableLab; break;
    default: return nullptr;
  }
  const MergeKernel* row = (*table)[code].entry;
  // COV_NONE stands for the whole row here, yet other entries may still be null: the paletted
  // MERGE_NORMAL row holds only that one.
  return row[COV_NONE] ? row : nullptr;
}
