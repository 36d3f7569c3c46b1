/*
 * Copies an image one row at a time into a one-row CMYK buffer and keeps a single channel of each
 * pixel, so no full CMYK copy of the source is made. The buffer is freed on return, and the
 * finished plate passes to the wrapper handed back.
 */
#include "print/targets/plate_image.h"

#include <algorithm>

#include "raster/image.h"
#include "render/image_ref.h"

namespace {

constexpr int kCmykBytes = 4;

}  // namespace

ImageRef* PrnPlateImage(ImageRef* image, int channel, bool asGrey) {
  ImgHandle* handle = image ? ImageRefBestHandle(image) : nullptr;
  RectL bounds;
  if (handle == nullptr || ImgHandleBounds(handle, &bounds) <= 0 || channel < 0 || channel > 3)
    return nullptr;
  const int32_t w = RectWidth(bounds), h = RectHeight(bounds);
  if (w <= 0 || h <= 0) return nullptr;
  ImageHeader* row = ImgCreate(IMG_CMYK32, w, 1, 72, 72, IMG_STORE_STRIP, nullptr, nullptr);
  ImageHeader* plate = ImgCreate(asGrey ? IMG_GRAY8 : IMG_CMYK32, w, h, 72, 72, IMG_STORE_STRIP,
                                 nullptr, nullptr);
  bool ok = row != nullptr && plate != nullptr;
  // Rows count upwards in both images.
  for (int32_t y = 0; ok && y < h; ++y) {
    // The source need not start at zero, so its own bounds give the origin.
    ok = ImgHandleCopyOut(row, 0, 0, w, 1, handle, bounds.x0, bounds.bottom + y) != 0;
    if (!ok) break;
    const uint8_t* cmyk = ImgPixelAddress(row, 0, 0);
    uint8_t* out = ImgPixelAddress(plate, 0, y);
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t ink = cmyk[kCmykBytes * x + channel];
      if (asGrey) {
        // Grey runs the other way from ink: full ink, 255, becomes 0, and no ink becomes 255.
        out[x] = uint8_t(255 - ink);
      } else {
        std::fill_n(out + kCmykBytes * x, kCmykBytes, uint8_t(0));
        out[kCmykBytes * x + channel] = ink;
      }
    }
  }
  ImgFree(row);
  ImageRef* result = ok ? ImageRefWrapImage(plate, 1) : nullptr;
  // Without a wrapper nothing else holds the plate, so it is freed here.
  if (result == nullptr) ImgFree(plate);
  return result;
}
