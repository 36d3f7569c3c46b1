// Reads any bytes as a packed bitmap through every call of the raster engine that takes one:
// the type, an image over it, loading it into images and writing an image into it.
#include <algorithm>
#include <vector>

#include "platform/base/dib.h"
#include "raster/display/dib_image.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes in a block of their own, so that reading past them is caught.
  std::vector<uint8_t> dib(data, data + size);
  int32_t type, inverted;
  PaletteRec* palette = nullptr;
  if (ImgDibFormat(dib.data(), dib.size(), &type, &palette, &inverted)) PalFree(palette);
  ImgFree(ImgFromDib(dib.data(), dib.size()));

  // Images of the bitmap's own size (small ones only) and of a fixed one.
  DibLayout layout;
  const bool taken = DibCheckPacked(dib.data(), dib.size(), DIB_RGB_COLORS, &layout);
  const int width = taken ? std::min(layout.width, 64) : 8;
  const int height = taken ? std::min(layout.height, 64) : 8;
  for (int32_t imageType : {IMG_RGB24, IMG_GRAY8, IMG_BITS1}) {
    ImageHeader* image =
        ImgCreate(imageType, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    if (!image) continue;
    ImgLoadDib(nullptr, image, dib.data(), dib.size());
    ImgFromDib16or32(dib.data(), dib.size(), image);
    ImgConvertToDib(nullptr, dib.data(), dib.size(), image);
    ImgFree(image);
  }
  return 0;
}
