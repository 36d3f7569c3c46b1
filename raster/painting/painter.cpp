/*
 * Does the per-tile work of a paint: it chooses kernels for a pixel format, locks tiles and
 * applies the kernels to runs of pixels. Setup decides between painting in place and going through
 * a working type, and the later steps follow that choice. ImgPainterWalkTiles then locks tiles and
 * stores them in the Painter, and the region walk calls back into the row functions, which find
 * their pixels through those fields. The callbacks are therefore usable only while the walk has
 * the tiles locked. Separate sets of callbacks serve whole blocks, single rows, spans of several
 * tiles and images with an alpha image.
 */
#include "raster/painting/painter.h"

#include <algorithm>
#include <cstring>

#include "color/convert.h"
#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_iter.h"
#include "raster/composite/region_walk.h"
#include "raster/image_rec.h"
#include "raster/image_color.h"
#include "raster/kernels/merge_codes.h"
#include "raster/kernels/paint_tables.h"
#include "raster/palettes/palette_color.h"
#include "raster/progress.h"

namespace {

bool HasAllEntries(const PaintKernel* row) {
  for (int v = 0; v < COV_VARIANTS; ++v) {
    if (!row[v]) return false;
  }
  return true;
}

// Without coverage only the plain kernel will be called, so it alone decides; with coverage each
// variant must be the no-op.
bool ChangesNothing(const PaintKernel* row, bool coverage) {
  if (row[COV_NONE] != PaintKernelNoOp) return false;
  if (!coverage) return true;
  for (int v = 0; v < COV_VARIANTS; ++v) {
    if (row[v] != PaintKernelNoOp) return false;
  }
  return true;
}

// A missing row0 means the run has no coverage line; row1 counts only beside row0.
PaintKernel KernelFor(const Painter* p, const KernelCoverage* coverage) {
  if (!coverage || !coverage->row0) return p->kernelNoRow;
  return coverage->row1 ? p->kernelTwoRows : p->kernelOneRow;
}

// Locks a tile for writing with its pixels: 0 when it cannot be locked or has none.
int LockPixels(TileRec* tile) {
  if (!TileLockForWrite(tile)) return 0;
  if (tile->data) return 1;
  TileUnlock(tile);
  return 0;
}

}  // namespace

int ImgPainterSetup(Painter* painter, ImageHeader* image, const ColorRec* color, uint32_t flags,
                    int* noOp) {
  if (!painter || !image || !color || !noOp) return 0;
  *noOp = 0;
  painter->image = nullptr;
  painter->buffer = nullptr;
  painter->bufferBytes = 0;
  painter->seekColumn = 0;
  painter->convert = 0;
  painter->reader = nullptr;
  painter->writer = nullptr;
  painter->args.palette = image->palette;
  painter->args.bitOffset = 0;
  painter->pixelBytes = (image->bitsPerPixel + 7) / 8;
  const int32_t code = int32_t(flags & 0xFFFF);
  if (code >= MERGE_CODES) return 0;
  const PaintKernel* row = ImgPaintTable(image->type, image->bitsPerPixel, code);
  if (!row) return 0;
  const bool coverage = painter->needsCoverage != 0;

  // Direct painting wherever the format's kernels serve; else through the working type.
  if (row[COV_NONE] && (image->type != IMG_PALETTED || !painter->alphaImage) &&
      (!coverage || HasAllEntries(row))) {
    painter->workType = image->type;
    painter->workBits = image->bitsPerPixel;
  } else {
    painter->convert = 1;
    if (!ImgPaintConvertSetup(image, painter)) return 0;
    // The table row is looked up again because the kernels now run on the working type, not on the
    // image's.
    row = ImgPaintTable(painter->workType, painter->workBits, code);
    if (!row) return 0;
  }
  ImgPaintColorFor(&painter->args.color, image, painter->convert, painter->workType, color);
  // On the direct path this was checked already; it matters for the working type, whose table may
  // have gaps.
  if (!row[COV_NONE] || (coverage && !HasAllEntries(row))) return 0;
  painter->kernelRow = row;
  if (ChangesNothing(row, coverage)) {
    *noOp = 1;
  } else {
    painter->image = image;
  }
  return 1;
}

