/*
 * Converts an area of one tile into another colour model or into a palette's nearest entries.
 * Pairs that the colour engine knows go straight from tile to tile in one call, while grey goes
 * through a temporary B, G, R buffer on its way in or out. Bits, palette indices and grey levels
 * have few possible values, so those routes mostly convert a small table first and then only look
 * pixels up. Positions are relative to the tiles, whose data must be present throughout. Each
 * converter returns 1 when done and 0 when stopped, out of memory or given a depth it does not
 * take.
 */
#include "raster/convert/tile_models.h"

#include <cstring>

#include "color/cms_rows.h"
#include "foundation/memory/memory.h"
#include "raster/convert/row_op.h"
#include "raster/convert/tile_area.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/kernels/bit_runs.h"
#include "raster/kernels/pal_nearest.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"

namespace {

using CmsRowsEx = int (*)(const CmsProfileTable*, uint8_t*, int, const uint8_t*, int, int, int);

// The single report of a colour-model converter: 0 when the callback asks to stop.
int ReportDone(DrawContext* ctx) {
  // No context or no callback counts as permission to go on. The report comes after the engine
  // call, so a stop returns 0 with the area already written.
  return !ctx || !ctx->progress || ctx->progress(1, 1, ctx->progressData) != 0;
}

// One call of the colour engine over the area.
int ModelRows(DrawContext* ctx, CmsRowsEx rows, TileRec* dst, int32_t x, int32_t y,
              int32_t dstBytes, TileRec* src, int32_t sx, int32_t sy, int32_t srcBytes,
              int32_t width, int32_t height) {
  // TileSpot counts in bits, hence the factor 8: at 3 bytes a pixel, x = 5 gives 5 * 24 / 8 = 15
  // bytes into the row.
  rows(nullptr, TileSpot(dst, x, y, 8 * dstBytes), dst->rowBytes,
       TileSpot(src, sx, sy, 8 * srcBytes), src->rowBytes, width, height);
  return ReportDone(ctx);
}

// A buffer of B, G, R rows for the area, each CmsRowStride3(width) bytes.
struct BgrBuffer {
  // Null when the allocation fails, so users test it before handing the buffer to the engine. The
  // struct owns it until the end of the scope, which covers the early returns too.
  uint8_t* rows;
  int32_t stride;
  // Members are initialised in the order of their declaration, rows before stride, so the size has
  // to call CmsRowStride3 itself and cannot read stride yet.
  explicit BgrBuffer(int32_t width, int32_t height)
      : rows(static_cast<uint8_t*>(MemAlloc(size_t(CmsRowStride3(width)) * size_t(height)))),
        stride(CmsRowStride3(width)) {}
  ~BgrBuffer() { MemFree(rows); }
  // A copy would free the same rows a second time.
  BgrBuffer(const BgrBuffer&) = delete;
  BgrBuffer& operator=(const BgrBuffer&) = delete;
};

// To grey through B, G, R from the colour engine.
int ModelToGray(DrawContext* ctx, CmsRowsEx toBgr, TileRec* dst, int32_t x, int32_t y, TileRec* src,
                int32_t sx, int32_t sy, int32_t srcBytes, int32_t width, int32_t height) {
  BgrBuffer bgr(width, height);
  if (!bgr.rows) return 0;
  toBgr(nullptr, bgr.rows, bgr.stride, TileSpot(src, sx, sy, 8 * srcBytes), src->rowBytes, width,
        height);
  uint8_t* out = TileSpot(dst, x, y, 8);
  for (int32_t i = 0; i < height; ++i) {
    const uint8_t* p = bgr.rows + ptrdiff_t(i) * bgr.stride;
    uint8_t* d = out + ptrdiff_t(i) * dst->rowBytes;
    // The weights 1, 6 and 3 for B, G and R add up to 10, so white gives 2550 / 10 = 255 and the
    // result always fits a byte. The division truncates: pure red gives 765 / 10 = 76.
    for (int32_t j = 0; j < width; ++j, p += 3) d[j] = uint8_t((p[0] + 6 * p[1] + 3 * p[2]) / 10);
  }
  return ReportDone(ctx);
}

// From grey copied into B, G, R, then through the colour engine.
int GrayToModel(DrawContext* ctx, CmsRowsEx fromBgr, TileRec* dst, int32_t x, int32_t y,
                int32_t dstBytes, TileRec* src, int32_t sx, int32_t sy, int32_t width,
                int32_t height) {
  BgrBuffer bgr(width, height);
  if (!bgr.rows) return 0;
  const uint8_t* in = TileSpot(src, sx, sy, 8);
  for (int32_t i = 0; i < height; ++i) {
    const uint8_t* s = in + ptrdiff_t(i) * src->rowBytes;
    uint8_t* p = bgr.rows + ptrdiff_t(i) * bgr.stride;
    // Three equal components make a neutral colour of that level, which the engine can take as an
    // ordinary B, G, R pixel.
    for (int32_t j = 0; j < width; ++j, p += 3) p[0] = p[1] = p[2] = s[j];
  }
  fromBgr(nullptr, TileSpot(dst, x, y, 8 * dstBytes), dst->rowBytes, bgr.rows, bgr.stride, width,
          height);
  return ReportDone(ctx);
}

// The CMYK values of up to 256 B, G, R colours (the row padded to 4 bytes).
void CmykOf(uint8_t (*cmyk)[4], const uint8_t* bgr, int count) {
  // Holds 256 colours at most, so count must not exceed that. For two colours the 6 bytes copied
  // are followed by zeros, so the padding of the row is defined when the engine is given it.
  uint8_t row[3 * 256] = {};
  std::memcpy(row, bgr, size_t(3 * count));
  // The whole table goes through as one row of `count` pixels, written as 4 bytes each into
  // consecutive entries of cmyk.
  CmsRgbToCmykRows(nullptr, &cmyk[0][0], row, count, 1);
}

// The palette's first 256 entries, those past its count black.
void EntriesOf(uint8_t (*bgr)[3], const ImageHeader* image) {
  for (uint32_t i = 0; i < 256; ++i) std::memcpy(bgr[i], KrnPalEntry(image->palette, i), 3);
}

// Nearest-colour conversions into a 1-bit palette of no entries or one: nothing, or every bit
// cleared. -1 for other counts.
int SmallBitPalette(const RowArea& area, int count) {
  // The result has three meanings: callers return 0 or 1 as their own result and go on to the
  // nearest-colour search only on -1.
  if (count <= 0) return 1;
  if (count > 1) return -1;
  // The area's source is really 8 or 24 bits a pixel, but with both values of the pair 0 it does
  // not matter which source bits are read.
  return RowBitsToBitsByPair(area, 0, 0);
}

}  // namespace

