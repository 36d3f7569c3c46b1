// Solid spans: the direct route of a paint that stores its colour's bytes as they stand (the
// full-coverage kernel of an opaque normal paint of whole-byte pixels, no conversion). A run of
// a row is filled in place with a few wide stores, without a kernel call, for the shape
// rasterisers that paint many short spans.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "raster/kernels/row_fill.h"

struct Painter;

struct SolidSpan {
  KrnPixelPattern pattern;  // 48 bytes of the pixel repeated: a whole number of pixels
  int32_t pixelBytes;
};

// True, with *span set, when the set-up painter's full-coverage kernel is a solid row fill of
// the image's whole-byte pixels.
bool ImgSolidSpanOf(const Painter& painter, SolidSpan* span);

// Fills `count` pixels from `pixels`.
inline void ImgSolidSpanFill(const SolidSpan& span, uint8_t* pixels, int32_t count) {
  const auto* pattern = reinterpret_cast<const uint8_t*>(span.pattern.words);
  size_t bytes = size_t(count) * size_t(span.pixelBytes);
  // Whole patterns, then the rest (under 48 bytes) from the pattern's start in two pieces that
  // may overlap.
  for (; bytes > 48; bytes -= 48, pixels += 48) std::memcpy(pixels, pattern, 48);
  if (bytes >= 16) {
    std::memcpy(pixels, pattern, 16);
    if (bytes > 32) std::memcpy(pixels + 16, pattern + 16, 16);
    std::memcpy(pixels + bytes - 16, pattern + bytes - 16, 16);
  } else if (bytes >= 8) {
    std::memcpy(pixels, pattern, 8);
    std::memcpy(pixels + bytes - 8, pattern + bytes - 8, 8);
  } else if (bytes >= 4) {
    std::memcpy(pixels, pattern, 4);
    std::memcpy(pixels + bytes - 4, pattern + bytes - 4, 4);
  } else if (bytes > 0) {
    pixels[0] = pattern[0];
    pixels[bytes - 1] = pattern[bytes - 1];
    pixels[bytes / 2] = pattern[bytes / 2];
  }
}
