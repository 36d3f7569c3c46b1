// The temporary image store: one raster image in a temporary storage file (a 32-byte header, an
// optional palette block, then the rows in the strip order of engine images), read back as an
// image over the mapped rows without a copy; and the colour-mode-to-depth table. The store's
// file belongs to its temporary storage block, which its owner frees (TempBlockFree).
#pragma once
#include <cstdint>

#include "foundation/temp_storage.h"
#include "platform/base/types.h"

struct ImageHeader;
struct PaletteRec;

inline constexpr int32_t TEMP_IMAGE_HEADER_BYTES = 32;
// Offset of the palette block, and the bytes of the block before its entries.
inline constexpr int32_t TEMP_IMAGE_PALETTE_OFFSET = 32;
inline constexpr int32_t TEMP_IMAGE_PALETTE_HEAD = 12;
// Spare room every store is created with beyond its rows.
inline constexpr int64_t TEMP_IMAGE_SPARE_BYTES = 1000000;

// The header, as its eight little-endian words.
struct TempImageHeader {
  uint32_t type;
  uint32_t width;
  uint32_t height;
  uint32_t resolution;  // used for both axes on reading
  uint32_t zero;
  uint32_t bitsPerPixel;
  uint32_t paletteOffset;  // TEMP_IMAGE_PALETTE_OFFSET for a paletted image, else 0
  uint32_t rowOffset;
};

// Bits a pixel of the store of an image type: 32 for CMYK, 8 for grey and paletted, 1 for one
// bit, else 24.
int32_t TempImageBits(int32_t type);
// The bytes of a palette block: 12 + 3 x n, n the count's low 15 bits (1 when that is 0); 0
// without a palette.
int32_t PalRecordSize(const PaletteRec* palette);
// The header of a store of the type, size, bits and palette (the palette offset and the row
// offset behind the palette block).
TempImageHeader TempImageHeaderMake(int32_t type, int32_t width, int32_t height, int32_t bits,
                                    const PaletteRec* palette);
// The header's eight words into `out` (TEMP_IMAGE_HEADER_BYTES).
void TempImagePutHeader(const TempImageHeader& header, uint8_t* out);
// The palette block of a palette into `out` (PalRecordSize bytes).
void TempImagePaletteBlock(const PaletteRec* palette, uint8_t* out);

// Creates a store of the type and size (a header only when both sides are nonzero, and the
// palette block when a palette is given) with room for its rows; with `fill` every row holds
// the paper colour. The block's id goes to *blockOut. 1, or 0 when no temporary file could be
// made or written (or, reported as out of memory, no row buffer).
int TempImageWrite(TEMPID* blockOut, int32_t type, const PaletteRec* palette, int32_t width,
                   int32_t height, int fill);
// Maps the store `name` (or, for null, the file of `block`) and gives *imageInOut an image over
// its rows: the image there is reused when it has the stored size, else freed and replaced. A
// 4-bit store reads as paletted; a 1-bit paletted one as plain 1-bit, inverted when its palette
// began with white. The header, palette and rows are checked against the file first. 1, or 0
// with nothing mapped (the slots cleared) when the store cannot be opened or read.
int TempImageRead(LPCSTR name, TEMPID block, HANDLE* fileHandleSlot, void** viewSlot,
                  ImageHeader** imageInOut);
// Opens the existing file for reading and writing, unshared, and maps all of it writable into
// *viewSlot (its length into *bytesOut when given); 1, or 0 with the slots cleared.
int MapFileReadWrite(LPCSTR name, HANDLE* fileHandleSlot, void** viewSlot,
                     int64_t* bytesOut = nullptr);
// Frees the image, then unmaps and closes the store; the slots are cleared.
void TempImageFree(ImageHeader** imageSlot, HANDLE* fileHandleSlot, void** viewSlot);
void TempImageClose(HANDLE* fileHandleSlot, void** viewSlot);

// The depth of a document of a colour mode: mode 3 one bit and 2 palette entries; 2, 4 and 6
// eight bits and 256; 5 thirty-two bits; every other mode 24 bits; 0 entries beyond 8 bits.
void ModeToDepth(int mode, int32_t* bitsOut, int32_t* paletteSizeOut);
