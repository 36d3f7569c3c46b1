// An image converted to another pixel type: a new image of the type with the image's content.
#pragma once
#include <cstdint>

struct ImageHeader;
struct PaletteRec;

// A new tiled image of `type` (8-bit paletted over `palette`, which it does not own, for
// IMG_PALETTED) holding the image converted with the dither mode; null for a null image, when
// nothing is to change (the same type, unless paletted), or after a report of code 1000 when
// the image or its context cannot be made or the conversion fails.
ImageHeader* ImgChangeType(ImageHeader* image, int32_t type, int32_t ditherMode, PaletteRec* palette);
