// Reading the colour catalogue's text into its block (the layout of color/catalog.h). The block
// grows as the entries need; its tables come first, so entries start at
// CLR_CATALOG_FIRST_ENTRY.
#pragma once
#include <cstddef>
#include <cstdio>

#include "foundation/memory/mem_block.h"

// Takes one line into the block at *next when it is a catalogue entry and fewer than
// CLR_CATALOG_ENTRIES are loaded, moving *next past it and raising *count. 0 when the block
// could not grow.
int ClrCatalogAddLine(MemBlock* block, size_t* next, int* count, const char* line);

// Takes the lines of file until its end or until CLR_CATALOG_ENTRIES are loaded. Returns the
// bytes of the block in use, or 0 when the block could not grow.
size_t ClrCatalogReadLines(FILE* file, MemBlock* block, int* count);