int ImgConvRgbToCmyk(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                     int32_t sy, int32_t width, int32_t height) {
  // The numbers passed along are bytes a pixel, destination first: CMYK takes 4, RGB and Lab take
  // 3. TileSpot needs them to find the first pixel of each side.
  return ModelRows(ctx, CmsRgbToCmykRowsEx, dst, x, y, 4, src, sx, sy, 3, width, height);
}

int ImgConvCmykToRgb(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                     int32_t sy, int32_t width, int32_t height) {
  return ModelRows(ctx, CmsCmykToRgbRowsEx, dst, x, y, 3, src, sx, sy, 4, width, height);
}

int ImgConvRgbToLab(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                    int32_t sy, int32_t width, int32_t height) {
  return ModelRows(ctx, CmsRgbToLabRowsEx, dst, x, y, 3, src, sx, sy, 3, width, height);
}

int ImgConvLabToRgb(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                    int32_t sy, int32_t width, int32_t height) {
  return ModelRows(ctx, CmsLabToRgbRowsEx, dst, x, y, 3, src, sx, sy, 3, width, height);
}

int ImgConvLabToCmyk(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                     int32_t sy, int32_t width, int32_t height) {
  return ModelRows(ctx, CmsLabToCmykRowsEx, dst, x, y, 4, src, sx, sy, 3, width, height);
}

int ImgConvCmykToLab(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                     int32_t sy, int32_t width, int32_t height) {
  return ModelRows(ctx, CmsCmykToLabRowsEx, dst, x, y, 3, src, sx, sy, 4, width, height);
}

