/*
 * Reads single pixels from tiled images and turns them into colour records. ImgGetPixel checks the
 * bounds and picks a reader by image type; the readers all go through ReadPixelBytes, which locks
 * the tile, copies the bytes and unlocks it again. The typed, byte and bit readers check no bounds
 * themselves, so their callers must. The context functions pass on the current point as image
 * coordinates.
 */
#include "raster/pixel.h"

#include <cstring>

#include "raster/cache/tile.h"
#include "raster/composite/compositor_rec.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/palettes/palette.h"

namespace {

// With count 0 the bytes may be null and the colour stays black.
void SetColor(ColorRec* out, int16_t model, const uint8_t* bytes, int count) {
  *out = ClrPlain(model, 0, 0, 0, 0);
  if (count > 0) std::memcpy(out->comp, bytes, static_cast<size_t>(count));
}

// Copies `count` bytes of the pixel holding (x, y) (for 1-bit images its byte) under a read
// lock; a tile held as one colour gives that colour's bytes. False when there is no tile or the
// lock or the data fails.
bool ReadPixelBytes(const ImageHeader* image, int32_t x, int32_t y, uint8_t* bytes, int count) {
  TileRec* tile = ImgTileAt(image, x, y);
  if (!tile || !TileLockReadSolid(tile)) return false;
  // Tile rows count up from the rect's bottom edge: in a tile with bottom 256, y = 300 is row 44.
  const uint8_t* at = TilePixelAddress(image, tile, x - tile->rect.x0, y - tile->rect.bottom);
  uint8_t solid[4];
  if (!at && CompSolidPixel(tile, image->bitsPerPixel == 1 ? 1 : 8, solid)) at = solid;
  // Copied while the lock is held; after the unlock the address is only compared with null.
  if (at) std::memcpy(bytes, at, static_cast<size_t>(count));
  TileUnlock(tile);
  return at != nullptr;
}

bool ReadByte(const ImageHeader* image, int32_t x, int32_t y, uint8_t* value) {
  return ReadPixelBytes(image, x, y, value, 1);
}

// The leftmost pixel is the highest bit: x = 10 gives 10 & 7 = 2, so the mask is 0x80 >> 2 = 0x20.
// On failure the flag stays unwritten, so callers test the answer first.
bool ReadBit(const ImageHeader* image, int32_t x, int32_t y, bool* set) {
  uint8_t byte;
  if (!ReadByte(image, x, y, &byte)) return false;
  *set = (byte & (0x80 >> (x & 7))) != 0;
  return true;
}

int ReadTyped(ColorRec* out, const ImageHeader* image, int32_t x, int32_t y, int16_t model,
              int count) {
  // Room for four bytes, the CMYK case, so count must not exceed 4.
  uint8_t bytes[4];
  if (!ReadPixelBytes(image, x, y, bytes, count)) return 0;
  SetColor(out, model, bytes, count);
  return 1;
}

void SetGray(ColorRec* out, uint8_t level) {
  const uint8_t bgr[3] = {level, level, level};
  SetColor(out, CLR_RGB, bgr, 3);
}

int ReadPaletted(ColorRec* out, const ImageHeader* image, int32_t x, int32_t y) {
  int index;
  if (image->bitsPerPixel == 1) {
    bool set;
    if (!ReadBit(image, x, y, &set)) return 0;
    index = set ? 1 : 0;
  } else if (image->bitsPerPixel == 8) {
    uint8_t byte;
    if (!ReadByte(image, x, y, &byte)) return 0;
    index = byte;
  } else {
    return 0;
  }
  int red, green, blue;
  // out is first written after this test, so a failure at any step leaves the caller's colour
  // alone.
  if (!PalGetEntry(image->palette, &red, &green, &blue, index)) return 0;
  const uint8_t bgr[3] = {static_cast<uint8_t>(blue), static_cast<uint8_t>(green),
                          static_cast<uint8_t>(red)};
  SetColor(out, CLR_RGB, bgr, 3);
  return 1;
}

}  // namespace

int ImgGetPixel(ColorRec* out, const ImageHeader* image, int32_t x, int32_t y) {
  // A null image is treated like a point outside: out becomes black.
  if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) {
    SetColor(out, CLR_RGB, nullptr, 0);
    return 0;
  }
  switch (image->type) {
    case IMG_RGB24:
      return ImgGetPixelRgb(out, image, x, y);
    case IMG_CMYK32:
      return ImgGetPixelCmyk(out, image, x, y);
    case IMG_LAB24:
      return ImgGetPixelLab(out, image, x, y);
    case IMG_GRAY8:
    case IMG_MASK8: {
      uint8_t level;
      if (!ReadByte(image, x, y, &level)) return 0;
      SetGray(out, level);
      return 1;
    }
    case IMG_BITS1: {
      bool set;
      if (!ReadBit(image, x, y, &set)) return 0;
      SetGray(out, set ? 255 : 0);
      return 1;
    }
    case IMG_PALETTED:
      return ReadPaletted(out, image, x, y);
    default:
      return 1;
  }
}

int ImgGetPixelRgb(ColorRec* out, const ImageHeader* image, int32_t x, int32_t y) {
  return ReadTyped(out, image, x, y, CLR_RGB, 3);
}

int ImgGetPixelLab(ColorRec* out, const ImageHeader* image, int32_t x, int32_t y) {
  return ReadTyped(out, image, x, y, CLR_LAB_OFFSET, 3);
}

int ImgGetPixelCmyk(ColorRec* out, const ImageHeader* image, int32_t x, int32_t y) {
  return ReadTyped(out, image, x, y, CLR_CMYK, 4);
}

int ImgGetByte(const ImageHeader* image, int32_t x, int32_t y) {
  uint8_t value;
  // A failed read and a stored 0 look the same to the caller.
  return ReadByte(image, x, y, &value) ? value : 0;
}

int ImgGetBit(const ImageHeader* image, int32_t x, int32_t y) {
  bool set;
  // The order matters: the flag has a value only when ReadBit succeeded.
  return ReadBit(image, x, y, &set) && set;
}

int CtxGetCurrentPixel(ColorRec* out, const DrawContext* ctx, const ImageHeader* image) {
  if (!ctx) {
    out->model = CLR_NONE;
    return 0;
  }
  return ImgGetPixel(out, image, ctx->currentPoint.x, ctx->currentPoint.y);
}

int CtxGetPixelAt(ColorRec* out, DrawContext* ctx, const ImageHeader* image, int32_t deviceX,
                  int32_t deviceY) {
  // Set first, so that a failure which leaves the colour alone still hands back a record marked as
  // having none.
  out->model = CLR_NONE;
  const POINT device = {deviceX, deviceY};
  // This moves the context's current point, and it stays moved after the return. The pixel is then
  // read at that point, not at the device coordinates.
  if (!CtxSetCurrentPoint(ctx, &device)) return 0;
  return ImgGetPixel(out, image, ctx->currentPoint.x, ctx->currentPoint.y);
}
