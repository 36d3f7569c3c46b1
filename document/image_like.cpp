/*
 * Makes image headers and images from existing ones and settles who frees the palette, mask and
 * transparency record they point to. A flag on the header tells whether its palette is its own;
 * functions here set or clear it together with the pointer, so that a shared palette has one
 * owner. Masks and transparency records are taken off before a header that only borrows them is
 * freed. Detached items go back through ImageRestoreItems, and aliases end in ImageFreeAlias.
 */
#include "document/image_like.h"

#include "document/doc_report.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/palettes/palette.h"

int32_t ColorModeToImageType(int mode) {
  switch (mode) {
    case DOC_MODE_GRAY:
    // Ink documents share grey storage, so the way back through ImageTypeToColorMode gives 2, not
    // 6; the mode cannot be recovered from the image alone.
    case DOC_MODE_INKS: return IMG_GRAY8;
    case DOC_MODE_BITS: return IMG_BITS1;
    case DOC_MODE_PALETTED: return IMG_PALETTED;
    case DOC_MODE_CMYK: return IMG_CMYK32;
    case DOC_MODE_LAB: return IMG_LAB24;
    default: return IMG_RGB24;
  }
}

int ImageTypeToColorMode(int32_t type) {
  switch (type) {
    case IMG_RGB24:
    case IMG_HSB:
    case 7:  // the engine's other colour-model code without images
      return DOC_MODE_RGB;
    case IMG_GRAY8:
    case IMG_MASK8: return DOC_MODE_GRAY;
    case IMG_BITS1: return DOC_MODE_BITS;
    case IMG_PAL8_STD:
    case IMG_PAL4_STD:
    case IMG_PALETTED: return DOC_MODE_PALETTED;
    case IMG_LAB24: return DOC_MODE_LAB;
    default: return DOC_MODE_CMYK;
  }
}

ImageHeader* CreateImageLike(const ImageHeader* source, int32_t width, int32_t height) {
  ImageHeader* image = nullptr;
  if (source->type == IMG_PALETTED && source->palette) {
    image = ImgCreatePaletted(source->palette, width, height, source->bitsPerPixel, source->planes,
                              source->resolutionX, source->resolutionY, IMG_STORE_TILES, nullptr,
                              nullptr);
  } else {
    image = ImgCreate(source->type, width, height, source->resolutionX, source->resolutionY,
                      IMG_STORE_TILES, nullptr, nullptr);
    if (image && source->palette) {
      image->palette = source->palette;
      // The flag has to go with the borrowed pointer, or freeing both images would free one
      // palette twice.
      image->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
    }
  }
  if (!image) DocNoMemory();
  return image;
}

ImageHeader* CreateFilledImage(int32_t type, const PaletteRec* palette, int32_t width,
                               int32_t height, int32_t resolutionX, int32_t resolutionY,
                               const ColorRec* colour) {
  if (type != IMG_PALETTED)
    return ImgCreate(type, width, height, resolutionX, resolutionY, IMG_STORE_TILES, colour, nullptr);
  // The copy belongs to this function until the image exists. Clearing the flag then hands it
  // over; on failure it is freed here.
  PaletteRec* own = palette ? PalCopy(palette) : nullptr;
  ImageHeader* image = own ? ImgCreatePaletted(own, width, height, 8, 1, resolutionX, resolutionY,
                                               IMG_STORE_TILES, colour, nullptr)
                           : nullptr;
  if (image)
    image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  else
    PalFree(own);
  return image;
}

int ImageAttachPalette(ImageHeader* image, PaletteRec* palette) {
  // Only the label and pointer change, not the pixels: a grey value of 17 now picks palette entry
  // 17. A palette already on the image is not freed here.
  image->type = IMG_PALETTED;
  image->palette = palette;
  image->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
  return 1;
}

PaletteRec* ImageDetachPalette(ImageHeader* image) {
  PaletteRec* palette = image->palette;
  image->type = IMG_GRAY8;
  image->palette = nullptr;
  return palette;
}

ImageItems ImageDetachItems(ImageHeader* image) {
  ImageItems items = {};
  ImgSetMask(&items.mask, &items.maskRect, image, nullptr, nullptr);
  // The rect is read while the record is still attached, so it is the one the record was placed
  // at.
  items.transparencyRect = image->transparencyRect;
  items.transparency = ImgSetTransparency(image, nullptr);
  return items;
}

