// Helpers the effects engine's tests share: images held as strips or as grids of small tiles
// (tests/raster/grid_image.h), their pixels as plain bytes (rows from the bottom, each width x
// bytes per pixel long), random fills, owning pointers of descriptors and a thread count held
// for a scope.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "effects/engine/effect_desc.h"
#include "effects/engine/fx_run.h"
#include "platform/kernel/memory.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_cache.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"
#include "raster/workers.h"
#include "tests/raster/grid_image.h"
#include "tests/raster/raster_test_util.h"

using DescPtr = std::unique_ptr<EffectDesc, Releaser<EffectDesc, FxFree>>;
using Bytes = std::vector<uint8_t>;

// The 256 greys every paletted image of these tests (type 10, 8 bits) is drawn over.
inline PaletteRec* TestPalette() {
  static PaletteRec* const palette = PalCreate(PAL_GRAYS, 256);
  return palette;
}

inline ImagePtr Strip(int32_t type, int32_t width, int32_t height) {
  if (type == IMG_PALETTED) {
    return ImagePtr(ImgCreatePaletted(TestPalette(), width, height, 8, 1, 72, 72,
                                      IMG_STORE_STRIP, nullptr, nullptr));
  }
  return ImagePtr(ImgCreate(type, width, height, 72, 72, IMG_STORE_STRIP, nullptr, nullptr));
}

// An image whose pixels lie in tiles of the given size (no tile cache needed).
inline std::unique_ptr<GridImage> Grid(int32_t type, int32_t width, int32_t height,
                                       int32_t tileWidth, int32_t tileHeight) {
  ImageHeader* header =
      type == IMG_PALETTED ? ImgWrapBufferPaletted(TestPalette(), width, height, 8, 1, 72, 72,
                                                   nullptr)
                           : ImgWrapBuffer(type, width, height, 72, 72, nullptr);
  return std::make_unique<GridImage>(header, tileWidth, tileHeight);
}

inline Bytes ReadAll(const ImageHeader* image) {
  const int32_t bpp = ImgBytesPerPixel(image->type);
  const int32_t stride = (image->width * bpp + 3) & ~3;
  std::vector<uint8_t> buffer(size_t(stride) * image->height);
  ImgReadRequest request = {const_cast<ImageHeader*>(image), 0, 0, image->width, image->height,
                            buffer.data()};
  EXPECT_EQ(ImgReadRect(&request), 1);
  Bytes out;
  for (int32_t y = 0; y < image->height; ++y)
    out.insert(out.end(), buffer.begin() + int64_t{y} * stride,
               buffer.begin() + int64_t{y} * stride + image->width * bpp);
  return out;
}

inline void WriteAll(ImageHeader* image, const Bytes& bytes) {
  const int32_t bpp = ImgBytesPerPixel(image->type);
  ASSERT_EQ(ImgWriteRect(image, 0, 0, image->width, image->height, image->width * bpp,
                         bytes.data(), 0xC0000),
            1);
}

inline Bytes RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(count);
  for (uint8_t& b : out) b = uint8_t(rng());
  return out;
}

inline void FillRandom(ImageHeader* image, uint32_t seed) {
  WriteAll(image, RandomBytes(size_t(image->width) * image->height * ImgBytesPerPixel(image->type),
                              seed));
}

inline RectL Whole(const ImageHeader* image) {
  RectL rect;
  RectOfImage(&rect, image);
  return rect;
}

// The effect run over the whole source into a new image of small tiles; its bytes.
inline Bytes Apply(EffectDesc* desc, ImageHeader* src) {
  auto dst = Grid(src->type, src->width, src->height, 19, 13);
  EXPECT_EQ(FxRunWhole(dst->image(), src, desc, nullptr), FX_DONE);
  return ReadAll(dst->image());
}

