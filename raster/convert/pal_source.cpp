/*
 * Walks the tiles of an RGB image for the palette builders, counts its colours and decides how an
 * image gets its optimised palette. PalOptimize brings other image types to RGB and calls itself;
 * PalImageSource then packs the image with three callbacks and PalOptimizeSource runs a builder
 * over them. The source's tile field is the position of the walk: PalSourceBegin clears it,
 * PalSourceNextRows moves on from it and PalSourceEnd clears it again.
 */
#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/composite/composite.h"
#include "raster/convert/convert.h"
#include "raster/convert/pal_builders.h"
#include "raster/convert/pal_walk.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"

namespace {

// Sets the current tile and, on a new row of tiles, the rows of its part.
TileRec* Enter(PalSource* source, TileRec* tile, bool newRow) {
  source->tile = tile;
  // Null sends PalSourceEachRow to the tile's own data and row bytes.
  source->firstPixel = nullptr;
  if (!tile) return nullptr;
  // Both ends are inclusive, hence the + 1: with the rect ending at 199, a tile from 128 to 255
  // gives 72 pixels.
  source->pixelsPerRow = std::min(tile->rect.x1, source->rect.x1) - tile->rect.x0 + 1;
  if (newRow) source->rows = std::min(tile->rect.top, source->rect.top) - tile->rect.bottom + 1;
  return tile;
}

// The image as RGB in a new tiled image, or null.
ImageHeader* AsRgb(ImageHeader* image) {
  ImageHeader* rgb =
      ImgCreate(IMG_RGB24, image->width, image->height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  if (!rgb) return nullptr;
  int ok;
  // Grey and mask images go through ImgComposite with no context; the other types use ImgConvert
  // with a context that lives only for this call.
  if (image->type == IMG_GRAY8 || image->type == IMG_MASK8) {
    ok = ImgComposite(nullptr, rgb, 0, 0, image->width, image->height, nullptr, image, 0, 0,
                      image->width, image->height, nullptr, COMP_PLAIN);
  } else {
    DrawContext* ctx = CtxCreate();
    ok = ctx && ImgConvert(ctx, rgb, 0, 0, image, 0, 0, image->width, image->height);
    CtxFree(ctx);
  }
  if (!ok) {
    ImgFree(rgb);
    return nullptr;
  }
  return rgb;
}

}  // namespace

int PalSourceBegin(PalSource* source) {
  source->tile = nullptr;
  return source->image && source->image->type == IMG_RGB24 && source->image->tileRows;
}

TileRec* PalSourceNextRows(PalSource* source) {
  const RectL& r = source->rect;
  TileRec* tile = source->tile;
  // A null tile means not started but also finished, so a call after the last tile would begin
  // again; the caller must stop at the first null.
  if (!tile) return Enter(source, ImgTileAt(source->image, r.x0, r.bottom), true);
  // A tile that reaches the right edge ends its row. The walk goes back to the left edge one line
  // above that tile's top, and ends once this line passes the rect's top.
  if (tile->rect.x1 >= r.x1) {
    const int32_t y = tile->rect.top + 1;
    return Enter(source, y > r.top ? nullptr : ImgTileAt(source->image, r.x0, y), true);
  }
  return Enter(source, ImgTileAt(source->image, tile->rect.x1 + 1, tile->rect.bottom), false);
}

void PalSourceEnd(PalSource* source) { source->tile = nullptr; }

PalSource PalImageSource(ImageHeader* image) {
  PalSource source = {};
  source.image = image;
  if (image) {
    source.width = image->width;
    source.height = image->height;
    source.rowBytes = image->rowBytes;
    RectOfImage(&source.rect, image);
  }
  source.begin = PalSourceBegin;
  source.next = PalSourceNextRows;
  source.end = PalSourceEnd;
  return source;
}

int PalSourceHistogram(PalSource* source, uint16_t* counts) {
  std::memset(counts, 0, sizeof(uint16_t) * 32768);
  return PalSourceEachRow(source, [counts](const uint8_t* p, int32_t count) {
    for (int32_t i = 0; i < count; ++i, p += 3) {
      // Red 200, green 100, blue 50 fall in cell 25 x 1024 + 12 x 32 + 6 = 25990.
      uint16_t& c = counts[(p[2] >> 3) * 1024 + (p[1] >> 3) * 32 + (p[0] >> 3)];
      // Wrapping to 0 instead of stopping would make a crowded cell look empty.
      if (c != 0xFFFF) ++c;
    }
    return true;
  });
}

uint16_t* PalSourceCounts(PalSource* source) {
  auto* counts = static_cast<uint16_t*>(MemAlloc(sizeof(uint16_t) * 32768));
  if (counts && !PalSourceHistogram(source, counts)) {
    MemFree(counts);
    return nullptr;
  }
  return counts;
}

PaletteRec* PalOptimizeSource(PalSource* source, int32_t method, int32_t maximum) {
  using Builder = int (*)(PalSource*, uint8_t*, int32_t);
  // Indexed by the PAL_METHOD_ values, so the order must follow them.
  static const Builder builders[] = {PalMedianCutSource, PalOctree, PalPopularSource};
  if (method < 0 || method > 2) return nullptr;
  // The builder needs room for maximum entries before the true count is known; what it finds is
  // then copied to a palette of just that size.
  PaletteRec* all = PalCreate(PAL_COLORS, maximum);
  if (!all) return nullptr;
  const int found = builders[method](source, PalEntries(all), maximum);
  PaletteRec* palette = found > 0 ? PalCreate(PAL_COLORS, found) : nullptr;
  if (palette) std::memcpy(PalEntries(palette), PalEntries(all), size_t(3 * found));
  PalFree(all);
  return palette;
}

PaletteRec* PalOptimize(ImageHeader* image, int32_t method, int32_t maximum) {
  if (!image) return nullptr;
  switch (image->type) {
    case IMG_BITS1:
      return PalCreate(PAL_GRAY_RAMP, 0);
    case IMG_PALETTED:
      // A palette that is too large, or absent, falls through to the RGB route.
      if (image->palette && maximum >= image->palette->count) return PalCopy(image->palette);
      [[fallthrough]];
    case IMG_CMYK32:
    case IMG_LAB24:
    case IMG_GRAY8:
    case IMG_MASK8: {
      ImageHeader* rgb = AsRgb(image);
      if (!rgb) return nullptr;
      // Recurses only once: the copy is IMG_RGB24 and takes the default branch.
      PaletteRec* palette = PalOptimize(rgb, method, maximum);
      ImgFree(rgb);
      return palette;
    }
    default: {
      PalSource source = PalImageSource(image);
      return PalOptimizeSource(&source, method, maximum);
    }
  }
}
