// The runs of one-bit mask records: making them entirely set, copying and inverting them,
// building them from 1-bit and 8-bit images, writing them into 1-bit images and scaling a rect
// of one record into another. A record's runs have source kind 0 (two states, no sources) and
// threshold 128; record row 0 is the bottom row.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct ImageHeader;
struct MaskRec;

// New, entirely set runs of the record's size in place of any it had; 1, 0 when out of memory.
int MaskRecAllocRuns(MaskRec* record);

// Frees the runs and clears the pointer; null accepted.
void MaskRecFreeRuns(MaskRec* record);

// Gives the record new, entirely set runs; 0 for null or when out of memory.
int MaskRecInitRuns(MaskRec* record);

// A new, entirely set record; it is returned without runs when they cannot be made. Null when
// the record itself cannot be.
MaskRec* MaskRecCreate(int32_t width, int32_t height);

// A new record of the same size holding a copy of every row's runs (without runs when the
// source has none); null when memory runs out.
MaskRec* MaskRecCopy(const MaskRec* record);

// Clear runs become set and set or partial runs clear. 1; 0 with nothing changed for a missing
// record or runs, runs from 8-bit pixels, or no rows.
int MaskRecInvert(MaskRec* record);

// Record row i from image row rect.bottom + i, image pixels rect.x0 .. x1 placed from record x 0,
// for the rows and pixels that both hold; the rect (null: the whole image) is first clipped to
// the image. Makes the runs when missing. 1-bit images only; 1, or 0 on failure.
int MaskRecFromBits(MaskRec* record, const ImageHeader* image, const RectL* rect);

// The same from an 8-bit image, set where a level reaches the threshold.
int MaskRecFromLevels(MaskRec* record, const ImageHeader* image, int threshold, const RectL* rect);

// With a record rect: the record's rows and pixels inside it (clipped to the record) from the
// image rect (null: the whole image) at the same distances from their bottom-left corners, as far
// as both reach. Without one: MaskRecFromBits. The record must have runs; 1, or 0 on failure.
int MaskRecFromBitsRect(MaskRec* record, const ImageHeader* image, const RectL* recordRect,
                        const RectL* imageRect);

// Writes every row of the 1-bit image in full width: clear, with the bits of the record's set
// runs set. 1; 0 when the record has no runs, the image is not 1-bit, a tile cannot be locked or
// the row buffer cannot be made.
int MaskRecToBits(const MaskRec* record, ImageHeader* image);

// Fills the destination rect's rows with the source rect (clipped to the source record) scaled
// to its size; a destination without runs first takes the rect's size and new runs, and the rect
// then lies at its origin. The scaled runs keep the proportions of the source runs, rounded to
// whole pixels. 1; 0 when the destination rect leaves the destination or memory runs out.
int MaskRecScaleRect(MaskRec* dst, const RectL* dstRect, const MaskRec* src, const RectL* srcRect);

// A new record of a 1-bit image's set pixels; null for any other type or on failure.
MaskRec* MaskRecFromBitImage(const ImageHeader* image);

// A new 1-bit image of the record's size with the record written into it; null on failure.
ImageHeader* ImgFromMaskRec1(const MaskRec* record);
