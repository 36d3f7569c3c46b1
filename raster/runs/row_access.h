// Reading a rect of an image into a caller's buffer, walking its tiles under read locks, and making
// an image like another. Buffer rows go from the rect's row y upwards, `stride` bytes apart; the
// rect is read where it lies inside the image's clip rect, and the rest of the buffer is left.
#pragma once
#include <cstdint>

struct ImageHeader;

// 1-bit pixels, each row written from bit `bitOffset` of its first buffer byte.
int ImgReadRectBits(ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                    int32_t stride, int32_t bitOffset, uint8_t* buffer);

// 8-bit, 3-byte and 4-byte pixels.
int ImgReadRectBytes(ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t stride, uint8_t* buffer);
int ImgReadRectRgb(ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                   int32_t stride, uint8_t* buffer);
int ImgReadRectCmyk(ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                    int32_t stride, uint8_t* buffer);

// Paletted pixels: 1 bit as ImgReadRectBits, 8 bits as ImgReadRectBytes, 4 bits from nibble
// `offset` of each row; other depths 0.
int ImgReadRectPaletted(ImageHeader* image, int32_t x, int32_t y, int32_t width,
                        int32_t height, int32_t stride, int32_t offset, uint8_t* buffer);

// Each is 1, or 0 when the image is missing or of another depth, or a tile cannot be locked.

// A new tiled image of the image's type and resolution and, for a paletted image, its palette
// (not owned), bits and planes; null on failure. ImgFreeLike frees it.
ImageHeader* ImgCreateLike(const ImageHeader* image, int32_t width, int32_t height);
int ImgFreeLike(ImageHeader* image);