// A source and a destination of one type and size, in tiles of `tile` pixels a side or, with
// tile 0, strips; the source holding `src`, the destination `dst`.
class ImagePair {
 public:
  ImagePair(int32_t type, int32_t width, int32_t height, int32_t tile, const Bytes& src,
            const Bytes& dst) {
    const int32_t side = tile > 0 ? tile : 1;
    if (tile > 0) {
      srcGrid_ = Grid(type, width, height, side, side);
      dstGrid_ = Grid(type, width, height, side, side);
    } else {
      srcStrip_ = Strip(type, width, height);
      dstStrip_ = Strip(type, width, height);
    }
    WriteAll(this->src(), src);
    WriteAll(this->dst(), dst);
  }
  ImageHeader* src() const { return srcGrid_ ? srcGrid_->image() : srcStrip_.get(); }
  ImageHeader* dst() const { return dstGrid_ ? dstGrid_->image() : dstStrip_.get(); }
  // Attaches a mask of these bytes to the image.
  static void Mask(ImageHeader* image, const Bytes& bytes) {
    ImagePtr mask = Strip(IMG_MASK8, image->width, image->height);
    WriteAll(mask.get(), bytes);
    ImgSetMask(nullptr, nullptr, image, mask.release(), nullptr);
  }

 private:
  std::unique_ptr<GridImage> srcGrid_, dstGrid_;
  ImagePtr srcStrip_, dstStrip_;
};

// The thread count in force for a scope.
class ThreadCount {
 public:
  explicit ThreadCount(int32_t count) : saved_(ImgWorkersCount()) { ImgWorkersSetCount(count); }
  ~ThreadCount() { ImgWorkersSetCount(saved_); }
  ThreadCount(const ThreadCount&) = delete;
  ThreadCount& operator=(const ThreadCount&) = delete;

 private:
  int32_t saved_;
};

// The tile cache over a scratch folder for a scope, on a machine whose memory status (through
// the hook) leaves the cache a budget of about `budget` bytes.
class BudgetTileCache {
 public:
  explicit BudgetTileCache(int64_t budget) {
    std::string base = "/tmp/limner-fxbudget-XXXXXX";
    if (!mkdtemp(base.data())) return;
    folder_ = base + "/";
    figures_.dwLength = sizeof(figures_);
    figures_.dwTotalPhys = figures_.dwAvailPhys = SIZE_T((budget * 100 + 59) / 60 + 10000000);
    figures_.dwTotalPageFile = figures_.dwAvailPageFile = figures_.dwTotalPhys;
    MemStatusSetHook(&figures_);
    started_ = TileCacheStart(60, 1024, 65536, 20, 0, folder_.c_str(), folder_.c_str(),
                              nullptr) == 1;
  }
  ~BudgetTileCache() {
    for (TileRec* tile : locked_) TileUnlock(tile);
    held_.reset();
    if (started_) TileCacheStop();
    MemStatusSetHook(nullptr);
    std::error_code error;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
  }
  BudgetTileCache(const BudgetTileCache&) = delete;
  BudgetTileCache& operator=(const BudgetTileCache&) = delete;
  bool started() const { return started_; }

  // Takes every page left with the locked tiles of an image of its own, until the scope ends:
  // a tile not in memory then cannot be locked. True when some were taken.
  bool TakeEveryPage() {
    held_.reset(ImgCreate(IMG_GRAY8, 1280, 1024, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
    if (!held_ || !ImgIsTiled(held_.get())) return false;
    for (int32_t r = 0; r < held_->tilesDown; ++r)
      for (int32_t c = 0; c < held_->tilesAcross; ++c)
        if (TileLockForWrite(&held_->tileRows[r][c])) locked_.push_back(&held_->tileRows[r][c]);
    return !locked_.empty();
  }

 private:
  MEMORYSTATUS figures_ = {};
  std::string folder_;
  bool started_ = false;
  ImagePtr held_;
  std::vector<TileRec*> locked_;
};

// Every tile of the image is unlocked.
inline bool NoTileLocked(const ImageHeader* image) {
  for (int32_t r = 0; r < image->tilesDown; ++r)
    for (int32_t c = 0; c < image->tilesAcross; ++c)
      if (TileIsLocked(&image->tileRows[r][c])) return false;
  return true;
}
