// Reduced drawings composed at the screen's points: the image pixel each device pixel of a
// reduced drawing shows, where the transfer point samples, so that a picture made of those
// pixels alone and drawn one to one shows exactly what the reduced drawing of the whole would;
// and the checker at those pixels.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct BlitPlan;
struct DisplayContext;
struct DrawContext;
struct ImageHeader;

// For the plan's visible device rect: columns[i] the image column device column (visible x0 +
// i) shows, rows[j] the image row the device row j rows above its lower edge shows (neither
// falls). True when the transfer of `image` through the display and context takes each pixel
// from one image pixel: a screen of 24 bits and more, no cell hook, reduced cells scaled down
// by point samples, an image of 8, 24 or 32 bits; false otherwise, the tables then unfilled or
// partly filled.
bool ImgDisplaySampleTables(const DisplayContext* display, const DrawContext* ctx,
                            const BlitPlan* plan, const ImageHeader* image, int32_t* columns,
                            int32_t* rows);

// The checker of ImgFillPatternMasked through `mask` (of the image's size) with phases 0, over
// the whole image, its pixel (i, j) taking the square of image pixel (columns[i], rows[j]).
// The image is a strip of 8 or more bits a pixel. 1, or 0 when the images do not fit.
int ImgFillPatternSampled(ImageHeader* image, const ImageHeader* mask, const int32_t* columns,
                          const int32_t* rows, const ColorRec* first, const ColorRec* second);
