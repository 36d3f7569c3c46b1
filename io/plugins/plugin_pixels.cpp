/*
 * Maps image types to the interface's mode numbers and back, and turns pixel rows from one side's
 * layout into the other's. The flip works from both ends of the buffer towards the middle and
 * converts each pair of rows while exchanging them, so no second buffer is needed.
 */
#include "io/plugins/plugin_pixels.h"

#include <algorithm>
#include <cstring>

#include "raster/image_rec.h"

int ImageTypePlanes(int type) { return ImgBytesPerPixel(type); }

int PsModeFromImageType(int type) {
  switch (type) {
    case IMG_RGB24: return 3;
    case IMG_CMYK32: return 4;
    case IMG_GRAY8: return 1;
    case IMG_BITS1: return 0;
    // Three types share mode 2, and the way back gives IMG_PALETTED for it, so a round trip can
    // change the type.
    case IMG_PAL8_STD:
    case IMG_PAL4_STD:
    case IMG_PALETTED: return 2;
    case IMG_LAB24: return 9;
    // 0 is the mode of one-bit images, so the lack of a mode needs a negative value.
    default: return -1;
  }
}

int ImageTypeFromPsMode(int mode) {
  switch (mode) {
    case 0: return IMG_BITS1;
    case 1: return IMG_GRAY8;
    case 2: return IMG_PALETTED;
    case 3: return IMG_RGB24;
    case 4: return IMG_CMYK32;
    case 9: return IMG_LAB24;
    default: return 0;
  }
}

namespace {

// Two different rows exchanged, each converted on the way: RGB pixels reversed, CMYK inverted,
// other bytes as they are.
void ExchangeRows(uint8_t* a, uint8_t* b, int32_t rowBytes, int32_t width, int type, int planes) {
  if (type == IMG_RGB24 && planes == 3) {
    for (int32_t x = 0; x < width; ++x, a += 3, b += 3) {
      const uint8_t a0 = a[0], a1 = a[1], a2 = a[2];
      a[0] = b[2], a[1] = b[1], a[2] = b[0];
      b[0] = a2, b[1] = a1, b[2] = a0;
    }
    return;
  }
  const int32_t bytes = type == IMG_CMYK32 ? width * planes : rowBytes;
  // XOR with 0xFF inverts an ink byte, 0x30 to 0xCF, and with 0 leaves the byte alone, so one loop
  // serves both cases.
  const uint8_t mask = type == IMG_CMYK32 ? 0xFF : 0;
  for (int32_t i = 0; i < bytes; ++i) {
    const uint8_t t = a[i];
    a[i] = uint8_t(b[i] ^ mask);
    b[i] = uint8_t(t ^ mask);
  }
  if (type == IMG_CMYK32) {
    // The bytes past the pixels are exchanged as they are.
    for (int32_t i = bytes; i < rowBytes; ++i) std::swap(a[i], b[i]);
  }
}

}  // namespace

void FlipRowsAndOrder(uint8_t* rows, int32_t rowBytes, int32_t height, int32_t width, int type,
                      int planes) {
  if (height <= 0 || rowBytes <= 0) return;
  // With 5 rows the pairs are 0 and 4, then 1 and 3; row 2 meets itself and is only converted.
  for (int32_t top = 0, bottom = height - 1; top <= bottom; ++top, --bottom) {
    uint8_t* a = rows + int64_t(top) * rowBytes;
    uint8_t* b = rows + int64_t(bottom) * rowBytes;
    if (a == b && type == IMG_CMYK32) {
      for (int32_t i = 0; i < width * planes; ++i) a[i] = uint8_t(~a[i]);
    } else if (a == b && type == IMG_RGB24 && planes == 3) {
      for (int32_t x = 0; x < width; ++x) std::swap(a[3 * x], a[3 * x + 2]);
    } else if (a != b) {
      ExchangeRows(a, b, rowBytes, width, type, planes);
    }
  }
}
