#include "raster/image.h"

#include <algorithm>

#include "foundation/memory/memory.h"
#include "raster/cache/image_fill.h"
#include "raster/cache/tile.h"
#include "raster/image_color.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_color.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_rec.h"

namespace {

// Bits of a pixel of the types with one fixed depth; 0 for the others.
int32_t FixedBits(int32_t type) {
  switch (type) {
    case IMG_RGB24:
    case IMG_LAB24:
      return 24;
    case IMG_CMYK32:
      return 32;
    case IMG_GRAY8:
    case IMG_MASK8:
      return 8;
    case IMG_BITS1:
      return 1;
    default:
      return 0;
  }
}

// A header without pixels, its clip the whole image; null when the size cannot be held.
ImageHeader* NewHeader(int32_t type, int32_t width, int32_t height, int32_t bits,
                       int32_t resolutionX, int32_t resolutionY) {
  const int64_t rowBytes = ImgRowBytesFor(width, bits);
  if (rowBytes < 0 || height < 0) return nullptr;
  auto* image = static_cast<ImageHeader*>(MemCalloc(1, sizeof(ImageHeader)));
  if (!image) return nullptr;
  image->type = type;
  image->headerWord = 1;
  image->width = width;
  image->height = height;
  image->planes = 1;
  image->bitsPerPixel = bits;
  image->rowBytes = static_cast<int32_t>(rowBytes);
  image->totalBytes = rowBytes * height;
  image->resolutionX = resolutionX;
  image->resolutionY = resolutionY;
  image->storage = IMG_STORE_BUFFER;
  RectOfImage(&image->clipRect, image);
  return image;
}

// Storage 1 or 2, and 1 alone with a source; never a fill and a source together.
bool StorageAllowed(int32_t storage, const ColorRec* fill, const void* source) {
  if (fill && source) return false;
  if (source) return storage == IMG_STORE_TILES;
  return storage == IMG_STORE_TILES || storage == IMG_STORE_STRIP;
}

// The standard palette of a creation code: kind and bits.
bool StandardPaletteOf(int32_t type, int* kind, int32_t* bits) {
  if (type == IMG_PAL8_STD) {
    *kind = PAL_STD236;
    *bits = 8;
    return true;
  }
  if (type == IMG_PAL4_STD) {
    *kind = PAL_STD16;
    *bits = 4;
    return true;
  }
  return false;
}

// The paletted image made by `make` owns the new standard palette it is given.
template <typename Make>
ImageHeader* WithStandardPalette(int kind, Make make) {
  PaletteRec* palette = PalCreate(kind, 0);
  if (!palette) return nullptr;
  ImageHeader* image = make(palette);
  if (!image) {
    PalFree(palette);
    return nullptr;
  }
  image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  return image;
}

// Gives a new header its storage: tiles take the colour as solid tiles, a strip is filled with
// it. False with the header freed.
bool GiveStorage(ImageHeader* image, int32_t storage, const ColorRec* color, void* source) {
  if (ImgAllocStorage(image, storage, color, source)) {
    if (!color || !ImgIsStrip(image) || ImgFillColor(image, color)) return true;
    ImgFreeStorage(image);
  }
  MemFree(image);
  return false;
}

RectL Overlap(const ImageHeader* image, int32_t width, int32_t height) {
  return {0, std::min(image->height, height) - 1, std::min(image->width, width) - 1, 0};
}

}  // namespace

ImageHeader* ImgCreate(int32_t type, int32_t width, int32_t height, int32_t resolutionX,
                       int32_t resolutionY, int32_t storage, const ColorRec* fill, void* source) {
  if (!StorageAllowed(storage, fill, source)) return nullptr;
  int kind;
  int32_t bits;
  if (StandardPaletteOf(type, &kind, &bits)) {
    return WithStandardPalette(kind, [&](PaletteRec* palette) {
      return ImgCreatePaletted(palette, width, height, bits, 1, resolutionX, resolutionY, storage,
                               fill, source);
    });
  }
  bits = FixedBits(type);
  if (bits == 0) return nullptr;
  ImageHeader* image = NewHeader(type, width, height, bits, resolutionX, resolutionY);
  if (!image) return nullptr;
  ColorRec color;
  if (fill) ClrToImageColor(&color, image, fill);
  return GiveStorage(image, storage, fill ? &color : nullptr, source) ? image : nullptr;
}

