// The tile converters: ImgConvertTile's choice of converter by the pair of types, the converters
// that reduce to 1 bit or to a palette by the dither mode, and the routes through an
// intermediate image of the area.
#include <algorithm>

#include "foundation/memory/memory.h"
#include "raster/convert/convert.h"
#include "raster/convert/diffuse_rows.h"
#include "raster/convert/dither.h"
#include "raster/convert/ordered_rows.h"
#include "raster/convert/tile_area.h"
#include "raster/convert/tile_models.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/kernels/diffuse.h"
#include "raster/kernels/pal_nearest.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/palettes/std_palettes.h"
#include "raster/progress.h"
#include "raster/rect.h"

namespace {

// One area of a tile pair, positions relative to the tiles. The converters that are not given
// an image read only its depth.
struct TilePair {
  DrawContext* ctx;
  ImageHeader* dst;
  TileRec* dstTile;
  int32_t x, y;
  ImageHeader* src;
  TileRec* srcTile;
  int32_t sx, sy;
  int32_t width, height;
  int32_t dstBits, srcBits;
};

int32_t DitherModeOf(const DrawContext* ctx) { return ctx ? ctx->ditherMode : 0; }

// Hands the area to the compositor at absolute positions.
int ThroughCompositor(const TilePair& p) {
  return ImgConvertCopy(p.ctx, p.dst, p.dstTile->rect.x0 + p.x, p.dstTile->rect.bottom + p.y, p.src,
                        p.srcTile->rect.x0 + p.sx, p.srcTile->rect.bottom + p.sy, p.width,
                        p.height);
}

// Runs a dither row over the area with a converter made for (mode, palette, kind) and, for
// mode 2, an error buffer. Declined (0, `*handled` left) when either cannot be made.
int RunDitherRow(const TilePair& p, DitherRowFn row, int32_t mode, PaletteRec* palette,
                 int32_t kind, const PaletteRec* srcPalette, int32_t* handled) {
  DitherRec* dither = ImgDitherCreate(mode, palette, kind);
  int16_t* errors = dither && mode == 2 ? ImgErrorRowAlloc(p.width) : nullptr;
  int ok = 0;
  if (dither && (mode != 2 || errors)) {
    *handled = 1;
    ok = row(p.ctx, dither, errors, p.width, p.height, TileSpot(p.dstTile, p.x, p.y, p.dstBits),
             p.dstTile->rowBytes, kind == DITHER_KIND_PALETTE ? palette : nullptr,
             TileSpotBit(p.x, p.dstBits), TileSpot(p.srcTile, p.sx, p.sy, p.srcBits),
             p.srcTile->rowBytes, srcPalette, p.dstTile->rect.x0 + p.x,
             p.dstTile->rect.bottom + p.y);
  }
  MemFree(errors);
  ImgDitherFree(dither);
  return ok;
}

// RGB, grey and 8-bit paletted sources to 1 bit: diffusion in mode 2, ordered dither with the
// mode's matrix in modes 3 to 6 (mode 3 with the mode-6 matrix); declined in other modes.
int DitherToBits(const TilePair& p, DitherRowFn diffuse, DitherRowFn ordered,
                 const PaletteRec* srcPalette, int32_t* handled) {
  const int32_t mode = DitherModeOf(p.ctx);
  if (mode < 2 || mode > 6) return 0;
  return RunDitherRow(p, mode == 2 ? diffuse : ordered, mode == 3 ? 6 : mode, nullptr,
                      DITHER_KIND_BITS, srcPalette, handled);
}

// The dither row for RGB (or grey) into a paletted destination by mode, or null.
DitherRowFn PaletteRow(int32_t mode, const ImageHeader* dst, bool grey) {
  const int32_t bits = dst->bitsPerPixel;
  const int kind = PalGetKind(dst->palette);
  auto pick = [grey](DitherRowFn rgb, DitherRowFn gray) { return grey ? gray : rgb; };
  if (mode == 6) {
    if (bits == 4) return pick(DitherRowRgbTo16Ordered, DitherRowGrayTo16Ordered);
    if (bits == 8) return pick(DitherRowRgbTo16OrderedBytes, DitherRowGrayTo16OrderedBytes);
    return nullptr;
  }
  if (mode != 2 && mode != 3) return nullptr;
  const bool diffuse = mode == 2;
  if (bits == 8 && kind == PAL_STD236) {
    return diffuse ? pick(DitherRowRgbToStdDiffuse, DitherRowGrayToStdDiffuse)
                   : pick(DitherRowRgbToStdOrdered, DitherRowGrayToStdOrdered);
  }
  if (bits == 4 && kind == PAL_STD16) {
    return diffuse ? pick(DitherRowRgbTo16Diffuse, DitherRowGrayTo16Diffuse)
                   : pick(DitherRowRgbTo16Ordered, DitherRowGrayTo16Ordered);
  }
  if (bits == 8) {
    return diffuse ? pick(DitherRowRgbToPalDiffuse, DitherRowGrayToPalDiffuse)
                   : pick(DitherRowRgbToPalOrdered, DitherRowGrayToPalOrdered);
  }
  return nullptr;
}

// The sixteen-colour dither writes indices of the standard 16 colours; an 8-bit palette holds
// other colours at those indices, so each index becomes the palette's entry nearest to its
// standard colour.
void ToNearestOfStandard16(const TilePair& p) {
  uint8_t standard[3 * PAL_STD16_COUNT];
  PalFill16(standard);
  uint8_t map[PAL_STD16_COUNT];
  bool same = true;
  for (int i = 0; i < PAL_STD16_COUNT; ++i) {
    const uint8_t* e = standard + 3 * i;
    map[i] = uint8_t(PalNearestIndex(p.dst->palette, e[2], e[1], e[0]));
    same = same && map[i] == i;
  }
  if (same) return;
  for (int32_t i = 0; i < p.height; ++i) {
    uint8_t* row = TileSpot(p.dstTile, p.x, p.y + i, 8);
    for (int32_t j = 0; j < p.width; ++j) row[j] = map[row[j] & 0x0F];
  }
}

int ToPalette(const TilePair& p, bool grey, int32_t* handled) {
  const int32_t mode = DitherModeOf(p.ctx);
  if (mode == 1) {
    *handled = 1;
    return grey ? ImgConvGrayToPalNearest(p.ctx, p.dst, p.dstTile, p.x, p.y, p.srcTile, p.sx, p.sy,
                                          p.width, p.height)
                : ImgConvRgbToPalNearest(p.ctx, p.dst, p.dstTile, p.x, p.y, p.srcTile, p.sx, p.sy,
                                         p.width, p.height);
  }
  const DitherRowFn row = PaletteRow(mode, p.dst, grey);
  if (!row) return 0;
  const int ok = RunDitherRow(p, row, mode, p.dst->palette, DITHER_KIND_PALETTE, nullptr, handled);
  if (ok && mode == 6 && p.dstBits == 8) ToNearestOfStandard16(p);
  return ok;
}

// Two steps through a strip image of the area's size and `type`: first(intermediate, its tile)
// fills it, then second(intermediate, its tile) converts it on, each in its share of a progress
// range (`part` of `total` for the first).
template <typename First, typename Second>
int ThroughImage(const TilePair& p, int32_t type, uint32_t part, uint32_t total, First first,
                 Second second) {
  ImageHeader* mid = ImgCreate(type, p.width, p.height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  if (!mid) return 0;
  TileRec* tile = &mid->tileRows[0][0];
  ProgressRange range = {};
  ImgProgressPush(&range, p.ctx, part, total);
  int ok = first(mid, tile);
  ImgProgressLastPart(&range);
  if (ok) ok = second(mid, tile);
  ImgProgressPop(&range, p.ctx);
  ImgFree(mid);
  return ok;
}

// A pair through an intermediate of `type`, its first step one of the colour-model converters
// and its second this operation on from the intermediate.
using ModelFn = int (*)(DrawContext*, TileRec*, int32_t, int32_t, TileRec*, int32_t, int32_t,
                        int32_t, int32_t);
int ThroughModel(const TilePair& p, int32_t type, uint32_t part, uint32_t total, ModelFn model) {
  return ThroughImage(
      p, type, part, total,
      [&](ImageHeader*, TileRec* tile) {
        return model(p.ctx, tile, 0, 0, p.srcTile, p.sx, p.sy, p.width, p.height);
      },
      [&](ImageHeader* mid, TileRec* tile) {
        return ImgConvertTile(p.ctx, p.dst, p.dstTile, p.x, p.y, mid, tile, 0, 0, p.width,
                              p.height);
      });
}

// 1 bit to paletted: into an RGB intermediate and on from it, both by ImgConvert.
int BitsToPalette(const TilePair& p) {
  const int32_t ax = p.dstTile->rect.x0 + p.x, ay = p.dstTile->rect.bottom + p.y;
  const int32_t asx = p.srcTile->rect.x0 + p.sx, asy = p.srcTile->rect.bottom + p.sy;
  return ThroughImage(
      p, IMG_RGB24, 1, 2,
      [&](ImageHeader* mid, TileRec*) {
        return ImgConvert(p.ctx, mid, 0, 0, p.src, asx, asy, p.width, p.height);
      },
      [&](ImageHeader* mid, TileRec*) {
        return ImgConvert(p.ctx, p.dst, ax, ay, mid, 0, 0, p.width, p.height);
      });
}

// The pair by its classes; the converters that may decline set `*handled`, the others are final.
int ConvertPair(const TilePair& p, int32_t from, int32_t to, int32_t* handled) {
  const bool toPalette = to == CONV_PAL8 || to == CONV_PAL_LOW;
  auto model = [&p](ModelFn fn) {
    return fn(p.ctx, p.dstTile, p.x, p.y, p.srcTile, p.sx, p.sy, p.width, p.height);
  };
  *handled = 1;
  switch (from) {
    case CONV_RGB:
      if (to == CONV_CMYK) return model(ImgConvRgbToCmyk);
      if (to == CONV_LAB) return model(ImgConvRgbToLab);
      *handled = 0;
      if (to == CONV_BITS) {
        return DitherToBits(p, DitherRowRgbToBitsDiffuse, DitherRowRgbToBitsOrdered, nullptr,
                            handled);
      }
      if (toPalette) return ToPalette(p, false, handled);
      return 0;
    case CONV_CMYK:
      if (to == CONV_RGB) return model(ImgConvCmykToRgb);
      if (to == CONV_GRAY) return model(ImgConvCmykToGray);
      if (to == CONV_LAB) return model(ImgConvCmykToLab);
      if (to == CONV_BITS) return ThroughModel(p, IMG_GRAY8, 3, 5, ImgConvCmykToGray);
      if (toPalette) return ThroughModel(p, IMG_RGB24, 1, 2, ImgConvCmykToRgb);
      break;
    case CONV_GRAY:
      if (to == CONV_CMYK) return model(ImgConvGrayToCmyk);
      if (to == CONV_LAB) return model(ImgConvGrayToLab);
      *handled = 0;
      if (to == CONV_BITS) {
        return DitherToBits(p, DitherRowGrayToBitsDiffuse, DitherRowGrayToBitsOrdered, nullptr,
                            handled);
      }
      if (toPalette) return ToPalette(p, true, handled);
      return 0;
    case CONV_BITS:
      if (to == CONV_CMYK) return model(ImgConvBitsToCmyk);
      if (toPalette) return BitsToPalette(p);
      break;
    case CONV_PAL8:
    case CONV_PAL_LOW: {
      auto palette = [&p](auto fn) {
        return fn(p.ctx, p.dstTile, p.x, p.y, p.src, p.srcTile, p.sx, p.sy, p.width, p.height);
      };
      if (to == CONV_RGB) return palette(ImgConvPalToRgb);
      if (to == CONV_CMYK) return palette(ImgConvPalToCmyk);
      if (to == CONV_GRAY) return palette(ImgConvPalToGray);
      *handled = 0;
      if (to == CONV_BITS) {
        return ImgConvertTileToBits(p.ctx, p.width, p.height, p.dstTile, p.x, p.y, p.src, p.srcTile,
                                    p.sx, p.sy, handled);
      }
      if (toPalette) {
        return ImgConvertTileToPal(p.ctx, p.width, p.height, p.dst, p.dstTile, p.x, p.y, p.src,
                                   p.srcTile, p.sx, p.sy, handled);
      }
      return 0;
    }
    case CONV_LAB:
      if (to == CONV_RGB) return model(ImgConvLabToRgb);
      if (to == CONV_CMYK) return model(ImgConvLabToCmyk);
      if (to == CONV_GRAY) return model(ImgConvLabToGray);
      if (toPalette) return ThroughModel(p, IMG_RGB24, 1, 2, ImgConvLabToRgb);
      break;
    default:
      break;
  }
  *handled = 0;
  return 0;
}

// Whether the area lies inside the tile.
bool InTile(const TileRec* tile, int32_t x, int32_t y, int32_t width, int32_t height) {
  return x >= 0 && y >= 0 && width >= 0 && height >= 0 &&
         int64_t{x} + width <= RectWidth(tile->rect) &&
         int64_t{y} + height <= RectHeight(tile->rect);
}

// The bits of an 8-bit table for each entry: 1 where 6G + 3R + B reaches 1280.
void EntryBits(uint8_t bits[256], const PaletteRec* palette) {
  const int n = palette ? std::clamp<int>(palette->count, 0, 256) : 0;
  for (int i = 0; i < 256; ++i) {
    const uint8_t* e = KrnPalEntry(palette, uint32_t(i));
    bits[i] = i < n && 6 * e[1] + 3 * e[2] + e[0] >= 1280 ? 1 : 0;
  }
}

// Each source entry's nearest destination entry.
void EntryMap(uint8_t map[256], const PaletteRec* source, PaletteRec* destination) {
  const int n = source ? std::clamp<int>(source->count, 0, 256) : 0;
  for (int i = 0; i < 256; ++i) {
    const uint8_t* e = KrnPalEntry(source, uint32_t(i));
    map[i] = i < n ? uint8_t(PalNearestIndex(destination, e[2], e[1], e[0])) : 0;
  }
}

}  // namespace

int ImgConvertTile(DrawContext* ctx, ImageHeader* dst, TileRec* dstTile, int32_t x, int32_t y,
                   ImageHeader* src, TileRec* srcTile, int32_t sx, int32_t sy, int32_t width,
                   int32_t height) {
  if (!dst || !src || !dstTile || !srcTile || !dstTile->data || !srcTile->data) return 0;
  if (!InTile(dstTile, x, y, width, height) || !InTile(srcTile, sx, sy, width, height) ||
      !ImgRectsInBounds(dst, dstTile->rect.x0 + x, dstTile->rect.bottom + y, src,
                        srcTile->rect.x0 + sx, srcTile->rect.bottom + sy, width, height)) {
    return 0;
  }
  const TilePair p = {ctx,
                      dst,
                      dstTile,
                      x,
                      y,
                      src,
                      srcTile,
                      sx,
                      sy,
                      width,
                      height,
                      dst->bitsPerPixel,
                      src->bitsPerPixel};
  const int32_t from = ImgTypeIndex(src->type, src->bitsPerPixel);
  const int32_t to = ImgTypeIndex(dst->type, dst->bitsPerPixel);
  int32_t handled = 0;
  const int ok = from >= 0 && to >= 0 ? ConvertPair(p, from, to, &handled) : 0;
  return handled ? ok : ThroughCompositor(p);
}

int ImgConvertTileToBits(DrawContext* ctx, int32_t width, int32_t height, TileRec* dstTile,
                         int32_t x, int32_t y, ImageHeader* src, TileRec* srcTile, int32_t sx,
                         int32_t sy, int32_t* handled) {
  const int32_t mode = DitherModeOf(ctx), bits = src->bitsPerPixel;
  if (mode == 1) {
    *handled = 1;
    uint8_t table[256];
    EntryBits(table, src->palette);
    const RowArea area = TileRowArea(ctx, dstTile, x, y, 1, srcTile, sx, sy, bits, width, height);
    switch (bits) {
      case 1:
        return RowBitsToBitsByPair(area, table[0], table[1]);
      case 4:
        return RowNibbleToBitsByTable(area, table);
      case 8:
        return RowByteToBitsByTable(area, table);
      default:
        return 0;
    }
  }
  if (bits != 8) return 0;
  const TilePair p = {ctx, nullptr, dstTile, x, y, src, srcTile, sx, sy, width, height, 1, 8};
  return DitherToBits(p, DitherRowPalToBitsDiffuse, DitherRowPalToBitsOrdered, src->palette,
                      handled);
}

int ImgConvertTileToPal(DrawContext* ctx, int32_t width, int32_t height, ImageHeader* dst,
                        TileRec* dstTile, int32_t x, int32_t y, ImageHeader* src, TileRec* srcTile,
                        int32_t sx, int32_t sy, int32_t* handled) {
  const int32_t from = src->bitsPerPixel, to = dst->bitsPerPixel;
  if ((from != 1 && from != 4 && from != 8) || (to != 1 && to != 4 && to != 8)) return 0;
  *handled = 1;
  uint8_t map[256];
  EntryMap(map, src->palette, dst->palette);
  const RowArea area = TileRowArea(ctx, dstTile, x, y, to, srcTile, sx, sy, from, width, height);
  if (from == 1) {
    const int count = src->palette ? src->palette->count : 0;
    const uint8_t clear = count > 0 ? map[0] : 0, set = count > 1 ? map[1] : clear;
    if (to == 1) return RowBitsToBitsByPair(area, clear != 0, set != 0);
    return to == 4 ? RowBitsToNibblePair(area, clear, set) : RowBitsToBytePair(area, clear, set);
  }
  if (from == 4) {
    if (to == 1) return RowNibbleToBitsByTable(area, map);
    return to == 4 ? RowNibbleToNibbleRemap(area, src->palette, dst->palette)
                   : RowNibbleToByteByTable(area, map);
  }
  if (to == 1) return RowByteToBitsByTable(area, map);
  return to == 4 ? RowByteToNibbleByTable(area, map) : RowByteToByteByTable(area, map);
}

int ImgConvertTileRgbToPal(DrawContext* ctx, int32_t width, int32_t height, ImageHeader* dst,
                           TileRec* dstTile, int32_t x, int32_t y, TileRec* srcTile, int32_t sx,
                           int32_t sy, int32_t* handled) {
  const TilePair p = {ctx,   dst,    dstTile,           x, y, nullptr, srcTile, sx, sy,
                      width, height, dst->bitsPerPixel, 24};
  return ToPalette(p, false, handled);
}

int ImgConvertTileToPalGray(DrawContext* ctx, int32_t width, int32_t height, ImageHeader* dst,
                            TileRec* dstTile, int32_t x, int32_t y, TileRec* srcTile, int32_t sx,
                            int32_t sy, int32_t* handled) {
  const TilePair p = {ctx,   dst,    dstTile,           x, y, nullptr, srcTile, sx, sy,
                      width, height, dst->bitsPerPixel, 8};
  return ToPalette(p, true, handled);
}
