#include "raster/display/dib_image.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "platform/base/bytes.h"
#include "platform/base/dib.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_iter.h"
#include "raster/convert/convert.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"

namespace {

// A bitmap that passed the checks: its layout and where its colour table and rows lie.
struct Dib {
  DibLayout layout;
  const uint8_t* base;
  const uint8_t* table;
  uint8_t* rows;
};

bool ReadDib(const void* dib, size_t bytes, Dib* out) {
  if (!DibCheckPacked(dib, bytes, DIB_RGB_COLORS, &out->layout)) return false;
  const DibLayout& l = out->layout;
  out->base = static_cast<const uint8_t*>(dib);
  out->table = out->base + l.headerBytes + l.colorBytes - 4 * l.colorCount;
  out->rows = const_cast<uint8_t*>(out->base) + l.headerBytes + l.colorBytes;
  return true;
}

bool EntryIs(const uint8_t* entry, uint8_t level) {
  return entry[0] == level && entry[1] == level && entry[2] == level;
}

// A palette of the colour table's entries (stored B, G, R, 0), classified.
PaletteRec* TablePalette(const Dib& d) {
  PaletteRec* palette = PalCreate(PAL_COLORS, static_cast<int>(d.layout.colorCount));
  if (!palette) return nullptr;
  for (uint32_t i = 0; i < d.layout.colorCount; ++i) {
    const uint8_t* q = d.table + 4 * i;
    PalSetEntry(palette, static_cast<int>(i), q[2], q[1], q[0]);
  }
  PalClassify(palette);
  return palette;
}

int Format(const Dib& d, int32_t* type, PaletteRec** palette, int32_t* inverted) {
  const DibLayout& l = d.layout;
  *palette = nullptr;
  *inverted = 0;
  if (l.bits == 24 || l.bits == 32) {
    *type = l.bits == 24 ? IMG_RGB24 : IMG_CMYK32;
    return 1;
  }
  if (l.bits > 8) return 0;
  if (l.bits == 1 && l.colorCount == 2) {
    const bool blackWhite = EntryIs(d.table, 0) && EntryIs(d.table + 4, 255);
    const bool whiteBlack = EntryIs(d.table, 255) && EntryIs(d.table + 4, 0);
    if (blackWhite || whiteBlack) {
      *type = IMG_BITS1;
      *inverted = whiteBlack;
      return 1;
    }
  }
  PaletteRec* p = TablePalette(d);
  if (!p) return 0;
  if (l.bits == 8 && PalGetCount(p) == 256 && PalGetKind(p) == PAL_GRAY_RAMP) {
    PalFree(p);
    *type = IMG_GRAY8;
    return 1;
  }
  *type = IMG_PALETTED;
  *palette = p;
  return 1;
}

// Pixels per metre x 1000, held to 32 bits.
int32_t Resolution(const uint8_t* field) {
  const int64_t value = int64_t{static_cast<int32_t>(LeGetU32(field))} * 1000;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// An image over bottom-up rows of the bitmap's layout (the bitmap's own rows or a copy of
// them): of the bitmap's type, a white-and-black 1-bit bitmap as paletted over its two entries.
// `owned` makes the rows the image's strip (kind 2).
ImageHeader* ImageOverRows(const Dib& d, uint8_t* rows, int owned) {
  const DibLayout& l = d.layout;
  if (l.bits != 24 && l.bits > 8) return nullptr;
  int32_t type, inverted;
  PaletteRec* palette;
  if (!Format(d, &type, &palette, &inverted)) return nullptr;
  if (inverted) {
    palette = TablePalette(d);
    if (!palette) return nullptr;
    type = IMG_PALETTED;
  }
  const int32_t resX = Resolution(d.base + 24), resY = Resolution(d.base + 28);
  ImageHeader* image =
      type == IMG_PALETTED
          ? ImgWrapBufferPaletted(palette, l.width, l.height, l.bits, 1, resX, resY, nullptr)
          : ImgWrapBuffer(type, l.width, l.height, resX, resY, nullptr);
  if (!image) {
    PalFree(palette);
    return nullptr;
  }
  if (palette) image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  if (!ImgAttachBuffer(image, rows, owned)) {
    ImgFree(image);
    return nullptr;
  }
  return image;
}

// Copies rows from one block into another in the reverse order (both of the layout's size).
void CopyReversed(const DibLayout& l, uint8_t* to, const uint8_t* from) {
  for (int y = 0; y < l.height; ++y) {
    std::memcpy(to + size_t(y) * l.rowBytes, from + size_t(l.height - 1 - y) * l.rowBytes,
                l.rowBytes);
  }
}

// An image over the bitmap for reading and writing its pixels: over its own rows when they
// run bottom-up, else over a bottom-up copy the image owns (ReturnRows puts it back).
ImageHeader* WorkingImage(const Dib& d) {
  if (!d.layout.topDown) return ImageOverRows(d, d.rows, 0);
  auto* copy = static_cast<uint8_t*>(ImgAllocStrip(d.layout.imageBytes));
  if (!copy) return nullptr;
  CopyReversed(d.layout, copy, d.rows);
  ImageHeader* image = ImageOverRows(d, copy, 1);
  if (!image) ImgFreeStrip(copy);
  return image;
}

void ReturnRows(const Dib& d, const ImageHeader* image) {
  if (d.layout.topDown) CopyReversed(d.layout, d.rows, ImgPixelAddress(image, 0, 0));
}

ImageHeader* FromDib(void* dib, size_t bytes, int owned) {
  Dib d;
  if (!ReadDib(dib, bytes, &d) || d.layout.topDown) return nullptr;
  ImageHeader* image = ImageOverRows(d, d.rows, owned);
  if (image && owned) image->ownedBlock = dib;
  return image;
}

}  // namespace

int ImgDibFormat(const void* dib, size_t bytes, int32_t* type, PaletteRec** palette,
                 int32_t* inverted) {
  Dib d;
  if (!type || !palette || !inverted || !ReadDib(dib, bytes, &d)) return 0;
  return Format(d, type, palette, inverted);
}

ImageHeader* ImgFromDibOwned(void* dib, size_t bytes) { return FromDib(dib, bytes, 1); }

ImageHeader* ImgFromDib(void* dib, size_t bytes) { return FromDib(dib, bytes, 0); }

int ImgConvertToDib(DrawContext* ctx, void* dib, size_t bytes, ImageHeader* image) {
  Dib d;
  if (!image || !ReadDib(dib, bytes, &d)) return 0;
  ImageHeader* target = WorkingImage(d);
  if (!target) return 0;
  const int ok = ImgConvert(ctx, target, 0, 0, image, 0, 0, image->width, image->height);
  ReturnRows(d, target);
  ImgFree(target);
  return ok;
}

int ImgLoadDib(DrawContext* ctx, ImageHeader* image, const void* dib, size_t bytes) {
  Dib d;
  if (!image || !ReadDib(dib, bytes, &d)) return 0;
  if (d.layout.bits == 16 || d.layout.bits == 32) return ImgFromDib16or32(dib, bytes, image);
  ImageHeader* source = WorkingImage(d);
  if (!source) return 0;
  const int ok = ImgConvert(ctx, image, 0, 0, source, 0, 0, image->width, image->height);
  ImgFree(source);
  return ok ? 1 : 0;
}

int ImgFromDib16or32(const void* dib, size_t bytes, ImageHeader* image) {
  Dib d;
  if (!image || !ReadDib(dib, bytes, &d)) return 0;
  const DibLayout& l = d.layout;
  if ((l.bits != 16 && l.bits != 32) || image->type != IMG_RGB24 || image->width != l.width ||
      image->height != l.height) {
    return 0;
  }
  auto* colors = static_cast<uint32_t*>(MemAlloc(sizeof(uint32_t) * size_t(l.width)));
  if (!colors) return 0;
  RectL all;
  RectOfImage(&all, image);
  TileIter iter;
  for (TileRec* tile = TileIterFirst(&iter, image, &all, 0); tile; tile = TileIterNext(&iter)) {
    const RectL& r = iter.currentRect;
    const int32_t count = RectWidth(r);
    // Image row 0 is the bottom row, the last one counted from the top.
    for (int32_t y = r.bottom; y <= r.top; ++y) {
      DibDecodeRow(l, DibRow(l, d.rows, l.height - 1 - y), r.x0, count, nullptr, colors);
      uint8_t* out = TileRowAddress(tile, y) + 3 * int64_t{r.x0 - tile->rect.x0};
      for (int32_t i = 0; i < count; ++i, out += 3) {
        out[0] = uint8_t(colors[i]);
        out[1] = uint8_t(colors[i] >> 8);
        out[2] = uint8_t(colors[i] >> 16);
      }
    }
  }
  MemFree(colors);
  return TileIterEnd(&iter);
}
