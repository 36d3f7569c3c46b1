// Lines of an 8-bit image moved between its tiles and line buffers, a block of lines at a time:
// rows copied as they lie, columns turned into lines of their own (from the bottom up). Each
// tile of the block is locked once while its bytes move, for reading (a tile of one colour is
// read by its colour) or for writing (copy on write), and unlocked before the call returns.
#pragma once
#include <cstdint>

struct ImageHeader;

// `count` rows from row y, `length` pixels from column x each, into lines `stride` bytes apart,
// and back. The block must lie inside the image. 1, or 0 when a tile cannot be locked.
int MaskReadRows(ImageHeader* image, int32_t x, int32_t y, int32_t length, int32_t count,
                 uint8_t* lines, int64_t stride);
int MaskWriteRows(ImageHeader* image, int32_t x, int32_t y, int32_t length, int32_t count,
                  const uint8_t* lines, int64_t stride);

// `count` columns from column x, `length` pixels from row y upwards each, into lines `stride`
// bytes apart, and back.
int MaskReadColumns(ImageHeader* image, int32_t x, int32_t y, int32_t length, int32_t count,
                    uint8_t* lines, int64_t stride);
int MaskWriteColumns(ImageHeader* image, int32_t x, int32_t y, int32_t length, int32_t count,
                     const uint8_t* lines, int64_t stride);

// A padded row: row y (held to 0 .. height - 1) from column x0, `length` pixels, at
// buffer + pad, with `pad` copies of its first level before it and of its last after it. The
// columns must lie inside the image. 1, or 0 for an image not of type 99 or a failed lock.
int ImgMaskLineOp(uint8_t* buffer, ImageHeader* mask, int32_t y, int32_t x0, int32_t length,
                  int32_t pad);
