/*
 * Expands a one-bit pattern into a new image: both colours are turned into the image's pixel form
 * once, the pixels are laid out in a packed buffer, and the buffer is stored with a single write.
 */
#include "raster/fills/bit_pattern.h"

#include <cstring>
#include <vector>

#include "raster/image.h"
#include "raster/image_color.h"
#include "raster/transfer.h"

ImageHeader* ImgBitPatternImage(int32_t type, const uint8_t* bits, int32_t width,
                                int32_t height, size_t rowBytes, const ColorRec* zero,
                                const ColorRec* one) {
  if (!bits || !zero || !one || width < 1 || height < 1 || rowBytes < (size_t(width) + 7) / 8)
    return nullptr;
  ImageHeader* image = ImgCreate(type, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  if (!image) return nullptr;
  const int n = image->bitsPerPixel / 8;
  // The depth is read from the created image, so a refusal here has an image to free.
  if (image->bitsPerPixel % 8 != 0 || (n != 1 && n != 3 && n != 4)) {
    ImgFree(image);
    return nullptr;
  }
  ColorRec cells[2];
  ClrToPixelColor(&cells[0], image, zero);
  ClrToPixelColor(&cells[1], image, one);

  // The image's rows go upwards, the pattern's downwards.
  const size_t stride = size_t(width) * n;
  std::vector<uint8_t> pixels(stride * size_t(height));
  for (int32_t y = 0; y < height; ++y) {
    // With a height of 8, output row 0 reads pattern row 7.
    const uint8_t* row = bits + size_t(height - 1 - y) * rowBytes;
    uint8_t* out = pixels.data() + size_t(y) * stride;
    for (int32_t x = 0; x < width; ++x) {
      // Pixel 10 lies in byte 1 and is shifted down by 7 - 2 = 5.
      const int bit = (row[x >> 3] >> (7 - (x & 7))) & 1;
      std::memcpy(out + size_t(x) * n, cells[bit].comp, n);
    }
  }
  if (!ImgWriteRect(image, 0, 0, width, height, int32_t(stride), pixels.data(), 0)) {
    ImgFree(image);
    return nullptr;
  }
  return image;
}
