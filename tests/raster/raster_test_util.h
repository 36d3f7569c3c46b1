// Helpers that raster tests of every part share: owning pointers of the engine's records, each
// freed by its own release call, and pixel access in images whose tiles are locked or strips.
#pragma once
#include <cstdint>
#include <memory>

#include "raster/cache/tile.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/runs/mask_rec.h"

template <class T, auto Release>
struct Releaser {
  void operator()(T* p) const { Release(p); }
};
using ImagePtr = std::unique_ptr<ImageHeader, Releaser<ImageHeader, ImgFree>>;
using RecordPtr = std::unique_ptr<MaskRec, Releaser<MaskRec, MaskRecFree>>;
using CtxPtr = std::unique_ptr<DrawContext, Releaser<DrawContext, CtxFree>>;
using PalettePtr = std::unique_ptr<PaletteRec, Releaser<PaletteRec, PalFree>>;

// The first byte of pixel (x, y) of an image with pixels (for 1-bit images the pixel's byte).
inline uint8_t* Px(const ImageHeader* image, int32_t x, int32_t y) {
  TileRec* tile = ImgTileAt(image, x, y);
  return TilePixelAddress(image, tile, x - tile->rect.x0, y - tile->rect.bottom);
}

inline bool Bit(const ImageHeader* image, int32_t x, int32_t y) {
  const TileRec* tile = ImgTileAt(image, x, y);
  return *Px(image, x, y) & (0x80 >> ((x - tile->rect.x0) % 8));
}

inline void SetBit(ImageHeader* image, int32_t x, int32_t y, bool on) {
  const TileRec* tile = ImgTileAt(image, x, y);
  const int m = 0x80 >> ((x - tile->rect.x0) % 8);
  uint8_t* b = Px(image, x, y);
  *b = on ? uint8_t(*b | m) : uint8_t(*b & ~m);
}
