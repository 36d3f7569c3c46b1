// Colour records in the colour model an image type stores, so that their component bytes can be
// written as pixel bytes.
#pragma once
#include "color/color_rec.h"

struct ImageHeader;

// The colour model of a pixel type's colour records, CLR_NONE for codes without one. Paletted
// images store RGB through their palette.
int ImgColorModelOf(int32_t type);

// out gets `in` in the model of the image's type: a copy of the whole record when it already
// has that model, else its conversion. For types without a model out is left untouched.
void ClrToImageColor(ColorRec* out, const ImageHeader* image, const ColorRec* in);
