// The ink list of a multi-ink record for a module that draws it: copies of each ink's curve
// table, name and colour, owned by the list and freed with it.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct DocRecord;

struct ExportInkList {
  int32_t count;        // at most 4
  int32_t* tables[4];   // 256 coverage percents each
  char* names[4];
  ColorRec* colors[4];
};

// Null for a record without tone curves, or when memory runs out (reported, code 1000).
ExportInkList* ExportMakeInkList(const DocRecord* record);
// Frees every copy and the list; null accepted.
void ExportFreeInkList(ExportInkList* list);