int ImgConvCmykToGray(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src,
                      int32_t sx, int32_t sy, int32_t width, int32_t height) {
  // The engine's RGB output is in B, G, R order, which is what the grey weights expect.
  return ModelToGray(ctx, CmsCmykToRgbRowsEx, dst, x, y, src, sx, sy, 4, width, height);
}

int ImgConvLabToGray(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                     int32_t sy, int32_t width, int32_t height) {
  return ModelToGray(ctx, CmsLabToRgbRowsEx, dst, x, y, src, sx, sy, 3, width, height);
}

int ImgConvGrayToCmyk(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src,
                      int32_t sx, int32_t sy, int32_t width, int32_t height) {
  return GrayToModel(ctx, CmsRgbToCmykRowsEx, dst, x, y, 4, src, sx, sy, width, height);
}

int ImgConvGrayToLab(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                     int32_t sy, int32_t width, int32_t height) {
  return GrayToModel(ctx, CmsRgbToLabRowsEx, dst, x, y, 3, src, sx, sy, width, height);
}

int ImgConvBitsToCmyk(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src,
                      int32_t sx, int32_t sy, int32_t width, int32_t height) {
  // One black and one white pixel are converted once; after that each source bit only picks four
  // ready bytes, a clear bit black and a set bit white.
  const uint8_t blackWhite[6] = {0, 0, 0, 255, 255, 255};
  uint8_t cmyk[256][4];
  CmykOf(cmyk, blackWhite, 2);
  return RowBitsToCmykPair(TileRowArea(ctx, dst, x, y, 32, src, sx, sy, 1, width, height), cmyk[0],
                           cmyk[1]);
}

int ImgConvPalToRgb(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, const ImageHeader* src,
                    TileRec* srcTile, int32_t sx, int32_t sy, int32_t width, int32_t height) {
  const int32_t bits = src->bitsPerPixel;
  const RowArea area = TileRowArea(ctx, dst, x, y, 24, srcTile, sx, sy, bits, width, height);
  switch (bits) {
    case 1:
      return RowBitsToRgbPair(area, KrnPalEntry(src->palette, 0), KrnPalEntry(src->palette, 1));
    case 4:
      return RowNibbleToRgb(area, src->palette);
    case 8:
      return RowByteToRgb(area, src->palette);
    default:
      return 0;
  }
}

int ImgConvPalToGray(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, const ImageHeader* src,
                     TileRec* srcTile, int32_t sx, int32_t sy, int32_t width, int32_t height) {
  uint8_t grey[256];
  for (uint32_t i = 0; i < 256; ++i) {
    const uint8_t* e = KrnPalEntry(src->palette, i);
    // The same weights as in ModelToGray, applied once to each entry instead of each pixel: a pure
    // green entry gives 1530 / 10 = 153.
    grey[i] = uint8_t((6 * e[1] + 3 * e[2] + e[0]) / 10);
  }
  const int32_t bits = src->bitsPerPixel;
  const RowArea area = TileRowArea(ctx, dst, x, y, 8, srcTile, sx, sy, bits, width, height);
  switch (bits) {
    case 1:
      return RowBitsToBytePair(area, grey[0], grey[1]);
    case 4:
      return RowNibbleToByteByTable(area, grey);
    case 8:
      return RowByteToByteByTable(area, grey);
    default:
      return 0;
  }
}

