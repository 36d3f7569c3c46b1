// Image handles: the pixels of a drawn image (a raster image the handle owns) with the colour
// filter applied whenever pixels leave it, kept in one block, in tiles, or (large images while
// the tile cache is not running) in a mapped temporary file that goes with the handle. Copies in
// and out convert between pixel types; copies out are filtered. The filter is never the
// handle's; everything else it holds is freed by ImgHandleFree.
#pragma once
#include <cstdint>

#include "platform/base/dib.h"
#include "platform/base/types.h"
#include "raster/image_rec.h"

struct ClrFilterChain;
struct PaletteRec;

// Storage modes and kinds.
enum : int32_t {
  IMG_HANDLE_AUTO = 0,
  IMG_HANDLE_MAPPED = 1,
  IMG_HANDLE_BLOCK = 2,
  IMG_HANDLE_TILES = 3,
};

// Images whose estimate is above this stay out of one-block memory.
inline constexpr int64_t IMG_HANDLE_BLOCK_LIMIT = 0x40000;

struct ImgHandle {
  ImageHeader* image;
  ClrFilterChain* filter;        // not owned
  PaletteRec* filteredPalette;   // paletted images with a filter: the palette filtered
  uint8_t* red;                  // per-channel tables equivalent to the filter
  uint8_t* green;
  uint8_t* blue;
  int32_t tablesUsable;          // the filter acts on each channel alone
  int32_t storage;               // IMG_HANDLE_MAPPED, _BLOCK or _TILES
  HANDLE file;                   // mapped storage: the temporary file, deleted when closed
  HANDLE mapping;
  void* view;                    // the image's pixels
};

ImgHandle* ImgHandleCreate(int32_t type, PaletteRec* palette, int32_t width, int32_t height,
                           int32_t resolutionX, int32_t resolutionY, int32_t mode);
ImgHandle* ImgHandleCopy(const ImgHandle* handle, PaletteRec* palette);  // null: the image's
ImgHandle* ImgHandleClone(const ImgHandle* handle);
// Around the image: taken over with `take`, else around a new header sharing its pixels.
ImgHandle* ImgHandleWrap(ImageHeader* image, int take);
ImgHandle* ImgHandleWrapShared(ImageHeader* image);
ImgHandle* ImgHandleCreateLike(const ImageHeader* image, int32_t width, int32_t height);
ImgHandle* ImgHandleResample(const ImgHandle* handle, int32_t width, int32_t height);
int ImgHandleFree(ImgHandle* handle);  // 0 for null

// Installs the filter (or none) and rebuilds what is derived from it; the previous filter. Null
// when the tables cannot be had.
ClrFilterChain* ImgHandleSetFilter(ImgHandle* handle, ClrFilterChain* filter);
ClrFilterChain* ImgHandleGetFilter(const ImgHandle* handle);
ImageHeader* ImgHandleShareImage(const ImgHandle* handle);

// A width x height rect at (sx, sy) of the handle into (x, y) of the destination, converted and
// filtered; rows count upwards. 0 when the rects do not meet or the conversion fails.
int ImgHandleCopyOut(ImageHeader* dest, int32_t x, int32_t y, int32_t width, int32_t height,
                     ImgHandle* handle, int32_t sx, int32_t sy);
int ImgHandleCopyIn(ImgHandle* handle, int32_t x, int32_t y, int32_t width, int32_t height,
                    ImageHeader* source, int32_t sx, int32_t sy);
int ImgHandleWriteBuffer(ImgHandle* handle, int32_t bitsPerPixel, int32_t rowBytes, int32_t x,
                         int32_t y, int32_t width, int32_t height, const uint8_t* buffer);

// The image's rect; answers the size estimate in bytes (0 for a null handle or image).
int64_t ImgHandleBounds(const ImgHandle* handle, RectL* out);
int32_t ImgHandleBitsPerPixel(const ImgHandle* handle);
int32_t ImgHandleType(const ImgHandle* handle);
int ImgHandleIsStrip(const ImgHandle* handle);

// Images able to receive ImgHandleCopyOut.
ImageHeader* ImgHandleNewOutImage(const ImgHandle* handle, int32_t width, int32_t height,
                                  int32_t storage);
ImageHeader* ImgHandleNewTiledOutImage(const ImgHandle* handle, int32_t width, int32_t height);
ImageHeader* ImgHandleNewStripOutImage(const ImgHandle* handle, int32_t width, int32_t height);
ImageHeader* ImgHandleNewRgbImage(const ImgHandle* handle, int32_t width, int32_t height);
ImageHeader* ImgCreateSizedLike(const ImageHeader* image, int32_t width, int32_t height);

// A bitmap-info block (header and colour table) for types 1, 5, 6, 8, 10 and 99; null for other
// types, for types 8 and 10 without an image with a palette, and when memory runs out.
BITMAPINFO* ImgBitmapInfoCreate(int32_t type, int32_t width, int32_t height,
                                const ImageHeader* image);
int ImgBitmapInfoFree(BITMAPINFO* info);
