// Packed device-independent bitmaps in MemAlloc blocks: the header of a bitmap of a size and
// depth, a new bitmap with its header filled, and freeing one.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/dib.h"

// Size 40, one plane, no compression, the image size of 32-bit aligned rows, resolutions and
// colour counts 0.
void DibInitHeader(BITMAPINFOHEADER* header, int32_t width, int32_t height, int bits);
// The bytes of such a bitmap: header, colour table (2^bits entries up to 8 bits) and rows; 0
// for sides outside 1..DIB_MAX_SIDE or a depth other than 1, 4, 8, 16, 24 or 32.
size_t DibPackedBytes(int32_t width, int32_t height, int bits);
// A new bitmap of those bytes with its header filled; colours and pixels are not set. Null on
// failure.
void* DibCreate(int32_t width, int32_t height, int bits);
// Frees *dib (null accepted) and sets it to null.
void DibFree(void** dib);
