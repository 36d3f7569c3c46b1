/*
 * Moves pixels between images and caller buffers, cutting each request into parts that lie on one
 * locked tile. Reads pick a row reader by image type; writes either copy straight into the tiles
 * through WritePart or wrap the buffer as an image for the compositor. The two mask-byte transfers
 * share the walk in EachInterleaved and differ in their lock and per-pixel step, while
 * ImgPutChannel hands PutChannelRun to the region walk. Tile loops finish with TileIterEnd, whose
 * result is part of the return value. Nothing is kept between calls.
 */
#include "raster/transfer.h"

#include <algorithm>
#include <cstring>

#include "raster/cache/tile.h"
#include "raster/cache/tile_iter.h"
#include "raster/composite/channel_copy.h"
#include "raster/composite/composite.h"
#include "raster/composite/region_walk.h"
#include "raster/image.h"
#include "raster/kernels/bit_rows.h"
#include "raster/kernels/pal_rows.h"
#include "raster/kernels/product_table.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/row_access.h"

namespace {

int64_t BufferRowBytes(int32_t bits, int32_t width) { return ImgRowBytesFor(width, bits); }

// Copies the rows of `part` (image coordinates, inside the locked tile) from the buffer of the
// rect whose lowest-left pixel is (x, y).
void WritePart(const ImageHeader* image, TileRec* tile, const RectL& part, int32_t x, int32_t y,
               int32_t stride, const uint8_t* buffer) {
  // Both offsets are counted in bits so that one formula serves all depths. At 24 bits with x =
  // 100, part.x0 = 150 and a tile starting at 144, `from` is 1200 bits (byte 150) and `to` is 144
  // bits (byte 18).
  const int32_t bits = image->bitsPerPixel, n = RectWidth(part);
  const int64_t from = int64_t{part.x0 - x} * bits, to = int64_t{part.x0 - tile->rect.x0} * bits;
  for (int32_t row = part.bottom; row <= part.top; ++row) {
    // Buffer row 0 belongs to the request's lowest row y, whichever tile the part lies on.
    const uint8_t* src = buffer + int64_t{row - y} * stride;
    uint8_t* dst = TileRowAddress(tile, row);
    if (bits == 1) {
      BitsCopyRow(dst, int(to), src, int(from), n);
    } else if (bits == 4) {
      // A 4-bit offset is a multiple of 4, so the low three bits are 0 or 4 and the division names
      // the first or second pixel of the byte. Both sides use the image's own palette.
      ImgCopyRow4(dst + (to >> 3), int(to & 7) / 4, image->palette, src + (from >> 3),
                  int(from & 7) / 4, image->palette, n);
    } else {
      // From 8 bits up the offsets are whole bytes, so the shifts drop nothing.
      std::memcpy(dst + (to >> 3), src + (from >> 3), size_t(int64_t{n} * bits / 8));
    }
  }
}

bool LowPaletted(const ImageHeader* image) {
  return image->type == IMG_PALETTED && (image->bitsPerPixel == 1 || image->bitsPerPixel == 4);
}

// Nothing restricts a direct copy: no transparency record with runs and no mask image apply.
bool Unrestricted(const ImageHeader* image, uint32_t flags) {
  if (LowPaletted(image)) return true;
  const bool record =
      !(flags & COMP_IGNORE_TRANSPARENCY) && image->transparency && image->transparency->runs;
  const bool mask = !(flags & COMP_IGNORE_MASK) && image->mask;
  return !record && !mask;
}

// The buffer wrapped as an image of the target's type (8-bit paletted over its palette) and
// composited onto (x, y).
int WriteThroughCompositor(ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t stride, const uint8_t* buffer, uint32_t flags) {
  // The wrapper takes a writable pointer; it serves below as the source of the composite.
  void* pixels = const_cast<uint8_t*>(buffer);
  ImageHeader* wrapper =
      image->type == IMG_PALETTED
          ? ImgWrapBufferPaletted(image->palette, width, height, 8, 1, 0, 0, pixels)
          : ImgWrapBuffer(image->type, width, height, 0, 0, pixels);
  if (!wrapper) return 0;
  // The wrapper was created without knowing the caller's row spacing, so the stride has to be set
  // before the compositor reads a second row.
  ImgSetRowBytes(wrapper, stride);
  const int ok = ImgComposite(nullptr, image, x, y, width, height, nullptr, wrapper, 0, 0, width,
                              height, nullptr, flags);
  ImgFree(wrapper);
  return ok;
}

// Bytes of a pixel in the interleaved form, before its mask byte; 0 for other depths.
int32_t InterleavedBytes(const ImageHeader* image) {
  const int32_t bits = image->bitsPerPixel;
  return bits == 8 || bits == 24 || bits == 32 ? bits / 8 : 0;
}

// One pixel between the image's layout and the interleaved one (the same both ways).
void SwapPixel(uint8_t* to, const uint8_t* from, int32_t type, int32_t n, bool flipped) {
  // Reversing three bytes and taking 255 - v each undo themselves (255 - (255 - 40) = 40), which
  // lets reads and writes share this. The two pixels must not overlap, because to[0] is written
  // before from[0] is read. Lab pixels keep their byte order even when flipped.
  if (flipped && type == IMG_RGB24) {
    to[0] = from[2], to[1] = from[1], to[2] = from[0];
  } else if (flipped && type == IMG_CMYK32) {
    for (int k = 0; k < 4; ++k) to[k] = uint8_t(255 - from[k]);
  } else {
    std::memcpy(to, from, size_t(n));
  }
}

// Walks the pixels of `rect` that the mask image and the buffer both cover, image and mask tiles
// locked by `lock`, and calls each(pixel, mask byte, interleaved pixel) for each.
template <typename Each>
int EachInterleaved(ImageHeader* image, const RectL* rect, ImageHeader* mask, int32_t maskX,
                    int32_t maskY, uint8_t* buffer, int32_t stride, int32_t bufferHeight,
                    int32_t bufferX, int32_t bufferY, bool flipped, TileLockFn lock, Each each) {
  const int32_t n = InterleavedBytes(image);
  if (!n || !mask || mask->bitsPerPixel != 8 || !buffer || !rect || stride <= 0) return 0;
  // The mask's lower-left pixel sits at (maskX, maskY) of the image, so all three areas can be cut
  // in image coordinates.
  const RectL maskArea = RectOfBox(maskX, maskY, mask->width, mask->height);
  // The buffer's width comes from its stride: with n = 3, strides of 40 and 42 both give 10
  // pixels. Padding of n + 1 bytes or more counts as further columns, so `rect` has to end before
  // it.
  const RectL bufferArea = RectOfBox(bufferX, bufferY, stride / (n + 1), bufferHeight);
  RectL area;
  // With no common area there is nothing to exchange, which counts as success.
  if (!RectIntersect(&area, rect, &maskArea) || !RectIntersect(&area, &area, &bufferArea)) {
    return 1;
  }
  TileIter pixels;
  int ok = 1;
  for (TileRec* tile = TileIterFirstFn(&pixels, image, &area, lock); ok && tile;
       tile = TileIterNext(&pixels)) {
    // The tiles of image and mask need not line up. The part on the current image tile is
    // therefore shifted into mask coordinates and walked again over the mask's tiles, with one
    // tile of each locked at a time.
    RectL part = pixels.currentRect;
    RectOffset(&part, -maskX, -maskY);
    TileIter masks;
    for (TileRec* m = TileIterFirstFn(&masks, mask, &part, lock); m; m = TileIterNext(&masks)) {
      const RectL& at = masks.currentRect;
      for (int32_t my = at.bottom; my <= at.top; ++my) {
        const int32_t y = my + maskY;
        // Flipped buffers start with the highest row: with bufferHeight 10 and bufferY 5, y = 5
        // goes to row 9 and y = 14 to row 0.
        const int32_t row = flipped ? bufferHeight - 1 - (y - bufferY) : y - bufferY;
        uint8_t* out = buffer + int64_t{row} * stride;
        uint8_t* maskRow = TileRowAddress(m, my);
        uint8_t* pixelRow = TileRowAddress(tile, y);
        for (int32_t mx = at.x0; mx <= at.x1; ++mx) {
          const int32_t x = mx + maskX;
          // The three pointers advance differently: n bytes in the image, one in the mask and n +
          // 1 in the buffer, whose last byte of each pixel is the mask byte.
          each(pixelRow + int64_t{x - tile->rect.x0} * n, maskRow + (mx - m->rect.x0),
               out + int64_t{x - bufferX} * (n + 1));
        }
      }
    }
    // Carries a failure of the mask walk out to the image loop, which then stops.
    ok = TileIterEnd(&masks);
  }
  // TileIterEnd stands first so that it also runs when ok is already 0; the other order would skip
  // it.
  return TileIterEnd(&pixels) && ok;
}

// The channel request's run operation: each byte into the channel, through the coverage.
struct ChannelRun {
  ImageHeader* image;
  // Changes from tile to tile; ImgPutChannel sets it before each walk, and the other members stay
  // fixed for the whole request.
  TileRec* tile;
  const uint8_t* buffer;  // the byte of the request's first pixel
  int32_t x, y;           // that pixel's place
  int32_t stride;
  int32_t channel;
};

// Called by the region walk for a run of pixels on one row of the current tile. x and y are image
// coordinates, and the coverage rows are indexed from the start of the run.
int PutChannelRun(void* context, int32_t x, int32_t y, int32_t count,
                  const KernelCoverage* coverage) {
  const auto* c = static_cast<const ChannelRun*>(context);
  const int32_t n = ImgBytesPerPixel(c->image->type);
  // Points at the channel's byte in the first pixel: with n = 3, x = 146, a tile starting at 144
  // and channel 2, that is byte 2 * 3 + 2 = 8 of the row.
  uint8_t* px = TileRowAddress(c->tile, y) + int64_t{x - c->tile->rect.x0} * n + c->channel;
  const uint8_t* in = c->buffer + int64_t{y - c->y} * c->stride + (x - c->x);
  const uint8_t* row0 = coverage ? coverage->row0 : nullptr;
  const uint8_t* row1 = coverage ? coverage->row1 : nullptr;
  const uint8_t* p = g_productTable;
  // Stepping by n leaves the pixel's other channels untouched.
  for (int32_t i = 0; i < count; ++i, px += n) {
    // Without a first coverage row the run is fully covered and the bytes are stored as they are.
    if (!row0) {
      *px = in[i];
      continue;
    }
    // The table is laid out as 256 rows of 256 entries, so the pair 128 and 64 is found at 128 *
    // 256 + 64 = 32832. A second coverage row reduces the first before the channel is mixed.
    const uint8_t a = row1 ? p[row0[i] * 256 + row1[i]] : row0[i];
    *px = uint8_t(p[*px * 256 + (255 - a)] + p[a * 256 + in[i]]);
  }
  return 1;
}

bool IsColor(const ImageHeader* image) {
  return image &&
         (image->type == IMG_RGB24 || image->type == IMG_CMYK32 || image->type == IMG_LAB24);
}

bool IsGrey(const ImageHeader* image) { return image && image->type == IMG_GRAY8; }

// A grey and a colour image of the channel copies, with both rects inside their images.
bool ChannelPairFits(const ImageHeader* grey, int32_t x, int32_t y, const ImageHeader* color,
                     int32_t cx, int32_t cy, int32_t width, int32_t height) {
  // The type tests come first because they also refuse null, so the bounds test gets two existing
  // images.
  return IsGrey(grey) && IsColor(color) &&
         ImgRectsInBounds(grey, x, y, color, cx, cy, width, height);
}

}  // namespace

