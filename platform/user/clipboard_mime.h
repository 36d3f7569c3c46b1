// What the clipboard exchanges with other programs, converted from and to its own formats:
// packed DIBs as PNG and BMP files, and text as UTF-8. Everything from another program is
// checked whole before it is used; a conversion that fails gives false and nothing else.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// PNG bytes of a packed DIB of any depth the drawing layer reads (a 32-bit DIB whose fourth
// bytes are not all 0 keeps them as its alpha); false for a DIB it refuses.
bool ClipDibToPng(const void* dib, size_t bytes, std::vector<uint8_t>* png);
// A packed bottom-up DIB of PNG bytes: 24 bits, or 32 bits with the alpha in each pixel's
// fourth byte when the picture has transparency. False for bytes that do not decode or a
// picture beyond the surface limits.
bool ClipPngToDib(const void* png, size_t bytes, std::vector<uint8_t>* dib);

// A BMP file of a packed DIB, and the packed DIB of a BMP file (whose rows may stand apart
// from its header, where the file's offset says).
bool ClipDibToBmp(const void* dib, size_t bytes, std::vector<uint8_t>* bmp);
bool ClipBmpToDib(const void* bmp, size_t bytes, std::vector<uint8_t>* dib);

// Text from another program as CF_TEXT: up to its first 0, each byte that is not part of
// well-formed UTF-8 replaced by U+FFFD, and lines ended by CR LF.
std::string ClipTextFromUtf8(const void* text, size_t bytes);
// CF_TEXT for other programs: up to its first 0, with lines ended by LF.
std::string ClipTextToUtf8(const void* text, size_t bytes);