ImageHeader* ImgCreatePaletted(PaletteRec* palette, int32_t width, int32_t height, int32_t bits,
                               int32_t planes, int32_t resolutionX, int32_t resolutionY,
                               int32_t storage, const ColorRec* fill, void* source) {
  if (!palette || planes != 1 || (bits != 1 && bits != 4 && bits != 8)) return nullptr;
  if (!StorageAllowed(storage, fill, source)) return nullptr;
  if (fill && storage != IMG_STORE_TILES) return nullptr;
  ImageHeader* image = NewHeader(IMG_PALETTED, width, height, bits, resolutionX, resolutionY);
  if (!image) return nullptr;
  image->palette = palette;
  image->flags = IMG_FLAG_PALETTE_NOT_OWNED;
  // Solid tiles keep the fill as it comes: it must be the palette's index already.
  ColorRec index;
  if (fill) ClrToPaletteIndex(&index, palette, fill);
  return GiveStorage(image, storage, fill ? &index : nullptr, source) ? image : nullptr;
}

ImageHeader* ImgWrapBuffer(int32_t type, int32_t width, int32_t height, int32_t resolutionX,
                           int32_t resolutionY, void* buffer) {
  int kind;
  int32_t bits;
  if (StandardPaletteOf(type, &kind, &bits)) {
    return WithStandardPalette(kind, [&](PaletteRec* palette) {
      return ImgWrapBufferPaletted(palette, width, height, bits, 1, resolutionX, resolutionY,
                                   buffer);
    });
  }
  if (type == IMG_PALETTED) return nullptr;
  ImageHeader* image = NewHeader(type, width, height, FixedBits(type), resolutionX, resolutionY);
  if (!image) return nullptr;
  if (!ImgAttachBuffer(image, buffer, 0)) {
    MemFree(image);
    return nullptr;
  }
  return image;
}

ImageHeader* ImgWrapBufferPaletted(PaletteRec* palette, int32_t width, int32_t height,
                                   int32_t bits, int32_t planes, int32_t resolutionX,
                                   int32_t resolutionY, void* buffer) {
  if (!ImgPaletteFits(palette, bits, planes)) return nullptr;
  ImageHeader* image = NewHeader(IMG_PALETTED, width, height, bits, resolutionX, resolutionY);
  if (!image) return nullptr;
  image->palette = palette;
  image->flags = IMG_FLAG_PALETTE_NOT_OWNED;
  if (!ImgAttachBuffer(image, buffer, 0)) {
    MemFree(image);
    return nullptr;
  }
  return image;
}

bool ImgPaletteFits(const PaletteRec* palette, int32_t bits, int32_t planes) {
  if (planes != 1) return false;
  const int count = PalGetCount(palette);
  switch (bits) {
    case 1:
      return count >= 1 && count <= 2;
    case 4:
      return count >= 1 && count <= 16;
    case 8:
      return count >= 1 && count <= 256;
    default:
      return true;
  }
}

ImageHeader* ImgCloneHeader(const ImageHeader* image) {
  if (!image) return nullptr;
  auto* clone = static_cast<ImageHeader*>(MemCalloc(1, sizeof(ImageHeader)));
  if (!clone) return nullptr;
  clone->type = image->type;
  clone->headerWord = 1;
  clone->width = image->width;
  clone->height = image->height;
  clone->planes = image->planes;
  clone->bitsPerPixel = image->bitsPerPixel;
  clone->rowBytes = image->rowBytes;
  clone->totalBytes = image->totalBytes;
  clone->resolutionX = image->resolutionX;
  clone->resolutionY = image->resolutionY;
  clone->palette = image->palette;
  clone->flags = IMG_FLAG_PALETTE_NOT_OWNED;
  clone->tilesAcross = image->tilesAcross;
  clone->tilesDown = image->tilesDown;
  clone->tileWidth = image->tileWidth;
  clone->tileHeight = image->tileHeight;
  clone->tileRows = image->tileRows;
  clone->storage = ImgIsStrip(image) ? IMG_STORE_SHARED_STRIP : IMG_STORE_SHARED_TILES;
  RectOfImage(&clone->clipRect, clone);
  return clone;
}

