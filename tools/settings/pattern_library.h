// The two-colour pattern library: a file of up to 200 one-bit patterns of at most 256 x 256
// pixels in the fill folder. A pattern is held as its stored record (a 40-byte bitmap header,
// two colours, rows of bits padded to 16 bits); blocks that the reads return are the caller's.
#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/memory/mem_block.h"
#include "platform/base/types.h"

inline constexpr int PATTERN_LIBRARY_MAX = 200;
inline constexpr size_t PATTERN_TABLE_BYTES = 2 + 4 * PATTERN_LIBRARY_MAX;  // count and offsets
inline constexpr size_t PATTERN_HEAD_BYTES = 48;                             // header and colours

// The stored size of a pattern record from its first `available` bytes; 0 when they do not
// hold a whole valid record (header size 40, 1..256 pixels each way, one plane of one bit, no
// compression, no colour table counts).
size_t PatternRecordBytes(const uint8_t* record, size_t available);
// Bytes of one row of a pattern `width` pixels wide.
inline size_t PatternRowBytes(int32_t width) { return size_t((width + 15) / 16) * 2; }

// Reads the count (a missing or short file holds none); 1.
int PatternLibraryOpen();
void PatternLibraryClose();
int PatternLibraryCount();
// The pattern's record in a new block, or null.
MemBlock* PatternLibraryRead(int index);
// The new pattern's index, or -1 (the library is full, the record invalid, a stored pattern
// unreadable or the file not written; the old file then stays as it was).
int PatternLibraryAdd(const MemBlock* pattern);
// 1, or -1 with the file as it was.
int PatternLibraryDelete(int index);
// The library file's path.
const char* PatternLibraryPath();

struct ImageHeader;
// Makes a pattern of the image (scaled to sides rounded up to multiples of 32, at most 256,
// and dithered to black and white), adds it and gives the stored pattern through `pattern`
// (null when it could not be added). The new index, or -1.
int PatternFromImage(ImageHeader* image, MemBlock** pattern);
// Fills the list box with the patterns' numbers; the count.
int PatternListFill(HWND list);
