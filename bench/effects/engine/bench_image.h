// The image the effects engine's benchmarks run on, made once a program: the shared 8000 x 8000
// RGB pixels for the peers, and the same pixels as a source in tiles under the tile cache with a
// destination of its size for ours. The images live as long as the program.
#pragma once
#include "bench/effects/bench_rounds.h"
#include "raster/image.h"
#include "raster/transfer.h"

struct Images {
  ImageHeader* src = nullptr;
  ImageHeader* dst = nullptr;
};

// Needs the tile cache started.
inline Images& Ours() {
  static Images images = [] {
    Images made;
    made.src = ImgCreate(IMG_RGB24, kSide, kSide, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
    made.dst = ImgCreate(IMG_RGB24, kSide, kSide, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
    ImgWriteRect(made.src, 0, 0, kSide, kSide, kSide * 3, Pixels().data(), 0xC0000);
    return made;
  }();
  return images;
}
