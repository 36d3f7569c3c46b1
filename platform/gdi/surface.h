// Pixel surfaces that the drawing calls work on. A colour surface holds 0x00RRGGBB in every
// 32-bit pixel (the bytes B, G, R, 0 of a 32-bit DIB); an indexed surface of 1, 4 or 8 bits
// holds in every 32-bit pixel an index into its colour table. A 1-bit surface with the table
// black, white is a monochrome bitmap. Rows run top-down; a surface may lie over pixels it
// does not own (a 32-bit DIB section), with a negative stride for bottom-up rows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/gdi/gdi_types.h"

// The largest side and pixel count a surface may have.
inline constexpr int SURFACE_MAX_SIDE = DIB_MAX_SIDE;
inline constexpr int64_t SURFACE_MAX_PIXELS = int64_t{1} << 28;

typedef std::vector<uint32_t> SurfacePalette;  // 0x00RRGGBB entries

// Pixel storage that comes cleared from calloc, whose fresh pages of a large surface stay
// untouched until drawn on: elements made without a value are left as the memory holds them.
// Only SurfaceInit sizes a surface's storage, once.
template <class T>
struct ClearedPages {
  using value_type = T;
  ClearedPages() = default;
  template <class U>
  ClearedPages(const ClearedPages<U>&) {}
  T* allocate(size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  bool operator==(const ClearedPages&) const { return true; }
};

struct Surface {
  int width = 0;
  int height = 0;
  int bits = 32;  // 32, or the index bits 1, 4, 8
  uint32_t* pixels = nullptr;
  ptrdiff_t stride = 0;  // in pixels
  std::vector<uint32_t, ClearedPages<uint32_t>> storage;
  std::shared_ptr<SurfacePalette> palette;  // indexed surfaces only; may be shared
};

// Makes a surface of its own pixels, cleared to value 0; false when the size is out of range
// or memory runs out. Indexed surfaces without a table get black, white (1 bit) or a table of
// 2^bits black entries.
bool SurfaceInit(Surface* surface, int width, int height, int bits,
                 std::shared_ptr<SurfacePalette> palette = nullptr);

// A surface over `pixels` that it does not own.
void SurfaceAlias(Surface* surface, int width, int height, uint32_t* pixels, ptrdiff_t stride);

inline uint32_t* SurfaceRow(const Surface& s, int y) { return s.pixels + y * s.stride; }

// The bits a pixel value may use: 0xFFFFFF for colour surfaces, 2^bits - 1 for indexed ones.
inline uint32_t SurfaceValueMask(const Surface& s) {
  return s.bits == 32 ? 0xFFFFFFu : (1u << s.bits) - 1;
}

// 0x00RRGGBB of a COLORREF's colour part and back.
inline uint32_t ColorRefToRgb(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF RgbToColorRef(uint32_t rgb) {
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Index of the table entry nearest to `rgb` (smallest squared distance, the first of equals).
uint32_t PaletteNearest(const uint32_t* table, int count, uint32_t rgb);

// The colour of a pixel value, and the value that shows `rgb` (nearest table entry).
uint32_t SurfaceValueToRgb(const Surface& s, uint32_t value);
uint32_t SurfaceRgbToValue(const Surface& s, uint32_t rgb);
