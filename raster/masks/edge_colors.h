// Colours carried over the edge of a masked area: the pixels of an image within a width of the
// edge of the area a mask record sets take the colours of pixels further inside it, along rows
// and columns first and then from the nearest inside pixel, so that an object's inner colours
// run out to its border. The image changes in place; pixels outside the area never change.
#pragma once
#include <cstdint>

struct ImageHeader;
struct MaskRec;

// The record lies at the image's origin, cut to the image. Widths above 255 act as 255. 1 when
// every pass succeeded; 0 for a missing image or record, a width below 1, an image type without
// pixel access (RGB, CMYK, grey, 1-bit, paletted of 1, 4 or 8 bits, Lab and masks have it), or
// when memory runs out or a tile cannot be locked (the colours copied until then stay). A band
// pixel with no inside pixel anywhere to take a colour from keeps its own.
int ImgReplaceEdgeColors(ImageHeader* image, const MaskRec* record, int32_t width);
