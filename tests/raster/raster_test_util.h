// Helpers that raster tests of every part share: owning pointers of the engine's records, each
// freed by its own release call, pixel access in images whose tiles are locked or strips, and the
// tile cache over a scratch folder.
#pragma once
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "raster/cache/tile.h"
#include "raster/cache/tile_cache.h"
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

// A palette's colours, red, green and blue of each entry in turn (none for no palette).
inline std::vector<int> PaletteColours(const PaletteRec* palette) {
  std::vector<int> out;
  for (int i = 0; palette && i < palette->count; ++i) {
    int r, g, b;
    PalGetEntry(palette, &r, &g, &b, i);
    out.insert(out.end(), {r, g, b});
  }
  return out;
}

// The tile cache started over a scratch swap folder, so that images made with tile storage get
// tiles with cache entries; stopped, and the folder removed, by Stop or at the end of its life.
class ScratchTileCache {
 public:
  ScratchTileCache() = default;
  ScratchTileCache(const ScratchTileCache&) = delete;
  ScratchTileCache& operator=(const ScratchTileCache&) = delete;
  ~ScratchTileCache() { Stop(); }

  bool Start(const std::string& name) {
    std::string base = "/tmp/limner-" + name + "-XXXXXX";
    if (!mkdtemp(base.data())) return false;
    folder_ = base + "/";
    started_ = TileCacheStart(60, 0, 65536, 20, 0, folder_.c_str(), folder_.c_str(), nullptr) == 1;
    return started_;
  }
  void Stop() {
    if (started_) TileCacheStop();
    started_ = false;
    std::error_code error;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
    folder_.clear();
  }

 private:
  std::string folder_;
  bool started_ = false;
};
