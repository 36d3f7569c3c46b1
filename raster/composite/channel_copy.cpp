/*
 * Builds a flag word for each request and leaves the pixel work to ImgComposite, so clipping, the
 * context's opacity and the result come from there. The two copies are mirror images: the colour
 * side of the channel word carries the channel, the grey side 0. The mask merge changes the image
 * in place, with one composite per channel.
 */
#include "raster/composite/channel_copy.h"

#include "raster/composite/composite.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"

namespace {

// A plain copy, or for CMYK with `invert` the inverted source, of the channels given.
uint32_t ChannelFlags(const ImageHeader* color, int invert, int32_t srcChannel,
                      int32_t dstChannel) {
  // The colour image's type decides in both directions, whether it is read or written.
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

int ImgChannelExtract(DrawContext* ctx, ImageHeader* image, ImageHeader* mask, int flag) {
  // A null mask must stop here: ImgComposite takes a null source to mean the destination itself.
  if (!image || !mask) return 0;
  int channels = 0;
  switch (image->type) {
    case IMG_RGB24:
    case IMG_LAB24: channels = 3; break;
    case IMG_CMYK32: channels = 4; break;
    case IMG_GRAY8: channels = 1; break;
    default: return 0;
  }
  // CMYK reverses the flag: 0 divides there but multiplies for the other types.
  const bool divide = image->type == IMG_CMYK32 ? !flag : flag != 0;
  const uint32_t code = COMP_PLAIN | uint32_t(divide ? MERGE_DIVIDE : MERGE_MULTIPLY);
  for (int32_t channel = channels - 1; channel >= 0; --channel) {
    const uint32_t word = channels == 1 ? code : code | CompChannelWord(0, channel);
    // A failure at CMYK channel 1 returns 0 with channels 3 and 2 already merged.
    if (!ImgComposite(ctx, image, 0, 0, image->width, image->height, nullptr, mask, 0, 0,
                      mask->width, mask->height, nullptr, word))
      return 0;
  }
  return 1;
}
