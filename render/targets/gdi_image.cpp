// Images placed on the device of a GDI target's data: axis-aligned placements copied as a
// device-independent bitmap; rotated, skewed and masked ones wait for the raster glue.
#include <algorithm>
#include <cstdlib>

#include "geometry/matrix.h"
#include "platform/gdi/blit.h"
#include "raster/image.h"
#include "render/dev/dev_calls.h"
#include "render/device_image.h"
#include "render/image_handle.h"
#include "render/image_ref.h"
#include "render/targets/gdi_target_data.h"

// Answers RP_OK without drawing for the placements and images it leaves aside, and RP_MISSING when
// there are no pixels or rectangles to work from. Otherwise it cuts the wanted pixels into a copy
// of their own and stretches that copy over the placed destination.
int32_t DrawImageOnDevice(void* targetData, ImageRef* image, intptr_t sourceArg, intptr_t matrixArg,
                          intptr_t destinationArg, intptr_t, intptr_t, intptr_t) {
  auto* data = static_cast<GdiTargetData*>(targetData);
  const auto* source = reinterpret_cast<const RectL*>(sourceArg);
  const auto* matrix = reinterpret_cast<const Matrix2D*>(matrixArg);
  const auto* destination = reinterpret_cast<const RectL*>(destinationArg);
  if (matrix != nullptr && (matrix->m1 != 0 || matrix->m3 != 0)) return RP_OK;
  ImgHandle* mask = nullptr;
  // The largest handle is asked for just to learn whether there is a mask; the pixels come from
  // the best handle below.
  if (image != nullptr && ImageRefLargestHandle(image, &mask) != nullptr && mask != nullptr) return RP_OK;
  ImgHandle* handle = image != nullptr ? ImageRefBestHandle(image) : nullptr;
  if (handle == nullptr || handle->image == nullptr || source == nullptr || destination == nullptr)
    return RP_MISSING;
  // The destination, in the source's space, as a rectangle of the image's pixels.
  const ImageHeader* pixels = handle->image;
  const int32_t sx0 = std::min(source->x0, source->x1), sy0 = std::min(source->top, source->bottom);
  const int32_t sw = std::abs(source->x1 - source->x0), sh = std::abs(source->top - source->bottom);
  // toPixel divides by these spans, so an empty source has to end here.
  if (sw == 0 || sh == 0) return RP_OK;
  // Scales a distance from the source's edge to pixels, with a 64-bit product, and holds it within
  // the image. With a source 1000 wide over 500 pixels, a destination from 250 to 750 covers
  // pixels 125 to 375, so w is 250.
  auto toPixel = [](int32_t v, int32_t origin, int32_t span, int32_t size) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v - origin} * size / span, 0, size));
  };
  const int32_t px0 = toPixel(std::min(destination->x0, destination->x1), sx0, sw, pixels->width);
  const int32_t px1 = toPixel(std::max(destination->x0, destination->x1), sx0, sw, pixels->width);
  const int32_t py0 = toPixel(std::min(destination->top, destination->bottom), sy0, sh, pixels->height);
  const int32_t py1 = toPixel(std::max(destination->top, destination->bottom), sy0, sh, pixels->height);
  const int32_t w = px1 - px0, h = py1 - py0;
  if (w <= 0 || h <= 0) return RP_OK;
  ImageHeader* copy = ImgHandleNewStripOutImage(handle, w, h);
  if (copy == nullptr) return RP_NO_DEVICE;
  // RP_FAILED stands unless the copying out, the bitmap header and the stretch all succeed; the
  // copy is freed in each case.
  int32_t result = RP_FAILED;
  if (ImgHandleCopyOut(copy, 0, 0, w, h, handle, px0, py0)) {
    BITMAPINFO* info = ImgBitmapInfoCreate(copy->type, w, h, copy);
    if (info != nullptr) {
      // The destination through the placement, from its upper left corner (y grows upwards),
      // so that the bottom-up rows stand upright.
      GeoPoint corners[2] = {{destination->x0, destination->top}, {destination->x1, destination->bottom}};
      if (matrix != nullptr) MtxTransformPoints(corners, matrix, 2);
      const int32_t x = std::min(corners[0].x, corners[1].x), y = std::max(corners[0].y, corners[1].y);
      // The negative height in the call below runs the image down from y: corners at y 300 and 100
      // give y = 300 and a height of -200.
      const int32_t dw = std::abs(corners[1].x - corners[0].x), dh = std::abs(corners[1].y - corners[0].y);
      result = DevStretchDIBits(data->device, x, y, dw, -dh, 0, 0, w, h,
                                ImgPixelAddress(copy, 0, 0), info, 0, SRCCOPY) != 0
                   ? RP_OK
                   : RP_FAILED;
      ImgBitmapInfoFree(info);
    }
  }
  ImgFree(copy);
  return result;
}
