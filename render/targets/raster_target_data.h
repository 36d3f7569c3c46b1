// The target data of the raster target (type 11): the image a drawing is rendered into, the
// drawing rectangle that maps onto it and the settings of the rendering. The caller fills it
// and keeps it for the life of the chain; a new image made here is the caller's afterwards.
#pragma once
#include <cstdint>

#include "raster/rect.h"
#include "render/output_device.h"

struct ImageHeader;

// The target type of the chain factory.
inline constexpr int32_t RP_TARGET_RASTER = 11;

// Pixel kinds of a new image.
enum : int32_t {
  RASTER_KIND_BITS1 = 1,
  RASTER_KIND_GREY8 = 2,
  RASTER_KIND_COLOR8 = 3,  // paletted over the standard palette
  RASTER_KIND_RGB24 = 4,
  RASTER_KIND_CMYK32 = 6,
  RASTER_KIND_GREY4 = 9,   // paletted over sixteen greys
  RASTER_KIND_COLOR4 = 10, // paletted over the standard sixteen colours
};

// The angle the callers that build raster chains hand to the devices put in front.
inline constexpr int32_t RASTER_DEFAULT_ANGLE = 100;
// Text smaller than this (drawing units) is greeked by the callers' choice.
inline constexpr int32_t RASTER_GREEK_SIZE = 10;
// The dither mode of a dithered reduction to a palette.
inline constexpr int32_t RASTER_DITHERED = 3;

struct RasterTargetData {
  int32_t makeImage;       // nonzero: make a new image of `kind`, `width` x `height`
  ImageHeader* image;      // in: the image drawn into (types 3 and 5 directly, others through a
                           // working copy written back at the end); out: the image made
  int32_t kind;            // RASTER_KIND_* of a new image
  int32_t width, height;   // pixels of a new image; on return those of the image drawn into
  int32_t resolutionX;     // of a new image, kept as the raster engine keeps resolutions
  int32_t resolutionY;
  RectL rect;              // the drawing rectangle that maps onto the whole image
  int32_t deviceValue;     // answered by GetDeviceValue
  int32_t defaultAngle;    // for the devices the chain factory puts in front
  CallbackBlock callbacks;
  int32_t greekSize;
  int32_t ditherMode;      // reducing colours to the image's palette (RASTER_DITHERED or 0)
  int32_t smoothing;       // nonzero: images are resampled smoothly
};
