#include "raster/convert/convert.h"

#include <algorithm>

#include "raster/cache/tile.h"
#include "raster/cache/tile_iter.h"
#include "raster/composite/composite.h"
#include "raster/convert/diffuse_rows.h"
#include "raster/convert/tile_pairs.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/progress.h"
#include "raster/rect.h"

namespace {

// Pairs that go to the compositor for the whole rect in one call: those whose tile conversion is
// the compositor's in every dither mode (same-class copies, RGB and grey into each other, 1 bit
// into RGB, grey and Lab, Lab into 1 bit, paletted into Lab). Their copies share aligned tiles
// and report progress by the compositor's walk; every other pair is walked tile by tile.
constexpr bool kWholeCompositor[CONV_CLASSES][CONV_CLASSES] = {
    // destination: RGB, CMYK, grey, bits, pal8, Lab, pal<8       source:
    {true, false, true, false, false, false, false},   // RGB
    {false, true, false, false, false, false, false},  // CMYK
    {true, false, true, false, false, false, false},   // grey, mask
    {true, false, true, true, false, true, false},     // 1 bit
    {false, false, false, false, false, true, false},  // paletted, 8 bits
    {false, false, false, true, false, true, false},   // Lab
    {false, false, false, false, false, true, false},  // paletted, 1 or 4 bits
};

using DiffuseRectFn = int (*)(DrawContext*, ImageHeader*, int32_t, int32_t, int32_t, int32_t,
                              ImageHeader*, int32_t, int32_t);

// The whole-rect diffusions of dither mode 2, so that the error crosses tile boundaries: RGB,
// grey and 8-bit paletted sources into 1 bit and into 8-bit palettes; rows by source, columns by
// destination as above.
constexpr DiffuseRectFn kWholeDiffusion[CONV_CLASSES][CONV_CLASSES] = {
    {nullptr, nullptr, nullptr, ImgDiffuseRectRgbToBits, ImgDiffuseRectRgbToPal},    // RGB
    {},                                                                              // CMYK
    {nullptr, nullptr, nullptr, ImgDiffuseRectGrayToBits, ImgDiffuseRectGrayToPal},  // grey
    {},                                                                              // 1 bit
    {nullptr, nullptr, nullptr, ImgDiffuseRectPalToBits, ImgDiffuseRectPalToPal},    // pal8
    {},                                                                              // Lab
    {},                                                                              // pal<8
};

// The walk over pairs of tiles, each common area converted by the pair's tile converter.
int WalkTiles(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy, ImageHeader* src,
              int32_t sx, int32_t sy, int32_t width, int32_t height) {
  const int32_t ox = sx - dx, oy = sy - dy;
  return ForEachTilePair(ctx, dst, RectOfBox(dx, dy, width, height), src, ox, oy, TileLockForRead,
                         [&](TileRec* dstTile, TileRec* srcTile, const RectL& common) {
                           return ImgConvertTile(
                               ctx, dst, dstTile, common.x0 - ox - dstTile->rect.x0,
                               common.bottom - oy - dstTile->rect.bottom, src, srcTile,
                               common.x0 - srcTile->rect.x0, common.bottom - srcTile->rect.bottom,
                               RectWidth(common), RectHeight(common));
                         });
}

}  // namespace

int32_t ImgTypeIndex(int32_t type, int32_t bitsPerPixel) {
  switch (type) {
    case IMG_RGB24:
      return CONV_RGB;
    case IMG_CMYK32:
      return CONV_CMYK;
    case IMG_GRAY8:
    case IMG_MASK8:
      return CONV_GRAY;
    case IMG_BITS1:
      return CONV_BITS;
    case IMG_PALETTED:
      if (bitsPerPixel == 8) return CONV_PAL8;
      return bitsPerPixel == 1 || bitsPerPixel == 4 ? CONV_PAL_LOW : -1;
    case IMG_LAB24:
      return CONV_LAB;
    default:
      return -1;
  }
}

int ImgConvertCopy(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy, ImageHeader* src,
                   int32_t sx, int32_t sy, int32_t width, int32_t height) {
  // The context lends its progress and resampling; a conversion copies whatever its opacity.
  DrawContext opaque;
  if (ctx) {
    opaque = *ctx;
    opaque.opacity = 255;
  }
  return ImgComposite(ctx ? &opaque : nullptr, dst, dx, dy, width, height, nullptr, src, sx, sy,
                      width, height, nullptr, COMP_PLAIN);
}

int ImgConvert(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy, ImageHeader* src,
               int32_t sx, int32_t sy, int32_t width, int32_t height) {
  if (!dst || !src) return 0;
  const int32_t from = ImgTypeIndex(src->type, src->bitsPerPixel);
  const int32_t to = ImgTypeIndex(dst->type, dst->bitsPerPixel);
  if (from < 0 || to < 0) return 0;
  if (kWholeCompositor[from][to]) {
    return ImgConvertCopy(ctx, dst, dx, dy, src, sx, sy, width, height);
  }
  if (width <= 0 || height <= 0) return 1;
  if (src == dst) {
    // Reading pixels this conversion has already written would spread them.
    ImageHeader* copy = ImgDuplicate(src);
    if (!copy) return 0;
    const int ok = ImgConvert(ctx, dst, dx, dy, copy, sx, sy, width, height);
    ImgFree(copy);
    return ok;
  }
  const DiffuseRectFn whole = ctx && ctx->ditherMode == 2 ? kWholeDiffusion[from][to] : nullptr;
  if (whole) return whole(ctx, dst, dx, dy, width, height, src, sx, sy);
  return WalkTiles(ctx, dst, dx, dy, src, sx, sy, width, height);
}
