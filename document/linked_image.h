// The record of an image too large for memory, kept whole in temporary storage, of which a
// document record holds one area as its base image (the record owns it), and the steps that
// plan that area, ask for it, and move its pixels between an image and the whole image.
#pragma once
#include <cstdint>

#include "foundation/temp_storage.h"
#include "platform/base/types.h"

struct ColorRec;
struct ImageHeader;
struct PaletteRec;

struct LinkedImage {
  TEMPID blockId;          // the full image: header, palette, rows
  ImageHeader* thumbnail;  // at most 160 pixels on its longer side, owned
  // The loaded area in full-image pixels from the top-left corner, inclusive.
  int32_t areaLeft, areaTop, areaRight, areaBottom;
  int32_t fullWidth, fullHeight;
  int32_t wantWidth, wantHeight;  // the area's size as last chosen
  int32_t originX, originY;       // the area's chosen top-left corner; may lie outside
  int32_t modified;               // changes not yet saved to a file
  int32_t imageType;
  ImageHeader* fullImage;  // while loaded, else null
  HANDLE fileHandle;       // the open temporary file while loaded
  void* mappedView;        // its mapped view while loaded
};

// The longer side of a thumbnail.
inline constexpr int32_t LINKED_THUMBNAIL_SIDE = 160;
// The memory an area may take at most, in bytes.
inline constexpr int64_t LINKED_AREA_BUDGET = 200000000;

// The least pixels a side of a new linked image has.
inline constexpr int32_t LINKED_MIN_SIDE = 10;

// A zeroed record without storage (its store comes with TempImageWrite into blockId); null,
// reported as out of memory, when it cannot be made.
LinkedImage* LinkedImageNew();
// A new linked image of the colour mode's type at the size, over a copy of the palette (for a
// paletted one), with `fill` its store and its thumbnail in the current paper colour (else the
// thumbnail is made from the store when asked for); a third of the image a side is wanted. Null when a side is
// under LINKED_MIN_SIDE (message 2027) or no store can be made (message 2038).
LinkedImage* LinkedImageCreate(int colorMode, int32_t width, int32_t height,
                               const PaletteRec* palette, int fill);
// Gives the linked image (its full size and type set) a thumbnail in the colour, as a new image
// shows before anything is painted on it; false (reported) when it cannot be made.
bool LinkedImagePaperThumbnail(LinkedImage* linked, const ColorRec* paper, const PaletteRec* palette);
// Unloads, releases the store and the thumbnail, frees the record and clears the pointer;
// null-safe.
void LinkedImageFree(LinkedImage** pointer);
// The full image over the mapped store, loaded on first use; null when it cannot be read.
ImageHeader* LinkedImageLoad(LinkedImage* linked);
void LinkedImageUnload(LinkedImage* linked);

// One step down the standard sizes (whole, 1/2, 1/3, 1/4, 1/8) from the wanted size.
void LinkedImageShrinkArea(LinkedImage* linked);
// The wanted size and origin from the previous image's (scaled down to a narrower or lower
// image), or without one the largest standard size that fits in memory; then the area, clamped
// to the image.
void LinkedImagePlanArea(LinkedImage* linked, const LinkedImage* previous);
// The area's width and height.
int32_t LinkedImageAreaWidth(const LinkedImage* linked);
int32_t LinkedImageAreaHeight(const LinkedImage* linked);

// Whether the area lies inside the image with its corners in order.
bool LinkedImageAreaValid(const LinkedImage* linked);
// Copies the area of the full image into the target (of the area's size); true when done.
bool LinkedImageLoadArea(LinkedImage* linked, ImageHeader* target);
// Copies the source (of the area's size) onto the area of the full image, which becomes
// modified; the thumbnail is made again when next asked for. True when done.
bool LinkedImageStoreArea(LinkedImage* linked, ImageHeader* source);
// A new image of the full image's type at the size, over a copy of its palette, which it owns;
// null (reported) when it cannot be made.
ImageHeader* LinkedImageLike(const ImageHeader* full, int32_t width, int32_t height);
// The thumbnail of the whole image, made when missing; null when it cannot be made.
ImageHeader* LinkedImageThumbnail(LinkedImage* linked);

// Asks for the area until one is chosen that fits in memory (message 2035 and a smaller
// proposal otherwise): 1 when chosen, 0 when cancelled. `name` is the file's, or null.
int LinkedImageChooseArea(LinkedImage* linked, const char* name);
// Who asks: the area dialog in the program, a script's chooser in tests. Null restores none
// (every choice is cancelled).
using LinkedAreaChooser = int (*)(LinkedImage* linked, const char* name, int64_t budget);
void LinkedImageSetChooser(LinkedAreaChooser chooser);
