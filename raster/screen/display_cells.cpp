// The cell routines of the screen transfer: copy the cell into the scratch, correct or convert
// its colours, scale it up where the raster engine enlarges, reduce it to the screen palette,
// and send it; a one-to-one cell of plain RGB goes straight from the image's tiles.
#include <algorithm>
#include <cstring>

#include "platform/gdi/dib.h"
#include "raster/cache/tile.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/screen/display_color.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_transfer.h"

namespace {

uint8_t* Pixels(const ImageHeader* image) { return ImgPixelAddress(image, 0, 0); }

// The band's image pixels into the scratch at (0, 0), scaled to width x height there: a 4-bit
// image through its 8-bit expansion, a 1-bit paletted image and its scratch as 1-bit images.
int CopyCell(DisplayTransfer* t, const BlitBand& b, int32_t width, int32_t height) {
  ImageHeader* src = b.image;
  int32_t sx = b.imageX, sy = b.imageY;
  if (t->expansion) {
    const RectL to = RectOfBox(0, 0, b.imageWidth, b.imageHeight);
    const RectL from = RectOfBox(b.imageX, b.imageY, b.imageWidth, b.imageHeight);
    if (!ImgExpandNibbles(t->expansion, &to, src, &from)) return 0;
    src = t->expansion;
    sx = sy = 0;
  }
  const int sampled = DisplaySampleCell(&t->sampler, t->ctx, t->scratch, width, height, src, sx,
                                        sy, b.imageWidth, b.imageHeight);
  if (sampled >= 0) return sampled;
  // A 1-bit paletted image goes as 1-bit pixels: through a header of its own marked so, since
  // the image's may be read elsewhere meanwhile; its scratch likewise, for the copy.
  if (t->bitsView) src = t->bitsView;
  const int32_t scratchType = t->scratch->type;
  if (t->bitsView) t->scratch->type = IMG_BITS1;
  const int ok = ImgComposite(t->ctx, t->scratch, 0, 0, width, height, nullptr, src, sx, sy,
                              b.imageWidth, b.imageHeight, nullptr, COMP_PLAIN);
  t->scratch->type = scratchType;
  return ok;
}

// The first `rows` rows of the scratch corrected in place or converted into its RGB form; on
// palette screens, whose palette is fixed, only converted.
int ConvertCell(DisplayTransfer* t, int32_t rows) {
  const DisplayContext* d = t->display;
  const ImageHeader* s = t->scratch;
  const int plain = d->depth <= 8;
  switch (s->type) {
    case IMG_RGB24:
      return plain || ImgDisplayCorrectRgb(d, s->width, rows, Pixels(s));
    case IMG_CMYK32:
      return ImgDisplayCorrectCmyk(d, s->width, rows, Pixels(t->converted), Pixels(s), plain);
    case IMG_LAB24:
      return ImgDisplayCorrectLab(d, s->width, rows, Pixels(t->converted), Pixels(s), plain);
    default:
      return 1;
  }
}

// Reduces width x height pixels of `from` into the bitmap by the row converter, errors starting
// afresh in each cell, the dither's phase taken from the cell's place on the device.
int ReduceCell(DisplayTransfer* t, const BlitBand& b, const ImageHeader* from, int32_t width,
               int32_t height) {
  if (!t->rowConverter) return 1;
  if (t->diffusion) std::memset(t->errors, 0, size_t(t->errorBytes));
  const int32_t x = b.deviceX - t->deviceOriginX;
  const int32_t y = b.deviceY + b.deviceHeight - t->deviceOriginY - 1;
  return t->rowConverter(t->ctx, t->display->dither, t->errors, width, height, Pixels(t->bitmap),
                         t->bitmap->rowBytes, t->bitmap->palette, 0, Pixels(from),
                         from->rowBytes, t->sourcePalette, x, y);
}

// The lower left width x height pixels of the bitmap onto the band's device rect.
int Send(const DisplayTransfer* t, const BlitBand& b, int32_t width, int32_t height) {
  return StretchDIBits(b.dc, b.deviceX, b.deviceY, b.deviceWidth, b.deviceHeight, 0, 0, width,
                       height, Pixels(t->bitmap), t->header, DIB_RGB_COLORS, b.rop);
}

}  // namespace

int DisplayCellBits(DisplayTransfer* t, BlitBand* b) {
  if (!CopyCell(t, *b, b->deviceWidth, b->deviceHeight)) return 0;
  return Send(t, *b, b->deviceWidth, b->deviceHeight);
}

int DisplayCellPalette(DisplayTransfer* t, BlitBand* b) {
  if (!CopyCell(t, *b, b->deviceWidth, b->deviceHeight) || !ConvertCell(t, b->deviceHeight) ||
      !ReduceCell(t, *b, t->converted, b->deviceWidth, b->deviceHeight)) {
    return 0;
  }
  return Send(t, *b, b->deviceWidth, b->deviceHeight);
}

