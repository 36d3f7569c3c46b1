// The effects over a second picture. The texture darkens the image by the brightness of a
// picture laid over the bounds from their bottom-left corner, in tiles (plain or every other one
// mirrored, the seams cross-faded) or stretched to the bounds. The displacement moves each
// pixel by the red and green of a picture repeated or stretched over the bounds. The factories
// take what they need of the picture (its brightness, or its red and green) into the
// descriptor, so the picture may go once they return; the descriptor is the caller's, freed
// with FxFree.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"

struct ImageHeader;

inline constexpr int32_t FX_ID_TEXTURE = 30;
inline constexpr int32_t FX_ID_DISPLACE = 31;

enum : int32_t { FX_TEXTURE_REPEAT = 0, FX_TEXTURE_MIRROR = 1, FX_TEXTURE_STRETCH = 2 };

// Strength A 0..100, scale D 0..200 percent (0 acts as 1), shifts B and C -100..100 percent
// of the scaled picture's width and height, seam E 0..100 percent of a tile (modes 0 and 1),
// mode 0..2; each held to its range. With t the picture's brightness at a pixel (bilinear), a
// channel v becomes v x (25500 - A x (255 - t)) / 25500: Lab its lightness only, CMYK 255 - v.
// Types 1, 3, 5, 11 and 99; null for another type, without a picture or when memory runs out.
EffectDesc* FxCreateTexture(int32_t type, int32_t strength, int32_t scale, int32_t shiftX,
                            int32_t shiftY, int32_t seam, int32_t mode,
                            const ImageHeader* picture);

// Stretch P: 0 the picture repeated at its size, 1 stretched to the bounds; wrap Q: 0 positions
// outside the bounds held to the edge, 1 wrapped; strengths A and B 0..100. With r and g the
// picture's red and green at a pixel (grey pictures their level, CMYK 255 - min(255, C + K)
// and 255 - min(255, M + K)), pixel (x, y) takes the source at (x + (r - 128) A W / 25600,
// y + (g - 128) B H / 25600), W and H the bounds' size: bilinear with weights out of 256, the
// nearest pixel on paletted images. Types 1, 3, 5, 10, 11 and 99; null as above.
EffectDesc* FxCreateDisplace(int32_t type, int32_t stretch, int32_t wrap, int32_t amountX,
                             int32_t amountY, const ImageHeader* picture);
