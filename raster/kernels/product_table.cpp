/*
 * Builds the shared table once and sets the pointer only after every entry is filled; freeing
 * nulls it, so a later call builds anew.
 */
#include "raster/kernels/product_table.h"

#include "foundation/memory/memory.h"

uint8_t* g_productTable = nullptr;

int ImgBuildProductTable() {
  if (g_productTable) return 1;
  auto* table = static_cast<uint8_t*>(MemAlloc(256 * 256));
  if (!table) return 0;
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t b = 0; b < 256; ++b) table[a * 256 + b] = uint8_t((127 + a * b) / 255);
  }
  g_productTable = table;
  return 1;
}

void ImgFreeProductTable() {
  MemFree(g_productTable);
  g_productTable = nullptr;
}
