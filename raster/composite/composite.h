// Image compositing: the one operation through which pixels of one image go into another. A
// source rect is merged into a destination rect under a merge mode and the drawing context's
// opacity, through the transparency records and mask images attached to either image,
// converted between pixel types and stretched when the sizes differ. Aligned whole tiles are
// shared and solid tiles combined by their colour alone. Nothing is kept after a call: the
// compositor, temporary records and images are freed and every tile unlocked on every way out.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct CoverageRuns;
struct DrawContext;
struct ImageHeader;

// Bits of the flag word above the merge code (bits 0..15).
inline constexpr uint32_t COMP_SOURCE_TRANSPARENCY = 0x10000;  // honour the source's record
inline constexpr uint32_t COMP_SOURCE_MASK = 0x20000;          // honour the source's mask image
inline constexpr uint32_t COMP_IGNORE_TRANSPARENCY = 0x40000;  // leave the destination's record out
inline constexpr uint32_t COMP_IGNORE_MASK = 0x80000;          // leave the destination's mask out
inline constexpr uint32_t COMP_PLAIN = 0xC0000;                // neither of the destination's items
// Bits 24..27 the destination channel + 1, bits 28..31 the source channel + 1.
inline constexpr uint32_t COMP_CHANNEL_BITS = 0xFF000000u;

// The operation codes of ImgCompositeOp beyond the merge codes.
inline constexpr uint32_t COMP_OP_FLIP = 26;    // the destination rect top to bottom
inline constexpr uint32_t COMP_OP_MIRROR = 27;  // the destination rect left to right

// The flag word of one channel into another (channel numbers from 0).
inline uint32_t CompChannelWord(int32_t srcChannel, int32_t dstChannel) {
  return uint32_t(srcChannel + 1) << 28 | uint32_t(dstChannel + 1) << 24;
}

// Merges the source rect (sx, sy, sw, sh) into the destination rect (dx, dy, dw, dh), both cut
// to their images' clip rects; a null source is the destination at the destination rect. When
// both mapping rects are given the whole source is stretched so that `srcMap` lands on `dstMap`
// and only the part inside the destination rect changes (the source's own items are then not
// used). Opacity from the context (255 without one), scaling by its resampling mode (point
// sampling without one, and always for paletted images). 1 when done or when there is nothing
// to do (empty sizes or clips, opacity 0, a code above 24, kernels that change nothing); 0 when
// the pair of types or the code cannot be merged, a paletted image has other than 8 bits,
// memory ran out, a tile could not be locked or the progress callback cancelled.
int ImgComposite(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy, int32_t dw,
                 int32_t dh, const RectL* dstMap, ImageHeader* src, int32_t sx, int32_t sy,
                 int32_t sw, int32_t sh, const RectL* srcMap, uint32_t flags);

// Lays the source over a destination that carries an 8-bit alpha mask image of exactly its size:
// the merge mode applies where the alpha shows something underneath, the source is laid over in
// proportion to coverage and alpha, and the alpha rises. Same size on both sides; `reserved`
// must be 0. Results as ImgComposite; an alpha mask of another size does nothing (1).
int ImgCompositeMasked(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy, int32_t width,
                       int32_t height, ImageHeader* alpha, int32_t reserved, ImageHeader* src,
                       int32_t sx, int32_t sy, uint32_t flags);

// Codes COMP_OP_FLIP and COMP_OP_MIRROR (low 16 bits) flip or mirror the destination rect in
// place; any other word composites without mapping rects.
int ImgCompositeOp(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy, int32_t dw,
                   int32_t dh, ImageHeader* src, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                   uint32_t code);

// Clips a stretched pair: the source rect (sx, sy, sw, sh) to `srcClip` and the destination
// rect (dx, dy, dw, dh) to `dstClip`, each moved edge moving the other side's edge in
// proportion. false when either result is empty.
bool ImgCompositeClip(int32_t dx, int32_t dy, int32_t dw, int32_t dh, const RectL* dstClip,
                      int32_t sx, int32_t sy, int32_t sw, int32_t sh, const RectL* srcClip,
                      RectL* srcOut, RectL* dstOut);

// Stores new coverage runs in the image and answers the previous pointer (null for no image).
CoverageRuns* ImgSwapCoverage(ImageHeader* image, CoverageRuns* runs);

// 1 when some pixel of the area is non-zero in both mask images, each placed at its rect.
int ImgRegionsOverlap(ImageHeader* a, const RectL* aRect, ImageHeader* b, const RectL* bRect,
                      const RectL* area);