void ImageRestoreItems(ImageHeader* image, const ImageItems& items) {
  ImgSetMask(nullptr, nullptr, image, items.mask, &items.maskRect);
  ImgSetTransparency(image, items.transparency);
  // The rect belongs to the record, so it is set after it and only when there is one.
  if (items.transparency) ImgSetTransparencyRect(nullptr, image, &items.transparencyRect);
}

ImageHeader* ImageCopyAlone(const ImageHeader* image) {
  // The copy is made from a header like the image's without its attachments: the image keeps
  // what it carries for another thread that paints it or works through it meanwhile.
  ImageHeader bare = *image;
  // Only the local struct loses its pointers. It borrows the image's pixels and palette and so is
  // not freed.
  bare.mask = nullptr;
  bare.transparency = nullptr;
  return ImgDuplicate(&bare);
}

void ImageFreeKeepMask(ImageHeader** image) {
  if (!*image) return;
  // ImgFree would take the attached mask along with the image.
  ImgSetMask(nullptr, nullptr, *image, nullptr, nullptr);
  ImgFree(*image);
  *image = nullptr;
}

ImageHeader* ImageAlias(const ImageHeader* image) {
  ImageHeader* alias = ImgCloneHeader(image);
  // The clip rect is carried over explicitly, so draws through the alias are bounded as on the
  // image.
  if (alias) alias->clipRect = image->clipRect;
  return alias;
}

void ImageFreeAlias(ImageHeader** alias) {
  if (!*alias) return;
  // The returned items are dropped on purpose: the alias only borrowed them, and their owners
  // still hold them.
  ImageDetachItems(*alias);
  ImgFree(*alias);
  *alias = nullptr;
}

ImageHeader* ImageAliasMasked(const ImageHeader* image, ImageHeader* mask) {
  ImageHeader* alias = ImageAlias(image);
  if (!alias) return nullptr;
  ImgSetMask(nullptr, nullptr, alias, mask, nullptr);
  // The record stays the image's own, which is why the alias must be freed with ImageFreeAlias and
  // before the image gives the record up.
  if (image->transparency) {
    ImgSetTransparency(alias, image->transparency);
    ImgSetTransparencyRect(nullptr, alias, &image->transparencyRect);
  }
  return alias;
}

void ImagePassPalette(ImageHeader* old, ImageHeader* replacement) {
  // Ownership moves only if both headers hold the very same palette and the old one owns it.
  if (!old || !replacement || !old->palette || old->palette != replacement->palette ||
      (old->flags & IMG_FLAG_PALETTE_NOT_OWNED))
    return;
  // The two flags change together, leaving one owner; no pointer moves and nothing is allocated,
  // so this cannot fail.
  old->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
  replacement->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
}

bool ImageOwnPalette(ImageHeader* image) {
  // An image without a palette, or with its own, is already done, so a second call makes no
  // further copy.
  if (!image->palette || !(image->flags & IMG_FLAG_PALETTE_NOT_OWNED)) return true;
  PaletteRec* copy = PalCopy(image->palette);
  // On failure the image goes on sharing its palette, unchanged.
  if (!copy) return false;
  image->palette = copy;
  image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  return true;
}

ImageHeader* ImageNewFilled(int32_t type, int32_t width, int32_t height, int level) {
  ImageHeader* image = ImgCreate(type, width, height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  // An image that could not be filled counts as not made.
  if (image && !ImgFill(image, level)) {
    ImgFree(image);
    image = nullptr;
  }
  return image;
}

ImageHeader* ImageCopyPart(DrawContext* ctx, ImageHeader* source, const RectL& rect) {
  const int32_t w = RectWidth(rect), h = RectHeight(rect);
  ImageHeader* copy = CreateImageLike(source, w, h);
  // Both sides have the same size, so pixels are copied unscaled, starting from the rect's x0 and
  // bottom.
  if (copy && !ImgCompositeOp(ctx, copy, 0, 0, w, h, source, rect.x0, rect.bottom, w, h, 0)) {
    ImgFree(copy);
    copy = nullptr;
    // CreateImageLike reports its own failure, so this report covers the copying alone and the
    // user sees one message.
    DocNoMemory();
  }
  return copy;
}
