// What the effects' roads under X compute beside the program: an operation run over the road's
// photo from one strip image into another, and the pixels of a screen area that differ from
// an image's top-left part.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/photo.h"

namespace road {

// `run` over the width x height photo (PhotoPixel), from a strip image of it into another that
// holds it too: the destination's pixels, each 0x00RRGGBB, top row first; empty when it failed.
inline std::vector<uint32_t> RunOverPhoto(
    int width, int height, const std::function<bool(ImageHeader* dst, ImageHeader* src)>& run) {
  ImageHeader* src = ImgCreate(IMG_RGB24, width, height, 96, 96, IMG_STORE_STRIP, nullptr, nullptr);
  ImageHeader* dst = ImgCreate(IMG_RGB24, width, height, 96, 96, IMG_STORE_STRIP, nullptr, nullptr);
  std::vector<uint32_t> out;
  if (src && dst) {
    // Stored bottom row first, blue, green, red.
    const int32_t rowBytes = src->rowBytes;
    std::vector<uint8_t> bytes(size_t(rowBytes) * height);
    const auto at = [&](int x, int y) {
      return bytes.data() + size_t(height - 1 - y) * rowBytes + size_t(x) * 3;
    };
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t c = PhotoPixel(x, y, width, height);
        uint8_t* p = at(x, y);
        p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
      }
    const ImgReadRequest read = {dst, 0, 0, width, height, bytes.data()};
    if (ImgWriteRect(src, 0, 0, width, height, rowBytes, bytes.data(), 0) &&
        ImgWriteRect(dst, 0, 0, width, height, rowBytes, bytes.data(), 0) && run(dst, src) &&
        ImgReadRect(&read))
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const uint8_t* p = at(x, y);
          out.push_back(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
  }
  ImgFree(src);
  ImgFree(dst);
  return out;
}

// Pixels of the screen's width x height area at `at` that differ from the top-left part of an
// image `imageWidth` pixels wide; -1 when the screen cannot be read.
inline long AreaDifferences(POINT at, int width, int height, const std::vector<uint32_t>& image,
                            int imageWidth) {
  Surface area;
  if (!ReadScreen(at.x, at.y, width, height, &area)) return -1;
  long wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      wrong += SurfaceRow(area, y)[x] != image[size_t(y) * imageWidth + x];
  return wrong;
}

}  // namespace road
