// What the effect commands' benchmarks run on: the first width x height of the shared photo-like
// pixels as an RGB image of tiles, and a document over such an image, made once a size.
#pragma once
#include <cstdint>

#include "bench/effects/bench_rounds.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "raster/image.h"
#include "raster/transfer.h"

// `width` and `height` at most kSide.
inline ImageHeader* TiledPixels(int32_t width, int32_t height) {
  ImageHeader* image = ImgCreate(IMG_RGB24, width, height, 2834646, 2834646, IMG_STORE_TILES,
                                 nullptr, nullptr);
  ImgWriteRect(image, 0, 0, width, height, kSide * 3, Pixels().data(), 0xC0000);
  return image;
}

template <int32_t Width, int32_t Height>
CImageDocument* PixelDocument() {
  static CImageDocument* doc = [] {
    auto* made = new CImageDocument;
    made->record = DocFromBitmap(TiledPixels(Width, Height));
    made->record->document = made;
    return made;
  }();
  return doc;
}
