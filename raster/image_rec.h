// The image record: the pixel type and size, palette, storage grid, clip rect and the attached
// mask image and transparency record of every bitmap of the raster engine, its constants and the
// queries that read it. The calls that make, change and free images are in raster/image.h.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "raster/rect.h"

struct CoverageRuns;
struct MaskRec;
struct PaletteRec;
struct TileRec;

// Pixel types, and the two creation codes that make paletted images with a standard palette.
enum : int32_t {
  IMG_RGB24 = 1,     // bytes blue, green, red
  IMG_CMYK32 = 3,    // bytes cyan, magenta, yellow, black
  IMG_HSB = 4,       // a colour model only: no image of this type is made
  IMG_GRAY8 = 5,
  IMG_BITS1 = 6,     // most significant bit first, 1 is white
  IMG_PAL8_STD = 8,  // creation code: 8-bit paletted with a new standard 236-colour palette
  IMG_PAL4_STD = 9,  // creation code: 4-bit paletted with a new standard 16-colour palette
  IMG_PALETTED = 10,
  IMG_LAB24 = 11,    // bytes L, a + 128, b + 128
  IMG_MASK8 = 99,    // coverage, 0 masked out, 255 open
};

// Storage kinds.
enum : int32_t {
  IMG_STORE_TILES = 1,          // a grid of tiles held by the tile cache
  IMG_STORE_STRIP = 2,          // one strip of the process heap, owned
  IMG_STORE_BUFFER = 3,         // one strip over a caller's buffer, or no pixels
  IMG_STORE_SHARED_TILES = 4,   // the tile grid of another image
  IMG_STORE_SHARED_STRIP = 5,   // the strip of another image
};

// The packing of a 1-bit image whose strip holds one run-length record per row in place of plain
// rows (any other value: plain rows).
inline constexpr int32_t IMG_PACK_RUNS = 255;

// Flag bits.
inline constexpr int32_t IMG_FLAG_PALETTE_NOT_OWNED = 1;

struct ImageHeader {
  int32_t type;
  int32_t headerWord;  // 1 in every header made here
  int32_t width;
  int32_t height;
  int32_t planes;      // 1
  int32_t bitsPerPixel;
  int32_t rowBytes;    // whole bytes of a row's bits, rounded up to a multiple of 4
  int64_t totalBytes;  // row bytes x height x planes
  void* reserved;
  int32_t resolutionX;  // kept and copied, never interpreted
  int32_t resolutionY;
  PaletteRec* palette;
  int32_t tilesAcross;
  int32_t tilesDown;
  int32_t tileWidth;
  int32_t tileHeight;
  TileRec** tileRows;  // tiles down rows of tiles across records, bottom row first; null: no pixels
  void* ownedBlock;    // null, or a MemAlloc block holding the strip, freed in its place
  RectL clipRect;      // what tile walks cover
  ImageHeader* mask;   // 8-bit coverage image, owned
  RectL maskRect;      // where the mask lies on this image
  MaskRec* transparency;  // owned
  RectL transparencyRect;
  int32_t flags;
  CoverageRuns* coverage;  // owned
  int32_t storage;
  int32_t packing;      // IMG_PACK_RUNS: a 1-bit image's strip holds run-length rows
  int64_t codedLength;  // bytes of the run-length rows
};

// Storage kinds 1 and 4 hold tiles; kinds 2, 3 and 5 one strip (or, kind 3, no pixels).
inline bool ImgIsTiled(const ImageHeader* image) {
  return image->storage == IMG_STORE_TILES || image->storage == IMG_STORE_SHARED_TILES;
}
inline bool ImgIsStrip(const ImageHeader* image) {
  return image->storage == IMG_STORE_STRIP || image->storage == IMG_STORE_BUFFER ||
         image->storage == IMG_STORE_SHARED_STRIP;
}

// 3 for types 1 and 11, 4 for type 3, 1 for every other code.
inline int ImgBytesPerPixel(int32_t type) {
  switch (type) {
    case IMG_RGB24:
    case IMG_LAB24:
      return 3;
    case IMG_CMYK32:
      return 4;
    default:
      return 1;
  }
}

// Row bytes of `width` pixels of `bits`: ((width x bits + 7) >> 3) rounded up to a multiple of
// 4; -1 when the size is negative or the row does not fit in 32 bits.
inline int64_t ImgRowBytesFor(int64_t width, int32_t bits) {
  if (width < 0 || bits < 0) return -1;
  const int64_t rowBytes = (((width * bits + 7) >> 3) + 3) & ~int64_t{3};
  return rowBytes > INT32_MAX ? -1 : rowBytes;
}

// The attached transparency record and mask image; null for none (or no image).
inline MaskRec* ImgGetTransparency(const ImageHeader* image) {
  return image ? image->transparency : nullptr;
}
inline ImageHeader* ImgGetMask(const ImageHeader* image) { return image ? image->mask : nullptr; }
