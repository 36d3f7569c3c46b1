/*
 * Sends the visible cells of a planned drawing to a device context, choosing per image type and
 * screen depth how each cell is scaled, converted and dithered. ImgDisplayTransfer sets up the
 * device context, has DisplayTransferCreate build one DisplayTransfer for the plan, and walks the
 * plan's cells through the routine stored in that record, or through the display's cell hook. All
 * cells share the record's scratch images, row converter, error rows and sampler, so they are
 * drawn one after another and the record is freed after the last. Creation fixes the routine and
 * the image sizes together, so a routine can rely on the scratch having the size it works in.
 */
#include "raster/screen/display_transfer.h"

#include <algorithm>

#include "foundation/memory/memory.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_iter.h"
#include "raster/convert/diffuse_rows.h"
#include "raster/convert/dither.h"
#include "raster/convert/ordered_rows.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/kernels/diffuse.h"
#include "raster/palettes/palette.h"
#include "raster/screen/blit_geometry.h"
#include "raster/screen/blit_walk.h"
#include "raster/screen/display_color.h"
#include "raster/screen/display_context.h"

namespace {

// A paletted image of one bit counts too; such images bypass the depth-dependent setups and go
// through DisplayCellBits.
bool IsOneBit(const ImageHeader* image) {
  return image->type == IMG_BITS1 || (image->type == IMG_PALETTED && image->bitsPerPixel == 1);
}

bool IsGrey(int32_t type) { return type == IMG_GRAY8 || type == IMG_MASK8; }

// The type the cells of an image are shown in: 24-bit RGB for RGB, CMYK and Lab, else its own.
int32_t ShownType(int32_t type) {
  return type == IMG_CMYK32 || type == IMG_LAB24 ? IMG_RGB24 : type;
}

// The scratch of the cell size, its RGB form for CMYK and Lab, and for a 4-bit paletted image
// the 8-bit expansion of the image cell size.
bool MakeScratch(DisplayTransfer* t, const BlitPlan* plan, ImageHeader* image, int32_t width,
                 int32_t height) {
  // The scratch of a 4-bit paletted image has 8 bits a pixel (ImgCreateScratchLike), so its
  // nibbles need an unpacked copy at image size before they are scaled to the cell.
  if (image->type == IMG_PALETTED && image->bitsPerPixel == 4) {
    t->expansion = ImgCreateScratchLike(image, plan->imageCellWidth, plan->imageCellHeight);
    if (!t->expansion) return false;
  }
  t->scratch = ImgCreateScratchLike(image, width, height);
  if (!t->scratch) return false;
  // Without a colour conversion both names point to one image; DisplayTransferFree compares the
  // pointers so as to free it once.
  t->converted = t->scratch;
  if (ShownType(image->type) != image->type) {
    t->converted = ImgCreate(IMG_RGB24, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  }
  // Borrowed from the image and not freed with the transfer; DisplayTransferSetupPalette may
  // replace it with the tint ramp.
  t->sourcePalette = image->palette;
  return t->converted != nullptr;
}

// A palette of the tinted ramp of grey images.
PaletteRec* TintPalette(int32_t tint) {
  // The caller owns the result, null when memory runs out.
  PaletteRec* palette = PalCreate(PAL_COLORS, 256);
  if (!palette) return nullptr;
  RGBQUAD ramp[256];
  DisplayTintRamp(tint, ramp);
  for (int i = 0; i < 256; ++i) {
    PalSetEntry(palette, i, ramp[i].rgbRed, ramp[i].rgbGreen, ramp[i].rgbBlue);
  }
  return palette;
}

// Needs rowConverter and bitmap already set, which is why both setups call it last. Without a
// converter there is nothing to carry and success is reported with no buffer. The size follows the
// bitmap's width: 100 pixels give 624 bytes.
bool MakeErrors(DisplayTransfer* t) {
  if (!t->rowConverter) return true;
  t->errors = ImgErrorRowAlloc(t->bitmap->width);
  t->errorBytes = 6 * t->bitmap->width + 24;
  return t->errors != nullptr;
}

// The rows of a dither row converter by screen depth, the converted type and the dither mode.
struct ConverterRow {
  DitherRowFn diffuse, ordered, sixteen, other;
};

// Modes 2, 3 and 6 have columns of their own and any other mode takes the last one. A null entry
// means that no row converter is used for that combination.
DitherRowFn Pick(const ConverterRow& row, int32_t mode) {
  switch (mode) {
    case 2: return row.diffuse;
    case 3: return row.ordered;
    case 6: return row.sixteen;
    default: return row.other;
  }
}

// The mode-2 converters diffuse, and the three to any other 8-bit palette in every mode.
bool Diffuses(DitherRowFn fn, int32_t mode) {
  // Judged by the function as well as the mode, because the table for other 8-bit palettes holds
  // diffusing converters in its ordered and default columns too.
  return fn && (mode == 2 || fn == DitherRowRgbToPalDiffuse || fn == DitherRowGrayToPalDiffuse ||
                fn == DitherRowPalToPalDiffuse);
}

}  // namespace

// Picks the converter from the screen depth, the converted type and the dither mode, and records
// it in the transfer along with whether it diffuses. Null is a valid outcome, not a failure: the
// setups then show the converted scratch itself.
DitherRowFn ImgDisplayRowConverter(DisplayTransfer* t, int32_t convertedType,
                                   const PaletteRec* sourcePalette) {
  // Rows of the table: RGB, grey without a palette, paletted or grey with one.
  static const ConverterRow kBits[3] = {
      {DitherRowRgbToBitsDiffuse, DitherRowRgbToBitsOrdered, DitherRowRgbToBitsOrdered, nullptr},
      {DitherRowGrayToBitsDiffuse, DitherRowGrayToBitsOrdered, DitherRowGrayToBitsOrdered,
       nullptr},
      {DitherRowPalToBitsDiffuse, DitherRowPalToBitsOrdered, DitherRowPalToBitsOrdered, nullptr}};
  static const ConverterRow k16[3] = {
      {DitherRowRgbTo16Diffuse, DitherRowRgbTo16Ordered, DitherRowRgbTo16Ordered,
       DitherRowRgbTo16Nearest},
      {DitherRowGrayTo16Diffuse, DitherRowGrayTo16Ordered, DitherRowGrayTo16Ordered,
       DitherRowGrayTo16Nearest},
      {DitherRowPalTo16Diffuse, DitherRowPalTo16Ordered, DitherRowPalTo16Ordered,
       DitherRowPalTo16Nearest}};
  static const ConverterRow kStd[3] = {
      {DitherRowRgbToStdDiffuse, DitherRowRgbToStdOrdered, DitherRowRgbTo16OrderedBytes,
       DitherRowRgbToStdNearest},
      {DitherRowGrayToStdDiffuse, DitherRowGrayToStdOrdered, DitherRowGrayTo16OrderedBytes,
       DitherRowGrayToStdNearest},
      {DitherRowPalToStdDiffuse, DitherRowPalToStdOrdered, DitherRowPalTo16OrderedBytes,
       DitherRowPalToStdNearest}};
  static const ConverterRow kOther[3] = {
      {DitherRowRgbToPalDiffuse, DitherRowRgbToPalDiffuse, DitherRowRgbTo16OrderedBytes,
       DitherRowRgbToPalDiffuse},
      {DitherRowGrayToPalDiffuse, DitherRowGrayToPalDiffuse, DitherRowGrayTo16OrderedBytes,
       nullptr},
      {DitherRowPalToPalDiffuse, DitherRowPalToPalDiffuse, DitherRowPalTo16OrderedBytes, nullptr}};
  // Only RGB and grey have rows here; a paletted image on a 15- or 16-bit screen gets no
  // converter.
  static const ConverterRow k5Bit[2] = {
      {DitherRowRgbTo5BitDiffuse, DitherRowRgbTo5BitOrdered, nullptr, nullptr},
      {DitherRowGrayTo5BitDiffuse, DitherRowGrayTo5BitOrdered, nullptr, nullptr}};

  const DisplayContext* display = t->display;
  const int32_t mode = ImgDisplayGetDither(display);
  // Grey with a palette shares the row of paletted images, since its values have to be looked up
  // first. A tinted grey image lands there as well, through the palette made for the tint.
  const int row = convertedType == IMG_RGB24 ? 0 : IsGrey(convertedType) && !sourcePalette ? 1 : 2;
  DitherRowFn fn = nullptr;
  switch (display->depth) {
    case 1:
      fn = Pick(kBits[row], mode);
      break;
    case 4:
      fn = Pick(k16[row], mode);
      break;
    case 8:
      // The standard 236-colour palette has converters of its own; any other 8-bit screen palette
      // uses the general ones.
      fn = Pick(PalGetKind(display->screenPalette) == PAL_STD236 ? kStd[row] : kOther[row], mode);
      break;
    case 15:
    case 16:
      if (convertedType == IMG_RGB24 || IsGrey(convertedType)) {
        fn = Pick(k5Bit[convertedType == IMG_RGB24 ? 0 : 1], mode);
      }
      break;
    default:
      break;
  }
  t->rowConverter = fn;
  t->diffusion = Diffuses(fn, mode);
  return fn;
}

// For screens of 1, 4 and 8 bits. Cells are scaled to device size first and dithered afterwards,
// so scratch and bitmap have the same size. On failure it returns 0 and leaves what it made in the
// record for DisplayTransferCreate to free.
int DisplayTransferSetupPalette(DisplayTransfer* t, const BlitPlan* plan, ImageHeader* image) {
  const int32_t width = plan->deviceCellWidth, height = plan->deviceCellHeight;
  if (!MakeScratch(t, plan, image, width, height)) return 0;
  t->cellRoutine = DisplayCellPalette;
  t->bitmap = t->converted;
  // Only grey without a palette is tinted; an image's own palette takes precedence. This must come
  // before the converter is chosen, because the palette decides the table row.
  if (IsGrey(image->type) && !image->palette && t->display->channelTint != 0) {
    t->tintPalette = TintPalette(t->display->channelTint);
    if (!t->tintPalette) return 0;
    t->sourcePalette = t->tintPalette;
  }
  if (ImgDisplayRowConverter(t, ShownType(image->type), t->sourcePalette)) {
    const DisplayContext* display = t->display;
    // Replaces the alias to the converted scratch with a separate image in the screen's format,
    // which the converter writes. Without a converter the alias stays.
    t->bitmap = display->depth == 1
                    ? ImgCreate(IMG_BITS1, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr)
                    : ImgCreatePaletted(display->screenPalette, width, height, display->depth, 1,
                                        0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    if (!t->bitmap) return 0;
  }
  return MakeErrors(t);
}

// Compares widths only: an image cell 512 wide shown in 256 device pixels shrinks, equal widths do
// not. ImgDisplaySampleTables asks the same question, so a change here also changes which drawings
// it accepts.
bool DisplayTransferShrinks(const DisplayContext* display, const BlitPlan* plan, bool converter) {
  return !converter && plan->imageCellWidth > plan->deviceCellWidth && display->smoothReduce;
}

int DisplayTransferSetupRgb(DisplayTransfer* t, const BlitPlan* plan, ImageHeader* image) {
  const DisplayContext* display = t->display;
  const int32_t deviceWidth = plan->deviceCellWidth, deviceHeight = plan->deviceCellHeight;
  const int32_t imageWidth = plan->imageCellWidth, imageHeight = plan->imageCellHeight;
  const bool converter =
      ImgDisplayRowConverter(t, ShownType(image->type), image->palette) != nullptr;
  // A converter forces this route even when the cell is not enlarged. The scratch then keeps the
  // image cell size and the bitmap takes the device cell size, whereas the shrinking route scales
  // while filling a device-sized scratch and the direct one keeps image size throughout.
  if ((imageWidth < deviceWidth && display->smoothEnlarge) || converter) {
    t->cellRoutine = DisplayCellEnlarge;
    if (!MakeScratch(t, plan, image, imageWidth, imageHeight)) return 0;
    // Made like the converted scratch, so a CMYK or Lab image already has an RGB bitmap here.
    t->bitmap = ImgCreateScratchLike(t->converted, deviceWidth, deviceHeight);
    if (!t->bitmap) return 0;
  } else if (DisplayTransferShrinks(display, plan, converter)) {
    t->cellRoutine = DisplayCellShrink;
    if (!MakeScratch(t, plan, image, deviceWidth, deviceHeight)) return 0;
    t->bitmap = t->converted;
  } else {
    t->cellRoutine = DisplayCellDirect;
    if (!MakeScratch(t, plan, image, imageWidth, imageHeight)) return 0;
    t->bitmap = t->converted;
  }
  return MakeErrors(t);
}

DisplayTransfer* DisplayTransferCreate(DisplayContext* display, const BlitGeometry*,
                                       const BlitPlan* plan, ImageHeader* image) {
  if (!display || !plan || !image) return nullptr;
  // Zeroed, so that after a failure at any step DisplayTransferFree finds null for whatever was
  // not made yet.
  auto* t = static_cast<DisplayTransfer*>(MemCalloc(1, sizeof(DisplayTransfer)));
  if (!t) return nullptr;
  t->display = display;
  t->deviceOriginX = plan->deviceOriginX;
  t->deviceOriginY = plan->deviceOriginY;
  const int32_t type = image->type;
  int ok = 0;
  if (IsOneBit(image)) {
    // Sent as they are, scaled into a scratch of the device cell size.
    t->cellRoutine = DisplayCellBits;
    t->scratch = ImgCreateScratchLike(image, plan->deviceCellWidth, plan->deviceCellHeight);
    t->converted = t->bitmap = t->scratch;
    ok = t->scratch != nullptr;
    if (ok && type == IMG_PALETTED) {
      // A second header over the 1-bit paletted image, typed IMG_BITS1, lets its bits be handled
      // as plain ones without changing the caller's image.
      t->bitsView = ImgCloneHeader(image);
      ok = t->bitsView != nullptr;
      if (ok) {
        t->bitsView->type = IMG_BITS1;
        t->bitsView->clipRect = image->clipRect;
      }
    }
  } else if (display->depth == 1 || display->depth == 4 || display->depth == 8) {
    ok = DisplayTransferSetupPalette(t, plan, image);
  } else if (display->depth >= 15 &&
             (type == IMG_RGB24 || type == IMG_CMYK32 || type == IMG_LAB24 || IsGrey(type) ||
              type == IMG_PALETTED)) {
    ok = DisplayTransferSetupRgb(t, plan, image);
  }
  if (ok) {
    t->header = ImgDisplayRowBuffer(display, t->bitmap);
    // The sampler must hold the wider of the two images: an enlarged cell may have a scratch of 64
    // columns and a bitmap of 128. Its tile room follows the image cell width of the plan passed
    // in, which may be a merged one.
    ok = t->header != nullptr &&
         DisplaySamplerInit(&t->sampler, image, std::max(t->scratch->width, t->bitmap->width),
                            plan->imageCellWidth);
  }
  if (!ok) {
    DisplayTransferFree(t);
    return nullptr;
  }
  return t;
}

void DisplayTransferFree(DisplayTransfer* t) {
  if (!t) return;
  // The bitmap may be the converted scratch, and that the scratch itself.
  if (t->bitmap != t->converted) ImgFree(t->bitmap);
  if (t->converted != t->scratch) ImgFree(t->converted);
  ImgFree(t->scratch);
  ImgFree(t->expansion);
  ImgFree(t->bitsView);
  PalFree(t->tintPalette);
  DisplaySamplerFree(&t->sampler);
  MemFree(t->errors);
  MemFree(t->header);
  MemFree(t);
}

// Modes other than 1 to 4 simply replace the destination.
DWORD DisplayRasterOp(const DisplayContext*, const DrawContext* ctx) {
  switch (CtxGetMergeMode(ctx)) {
    case 1: return SRCAND;
    case 2: return SRCPAINT;
    case 3: return SRCINVERT;
    case 4: return 0x00220326;
    default: return SRCCOPY;
  }
}

namespace {

// Whether the whole cells of a row may go as one band: point-sampled cells side by side sample
// exactly as one wide cell does, where nothing dithers, smooths or counts them cell by cell.
bool MergesColumns(const DisplayContext* display, const DrawContext* ctx,
                   const ImageHeader* image, const BlitPlan* plan) {
  return plan->columns > 1 && display->depth >= 24 && !display->cellHook &&
         !(ctx && ctx->resampleMode == CTX_RESAMPLE_SMOOTH) && !IsOneBit(image);
}

}  // namespace

int ImgDisplayTransfer(DisplayContext* display, DrawContext* ctx, HDC dc, ImageHeader* image,
                       const BlitGeometry* g, const BlitPlan* cellPlan) {
  if (!display || !image || !cellPlan) return 0;
  BlitPlan merged;
  const BlitPlan* plan = cellPlan;
  if (MergesColumns(display, ctx, image, cellPlan)) {
    merged = *cellPlan;
    // Both widths grow by the same factor, so the scale is unchanged: four columns of 256 device
    // and 512 image pixels become one of 1024 and 2048. The caller's plan is left alone, and the
    // copy serves both the setup and the walk so that the scratch fits the wider cells.
    merged.deviceCellWidth *= merged.columns;
    merged.imageCellWidth *= merged.columns;
    merged.columns = 1;
    plan = &merged;
  }
  const HPALETTE previousPalette =
      display->systemPalette ? SelectPalette(dc, display->systemPalette, FALSE) : 0;
  // A context already set so is left as it is: bands of one drawing may share it on several
  // threads.
  const int previousMode = GetStretchBltMode(dc);
  if (previousMode != COLORONCOLOR) SetStretchBltMode(dc, COLORONCOLOR);
  DisplayTransfer* t = DisplayTransferCreate(display, g, plan, image);
  int result = 0;
  if (t) {
    // The copies into the scratch images are plain, whatever opacity the context carries.
    t->ctx = ctx;
    // Set back after the walk, since the context belongs to the caller.
    const int opacity = CtxSetOpacity(ctx, 255);
    BlitBand band = {};
    band.dc = dc;
    band.display = display;
    band.image = image;
    band.rop = DisplayRasterOp(display, ctx);
    // A cell that returns 0 ends the walk, and its 0 becomes the result. The result also stays 0
    // when the transfer could not be made or no cell was visited.
    BlitWalkPlan(plan, band, [&]() {
      result = display->cellHook ? display->cellHook(t, &band, display->cellHookData)
                                 : t->cellRoutine(t, &band);
      return result != 0;
    });
    CtxSetOpacity(ctx, uint8_t(opacity));
    DisplayTransferFree(t);
  }
  // Reached on failure too, so the caller gets its stretch mode and palette back either way.
  if (previousMode != COLORONCOLOR) SetStretchBltMode(dc, previousMode);
  if (display->systemPalette) SelectPalette(dc, previousPalette, FALSE);
  return result;
}

// Unpacks 4-bit pixels to one byte each without scaling; the values stay palette indices. The
// smaller of the two rects' sizes is copied, anchored at their left and bottom. Returns 0 for
// unsuitable images or a block outside the destination, 1 when there is nothing to copy.
int ImgExpandNibbles(ImageHeader* dst, const RectL* dstRect, ImageHeader* src,
                     const RectL* srcRect) {
  if (!dst || !src || !dstRect || !srcRect || !ImgIsStrip(dst) || dst->bitsPerPixel != 8 ||
      src->bitsPerPixel != 4) {
    return 0;
  }
  const int32_t width = std::min(RectWidth(*dstRect), RectWidth(*srcRect));
  const int32_t height = std::min(RectHeight(*dstRect), RectHeight(*srcRect));
  if (width <= 0 || height <= 0) return 1;
  if (dstRect->x0 < 0 || dstRect->bottom < 0 || dstRect->x0 + width > dst->width ||
      dstRect->bottom + height > dst->height) {
    return 0;
  }
  const RectL area = RectOfBox(srcRect->x0, srcRect->bottom, width, height);
  // Source pixel (x, y) goes to destination (x + dx, y + dy); high nibble first.
  const int32_t dx = dstRect->x0 - area.x0, dy = dstRect->bottom - area.bottom;
  TileIter iter;
  for (TileRec* tile = TileIterFirst(&iter, src, &area, 1); tile; tile = TileIterNext(&iter)) {
    const RectL& r = iter.currentRect;
    for (int32_t y = r.bottom; y <= r.top; ++y) {
      const uint8_t* in = TileRowAddress(tile, y);
      uint8_t* out = ImgPixelAddress(dst, r.x0 + dx, y + dy);
      for (int32_t x = r.x0; x <= r.x1; ++x) {
        // Counted from the tile's left edge, because each tile row starts on a fresh byte. Column
        // 5 of a tile is in byte 2, and being odd it is the low nibble.
        const int32_t at = x - tile->rect.x0;
        const uint8_t byte = in[at >> 1];
        *out++ = at & 1 ? byte & 0x0F : byte >> 4;
      }
    }
  }
  // The iterator's closing status is the result, so a failure it reports reaches the caller.
  return TileIterEnd(&iter);
}

ImageHeader* ImgCreateScratchLike(const ImageHeader* image, int32_t width, int32_t height) {
  if (!image) return nullptr;
  if (image->type == IMG_PALETTED) {
    // One bit stays one bit; every other paletted depth gets a byte a pixel, so a 4-bit image
    // yields an 8-bit scratch.
    return ImgCreatePaletted(image->palette, width, height, image->bitsPerPixel == 1 ? 1 : 8, 1,
                             image->resolutionX, image->resolutionY, IMG_STORE_STRIP, nullptr,
                             nullptr);
  }
  ImageHeader* scratch = ImgCreate(image->type, width, height, image->resolutionX,
                                   image->resolutionY, IMG_STORE_STRIP, nullptr, nullptr);
  if (scratch && image->palette) {
    // Grey images may carry a palette: shared, not owned.
    scratch->palette = image->palette;
    // Without this flag, freeing the scratch would take the source image's palette with it.
    scratch->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
  }
  return scratch;
}

// Computed in 64 bits so that a large width cannot overflow before the cap. Types not listed,
// IMG_BITS1 among them, give 0.
int32_t ImgRowBytesOfType(int32_t type, int32_t width) {
  int64_t bytes;
  switch (type) {
    case IMG_RGB24:
    case IMG_LAB24:
      bytes = 3 * int64_t{width};
      break;
    case IMG_CMYK32:
      bytes = 4 * int64_t{width};
      break;
    case IMG_GRAY8:
    case IMG_PAL8_STD:
    case IMG_PALETTED:
    case IMG_MASK8:
      bytes = width;
      break;
    case IMG_PAL4_STD:
      // Two pixels share a byte and an odd last one takes a whole byte: 5 pixels need 3.
      bytes = (int64_t{width} + 1) / 2;
      break;
    default:
      return 0;
  }
  // Rows are padded to a multiple of four bytes, as device-independent bitmaps require: 5 RGB
  // pixels take 15 bytes and give 16. The cap is itself a multiple of four, so a clamped result
  // stays aligned.
  return int32_t(std::min<int64_t>((bytes + 3) & ~int64_t{3}, INT32_MAX & ~3));
}