void ImgPaintColorFor(ColorRec* out, const ImageHeader* image, int32_t convert,
                      int32_t workType, const ColorRec* in) {
  if (!convert) {
    ClrToPixelColor(out, image, in);
    return;
  }
  ColorRec rgb = *in;
  // An index has no colour of its own, so it is looked up in the palette before the models are
  // compared.
  if (in->model == CLR_PALETTE_INDEX) ClrFromPaletteIndex(&rgb, image->palette, in);
  const int model = ImgColorModelOf(workType);
  if (rgb.model == model) {
    *out = rgb;
  } else {
    ClrConvert(out, model, &rgb);
  }
}

int ImgPaintConvertSetup(ImageHeader* image, Painter* painter) {
  const int index = ImgKernelTypeIndex(image);
  if (index < 0) return 0;
  // The diagonal entry has the image's type on both sides; its destination reader and writer are a
  // matching pair for the way in and back.
  const ConvertEntry& entry = g_convertTable[index][index];
  painter->reader = entry.dstReader;
  painter->writer = entry.dstWriter;
  painter->workBits = entry.workBits;
  painter->workType = entry.workType;
  painter->readerArgs = {0, image->palette, 0, nullptr};
  painter->writerArgs = {0, nullptr, 0, image->palette};
  return 1;
}

void ImgPainterSetOpacity(Painter* painter, int opacity) {
  const bool full = opacity == 255;
  // Below 255 each kernel is taken from the variants with a constant level. Those exist because
  // such an opacity also sets needsCoverage, which makes setup demand the whole row.
  painter->kernelNoRow = painter->kernelRow[full ? COV_NONE : COV_CONST];
  painter->kernelOneRow = painter->kernelRow[full ? COV_ROW : COV_ROW_CONST];
  painter->kernelTwoRows = painter->kernelRow[full ? COV_TWO_ROWS : COV_TWO_ROWS_CONST];
}

int ImgPainterAllocBuffer(Painter* painter, int64_t longest) {
  if (!painter->convert || !painter->reader) return 1;
  // Up to 8 pixels take 32 bytes, and 1000 take 4000: four bytes for each working pixel.
  const int64_t bytes = longest > 8 ? 4 * longest : 32;
  if (bytes > INT32_MAX) return 0;
  painter->buffer = static_cast<uint8_t*>(MemAlloc(size_t(bytes)));
  if (!painter->buffer) return 0;
  painter->bufferBytes = int32_t(bytes);
  return 1;
}

void ImgPainterFreeBuffers(Painter* painter) {
  MemFree(painter->buffer);
  MemFree(painter->scratchLine);
  painter->buffer = nullptr;
  painter->scratchLine = nullptr;
  painter->bufferBytes = 0;
}

void ImgPainterInstall(Painter* painter, RegionOps* ops, bool transparency) {
  ops->context = painter;
  ops->begin = ImgPainterSeek;
  ops->finish = nullptr;
  painter->spanWalk = 0;
  // Block painting needs plain byte pixels and runs that cover the whole tile part; any of these
  // conditions breaks that.
  if (painter->image->type == IMG_BITS1 || painter->convert || painter->needsCoverage ||
      transparency) {
    ops->run = ImgPainterRow;
    ops->nextRow = PaintNextRow;
    painter->seekColumn = 0;
    // Pixels of whole bytes painted in place need no buffer or bit offset, so a run can cross
    // tiles and several can be locked together.
    if (painter->image->bitsPerPixel >= 8 && !painter->reader) {
      *ops = {painter, nullptr, PaintSpanNextRow, ImgPainterSpanRow, nullptr, ImgPainterSpanRows};
      painter->spanWalk = 1;
    }
  } else {
    ops->run = PaintRunBlock;
    ops->nextRow = nullptr;
    painter->seekColumn = 1;
    painter->args.bitOffset = 0;
  }
}

