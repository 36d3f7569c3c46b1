/*
 * Copies the engine's antialias tables for radius 1 or 2 into blocks the caller owns, and finds
 * where a table's trailing zeros begin.
 */
#include "raster/shapes/disc.h"

#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/kernels/disc_tables.h"

int ImgDiscTableCopy(uint8_t** out, int radius) {
  if (!out) return 0;
  // The upper bound keeps radius * 128 + 512 within int; radius 2 gives 768 bytes.
  const int bytes = radius >= 0 && radius < 1 << 20 ? DiscTableBytes(radius) : 0;
  *out = bytes ? static_cast<uint8_t*>(MemAlloc(size_t(bytes))) : nullptr;
  if (!*out) return 0;
  const uint8_t* table = radius == 1 ? g_discTable1 : radius == 2 ? g_discTable2 : nullptr;
  if (!table) return 0;
  std::memcpy(*out, table, size_t(bytes));
  return 1;
}

int DiscZeroFrom(const uint8_t* table, int bytes) {
  int from = bytes;
  while (from > 0 && table[from - 1] == 0) --from;
  return from;
}

const uint8_t* DiscTableOrCopy(const uint8_t* given, int radius, uint8_t** own) {
  *own = nullptr;
  if (given) return given;
  if (ImgDiscTableCopy(own, radius)) return *own;
  // A failed copy can still have stored a block.
  MemFree(*own);
  *own = nullptr;
  return nullptr;
}
