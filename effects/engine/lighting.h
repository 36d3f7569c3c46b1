// The lighting renderer: a height map built from a texture (a mask channel, or a channel or the
// luminance of the image) over the work rect, and the image lit by up to twenty ambient, spot,
// point and directional lights over the surface that the height map embosses. Run over the
// destination's tiles on the worker pool; the height map is the caller's, freed with
// FxBumpMapFree.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"
#include "effects/engine/light_elements.h"

struct ImageHeader;

// The 8-bit heights over `rect` (image coordinates), rows from the bottom.
struct FxBumpMap {
  RectL rect;
  int32_t width;
  int32_t height;
  uint8_t* heights;
};

// The heights of the image over the rect (cut to the image): an 8-bit image's bytes; of a 24-bit
// RGB image with code 1 the luminance, codes 2, 3, 4 the red, green or blue byte; smoothed by a
// box of radius `smoothing` / 10 (the window held inside the rect). Null for another code or
// type, an empty rect, or when memory or a tile read fails.
FxBumpMap* FxBumpMapBuild(const ImageHeader* image, const RectL* rect, int32_t code,
                          int32_t smoothing);
void FxBumpMapFree(FxBumpMap* map);

// Lights the source rect into the destination rect (same size) with the `count` elements and
// their shared record, over the height map (flat without one). Pixels of the source rect
// outside `work` are copied. Types 1, 5 and 99. 0 done, 1 cancelled through the progress,
// -108 when memory or a tile fails, -9987 for another type or a count outside 0..20.
int FxLightingRender(ImageHeader* dst, const RectL* dstRect, const ImageHeader* src,
                     const RectL* srcRect, const RectL* work, FxProgress* progress,
                     const FxElementRec* elements, int32_t count,
                     const FxElementShared& shared, const FxBumpMap* bump);
