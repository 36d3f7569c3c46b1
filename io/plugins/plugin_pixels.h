// What the plug-in filter interface knows of pixels: the planes of an image type, the
// interface's image modes of the types and back, and the conversion of rows between the
// program's order (bottom-up, RGB stored blue first, CMYK as inks) and the interface's
// (top-down, red first, CMYK inverted). Plain calls on the caller's buffers.
#pragma once
#include <cstdint>

// 3 for RGB and Lab, 4 for CMYK, else 1.
int ImageTypePlanes(int imageType);
// The interface's mode of an image type: RGB 3, CMYK 4, grey 1, one bit 0, paletted 2, Lab 9;
// -1 for a type without one.
int PsModeFromImageType(int imageType);
// The image type of a mode (0 one bit, 1 grey, 2 paletted, 3 RGB, 4 CMYK, 9 Lab); 0 for
// another mode.
int ImageTypeFromPsMode(int mode);
// Reverses the order of `rows` rows of `rowBytes` bytes in place; for RGB with 3 planes each
// pixel's bytes are reversed too, for CMYK every byte of the first `width` pixels of `planes`
// bytes is inverted. The same call converts both ways.
void FlipRowsAndOrder(uint8_t* rows, int32_t rowBytes, int32_t height, int32_t width,
                      int imageType, int planes);