int ImgReadRect(const ImgReadRequest* request) {
  if (!request || !request->image || !request->buffer) return 0;
  ImageHeader* image = request->image;
  const int32_t bits = image->bitsPerPixel;
  // Taken from the requested width, before any clipping, so a cut rect still lands on the row
  // spacing the caller laid out.
  const int64_t stride = BufferRowBytes(bits, request->width);
  if (stride < 0) return 0;
  int32_t x = request->x, y = request->y;
  int64_t width = request->width, height = request->height;
  // Pixels and rows left of and below the image move the buffer start.
  const int64_t skipX = x < 0 ? -int64_t{x} : 0, skipY = y < 0 ? -int64_t{y} : 0;
  // With 4-bit pixels and x = -3 this is 12 bits: the buffer moves on one byte and `bit` keeps the
  // remaining 4.
  const int64_t skipBits = skipX * bits;
  uint8_t* buffer = request->buffer + skipY * stride + (skipBits >> 3);
  const int32_t bit = int32_t(skipBits & 7);
  x = int32_t(x + skipX);
  y = int32_t(y + skipY);
  // x is already 0 or more here. For x = -10, width 100 and an image 50 wide, min(90, 50) leaves
  // 50 pixels.
  width = std::min(width - skipX, int64_t{image->width} - x);
  height = std::min(height - skipY, int64_t{image->height} - y);
  // A rect wholly outside the image succeeds and leaves the buffer untouched.
  if (width <= 0 || height <= 0) return 1;
  const int32_t w = int32_t(width), h = int32_t(height), s = int32_t(stride);
  switch (image->type) {
    case IMG_RGB24:
    case IMG_LAB24:
      return ImgReadRectRgb(image, x, y, w, h, s, buffer);
    case IMG_CMYK32:
      return ImgReadRectCmyk(image, x, y, w, h, s, buffer);
    case IMG_GRAY8:
    case IMG_MASK8:
      return ImgReadRectBytes(image, x, y, w, h, s, buffer);
    case IMG_BITS1:
      return ImgReadRectBits(image, x, y, w, h, s, bit, buffer);
    case IMG_PALETTED:
      // This reader takes its start within the byte in pixels, not bits: bit 4 at 4 bits a pixel
      // is pixel 1.
      return ImgReadRectPaletted(image, x, y, w, h, s, bit / bits, buffer);
    default:
      return 0;
  }
}

