/*
 * Makes pixel surfaces, with storage of their own or over pixels owned elsewhere, and converts
 * between colours and pixel values. Each pixel takes 32 bits of storage at any depth, so the depth
 * changes what a value means and not its size; for indexed surfaces both conversions go through
 * the palette.
 */
#include "platform/gdi/surface.h"

#include <new>

bool SurfaceInit(Surface* surface, int width, int height, int bits,
                 std::shared_ptr<SurfacePalette> palette) {
  if (width < 1 || height < 1 || width > SURFACE_MAX_SIDE || height > SURFACE_MAX_SIDE ||
      int64_t{width} * height > SURFACE_MAX_PIXELS)
    return false;
  if (bits != 32 && bits != 1 && bits != 4 && bits != 8) return false;
  // Built aside and moved over at the end, so a failure leaves the caller's surface as it was.
  Surface made;
  try {
    made.storage.resize(static_cast<size_t>(width) * height);  // cleared by the allocator
    if (bits != 32) {
      if (palette == nullptr) {
        palette = std::make_shared<SurfacePalette>(size_t{1} << bits, 0);
        if (bits == 1) (*palette)[1] = 0xFFFFFF;
      }
      made.palette = std::move(palette);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  made.width = width;
  made.height = height;
  made.bits = bits;
  made.pixels = made.storage.data();
  made.stride = width;
  *surface = std::move(made);
  // The storage has a new owner after the move, and the pointer is taken from there.
  surface->pixels = surface->storage.data();
  return true;
}

void SurfaceAlias(Surface* surface, int width, int height, uint32_t* pixels, ptrdiff_t stride) {
  *surface = Surface();
  surface->width = width;
  surface->height = height;
  surface->bits = 32;
  surface->pixels = pixels;
  surface->stride = stride;
}

uint32_t PaletteNearest(const uint32_t* table, int count, uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  uint32_t best = 0;
  // Above the largest possible distance, 3 x 255 x 255 = 195075, so the first entry is always
  // accepted.
  int bestDistance = 0x7FFFFFFF;
  for (int i = 0; i < count; ++i) {
    const int dr = static_cast<int>((table[i] >> 16) & 0xFF) - r;
    const int dg = static_cast<int>((table[i] >> 8) & 0xFF) - g;
    const int db = static_cast<int>(table[i] & 0xFF) - b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<uint32_t>(i);
      if (distance == 0) break;
    }
  }
  return best;
}

uint32_t SurfaceValueToRgb(const Surface& s, uint32_t value) {
  if (s.bits == 32) return value & 0xFFFFFF;
  const SurfacePalette& table = *s.palette;
  // An index beyond the table reads as black.
  return value < table.size() ? table[value] : 0;
}

uint32_t SurfaceRgbToValue(const Surface& s, uint32_t rgb) {
  if (s.bits == 32) return rgb & 0xFFFFFF;
  return PaletteNearest(s.palette->data(), static_cast<int>(s.palette->size()), rgb);
}