void ImgPainterInstallAlpha(Painter* painter, RegionOps* ops) {
  painter->spanWalk = 0;
  ops->context = painter;
  ops->begin = PaintAlphaBegin;
  ops->nextRow = PaintAlphaNextRow;
  ops->run = PaintAlphaRun;
  ops->finish = nullptr;
}

int ImgPainterSeek(void* context, const RectL* rect) {
  auto* p = static_cast<Painter*>(context);
  if (!p->tile->data) return 0;
  p->pixelRow = TileRowAddress(p->tile, rect->bottom);
  if (p->seekColumn) p->pixelRow += int64_t{rect->x0 - p->tile->rect.x0} * p->pixelBytes;
  return 1;
}

int ImgPainterRow(void* context, int32_t x, int32_t, int32_t count,
                  const KernelCoverage* coverage) {
  auto* p = static_cast<Painter*>(context);
  const PaintKernel kernel = KernelFor(p, coverage);
  if (!p->reader && p->image->bitsPerPixel >= 8) {
    // Whole bytes painted in place.
    kernel(&p->args, uint32_t(count),
           p->pixelRow + int64_t{x - p->tile->rect.x0} * p->pixelBytes, coverage);
    return 1;
  }
  // At one bit a pixel, 13 pixels into the tile is byte 1, bit offset 5.
  const int64_t bit = int64_t{x - p->tile->rect.x0} * p->image->bitsPerPixel;
  uint8_t* pixels = p->pixelRow + (bit >> 3);
  const int32_t offset = int32_t(bit & 7);
  if (p->reader) {
    // The pixels are read, painted in the buffer and written back at the same bit offset. In the
    // buffer the kernel starts at bit 0.
    p->readerArgs.inBitOffset = offset;
    p->reader(&p->readerArgs, count, p->buffer, pixels);
    p->args.bitOffset = 0;
    kernel(&p->args, uint32_t(count), p->buffer, coverage);
    p->writerArgs.outBitOffset = offset;
    p->writer(&p->writerArgs, count, pixels, p->buffer);
  } else {
    p->args.bitOffset = offset;
    kernel(&p->args, uint32_t(count), pixels, coverage);
  }
  return 1;
}

int PaintRunBlock(void* context, int32_t, int32_t, int32_t count, const KernelCoverage*) {
  auto* p = static_cast<Painter*>(context);
  const int32_t rows = p->tileRect.top - p->tileRect.bottom + 1;
  const int32_t rowBytes = p->tile->rowBytes;
  // Whole-width rows of one tile lie end to end: one call paints them all.
  if (count == p->image->tileWidth && rows > 1 && (p->pixelBytes != 3 || rowBytes % 3 == 0)) {
    // The count comes from rowBytes, so any padding is painted too. 64 rows of 768 bytes at 3
    // bytes a pixel make 16384 pixels; a row of 772 bytes would shift the colour bytes on the next
    // row, so it takes the loop below.
    const int64_t pixels = int64_t{rows} * rowBytes / p->pixelBytes;
    p->kernelNoRow(&p->args, uint32_t(pixels), p->pixelRow, nullptr);
    return 1;
  }
  uint8_t* row = p->pixelRow;
  for (int32_t r = 0; r < rows; ++r, row += rowBytes) {
    p->kernelNoRow(&p->args, uint32_t(count), row, nullptr);
  }
  return 1;
}

void PaintNextRow(void* context) {
  auto* p = static_cast<Painter*>(context);
  p->pixelRow += p->tile->rowBytes;
}

