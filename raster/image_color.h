// Colour records in the colour model an image type stores, so that their component bytes can be
// written as pixel bytes, and in the form pixels of an image take (a palette index for paletted
// images).
#pragma once
#include "color/color_rec.h"

struct ImageHeader;

// The colour model of a pixel type's colour records, CLR_NONE for codes without one. Paletted
// images store RGB through their palette.
int ImgColorModelOf(int32_t type);

// out gets `in` in the model of the image's type: a copy of the whole record when it already
// has that model, else its conversion. For types without a model out is left untouched.
void ClrToImageColor(ColorRec* out, const ImageHeader* image, const ColorRec* in);

// out gets `in` as the image's pixels hold it: for a paletted image the index record of its
// nearest palette entry (ClrToPaletteIndex), for any other the image's model (ClrToImageColor).
void ClrToPixelColor(ColorRec* out, const ImageHeader* image, const ColorRec* in);
