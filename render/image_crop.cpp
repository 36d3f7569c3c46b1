/*
 * Crops a placed image by turning the clip from drawing units into pixels, copying that block
 * through the image's best handle and making an image object of it. A failure on the way returns
 * the original, and imageRect moves to the clip only once the crop exists.
 */
#include "render/image_crop.h"

#include <algorithm>

#include "raster/image.h"
#include "render/image_handle.h"
#include "render/image_ref.h"

ImageRef* CropImageToRect(ImageRef* image, RectL* imageRect, Matrix2D*, const RectL* clipRect) {
  const RectL meet = {std::max(imageRect->x0, clipRect->x0),
                      std::min(imageRect->top, clipRect->top),
                      std::min(imageRect->x1, clipRect->x1),
                      std::max(imageRect->bottom, clipRect->bottom)};
  if (meet.x1 <= meet.x0 || meet.top <= meet.bottom) return nullptr;
  if (RectEqual(imageRect, clipRect)) return image;
  ImgHandle* handle = ImageRefBestHandle(image);
  RectL pixels;
  if (!handle || !ImgHandleBounds(handle, &pixels)) return image;

  // The clip in pixels, each value rounded toward zero.
  const double sx = double(imageRect->x1 - imageRect->x0) / RectWidth(pixels);
  const double sy = double(imageRect->top - imageRect->bottom) / RectHeight(pixels);
  // An image 100 units wide with 200 pixels has sx 0.5, so a clip starting 10 units in gives x =
  // 20. A clip starting left of the image gives a negative x, which ImgHandleCopyOut evens out by
  // shifting both rects.
  const int32_t x = int32_t((clipRect->x0 - imageRect->x0) / sx);
  const int32_t y = int32_t((clipRect->bottom - imageRect->bottom) / sy);
  const int32_t width = int32_t((clipRect->x1 - clipRect->x0) / sx);
  const int32_t height = int32_t((clipRect->top - clipRect->bottom) / sy);
  if (width < 1 || height < 1) return image;
  ImageHeader* part = ImgCreateSizedLike(handle->image, width, height);
  ImageRef* cropped = nullptr;
  if (part && ImgHandleCopyOut(part, 0, 0, width, height, handle, x, y))
    cropped = ImageRefFromImage(part);
  ImgFree(part);
  if (!cropped) return image;
  *imageRect = *clipRect;
  return cropped;
}
