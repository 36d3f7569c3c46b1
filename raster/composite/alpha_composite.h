// Compositing into a destination that carries an 8-bit alpha mask image: the row drivers that
// merge each run by the merge code into a copy of the destination line and lay it over the
// destination through the alpha kernels, raising the alpha (raster/kernels/alpha_merge.h).
#pragma once
#include <cstdint>

#include "raster/composite/compositor_rec.h"

struct RegionOps;

// Installs the general or the copy set of the masked composite: general with partial coverage,
// a transparency record, conversion, 1-bit pixels or a code other than 0. The compositor is set
// up and its maskImage, kernelNoRow and maskKernel chosen.
void ImgAlphaSetupOps(Compositor* comp, RegionOps* ops, int32_t code, bool transparency);
