// One channel of a colour image into a grey image and back, and an 8-bit mask into every
// channel of an image, through the compositor's channel merges. Channels count from 0 in the
// pixel's byte order (B, G, R; C, M, Y, K; L, a, b).
#pragma once
#include <cstdint>

struct DrawContext;
struct ImageHeader;

// Copies channel `channel` of the colour rect (sx, sy, width, height) into the grey rect (x, y,
// width, height); `invert` turns CMYK ink into light on the way. Results as ImgComposite.
int ImgChannelIntoGray(DrawContext* ctx, ImageHeader* grey, int32_t x, int32_t y, int32_t width,
                       int32_t height, ImageHeader* color, int32_t sx, int32_t sy,
                       int32_t channel, int invert);

// Copies the grey rect (sx, sy, width, height) into channel `channel` of the colour rect (x, y,
// width, height); `invert` turns light into CMYK ink on the way.
int ImgGrayIntoChannel(DrawContext* ctx, ImageHeader* color, int32_t x, int32_t y, int32_t width,
                       int32_t height, ImageHeader* grey, int32_t sx, int32_t sy,
                       int32_t channel, int invert);

// The mask (of the image's size) merged into every channel of the image, B, G, R, C, M, Y, K or
// L, a, b, or the one of a grey image: by multiply, or by divide when `flag` is set (for CMYK,
// where the bytes are ink, when it is not). 0 for another image type, else as ImgComposite.
int ImgChannelExtract(DrawContext* ctx, ImageHeader* image, ImageHeader* mask, int flag);