int ImgWriteRect(ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                 int32_t stride, const uint8_t* buffer, uint32_t flags) {
  if (!image || !buffer || width < 1 || height < 1 || x < 0 || y < 0) return 0;
  // Summed in 64 bits, so a large x plus width cannot wrap round and seem to fit.
  const bool fits = int64_t{x} + width <= image->width && int64_t{y} + height <= image->height;
  if (!fits || !Unrestricted(image, flags) || (flags & 0xFFFF) != 0) {
    return WriteThroughCompositor(image, x, y, width, height, stride, buffer, flags);
  }
  const RectL rect = RectOfBox(x, y, width, height);
  // A strip is one tile over the whole image, so it is locked directly and no iterator is needed.
  if (ImgIsStrip(image)) {
    // A header made over no buffer has no pixels to take the rows.
    if (!image->tileRows) return 0;
    TileRec* strip = &image->tileRows[0][0];
    if (!TileLockForWrite(strip)) return 0;
    WritePart(image, strip, rect, x, y, stride, buffer);
    return TileUnlock(strip);
  }
  TileIter iter;
  for (TileRec* tile = TileIterFirst(&iter, image, &rect, 0); tile; tile = TileIterNext(&iter)) {
    // currentRect is the share of the rect on this tile, while x and y stay those of the request
    // so that WritePart finds the matching buffer bytes.
    WritePart(image, tile, iter.currentRect, x, y, stride, buffer);
  }
  // The loop ends in the same way after the last tile and after a failed lock; this result tells
  // them apart.
  return TileIterEnd(&iter);
}

