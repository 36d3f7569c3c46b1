// Graded fills: the linear, radial (circular or, with an explicit geometry, elliptical), fitted
// box, centred box and conical kinds of a drawing context's fill, laid out over a box and painted
// where the box meets the image, the paint rect, the clip rect and the image's transparency
// record and mask image. Each pixel's ramp index comes from the geometry of its kind; the ramp
// pixels go straight into the tiles when nothing needs merging, else through the merge kernels
// of the image's format (paletted and 1-bit images through a working format). Nothing is kept
// after a call, and the context always gets its own fill back.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/fills/graded_rec.h"
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

// Fills the box's part of the paint rect with the context's graded fill, centred at `center`
// (null: from the fill's centre offsets over the box); `geometry` {radius 1, radius 2, rotation
// in degrees} makes a radial fill elliptical, and radii below 1 are raised to 1 in it. 1 when
// done or when nothing is to be painted (no overlap, a merge code above 24); 0 for an image
// without pixels, a paletted image of other than 8 bits, a type without kernels, fewer than 1
// step, a kind outside 3..7, no memory, a tile that cannot be locked or a cancel.
int ImgFillGraded(DrawContext* context, ImageHeader* image, const RectL* box,
                  const RectL* paintRect, const POINT* center, double* geometry);

// Prepares the record for a region inside the box: the fill (edge-padded), centre, kernels,
// converters, geometry and ramp, and the run buffers. 0, with the record still safe to free with
// ImgFillRampFree, when the region is not inside the box or on the failures above.
int ImgFillGradedSetup(DrawContext* context, ImageHeader* image, const RectL* box,
                       const RectL* region, const POINT* center, double* geometry,
                       GradedFill* record);

// Releases the geometry's tables, the run buffers and the ramp, and gives the context its own
// fill back in place of a padded copy, which is freed.
void ImgFillRampFree(DrawContext* context, GradedFill* record);

// The region walker's callbacks over one tile: the tile is locked for writing by its first run
// and unlocked at the finish.
int GradedBegin(void* record, const RectL* rect);
void GradedNextRow(void* record);
int GradedRun(void* record, int32_t x, int32_t y, int32_t count, const KernelCoverage* coverage);
void GradedFinish(void* record);
