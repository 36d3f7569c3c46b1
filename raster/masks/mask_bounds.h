// Mask bounds and the coverage refresh every mask operation ends with: the coverage runs of an
// 8-bit mask rebuilt after its pixels changed, and the bounding rect of what an 8-bit mask
// image, a set of coverage runs or a one-bit mask record covers.
#pragma once
#include "raster/rect.h"

struct CoverageRuns;
struct ImageHeader;
struct MaskRec;

// Makes the image's coverage runs when it has none, then rebuilds them inside the rect (null:
// everywhere). The rebuild's result; 0 for no image or when the runs cannot be made.
int ImgRefreshCoverage(ImageHeader* image, const RectL* rect);

// The bounds of the pixels a set of runs covers (set or partial runs): 1 with the rect, or 0
// with the empty rect {0, 0, -1, 0}. A row of one run that is not clear spans the full width,
// whatever the run's length.
int CovBounds(RectL* rect, const CoverageRuns* runs);

// CovBounds of the record's runs; 0 when the rect, the record or its runs are missing.
int MaskRecBounds(RectL* rect, const MaskRec* record);

// The bounds of an 8-bit mask's non-zero pixels: from its coverage runs when it has them, else
// by a scan of the whole image. Nonzero when something was found; without, the rect is the
// empty {0, 0, -1, 0}.
int ImgMaskBounds(RectL* rect, ImageHeader* mask);