int ImgFree(ImageHeader* image) {
  if (!image) return 0;
  if (!(image->flags & IMG_FLAG_PALETTE_NOT_OWNED)) PalFree(image->palette);
  ImgFree(image->mask);
  MaskRecFree(image->transparency);
  ImgFreeCoverage(image);
  ImgFreeStorage(image);
  MemFree(image);
  return 1;
}

int ImgSetClipRect(RectL* previous, ImageHeader* image, const RectL* rect) {
  if (!image) return 0;
  if (previous) *previous = image->clipRect;
  if (!rect) {
    RectOfImage(&image->clipRect, image);
    return 1;
  }
  image->clipRect = {std::max(rect->x0, 0), std::min(rect->top, image->height - 1),
                     std::min(rect->x1, image->width - 1), std::max(rect->bottom, 0)};
  return 1;
}

MaskRec* ImgSetTransparency(ImageHeader* image, MaskRec* record) {
  if (!image) return nullptr;
  MaskRec* previous = image->transparency;
  image->transparency = record;
  if (record) image->transparencyRect = Overlap(image, record->width, record->height);
  return previous;
}

int ImgSetTransparencyRect(RectL* previous, ImageHeader* image, const RectL* rect) {
  if (!image || !image->transparency) return 0;
  if (previous) *previous = image->transparencyRect;
  image->transparencyRect =
      rect ? *rect : Overlap(image, image->transparency->width, image->transparency->height);
  return 1;
}

void ImgSetMask(ImageHeader** previousMask, RectL* previousRect, ImageHeader* image,
                ImageHeader* mask, const RectL* rect) {
  if (!image) return;
  if (previousMask) *previousMask = image->mask;
  if (previousRect) *previousRect = image->maskRect;
  image->mask = mask;
  if (!mask) {
    RectOfImage(&image->maskRect, image);
  } else {
    image->maskRect = rect ? *rect : Overlap(image, mask->width, mask->height);
  }
}

uint8_t* ImgPixelAddress(const ImageHeader* image, int32_t x, int32_t y) {
  if (!image || !ImgIsStrip(image) || !image->tileRows) return nullptr;
  const TileRec* strip = image->tileRows[0];
  return strip->data + int64_t{y} * strip->rowBytes + int64_t{x} * image->bitsPerPixel / 8;
}

int ImgSetStripBuffer(ImageHeader* image, void* pixels) {
  if (!image || !ImgIsStrip(image) || !image->tileRows) return 0;
  image->tileRows[0]->data = static_cast<uint8_t*>(pixels);
  return 1;
}

void* ImgReplaceStrip(ImageHeader* image, void* buffer, int owned) {
  if (!image || (image->storage != IMG_STORE_STRIP && image->storage != IMG_STORE_BUFFER)) {
    return nullptr;
  }
  void* previous = image->storage == IMG_STORE_BUFFER && image->tileRows
                       ? image->tileRows[0]->data
                       : nullptr;
  ImgFreeStorage(image);
  // The image takes the owned buffer even when no strip record can be made for it.
  if (!ImgAttachBuffer(image, buffer, owned) && owned) ImgFreeStrip(buffer);
  return previous;
}

int32_t ImgSetRowBytes(ImageHeader* image, int32_t rowBytes) {
  if (!image || (image->storage != IMG_STORE_STRIP && image->storage != IMG_STORE_BUFFER)) {
    return 0;
  }
  const int32_t previous = image->rowBytes;
  image->rowBytes = rowBytes;
  if (image->tileRows) image->tileRows[0]->rowBytes = rowBytes;
  return previous;
}