int ImgReadRectWithAlpha(uint8_t* buffer, int32_t stride, int32_t bufferHeight, int32_t bufferX,
                         int32_t bufferY, ImageHeader* image, ImageHeader* mask, int32_t maskX,
                         int32_t maskY, const RectL* rect, int flipped) {
  if (!image) return 0;
  const int32_t n = InterleavedBytes(image), type = image->type;
  // Image and mask are both only read here, hence the read lock for both.
  return EachInterleaved(image, rect, mask, maskX, maskY, buffer, stride, bufferHeight, bufferX,
                         bufferY, flipped, TileLockForRead,
                         [&](const uint8_t* pixel, const uint8_t* maskByte, uint8_t* out) {
                           SwapPixel(out, pixel, type, n, flipped);
                           out[n] = *maskByte;
                         });
}

int ImgWriteRectWithAlpha(ImageHeader* image, const RectL* rect, ImageHeader* mask,
                          const uint8_t* buffer, int32_t stride, int32_t bufferHeight,
                          int32_t bufferX, int32_t bufferY, int32_t maskX, int32_t maskY,
                          int flipped) {
  if (!image) return 0;
  const int32_t n = InterleavedBytes(image), type = image->type;
  // The shared walk wants a writable buffer, but the lambda takes its bytes as const. The mask
  // receives bytes as well, so both images are locked for writing.
  return EachInterleaved(image, rect, mask, maskX, maskY, const_cast<uint8_t*>(buffer), stride,
                         bufferHeight, bufferX, bufferY, flipped, TileLockForWrite,
                         [&](uint8_t* pixel, uint8_t* maskByte, const uint8_t* in) {
                           SwapPixel(pixel, in, type, n, flipped);
                           *maskByte = in[n];
                         });
}

