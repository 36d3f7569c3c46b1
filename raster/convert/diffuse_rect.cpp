/*
 * Diffuses a clipped rect of a 24-bit, 8-bit paletted or grey image into a 1-bit or 8-bit paletted
 * one. Each entry point checks the source, then hands a level reader or row kernel to ToBits or
 * ToPalette, which check the destination, clip, allocate the error line and run DiffuseRect. That
 * line carries what one row leaves to the next, so rows must be converted in order and without
 * gaps. A rect that clips away to nothing counts as done; a wrong image type gives 0.
 */
#include <vector>

#include "foundation/memory/memory.h"
#include "raster/convert/diffuse_rows.h"
#include "raster/convert/diffusion.h"
#include "raster/convert/rect_rows.h"
#include "raster/image.h"
#include "raster/kernels/diffuse.h"

namespace {

bool IsPaletted8(const ImageHeader* image) {
  return image->type == IMG_PALETTED && image->bitsPerPixel == 8 && image->palette;
}

bool IsGray(const ImageHeader* image) {
  return image->type == IMG_GRAY8 || image->type == IMG_MASK8;
}

// Walks the clipped rect row by row, lowest first: each source row is read whole, converted by
// row(source row, destination row, row number) and written whole, so that one error buffer
// serves every row.
template <typename Row>
int DiffuseRect(DrawContext* ctx, ImageHeader* dst, const RectL& dstRect, ImageHeader* src,
                const RectL& srcRect, Row row) {
  RectRows in, out;
  RectRowsBegin(&in, src, srcRect, 1);
  RectRowsBegin(&out, dst, dstRect, 0);
  std::vector<uint8_t> inRow(size_t(RectRowsBytes(&in))), outRow(size_t(RectRowsBytes(&out)));
  ProgressSteps steps;
  const int32_t rows = RectHeight(dstRect);
  RowStepsBegin(&steps, ctx, rows);
  int ok = 1;
  for (int32_t i = 0; ok && i < rows; ++i) {
    // Progress is asked first, so a stop leaves this row neither read nor written. Row i counts
    // from the bottom of each rect, as the two can lie at different heights.
    ok =
        ProgressStepsAt(&steps, uint32_t(i)) && RectRowsRead(&in, srcRect.bottom + i, inRow.data());
    if (!ok) break;
    row(inRow.data(), outRow.data(), i);
    ok = RectRowsWrite(&out, dstRect.bottom + i, outRow.data());
  }
  // The End calls stand left of && so that both run even after a failed or stopped row; a failing
  // End also turns a good result into 0.
  ok = RectRowsEnd(&in) && ok;
  return RectRowsEnd(&out) && ok;
}

template <class Level>
int ToBits(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy, int32_t width,
           int32_t height, ImageHeader* src, int32_t sx, int32_t sy, const Level& level) {
  if (dst->type != IMG_BITS1) return 0;
  RectL dstRect, srcRect;
  if (!ImgClipPair(dst, dx, dy, src, sx, sy, width, height, &dstRect, &srcRect)) return 1;
  const int32_t w = RectWidth(dstRect);
  int16_t* errors = ImgErrorRowAlloc(w);
  if (!errors) return 0;
  const int ok =
      DiffuseRect(ctx, dst, dstRect, src, srcRect, [&](const uint8_t* in, uint8_t* out, int32_t) {
        BitSink bits(out, 0);
        // Each row starts with no error on its left, while the line keeps the errors of the row
        // before. Two pixels of level 100 over a zero line: the first stays clear and carries 100;
        // the second becomes (1600 + 700) / 16 = 143, sets its bit and carries -112.
        Diffusion d = {errors + 1, 0, 0};
        for (int32_t j = 0; j < w; ++j) bits.Put(Quantise(d, level(in, j)));
        // Value stores each error one pixel late, so the last pixel's error reaches the line only
        // here.
        d.End();
        bits.Finish();
      });
  MemFree(errors);
  return ok;
}

template <typename RowFn>
int ToPalette(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy, int32_t width,
              int32_t height, ImageHeader* src, int32_t sx, int32_t sy, RowFn diffuseRow) {
  if (!IsPaletted8(dst)) return 0;
  RectL dstRect, srcRect;
  if (!ImgClipPair(dst, dx, dy, src, sx, sy, width, height, &dstRect, &srcRect)) return 1;
  const int32_t w = RectWidth(dstRect);
  int16_t* errors = ImgErrorRowAlloc(w);
  // Without an error line no map is attached; ok then stays 0 and control still reaches the one
  // MemFree.
  PalInvMap* map = errors ? TargetMap(dst->palette) : nullptr;
  int ok = 0;
  if (map) {
    ok = DiffuseRect(ctx, dst, dstRect, src, srcRect,
                     [&](const uint8_t* in, uint8_t* out, int32_t i) {
                       // i counts from the clipped rect's lowest row, so the serpentine direction
                       // does not depend on where the rect lies in the image.
                       diffuseRow(w, out, dst->palette, in, errors, i, map);
                     });
  }
  MemFree(errors);
  return ok;
}

}  // namespace

int ImgDiffuseRectRgbToBits(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy,
                            int32_t width, int32_t height, ImageHeader* src, int32_t sx,
                            int32_t sy) {
  if (!dst || !src || src->type != IMG_RGB24) return 0;
  return ToBits(ctx, dst, dx, dy, width, height, src, sx, sy, RgbLevel{});
}

int ImgDiffuseRectPalToBits(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy,
                            int32_t width, int32_t height, ImageHeader* src, int32_t sx,
                            int32_t sy) {
  if (!dst || !src || !IsPaletted8(src)) return 0;
  // The greys of all 256 indices are worked out once here, leaving one lookup a pixel.
  return ToBits(ctx, dst, dx, dy, width, height, src, sx, sy, IndexLevel(src->palette));
}

int ImgDiffuseRectGrayToBits(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy,
                             int32_t width, int32_t height, ImageHeader* src, int32_t sx,
                             int32_t sy) {
  if (!dst || !src || !IsGray(src)) return 0;
  return ToBits(ctx, dst, dx, dy, width, height, src, sx, sy, GrayLevel{});
}

int ImgDiffuseRectRgbToPal(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy,
                           int32_t width, int32_t height, ImageHeader* src, int32_t sx,
                           int32_t sy) {
  if (!dst || !src || src->type != IMG_RGB24) return 0;
  return ToPalette(ctx, dst, dx, dy, width, height, src, sx, sy, ImgDiffuseRowToPalette);
}

int ImgDiffuseRectPalToPal(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy,
                           int32_t width, int32_t height, ImageHeader* src, int32_t sx,
                           int32_t sy) {
  if (!dst || !src || !IsPaletted8(src)) return 0;
  // The row signature ToPalette calls has no place for a source palette, so the closure carries
  // it.
  const PaletteRec* source = src->palette;
  return ToPalette(ctx, dst, dx, dy, width, height, src, sx, sy,
                   [source](int32_t w, uint8_t* out, const PaletteRec* target, const uint8_t* in,
                            int16_t* errors, int32_t row, PalInvMap* map) {
                     ImgDiffuseRowToPalette8(w, out, target, in, source, errors, row, map);
                   });
}

int ImgDiffuseRectGrayToPal(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy,
                            int32_t width, int32_t height, ImageHeader* src, int32_t sx,
                            int32_t sy) {
  if (!dst || !src || !IsGray(src)) return 0;
  return ToPalette(ctx, dst, dx, dy, width, height, src, sx, sy, ImgDiffuseRowToPaletteGray);
}
