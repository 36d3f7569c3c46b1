// Rectangle and channel transfer between images and the caller's buffers: reading a rect into a
// buffer, writing a buffer into a rect (directly, or through the compositor when masks,
// transparency or a merge mode apply), exchanging pixels together with a mask byte in one
// interleaved buffer, writing one channel of a colour image, and copying a channel to or from a
// grey image. Buffers hold rows of pixels in the image's own layout, row 0 at the rect's row y
// and rows going upwards, unless said otherwise. All of them clip to the image and work tile by
// tile; a failed lock ends the call with 0 and leaves the rows already copied.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

struct ImgReadRequest {
  ImageHeader* image;
  int32_t x, y, width, height;
  uint8_t* buffer;
};

// Copies the rect into the buffer, whose rows are ((bits x requested width + 7) >> 3) bytes
// rounded up to a multiple of 4 apart. The rect is cut to the image first: a negative x or y
// moves the buffer start on by the pixels or rows left out (for 1- and 4-bit pixels the first
// one may then start inside a byte). 1, or 0 for a missing image or buffer, a type without a
// reader (24-bit RGB and Lab, 32-bit CMYK, 8-bit grey and masks, 1 bit, paletted) or a failed
// lock.
int ImgReadRect(const ImgReadRequest* request);

// Writes the buffer (rows `stride` bytes apart) into the rect at (x, y). Directly when the rect
// fits, nothing restricts the image (the transparency record is left out by COMP_IGNORE_-
// TRANSPARENCY or has no runs, the mask image is left out by COMP_IGNORE_MASK or missing; 1- and
// 4-bit paletted images count as unrestricted) and the flag word's low 16 bits are 0; otherwise
// through the compositor with the flag word, the buffer wrapped as an image of the same type.
// 0 for a missing image, a width or height below 1, or a negative x or y.
int ImgWriteRect(ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                 int32_t stride, const uint8_t* buffer, uint32_t flags);

// Interleaved buffers: each pixel's bytes followed by one mask byte. The flipped form has RGB as
// red, green, blue, CMYK inverted (255 - v), and its rows top-down (buffer row 0 is row
// bufferHeight - 1 of the area). Every pixel (X, Y) of the image inside `rect` whose mask point
// (X - maskX, Y - maskY) lies in the mask image is exchanged with buffer column X - bufferX of
// row Y - bufferY; pixels that fall outside the buffer (its height and stride) are left. 0 unless
// the image has 1, 3 or 4 bytes a pixel and image, mask and buffer are given.
int ImgReadRectWithAlpha(uint8_t* buffer, int32_t stride, int32_t bufferHeight, int32_t bufferX,
                         int32_t bufferY, ImageHeader* image, ImageHeader* mask, int32_t maskX,
                         int32_t maskY, const RectL* rect, int flipped);
int ImgWriteRectWithAlpha(ImageHeader* image, const RectL* rect, ImageHeader* mask,
                          const uint8_t* buffer, int32_t stride, int32_t bufferHeight,
                          int32_t bufferX, int32_t bufferY, int32_t maskX, int32_t maskY,
                          int flipped);

struct ImgChannelRequest {
  ImageHeader* image;
  int32_t x, y, width, height;
  int32_t stride;
  const uint8_t* buffer;
  int32_t channel;  // byte of the pixel, from 0
};

// Writes the buffer's bytes (one a pixel) into one channel of a 24- or 32-bit image, through the
// image's transparency record and mask image (a partial coverage a mixes p(channel, 255 - a) +
// p(a, byte) by the product table). 0 for another type, a channel not below the bytes a pixel,
// a missing image or buffer, or a failed walk.
int ImgPutChannel(const ImgChannelRequest* request);

// One channel of an RGB, CMYK or Lab rect into a grey image and back (a CMYK channel inverted
// when `invert` is set), through the compositor: 0 when an image is missing or of the wrong type
// or either rect (position + size) does not fit inside its image.
int ImgChannelToGray(DrawContext* ctx, ImageHeader* grey, int32_t x, int32_t y, int32_t width,
                     int32_t height, ImageHeader* color, int32_t cx, int32_t cy, int32_t channel,
                     int invert);
int ImgGrayToChannel(DrawContext* ctx, ImageHeader* color, int32_t cx, int32_t cy, int32_t width,
                     int32_t height, ImageHeader* grey, int32_t x, int32_t y, int32_t channel,
                     int invert);
