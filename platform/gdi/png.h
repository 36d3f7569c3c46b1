// PNG pictures of surfaces: files for golden tests and for looking at what was drawn (8-bit
// RGB, written to a new file beside the target and renamed over it), and PNG bytes in memory
// both ways for data exchanged with other programs. The decoder takes any bytes: what is not
// a whole PNG, or holds a picture beyond the surface limits, is refused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

bool SurfaceWritePng(const Surface& surface, const char* path);
// The bitmap, or the surface a context draws on.
BOOL GdiWriteBitmapPng(HBITMAP bitmap, LPCSTR path);
BOOL GdiWriteDcPng(HDC dc, LPCSTR path);

// PNG bytes of a 32-bit surface: 8-bit RGB, or RGBA when `alpha` (one byte a pixel, rows
// top-down, width × height) is given.
bool PngEncode(const Surface& surface, const uint8_t* alpha, std::vector<uint8_t>* out);

// Decodes PNG bytes of any colour type and depth into a 32-bit surface. `alpha`, when given,
// receives one byte a pixel if the picture has transparency and is left empty if it is
// opaque. False, with `out` untouched, for bytes that are not a whole PNG or a picture whose
// sides or pixel count pass the surface limits.
bool PngDecode(const void* data, size_t bytes, Surface* out, std::vector<uint8_t>* alpha);
