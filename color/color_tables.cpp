/*
 * Builds the three work-table blocks as one unit and frees them together, so a caller gets either
 * a complete set or null.
 */
#include "color/color_tables.h"

#include "foundation/memory/memory.h"

ClrColorTables* ClrColorTablesCreate() {
  auto* tables = static_cast<ClrColorTables*>(MemCalloc(1, sizeof(ClrColorTables)));
  if (!tables) return nullptr;
  tables->records = MemBlockAlloc(CLR_TABLE_RECORD_BYTES);
  // Each block is requested only if the one before it succeeded, so a null stops stands for every
  // failure.
  tables->values = tables->records ? MemBlockAlloc(CLR_TABLE_VALUE_BYTES) : nullptr;
  tables->stops = tables->values ? MemBlockAlloc(CLR_TABLE_STOP_BYTES) : nullptr;
  if (!tables->stops) {
    ClrColorTablesFree(tables);
    return nullptr;
  }
  return tables;
}

int ClrColorTablesFree(ClrColorTables* tables) {
  if (!tables) return 0;
  MemBlockFree(tables->records);
  MemBlockFree(tables->values);
  MemBlockFree(tables->stops);
  MemFree(tables);
  return 1;
}
