// What the distort program's files share: the engine, the tile cache over a scratch folder
// (removed at exit) and the peers, started once; the first 6000 x 4000 of the shared photo-like
// pixels, rows bottom up; and the same pixels as a source in tiles under the tile cache with a
// destination of its size, and the same pixels as an ImageMagick image with the contender of an
// ImageMagick operation on it. All of them live as long as the program. The peers' headers and
// contenders.h come before this one.
#pragma once
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/effects/bench_rounds.h"
#include "raster/cache/tile_cache.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/transfer.h"

inline constexpr int kDistortWidth = 6000, kDistortHeight = 4000;

inline void DistortStart() {
  static const bool started = [] {
#if LIMNER_PEER_VIPS
    VIPS_INIT("distort");
    vips_cache_set_max(0);
#endif
#if LIMNER_PEER_MAGICK
    setenv("MAGICK_CONFIGURE_PATH", LIMNER_MAGICK_POLICY, 0);
    MagickCoreGenesis("distort", MagickFalse);
#endif
    static std::string folder = "/tmp/limner-distort-XXXXXX";
    if (!mkdtemp(folder.data())) return false;
    folder += "/";
    atexit([] {
      std::error_code error;
      std::filesystem::remove_all(folder, error);
    });
    return ImgEngineStart() && (TileCacheIsStarted() ||
                                TileCacheStart(60, 0, 65536, 20, 0, folder.c_str(),
                                               folder.c_str(), nullptr));
  }();
  if (!started) std::abort();
}

inline std::vector<uint8_t>& DistortPhoto() {
  static std::vector<uint8_t> photo = [] {
    std::vector<uint8_t> p(size_t(kDistortWidth) * kDistortHeight * 3);
    const std::vector<uint8_t>& all = Pixels();
    for (int y = 0; y < kDistortHeight; ++y)
      std::memcpy(&p[size_t(y) * kDistortWidth * 3], &all[size_t(y) * kSide * 3],
                  size_t(kDistortWidth) * 3);
    return p;
  }();
  return photo;
}

struct DistortPair {
  ImageHeader* src;
  ImageHeader* dst;
};
inline DistortPair& DistortImages() {
  static DistortPair images = [] {
    DistortStart();
    const int w = kDistortWidth, h = kDistortHeight;
    DistortPair made;
    made.src = ImgCreate(IMG_RGB24, w, h, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
    made.dst = ImgCreate(IMG_RGB24, w, h, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
    ImgWriteRect(made.src, 0, 0, w, h, w * 3, DistortPhoto().data(), 0xC0000);
    ImgWriteRect(made.dst, 0, 0, w, h, w * 3, DistortPhoto().data(), 0xC0000);
    return made;
  }();
  return images;
}
// Puts the photo back into the shared source, for rows whose run writes into their source.
inline void DistortRestoreSource() {
  ImgWriteRect(DistortImages().src, 0, 0, kDistortWidth, kDistortHeight, kDistortWidth * 3,
               DistortPhoto().data(), 0xC0000);
}

#if LIMNER_PEER_MAGICK
inline Image* DistortMagickInput() {
  static Image* image = [] {
    ExceptionInfo* exception = AcquireExceptionInfo();
    Image* made = ConstituteImage(kDistortWidth, kDistortHeight, "BGR", CharPixel,
                                  DistortPhoto().data(), exception);
    DestroyExceptionInfo(exception);
    return made;
  }();
  return image;
}
// A contender whose operation makes new images of the input, then dropped.
inline Contender DistortMagick(const char* name,
                               std::function<Image*(const Image*, ExceptionInfo*)> op) {
  return {name, nullptr, [op] {
            ExceptionInfo* exception = AcquireExceptionInfo();
            Image* out = op(DistortMagickInput(), exception);
            DestroyExceptionInfo(exception);
            if (out) DestroyImageList(out);
            return out != nullptr;
          }};
}
#endif
