// The colour work tables of the fountain renderers: three zero-filled blocks of the sizes their
// stored records take (256 colour records, 256 32-bit values, 101 colour records). The record and
// its blocks belong to the caller of ClrColorTablesCreate until ClrColorTablesFree.
#pragma once
#include "foundation/memory/mem_block.h"

inline constexpr int CLR_TABLE_RECORD_BYTES = 3072;
inline constexpr int CLR_TABLE_VALUE_BYTES = 1024;
inline constexpr int CLR_TABLE_STOP_BYTES = 1212;

struct ClrColorTables {
  MemBlock* records;
  MemBlock* values;
  MemBlock* stops;
};

ClrColorTables* ClrColorTablesCreate();  // null, with nothing kept, when memory runs out
int ClrColorTablesFree(ClrColorTables* tables);  // 0 for null, else 1