int ImgConvPalToCmyk(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, const ImageHeader* src,
                     TileRec* srcTile, int32_t sx, int32_t sy, int32_t width, int32_t height) {
  uint8_t bgr[256][3], cmyk[256][4];
  EntriesOf(bgr, src);
  // All 256 entries are converted whatever the source depth, so the engine is called once and no
  // index a pixel can hold falls outside the table.
  CmykOf(cmyk, &bgr[0][0], 256);
  const int32_t bits = src->bitsPerPixel;
  const RowArea area = TileRowArea(ctx, dst, x, y, 32, srcTile, sx, sy, bits, width, height);
  switch (bits) {
    case 1:
      return RowBitsToCmykPair(area, cmyk[0], cmyk[1]);
    case 4:
      return ForEachRow(ctx, width, height, area.dst, area.dstRowBytes, area.src, area.srcRowBytes,
                        [&](int32_t, uint8_t* d, const uint8_t* s) {
                          // srcBit picks the first nibble: at sx = 3 the pixel starts at bit 12,
                          // which is byte 1 with srcBit 4, its low nibble.
                          NibbleSource in(s, area.srcBit);
                          for (int32_t j = 0; j < width; ++j, d += 4)
                            std::memcpy(d, cmyk[in.Next()], 4);
                        });
    case 8:
      // An 8-bit pixel always starts on a byte, so srcBit is not needed here. As in the 4-bit
      // case, a stop from the progress callback returns 0 and leaves the rows written so far.
      return ForEachRow(ctx, width, height, area.dst, area.dstRowBytes, area.src, area.srcRowBytes,
                        [&](int32_t, uint8_t* d, const uint8_t* s) {
                          for (int32_t j = 0; j < width; ++j, d += 4) std::memcpy(d, cmyk[s[j]], 4);
                        });
    default:
      return 0;
  }
}

int ImgConvRgbToPalNearest(DrawContext* ctx, ImageHeader* dst, TileRec* dstTile, int32_t x,
                           int32_t y, TileRec* src, int32_t sx, int32_t sy, int32_t width,
                           int32_t height) {
  PaletteRec* palette = dst->palette;
  const int32_t bits = dst->bitsPerPixel;
  const RowArea area = TileRowArea(ctx, dstTile, x, y, bits, src, sx, sy, 24, width, height);
  const int kind = PalGetKind(palette);
  if (bits == 1) {
    // A null palette counts as one without entries and returns here, so the palette is known to
    // exist when its count is read below.
    const int small = SmallBitPalette(area, palette ? palette->count : 0);
    if (small >= 0) return small;
    // Only a palette of exactly two entries can be matched by single bits; larger counts return 0.
    return palette->count == 2 ? RowRgbToBitsNearestPair(area, palette) : 0;
  }
  // The standard palettes are tested before the general route because their rows work without the
  // palette, so no lookup has to be attached for them.
  if ((bits == 4 && kind == PAL_STD16) || (bits == 8 && kind == PAL_STD236)) {
    return bits == 4 ? RowRgbToStd16Nibble(area) : RowRgbToStdIndex(area);
  }
  if (bits != 4 && bits != 8) return 0;
  // The inverse colour map serves every later conversion too; without one, each pixel is
  // looked up alone.
  PalAttachLookup(palette);
  return bits == 4 ? RowRgbToPalNibble(area, palette) : RowRgbToPalIndex(area, palette);
}

int ImgConvGrayToPalNearest(DrawContext* ctx, ImageHeader* dst, TileRec* dstTile, int32_t x,
                            int32_t y, TileRec* src, int32_t sx, int32_t sy, int32_t width,
                            int32_t height) {
  PaletteRec* palette = dst->palette;
  const int32_t bits = dst->bitsPerPixel;
  const RowArea area = TileRowArea(ctx, dstTile, x, y, bits, src, sx, sy, 8, width, height);
  if (bits == 1) {
    const int small = SmallBitPalette(area, palette ? palette->count : 0);
    if (small >= 0) return small;
    // SmallBitPalette has already returned for a null palette, so this read is valid; counts above
    // two are refused before the map is built.
    if (palette->count != 2) return 0;
  } else if (bits != 4 && bits != 8) {
    return 0;
  }
  uint8_t map[256];
  // Grey has only 256 levels, so the search runs 256 times however large the area is; a 1000 x
  // 1000 area would otherwise need a million searches.
  for (int v = 0; v < 256; ++v) map[v] = uint8_t(PalNearestIndex(palette, v, v, v));
  // With two entries the nearest index is 0 or 1, so the map serves directly as the table of bits.
  if (bits == 1) return RowByteToBitsByTable(area, map);
  return bits == 4 ? RowByteToNibbleByTable(area, map) : RowByteToByteByTable(area, map);
}
