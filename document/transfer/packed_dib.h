// Packed device-independent bitmaps of records, the form in which the program hands pictures
// to other programs: a 40-byte header, the colour table and bottom-up rows padded to 4 bytes,
// in a movable global block that the caller owns (GlobalFree). Null on failure (reported).
#pragma once
#include "platform/base/types.h"

struct DocRecord;

// The objects above the record's base node drawn over the paper colour at the record's size,
// as a copy of objects is shown to other programs: 1 bit for a black-and-white image, 8 bits
// with the grey ramp or the palette's entries for grey and paletted images, 24 bits for every
// other type (CMYK and Lab converted), at the record's resolution. The record is as it was
// afterwards.
HGLOBAL DocMakeObjectsClipboardImage(DocRecord* record);
