#include "raster/composite/channel_copy.h"

#include "raster/composite/composite.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"

namespace {

// A plain copy, or for CMYK with `invert` the inverted source, of the channels given.
uint32_t ChannelFlags(const ImageHeader* color, int invert, int32_t srcChannel,
                      int32_t dstChannel) {
  const bool inverted = invert && color && color->type == IMG_CMYK32;
  return COMP_PLAIN | uint32_t(inverted ? MERGE_INVERTED_SOURCE : MERGE_NORMAL) |
         CompChannelWord(srcChannel, dstChannel);
}

}  // namespace

int ImgChannelIntoGray(DrawContext* ctx, ImageHeader* grey, int32_t x, int32_t y, int32_t width,
                       int32_t height, ImageHeader* color, int32_t sx, int32_t sy,
                       int32_t channel, int invert) {
  return ImgComposite(ctx, grey, x, y, width, height, nullptr, color, sx, sy, width, height,
                      nullptr, ChannelFlags(color, invert, channel, 0));
}

int ImgGrayIntoChannel(DrawContext* ctx, ImageHeader* color, int32_t x, int32_t y, int32_t width,
                       int32_t height, ImageHeader* grey, int32_t sx, int32_t sy,
                       int32_t channel, int invert) {
  return ImgComposite(ctx, color, x, y, width, height, nullptr, grey, sx, sy, width, height,
                      nullptr, ChannelFlags(color, invert, 0, channel));
}
