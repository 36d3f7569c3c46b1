// Writing a one-bit mask record into an 8-bit image: a value where the record is set, and a new
// mask image made from a record.
#pragma once
#include <cstdint>

struct ImageHeader;
struct MaskRec;

// Paints the box (x, y, w, h) of image coordinates with the grey `value` where the record, laid
// at the image's origin, is set; with `clear` the box is first painted 0. The image's own
// transparency record and its rect are restored. 1, or 0 when a context cannot be made or a
// paint fails.
int ImgStampMaskRec(ImageHeader* image, const MaskRec* record, int32_t x, int32_t y, int32_t w,
                    int32_t h, int value, int clear);

// A new 8-bit mask image of the record's size: `value` where the record is set, 0 elsewhere.
// Null for a null record or when the image cannot be made or painted.
ImageHeader* ImgFromMaskRec(const MaskRec* record, int value);
