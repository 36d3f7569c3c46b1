// Packed DIBs of the other forms the DIB reader takes, made plain: the 12-byte core header of
// OS/2 1.x with its colour triples, the 64-byte OS/2 2.x header (read by its first 40 bytes),
// and rows compressed with BI_RLE8 or BI_RLE4. A plain DIB has a 40-byte header, a table of
// RGBQUAD entries and uncompressed rows, as platform/base/dib.h reads them; plain ones are
// copied unchanged. Run-length rows: a run past its row is cut there, a delta or line end past
// the last row ends the image, pixels no code reaches are index 0, and codes that end before
// the last row without the end code are cut off.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/dib.h"

#define BI_RLE8 1
#define BI_RLE4 2

// Why a bitmap is refused.
enum DibRefusal : int {
  DIB_OK = 0,
  DIB_DAMAGED = 1,      // a header the reader does not take, or sizes that disagree
  DIB_CUT = 2,          // the rows, or a run-length code, are cut off by the block's end
  DIB_HUFFMAN = 3,      // OS/2 Huffman 1D compression
  DIB_RLE24 = 4,        // OS/2 24-bit run lengths
};

// A bitmap of any of the forms, read: the plain bitmap it makes and where its parts lie.
struct DibSource {
  DibLayout plain;          // the plain bitmap's layout (40-byte header, RGBQUAD table)
  uint32_t plainBytes;      // header, masks, table and rows of the plain bitmap
  uint8_t plainHeader[52];  // the plain header and the masks after it
  uint32_t compression;     // BI_RGB, BI_BITFIELDS, BI_RLE8 or BI_RLE4
  const uint8_t* table;
  uint32_t tableEntryBytes;  // 3 for the core header's triples, else 4
  const uint8_t* rows;
  size_t rowsBytes;          // what the block holds from the rows on
};

// Reads a bitmap of `bytes` bytes; `rowsOffset`, when nonzero, is where its rows start (a
// file's pixel offset) instead of right after the colour table. DIB_OK or the refusal.
int DibReadAny(const void* dib, size_t bytes, size_t rowsOffset, DibSource* source);

// Writes the plain bitmap of a read source into `out` (source.plainBytes bytes). DIB_OK, or
// DIB_CUT when a run-length code is cut off by the block's end.
int DibExpand(const DibSource& source, uint8_t* out);
