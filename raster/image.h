// Image records: the pixel type and size, palette, storage grid, clip rect and the attached
// mask image and transparency record of every bitmap of the raster engine; the creators, the
// release, the attachment setters and the strip helpers. Whoever makes an image frees it with
// ImgFree. Nothing here reports errors: failures answer null or 0 and leave nothing half-made.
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
int ImgBytesPerPixel(int32_t type);

// Row bytes of `width` pixels of `bits`: ((width x bits + 7) >> 3) rounded up to a multiple of
// 4; -1 when the size is negative or the row does not fit in 32 bits.
int64_t ImgRowBytesFor(int64_t width, int32_t bits);

// storage 1 (tiles when the cache runs and the image is large enough) or 2 (one strip); fill
// is an optional colour every pixel gets, source an optional tile source (never with a fill,
// and only with storage 1). Types 8 and 9 make paletted images that own a new standard palette;
// type 10 and codes without pixels are refused. Without the tile cache no tiles are made, so
// storage 1 gives a strip and a source is refused.
ImageHeader* ImgCreate(int32_t type, int32_t width, int32_t height, int32_t resolutionX,
                       int32_t resolutionY, int32_t storage, const ColorRec* fill, void* source);

// An IMG_PALETTED image of 1, 4 or 8 bits and 1 plane over a palette it does not own. With a
// fill colour or a source the storage must be 1.
ImageHeader* ImgCreatePaletted(PaletteRec* palette, int32_t width, int32_t height, int32_t bits,
                               int32_t planes, int32_t resolutionX, int32_t resolutionY,
                               int32_t storage, const ColorRec* fill, void* source);

// A header over a caller's pixel buffer laid out with the computed row bytes, or with no pixels
// when the buffer is null. Types 8 and 9 get a new standard palette; type 10 is refused; codes
// without pixels get 0 bits and row bytes 0.
ImageHeader* ImgWrapBuffer(int32_t type, int32_t width, int32_t height, int32_t resolutionX,
                           int32_t resolutionY, void* buffer);

// The same for a paletted image over a palette it does not own; refused unless ImgPaletteFits.
ImageHeader* ImgWrapBufferPaletted(PaletteRec* palette, int32_t width, int32_t height,
                                   int32_t bits, int32_t planes, int32_t resolutionX,
                                   int32_t resolutionY, void* buffer);

// False unless planes is 1; 1 bit takes 1 or 2 entries, 4 bits 1 to 16, 8 bits 1 to 256; any
// other bit count passes.
bool ImgPaletteFits(const PaletteRec* palette, int32_t bits, int32_t planes);

// A header sharing the image's pixels and palette (not owned), with the whole image as its clip
// and no attachments: storage kind 5 over a strip, 4 over tiles. It must be freed first.
ImageHeader* ImgCloneHeader(const ImageHeader* image);

// Frees the palette (when owned), the mask image, the transparency record, the coverage runs,
// the storage and the header. 1; 0 for null.
int ImgFree(ImageHeader* image);

// Sets the clip to the rect held inside the image (the whole image for null) and writes the
// previous clip out. 1; 0 for null.
int ImgSetClipRect(RectL* previous, ImageHeader* image, const RectL* rect);

// Attaches a transparency record, its rect the overlap of record and image, and returns the
// previous record, which is not freed.
MaskRec* ImgSetTransparency(ImageHeader* image, MaskRec* record);
MaskRec* ImgGetTransparency(const ImageHeader* image);

// Sets where the attached record lies (the overlap for null) and writes the previous rect out;
// 1, or 0 when no record is attached.
int ImgSetTransparencyRect(RectL* previous, ImageHeader* image, const RectL* rect);

// Attaches an 8-bit mask image at a rect (the whole image with no mask; the overlap with a mask
// and no rect) and writes out the previous mask, which is not freed, and its rect.
void ImgSetMask(ImageHeader** previousMask, RectL* previousRect, ImageHeader* image,
                ImageHeader* mask, const RectL* rect);
ImageHeader* ImgGetMask(const ImageHeader* image);

// Strip helpers: storage kinds 2, 3 and 5 only; other kinds answer null or 0.

// Address of pixel (x, y) in the strip, unchecked.
uint8_t* ImgPixelAddress(const ImageHeader* image, int32_t x, int32_t y);

// Points the strip at other pixel memory; 1.
int ImgSetStripBuffer(ImageHeader* image, void* pixels);

// Kinds 2 and 3: frees the current strip and keeps `buffer` in its place, owned (it must come
// from ImgAllocStrip) or the caller's. Answers the previous caller's buffer of a kind-3 image,
// else null; other kinds are left unchanged.
void* ImgReplaceStrip(ImageHeader* image, void* buffer, int owned);

// Kinds 2 and 3: sets the row bytes of the header and its strip; answers the previous value.
int32_t ImgSetRowBytes(ImageHeader* image, int32_t rowBytes);