namespace {

// The converted cell scaled up into the bitmap.
int EnlargeCell(DisplayTransfer* t, const BlitBand& b) {
  const int sampled = DisplaySampleCell(&t->sampler, t->ctx, t->bitmap, b.deviceWidth,
                                        b.deviceHeight, t->converted, 0, 0, b.imageWidth,
                                        b.imageHeight);
  if (sampled >= 0) return sampled;
  return ImgComposite(t->ctx, t->bitmap, 0, 0, b.deviceWidth, b.deviceHeight, nullptr,
                      t->converted, 0, 0, b.imageWidth, b.imageHeight, nullptr, COMP_PLAIN);
}

}  // namespace

int DisplayCellEnlarge(DisplayTransfer* t, BlitBand* b) {
  // Plain RGB needs no copy at the image's size first: sampled up from the image at once.
  if (b->image->type == IMG_RGB24 && t->converted == t->scratch && !t->rowConverter &&
      !t->display->monitorTransform && !t->expansion) {
    const int sampled =
        DisplaySampleCell(&t->sampler, t->ctx, t->bitmap, b->deviceWidth, b->deviceHeight,
                          b->image, b->imageX, b->imageY, b->imageWidth, b->imageHeight);
    if (sampled == 0) return 0;
    if (sampled > 0) return Send(t, *b, b->deviceWidth, b->deviceHeight);
  }
  if (!CopyCell(t, *b, b->imageWidth, b->imageHeight) || !ConvertCell(t, b->imageHeight) ||
      !EnlargeCell(t, *b) || !ReduceCell(t, *b, t->bitmap, b->deviceWidth, b->deviceHeight)) {
    return 0;
  }
  return Send(t, *b, b->deviceWidth, b->deviceHeight);
}

int DisplayCellShrink(DisplayTransfer* t, BlitBand* b) {
  if (!CopyCell(t, *b, b->deviceWidth, b->deviceHeight) || !ConvertCell(t, b->deviceHeight)) {
    return 0;
  }
  return Send(t, *b, b->deviceWidth, b->deviceHeight);
}

namespace {

// Whether a one-to-one cell of 24-bit RGB may go to the screen straight from the image's tiles:
// nothing corrects or reduces its colours on the way.
bool SendsFromTiles(const DisplayTransfer* t, const BlitBand& b) {
  const ImageHeader* image = b.image;
  return image->type == IMG_RGB24 && image->tileRows && t->converted == t->scratch &&
         !t->rowConverter && !t->display->monitorTransform && b.imageWidth == b.deviceWidth &&
         b.imageHeight == b.deviceHeight;
}

// Sends the cell tile by tile, each tile's rows as a bottom-up DIB over the tile's own pixels:
// the cell's height, 0 when a tile cannot be locked or a transfer fails, -1 (nothing sent)
// when a tile of the cell is stored as one colour or its rows are not laid out as a DIB's.
int SendFromTiles(const BlitBand& b) {
  const ImageHeader* image = b.image;
  const RectL area = RectOfBox(b.imageX, b.imageY, b.imageWidth, b.imageHeight);
  const int32_t tw = image->tileWidth, th = image->tileHeight;
  const int32_t c0 = area.x0 / tw, c1 = area.x1 / tw, r0 = area.bottom / th, r1 = area.top / th;
  // Every tile first: one that cannot go this way leaves the whole cell to the copy.
  for (int32_t r = r0; r <= r1; ++r)
    for (int32_t c = c0; c <= c1; ++c) {
      TileRec* tile = &image->tileRows[r][c];
      if (!TileLockReadSolid(tile)) return 0;
      const bool fits = tile->data && tile->rowBytes == ImgRowBytesFor(RectWidth(tile->rect), 24);
      if (!TileUnlock(tile) || !fits) return -1;
    }
  BITMAPINFO info = {};
  BITMAPINFOHEADER& h = info.bmiHeader;
  h.biSize = sizeof h;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  for (int32_t r = r0; r <= r1; ++r)
    for (int32_t c = c0; c <= c1; ++c) {
      TileRec* tile = &image->tileRows[r][c];
      if (!TileLockReadSolid(tile)) return 0;
      const RectL& tr = tile->rect;
      const int32_t x0 = std::max(area.x0, tr.x0), x1 = std::min(area.x1, tr.x1);
      const int32_t y0 = std::max(area.bottom, tr.bottom), y1 = std::min(area.top, tr.top);
      h.biWidth = RectWidth(tr);
      h.biHeight = RectHeight(tr);
      h.biSizeImage = uint32_t(tile->rowBytes) * uint32_t(h.biHeight);
      const int sent = tile->data && StretchDIBits(b.dc, b.deviceX + (x0 - area.x0),
                                                   b.deviceY + (area.top - y1), x1 - x0 + 1,
                                                   y1 - y0 + 1, x0 - tr.x0, y0 - tr.bottom,
                                                   x1 - x0 + 1, y1 - y0 + 1, tile->data, &info,
                                                   DIB_RGB_COLORS, b.rop);
      if (!TileUnlock(tile) || !sent) return 0;
    }
  return b.deviceHeight;
}

}  // namespace

int DisplayCellDirect(DisplayTransfer* t, BlitBand* b) {
  if (SendsFromTiles(t, *b)) {
    const int sent = SendFromTiles(*b);
    if (sent >= 0) return sent;
  }
  if (!CopyCell(t, *b, b->imageWidth, b->imageHeight) || !ConvertCell(t, b->imageHeight)) return 0;
  return Send(t, *b, b->imageWidth, b->imageHeight);
}
