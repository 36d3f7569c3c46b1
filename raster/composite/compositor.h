// The image compositor: the row drivers through which the region walker merges the pixels of
// one image into another. ImgCompositorSetup picks the kernel row of the destination's format
// and merge code, decides whether pixels pass through a working type, chooses the resampling
// rows when the sizes differ and installs the callbacks of one of three sets: general (scaling,
// conversion or 1-bit images), covered (partial coverage) and block (whole regions at once).
// The buffers a region needs are made by its begin callback and freed by its finish callback
// (or by CompFinish when the set has none).
#pragma once
#include <cstdint>

#include "raster/composite/compositor_rec.h"
#include "raster/rect.h"

struct ImageHeader;
struct RegionOps;

// 1 when a kernel row and, when needed, a conversion and resampling rows are ready and the
// callbacks installed in `ops`; 0 when the pair of types or the code cannot be merged. The
// caller has filled sizes, positions, mapping rects, scaling, resampleMode and needsCoverage;
// `channelWord` is bits 24..31 of the flag word, in place, or 0.
int ImgCompositorSetup(Compositor* comp, RegionOps* ops, ImageHeader* dst, ImageHeader* src,
                       int32_t code, uint32_t channelWord);

// Copies the table entry of the pair into the compositor with the palettes of both images; 0
// when either type has no index.
int ImgConvertSetup(ImageHeader* dst, ImageHeader* src, Compositor* comp);

// Row drivers, called through the callbacks installed by the setup.
int CompBeginGeneral(void* comp, const RectL* rect);
int CompBeginDirect(void* comp, const RectL* rect);
int CompRunGeneral(void* comp, int32_t x, int32_t y, int32_t count, const KernelCoverage* coverage);
int CompRunCovered(void* comp, int32_t x, int32_t y, int32_t count, const KernelCoverage* coverage);
int CompRunBlock(void* comp, int32_t x, int32_t y, int32_t count, const KernelCoverage* coverage);
int CompRunCopy(void* comp, int32_t x, int32_t y, int32_t count, const KernelCoverage* coverage);
void CompNextRow(void* comp);
void CompFinish(void* comp);
