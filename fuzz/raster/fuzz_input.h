// What the raster fuzz targets share: a reader of little-endian values from the fuzzer's bytes,
// and a small image of one of eight kinds (every pixel type, paletted with 8 and 4 bits) in one
// strip, made by picking a kind from a byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "raster/image.h"
#include "raster/palettes/palette.h"

// Reads little-endian values; zeros once the bytes run out.
class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <typename T>
  T Next() {
    uint8_t buffer[sizeof(T)] = {};
    for (size_t i = 0; i < sizeof(T) && at_ < size_; ++i) buffer[i] = data_[at_++];
    T value;
    std::memcpy(&value, buffer, sizeof(T));
    return value;
  }
  bool Done() const { return at_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

inline constexpr size_t FUZZ_IMAGE_KINDS = 8;

// Kind `pick` (below FUZZ_IMAGE_KINDS); a paletted image's palette goes to *palette, for the
// caller to free after the image.
inline ImageHeader* FuzzMakeImage(size_t pick, int32_t width, int32_t height,
                                  PaletteRec** palette) {
  static constexpr int32_t kTypes[FUZZ_IMAGE_KINDS] = {IMG_RGB24, IMG_CMYK32,   IMG_GRAY8,
                                                       IMG_BITS1, IMG_PALETTED, IMG_LAB24,
                                                       IMG_MASK8, IMG_PALETTED};
  if (kTypes[pick] != IMG_PALETTED) {
    return ImgCreate(kTypes[pick], width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  }
  const bool nibbles = pick == 7;
  *palette = PalCreate(nibbles ? PAL_STD16 : PAL_STD236, 0);
  return ImgCreatePaletted(*palette, width, height, nibbles ? 4 : 8, 1, 0, 0, IMG_STORE_STRIP,
                           nullptr, nullptr);
}
