// Image calls of the shell that the document records need: the image type of a document colour
// mode and the mode of an image type, a new image like another, and a grey image typed as
// paletted and back. Whoever gets a new image frees it with ImgFree.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct ColorRec;
struct DrawContext;
struct ImageHeader;
struct MaskRec;
struct PaletteRec;

// Document colour modes.
enum : int16_t {
  DOC_MODE_RGB = 1,
  DOC_MODE_GRAY = 2,
  DOC_MODE_BITS = 3,
  DOC_MODE_PALETTED = 4,
  DOC_MODE_CMYK = 5,
  DOC_MODE_INKS = 6,  // grey shown through ink curves
  DOC_MODE_LAB = 7,
};

// 2 and 6 give 5, 3 gives 6, 4 gives 10, 5 gives 3, 7 gives 11, every other mode 1.
int32_t ColorModeToImageType(int mode);
// 1, 4 and 7 give 1; 5 and 99 give 2; 6 gives 3; 8, 9 and 10 give 4; 11 gives 7; every other
// type (3 among them) 5.
int ImageTypeToColorMode(int32_t type);

// A new image of the source's type and resolution at the size, in tiled storage, with no fill.
// A paletted source gives a paletted image of its bits and planes, and any source that carries
// a palette shares it (not owned), so the source's palette must outlive the new image. Reports
// out of memory itself and answers null.
ImageHeader* CreateImageLike(const ImageHeader* source, int32_t width, int32_t height);

// A new tiled image of the type at the size and resolutions, every pixel the colour; a paletted
// one (8 bits) owns a copy of the palette and is refused without one. Null when it cannot be
// made (not reported).
ImageHeader* CreateFilledImage(int32_t type, const PaletteRec* palette, int32_t width,
                               int32_t height, int32_t resolutionX, int32_t resolutionY,
                               const ColorRec* colour);

// Types the image as paletted with the palette, which it does not own; 1.
int ImageAttachPalette(ImageHeader* image, PaletteRec* palette);

// Types a paletted image as 8-bit grey without palette and hands its palette back.
PaletteRec* ImageDetachPalette(ImageHeader* image);

// The mask image and transparency record attached to an image, with their rects, taken off for
// a while and put back: node bitmaps carry the document's mask and their coverage record, which
// copies of them must not take along.
struct ImageItems {
  ImageHeader* mask;
  RectL maskRect;
  MaskRec* transparency;
  RectL transparencyRect;
};
ImageItems ImageDetachItems(ImageHeader* image);
void ImageRestoreItems(ImageHeader* image, const ImageItems& items);

// A copy of the image without its attached mask image and transparency record, the image left
// as it is (another thread may paint it meanwhile); null when out of memory (not reported).
ImageHeader* ImageCopyAlone(const ImageHeader* image);

// Frees the image after taking off its attached mask image, which belongs to someone else, and
// nulls the pointer; null is accepted.
void ImageFreeKeepMask(ImageHeader** image);

// A header over the image's pixels, palette and clip rect, with nothing attached: what a caller
// attaches to it for a draw leaves the image itself as it is for another thread that draws or
// paints the image meanwhile (a view beside a background job). Freed with ImageFreeAlias, which
// takes off what is attached first; null when out of memory (not reported).
ImageHeader* ImageAlias(const ImageHeader* image);
void ImageFreeAlias(ImageHeader** alias);

// An alias that carries the image's own transparency record at its rect and, in the place of
// the image's mask image, `mask` (none for null) over the image: a draw through it reads and
// writes the pixels as one through the image with its mask swapped for `mask` would. Freed with
// ImageFreeAlias; null when out of memory (not reported).
ImageHeader* ImageAliasMasked(const ImageHeader* image, ImageHeader* mask);

// Before an image is freed in favour of a replacement made like it: a palette the old image
// owns and the replacement shares passes to the replacement, so that it outlives the old one.
void ImagePassPalette(ImageHeader* old, ImageHeader* replacement);

// Gives an image that shares its palette a copy of its own; false when out of memory.
bool ImageOwnPalette(ImageHeader* image);

// A new tiled image of a pixel type without palette, every pixel at the level (see ImgFill);
// null when out of memory (not reported).
ImageHeader* ImageNewFilled(int32_t type, int32_t width, int32_t height, int level);

// A new image like the source holding the source's pixels of the rect (in the source's
// coordinates, inside it), copied through the context (or none); null (reported) on failure.
ImageHeader* ImageCopyPart(DrawContext* ctx, ImageHeader* source, const RectL& rect);