int ImgPutChannel(const ImgChannelRequest* request) {
  if (!request || !request->image || !request->buffer) return 0;
  ImageHeader* image = request->image;
  const int32_t n = ImgBytesPerPixel(image->type);
  if ((n != 3 && n != 4) || request->channel < 0 || request->channel >= n) return 0;
  // Pixels and rows left of and below the image move the buffer start, a byte or a row each.
  const int32_t skipX = std::max(0, -request->x), skipY = std::max(0, -request->y);
  const uint8_t* buffer = request->buffer + int64_t{skipY} * request->stride + skipX;
  RectL all, rect;
  RectOfImage(&all, image);
  // The skipped pixels also come off the size, so the far edges stay in place: x = -4 with width
  // 10 becomes 6 pixels from 0.
  const RectL want = RectOfBox(request->x + skipX, request->y + skipY, request->width - skipX,
                               request->height - skipY);
  if (!RectIntersect(&rect, &want, &all)) return 1;
  // After the skip, rect.x0 and rect.bottom are the place of the first byte of `buffer`, and
  // PutChannelRun measures from that pair.
  ChannelRun run = {image,       nullptr,         buffer,          rect.x0,
                    rect.bottom, request->stride, request->channel};
  // A row callback makes the walk hand over every row, also where no item restricts it.
  const RegionOps ops = {&run, nullptr, [](void*) {}, PutChannelRun, nullptr};
  TileIter iter;
  int ok = 1;
  for (TileRec* tile = TileIterFirst(&iter, image, &rect, 0); ok && tile;
       tile = TileIterNext(&iter)) {
    // Must precede the walk, since PutChannelRun computes its addresses from this tile.
    run.tile = tile;
    ok = ImgWalkRegion(nullptr, &ops, &iter.currentRect, nullptr, image->transparency,
                       &image->transparencyRect, image->mask, &image->maskRect, nullptr, nullptr,
                       nullptr, nullptr);
  }
  return TileIterEnd(&iter) && ok;
}

int ImgChannelToGray(DrawContext* ctx, ImageHeader* grey, int32_t x, int32_t y, int32_t width,
                     int32_t height, ImageHeader* color, int32_t cx, int32_t cy, int32_t channel,
                     int invert) {
  if (!ChannelPairFits(grey, x, y, color, cx, cy, width, height)) return 0;
  return ImgChannelIntoGray(ctx, grey, x, y, width, height, color, cx, cy, channel, invert);
}

int ImgGrayToChannel(DrawContext* ctx, ImageHeader* color, int32_t cx, int32_t cy, int32_t width,
                     int32_t height, ImageHeader* grey, int32_t x, int32_t y, int32_t channel,
                     int invert) {
  // The check takes the grey image first in both directions, although here it is the source.
  if (!ChannelPairFits(grey, x, y, color, cx, cy, width, height)) return 0;
  return ImgGrayIntoChannel(ctx, color, cx, cy, width, height, grey, x, y, channel, invert);
}