namespace {

// Paints a run from tile k of the painter's span on, `rows` rows from y up, a tile at a time.
int PaintAcrossTiles(Painter* p, PaintKernel kernel, int k, int32_t x, int32_t y, int32_t count,
                     int32_t rows, const KernelCoverage* coverage) {
  // A copy, because its row pointers move on with each tile while the caller's coverage must stay
  // as it was.
  KernelCoverage piece = coverage ? *coverage : KernelCoverage{};
  for (;;) {
    const TileRec* tile = p->span[k];
    // For a run of 100 from column 200 in a tile ending at 255, n is 56 and the next tile starts
    // at 256 with 44 left.
    const int32_t n = std::min(count, tile->rect.x1 - x + 1);
    uint8_t* at = TileRowAddress(tile, y) + int64_t{x - tile->rect.x0} * p->pixelBytes;
    if (!piece.row0 && int64_t{n} * p->pixelBytes == tile->rowBytes) {
      // Whole rows of one tile lie end to end: one call paints them all.
      kernel(&p->args, uint32_t(n) * uint32_t(rows), at, coverage ? &piece : nullptr);
    } else {
      // Coverage does not advance between rows: each of them is painted with the same line.
      for (int32_t r = 0; r < rows; ++r, at += tile->rowBytes) {
        kernel(&p->args, uint32_t(n), at, coverage ? &piece : nullptr);
      }
    }
    count -= n;
    if (count == 0) return 1;
    if (piece.row0) piece.row0 += n;
    if (piece.row1) piece.row1 += n;
    x += n;
    ++k;
  }
}

// The span tile that holds column x.
int SpanTileOf(const Painter* p, int32_t x) {
  // The loop has no end test: x must lie at or before the last column of the span's tiles.
  int k = 0;
  while (p->span[k]->rect.x1 < x) ++k;
  return k;
}

}  // namespace

int ImgPainterSpanRow(void* context, int32_t x, int32_t y, int32_t count,
                      const KernelCoverage* coverage) {
  auto* p = static_cast<Painter*>(context);
  const PaintKernel kernel = KernelFor(p, coverage);
  const int k = SpanTileOf(p, x);
  const TileRec* tile = p->span[k];
  if (x + count - 1 <= tile->rect.x1) {
    // The run lies in one tile, as most do.
    kernel(&p->args, uint32_t(count),
           TileRowAddress(tile, y) + int64_t{x - tile->rect.x0} * p->pixelBytes, coverage);
    return 1;
  }
  return PaintAcrossTiles(p, kernel, k, x, y, count, 1, coverage);
}

int ImgPainterSpanRows(void* context, int32_t x, int32_t y, int32_t count, int32_t rows,
                       const KernelCoverage* coverage) {
  auto* p = static_cast<Painter*>(context);
  return PaintAcrossTiles(p, KernelFor(p, coverage), SpanTileOf(p, x), x, y, count, rows,
                          coverage);
}

// Nothing to step: the span callbacks get y with each call and work out the row address from it.
void PaintSpanNextRow(void*) {}

