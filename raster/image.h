// Image life cycle: the creators, the release, the attachment setters and the strip helpers of
// the image records of raster/image_rec.h. Whoever makes an image frees it with ImgFree. Nothing
// here reports errors: failures answer null or 0 and leave nothing half-made.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "raster/image_rec.h"
#include "raster/rect.h"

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

// Sets where the attached record lies (the overlap for null) and writes the previous rect out;
// 1, or 0 when no record is attached.
int ImgSetTransparencyRect(RectL* previous, ImageHeader* image, const RectL* rect);

// Attaches an 8-bit mask image at a rect (the whole image with no mask; the overlap with a mask
// and no rect) and writes out the previous mask, which is not freed, and its rect.
void ImgSetMask(ImageHeader** previousMask, RectL* previousRect, ImageHeader* image,
                ImageHeader* mask, const RectL* rect);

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
