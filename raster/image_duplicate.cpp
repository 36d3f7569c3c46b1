/*
 * Starts from a header that borrows the image's pixels and palette, then swaps each borrowed part
 * for one of its own and attaches copies of the mask and record. The ok flag stops later steps
 * after a failure, and one ImgFree then releases whatever was built.
 */
#include "raster/image_duplicate.h"

#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"

ImageHeader* ImgDuplicate(const ImageHeader* image) {
  if (!image) return nullptr;
  ImageHeader* copy = ImgCloneHeader(image);
  if (!copy) return nullptr;
  bool ok = true;
  if (image->type == IMG_PALETTED && !(image->flags & IMG_FLAG_PALETTE_NOT_OWNED)) {
    copy->palette = PalCopy(image->palette);
    ok = copy->palette != nullptr;
    // Cleared only once the copy holds its own palette, so after a failed PalCopy ImgFree still
    // skips the palette.
    if (ok) copy->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  }
  ok = ok && (!image->tileRows || ImgCopyStorage(copy, image));
  if (!image->tileRows) ImgFreeStorage(copy);
  if (ok && image->mask) {
    ImageHeader* mask = ImgDuplicate(image->mask);
    ok = mask != nullptr;
    ImgSetMask(nullptr, nullptr, copy, mask, &image->maskRect);
  }
  if (ok && image->transparency) {
    MaskRec* record = MaskRecCopy(image->transparency);
    ok = record != nullptr;
    ImgSetTransparency(copy, record);
    // Attaching has just set the rect to the overlap, so the original rect must be written
    // afterwards.
    ImgSetTransparencyRect(nullptr, copy, &image->transparencyRect);
  }
  if (!ok) {
    ImgFree(copy);
    return nullptr;
  }
  return copy;
}
