// The rounded product table: 256 × 256 bytes, entry [a × 256 + b] = (a × b + 127) / 255, that is
// a × b / 255 rounded to the nearest. Owned by the engine; null until built.
#pragma once
#include <cstdint>

extern uint8_t* g_productTable;

// Builds g_productTable unless it exists; 0 when out of memory.
int ImgBuildProductTable();

// Frees the table and clears the pointer.
void ImgFreeProductTable();
