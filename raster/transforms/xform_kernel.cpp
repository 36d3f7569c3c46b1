/*
 * Chooses a span kernel from an image's pixel type and, for palettes, its bit depth. One-byte
 * pixels of different meaning share a nearest kernel because copying never interprets them.
 * Callers must be ready for null.
 */
#include "raster/transforms/xform_kernel.h"

#include "raster/image_rec.h"
#include "raster/transforms/xform_kernels.h"

ImgXformKernelFn ImgXformKernel(const ImageHeader* image, int32_t unit, int smooth) {
  if (!image || unit != XFORM_UNIT) return nullptr;
  switch (image->type) {
    case IMG_RGB24:
    case IMG_LAB24:
      return smooth ? XformSmooth3 : XformNearest3;
    case IMG_CMYK32:
      return smooth ? XformSmooth4 : XformNearest4;
    case IMG_GRAY8:
    case IMG_MASK8:
      return smooth ? XformSmooth1 : XformNearest1;
    case IMG_BITS1:
      return XformNearestBits;
    case IMG_PALETTED:
      // One-bit indices take the bit kernel whatever `smooth` says.
      if (image->bitsPerPixel == 1) return XformNearestBits;
      if (image->bitsPerPixel == 8) return smooth ? XformSmoothPaletted : XformNearest1;
      return nullptr;
    default:
      return nullptr;
  }
}
