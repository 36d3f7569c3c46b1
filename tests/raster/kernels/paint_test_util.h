// Helpers for the paint kernel tests: a paint-argument block and a call of a table entry.
#pragma once
#include <cstdint>
#include <vector>

#include "raster/kernels/paint_tables.h"

inline PaintArgs PaintColour(std::vector<uint8_t> comp, int32_t bitOffset = 0,
                             const PaletteRec* palette = nullptr) {
  PaintArgs args = {};
  args.palette = palette;
  args.bitOffset = bitOffset;
  for (size_t i = 0; i < comp.size() && i < 4; ++i) args.color.comp[i] = comp[i];
  return args;
}

inline void CallPaint(const PaintTable& table, int code, int variant, uint8_t* dst,
                      uint32_t count, const PaintArgs& args, const KernelCoverage& cov) {
  table[code].entry[variant](&args, count, dst, &cov);
}
