/*
 * Turns rows of blue-green-red, grey or palette-index pixels into indices of a target palette
 * through one shared row walk, templated on a small reader that expands a source pixel into three
 * channel values. The multi-row functions number the rows from 0 themselves and can be stopped
 * between rows; the single-row ones take the row number from the caller, who must keep the rows in
 * order. Rows pass their errors on through the caller's buffer, so a row's result depends on the
 * one walked just before it over that buffer.
 */
#include "raster/kernels/diffuse.h"

#include "foundation/memory/memory.h"
#include "raster/kernels/pal_nearest.h"
#include "raster/palettes/inv_map.h"
#include "raster/palettes/palette.h"
#include "raster/progress_steps.h"

namespace {

struct BgrPixels {
  static void Read(const uint8_t* row, int32_t x, int32_t bgr[3]) {
    for (int k = 0; k < 3; ++k) bgr[k] = row[3 * x + k];
  }
};

struct GrayPixels {
  static void Read(const uint8_t* row, int32_t x, int32_t bgr[3]) {
    bgr[0] = bgr[1] = bgr[2] = row[x];
  }
};

// Unlike the other two readers this one holds state, and only by pointer: the source palette must
// stay alive for the whole walk.
struct IndexPixels {
  const PaletteRec* source;
  void Read(const uint8_t* row, int32_t x, int32_t bgr[3]) const {
    const uint8_t* e = KrnPalEntry(source, row[x]);
    for (int k = 0; k < 3; ++k) bgr[k] = e[k];
  }
};

// Row `row` of a serpentine walk: even rows left to right, odd rows right to left; `previous`
// says whether the lines hold the row before's errors.
template <class Pixels>
void DiffuseRow(const Pixels& pixels, int32_t width, uint8_t* dst, const uint8_t* entries,
                const uint8_t* src, int16_t* const line[3], int32_t row, bool previous,
                PalInvMap* map) {
  // An odd row starts at its last pixel: with width 4, x runs 3, 2, 1, 0. In both directions x - d
  // is the pixel just done and x + d the next one.
  const int32_t d = row & 1 ? -1 : 1;
  int32_t x = d > 0 ? 0 : width - 1;
  int32_t carried[3] = {0, 0, 0};
  for (int32_t n = 0; n < width; ++n, x += d) {
    int32_t v[3];
    pixels.Read(src, x, v);
    for (int k = 0; k < 3; ++k) {
      // The entry behind the cursor takes this row's error of the previous pixel, once its
      // previous-row error has been read.
      int16_t* l = line[k];
      // The sum is in sixteenths: a value of 100 with 8 carried and previous-row errors of 4
      // behind, 0 here and -2 ahead gives 1600 + 56 + 4 - 6 = 1654, hence 103.
      int32_t sum = 16 * v[k] + 7 * carried[k];
      if (previous) sum += l[x - d] + 5 * l[x] + 3 * l[x + d];
      // At the row's first pixel nothing is carried yet, so this clears the guard entry.
      l[x - d] = int16_t(carried[k]);
      // The division truncates toward zero and the clamp drops any excess. The next error is taken
      // from the clamped value, so it stays within -255..255 and fits the 16-bit lines.
      const int32_t value = sum / 16;
      v[k] = value < 0 ? 0 : value > 255 ? 255 : value;
    }
    const int index = PalMapNearest(map, v[2], v[1], v[0], entries);
    dst[x] = uint8_t(index);
    const uint8_t* e = entries + 3 * index;
    for (int k = 0; k < 3; ++k) carried[k] = v[k] - e[k];
  }
  // The last pixel's error goes to its own entry, behind the cursor.
  for (int k = 0; k < 3; ++k) line[k][x - d] = int16_t(carried[k]);
}

void ErrorLines(int16_t* line[3], int16_t* errors, int32_t width, int32_t offset) {
  const ptrdiff_t lineStride = ptrdiff_t(offset) + width + 1;
  for (int k = 0; k < 3; ++k) line[k] = errors + k * lineStride + 1 + offset;
}

template <class Pixels>
int DiffuseRows(const Pixels& pixels, DrawContext* ctx, int32_t width, int32_t rows, uint8_t* out,
                const PaletteRec* target, int32_t outStride, const uint8_t* in, int32_t inStride,
                int16_t* errors, int32_t offset, PalInvMap* map) {
  if (width <= 0 || rows <= 0) return 1;
  int16_t* line[3];
  ErrorLines(line, errors, width, offset);
  ProgressSteps progress;
  ProgressStepsBegin(&progress, ctx, uint32_t(rows), ImgProgressLoopSteps(ctx));
  for (int32_t i = 0; i < rows; ++i) {
    // A stop leaves the rows before i converted and the lines holding the errors of row i - 1.
    if (!ProgressStepsAt(&progress, uint32_t(i))) return 0;
    DiffuseRow(pixels, width, out + ptrdiff_t(i) * outStride, PalEntries(target),
               in + ptrdiff_t(i) * inStride, line, i, i != 0, map);
  }
  return 1;
}

template <class Pixels>
void DiffuseOneRow(const Pixels& pixels, int32_t width, uint8_t* out, const PaletteRec* target,
                   const uint8_t* in, int16_t* errors, int32_t row, PalInvMap* map) {
  if (width <= 0) return;
  int16_t* line[3];
  ErrorLines(line, errors, width, 0);
  // The row number sets both the direction and whether the buffer's errors count, so passing 0
  // again starts a new picture without clearing the buffer.
  DiffuseRow(pixels, width, out, PalEntries(target), in, line, row, row != 0, map);
}

}  // namespace