int ImgPainterWalkTiles(DrawContext* ctx, Painter* p, const RectL& rect, ProgressRange* range,
                        PaintWalkFn walk, void* context) {
  // The walk's range and its tiles, from a tile walk that locks nothing.
  TileIter tiles;
  if (!TileIterFirstFn(&tiles, p->image, &rect, nullptr)) return 1;
  const RectL& r = tiles.range;
  const int32_t c0 = tiles.firstColumn, c1 = tiles.lastColumn;
  if (range) {
    ImgProgressPush(range, ctx, 1, uint32_t((c1 - c0 + 1) * (tiles.lastRow - tiles.firstRow + 1)));
  }
  // Spans of tiles are locked together, as many as can be up to their most; a tile that cannot
  // be locked starts the next span, and fails the walk when it is the span's first. A span's
  // rows are painted with no begin callback to look at the pixels: its tiles must have them.
  const int most = p->spanWalk ? PAINT_SPAN_TILES : 1;
  const TileLockFn lock = p->spanWalk ? LockPixels : TileLockForWrite;
  int ok = 1;
  for (int32_t row = tiles.firstRow; row <= tiles.lastRow && ok; ++row) {
    TileRec* tileRow = p->image->tileRows[row];
    for (int32_t c = c0; c <= c1 && ok;) {
      int n = 0;
      // If tiles 0 to 2 lock and tile 3 does not, the walk paints three tiles, unlocks them and
      // tries tile 3 again as the first of a new span.
      while (n < most && c + n <= c1 && lock(&tileRow[c + n])) {
        p->span[n] = &tileRow[c + n];
        ++n;
      }
      if (n == 0) {
        ok = 0;
        break;
      }
      const RectL& first = p->span[0]->rect;
      // The fields run x0, top, x1, bottom; the span joins the tiles' columns over one tile row
      // before the cut to the range.
      RectL part = {first.x0, first.top, p->span[n - 1]->rect.x1, first.bottom};
      RectIntersect(&part, &part, &r);
      p->tile = p->span[0];
      p->tileRect = part;
      ok = walk(context, part);
      for (int k = 0; k < n; ++k) {
        // Unlocking comes first in the test so that every tile of the span is released even after
        // a failed walk.
        ok = TileUnlock(p->span[k]) && ok;
        if (range && ok) ImgProgressNextPart(range, 1);
      }
      c += n;
    }
  }
  if (range) ImgProgressPop(range, ctx);
  return ok;
}

int PaintAlphaBegin(void* context, const RectL* rect) {
  auto* p = static_cast<Painter*>(context);
  if (!p->tile->data || !p->alphaTile->data) return 0;
  p->pixelRow = TileRowAddress(p->tile, rect->bottom);
  p->alphaRow = TileRowAddress(p->alphaTile, rect->bottom);
  return 1;
}

int PaintAlphaRun(void* context, int32_t x, int32_t, int32_t count,
                  const KernelCoverage* coverage) {
  auto* p = static_cast<Painter*>(context);
  const int64_t bit = int64_t{x - p->tile->rect.x0} * p->image->bitsPerPixel;
  uint8_t* pixels = p->pixelRow + (bit >> 3);
  const int32_t offset = int32_t(bit & 7);
  uint8_t* alpha = p->alphaRow + (x - p->alphaTile->rect.x0);

  // The unpainted line: the pixels themselves or their working form.
  uint8_t* line = pixels;
  p->args.bitOffset = offset;
  if (p->reader) {
    p->readerArgs.inBitOffset = offset;
    p->reader(&p->readerArgs, count, p->buffer, pixels);
    line = p->buffer;
    p->args.bitOffset = 0;
  }
  // The painted line: 1-bit pixels are painted in place, others in a copy when the code
  // merges.
  const uint8_t* painted = line;
  if (p->workType == IMG_BITS1) {
    // kernelNoRow is null for MERGE_NORMAL; 1-bit pixels are still painted then, with the plain
    // kernel, before the alpha kernel runs.
    const PaintKernel merge = p->kernelNoRow ? p->kernelNoRow : p->kernelRow[COV_NONE];
    merge(&p->args, uint32_t(count), line, nullptr);
  } else if (p->kernelNoRow) {
    std::memcpy(p->scratchLine, line, size_t(count) * (p->workBits / 8));
    p->kernelNoRow(&p->args, uint32_t(count), p->scratchLine, nullptr);
    painted = p->scratchLine;
  }
  // The result lands in `line`, which is why that and not the painted copy is written back below.
  p->alphaKernel(line, painted, alpha, uint32_t(count), &p->args.color, coverage);
  if (p->reader) {
    p->writerArgs.outBitOffset = offset;
    p->writer(&p->writerArgs, count, pixels, line);
  }
  return 1;
}

void PaintAlphaNextRow(void* context) {
  auto* p = static_cast<Painter*>(context);
  // Both rows move together, keeping alpha and image on the same y.
  p->pixelRow += p->tile->rowBytes;
  p->alphaRow += p->alphaTile->rowBytes;
}