int16_t* ImgErrorRowAlloc(int32_t width) {
  if (width < 0) return nullptr;
  // The lines and guards need 6 x width + 8 bytes: 32 for width 4, which gets 48. Zeroing matters
  // because row 1 begins by reading the guard after the last red pixel, which row 0 does not
  // write.
  return static_cast<int16_t*>(MemCalloc(1, size_t(width) * 6 + 24));
}

int ImgDiffuseToPalette(DrawContext* ctx, int32_t width, int32_t rows, uint8_t* out,
                        const PaletteRec* target, int32_t outStride, const uint8_t* in,
                        int32_t inStride, int16_t* errors, int32_t offset, PalInvMap* map) {
  return DiffuseRows(BgrPixels{}, ctx, width, rows, out, target, outStride, in, inStride, errors,
                     offset, map);
}

int ImgDiffuseToPaletteGray(DrawContext* ctx, int32_t width, int32_t rows, uint8_t* out,
                            const PaletteRec* target, int32_t outStride, const uint8_t* in,
                            int32_t inStride, int16_t* errors, int32_t offset, PalInvMap* map) {
  return DiffuseRows(GrayPixels{}, ctx, width, rows, out, target, outStride, in, inStride, errors,
                     offset, map);
}

int ImgDiffuseToPalette8(DrawContext* ctx, int32_t width, int32_t rows, uint8_t* out,
                         const PaletteRec* target, int32_t outStride, const uint8_t* in,
                         const PaletteRec* source, int32_t inStride, int16_t* errors,
                         int32_t offset, PalInvMap* map) {
  return DiffuseRows(IndexPixels{source}, ctx, width, rows, out, target, outStride, in, inStride,
                     errors, offset, map);
}

void ImgDiffuseRowToPalette(int32_t width, uint8_t* out, const PaletteRec* target,
                            const uint8_t* in, int16_t* errors, int32_t row, PalInvMap* map) {
  DiffuseOneRow(BgrPixels{}, width, out, target, in, errors, row, map);
}

void ImgDiffuseRowToPaletteGray(int32_t width, uint8_t* out, const PaletteRec* target,
                                const uint8_t* in, int16_t* errors, int32_t row, PalInvMap* map) {
  DiffuseOneRow(GrayPixels{}, width, out, target, in, errors, row, map);
}

void ImgDiffuseRowToPalette8(int32_t width, uint8_t* out, const PaletteRec* target,
                             const uint8_t* in, const PaletteRec* source, int16_t* errors,
                             int32_t row, PalInvMap* map) {
  DiffuseOneRow(IndexPixels{source}, width, out, target, in, errors, row, map);
}
