// The paint compositor: a Painter holds what one request needs to put one colour into an image
// under a merge mode (the kernel row of the image's format, the colour in its pixel form, or a
// conversion of the pixels through a working type) and serves the region walker through its row
// callbacks: the plain set for paints through transparency records and mask images, and the
// alpha set for paints that raise an alpha mask image as well. The caller owns the record (a
// zeroed local or block), sets it up, stores the current tiles before each walk and frees the
// buffers with ImgPainterFreeBuffers.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "raster/kernels/alpha_paint.h"
#include "raster/kernels/convert_rows.h"
#include "raster/kernels/paint_kernel.h"
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;
struct ProgressRange;
struct RegionOps;
struct TileRec;

// The most tiles of one tile row a painter walks as one region.
inline constexpr int PAINT_SPAN_TILES = 8;

struct Painter {
  ImageHeader* image;       // the target; null when the paint changes nothing
  ImageHeader* alphaImage;  // alpha mask image of an alpha paint, else null
  uint8_t* pixelRow;        // current row of the current tile (at the region's first column
                            // when seekColumn)
  uint8_t* alphaRow;        // current row of the alpha tile
  PaintArgs args;           // palette, bit offset and colour: the block the kernels read
  int32_t pixelBytes;       // (bits + 7) / 8
  const PaintKernel* kernelRow;
  uint8_t* scratchLine;     // the painted copy of a line of an alpha paint
  TileRec* tile;
  RectL tileRect;           // the current tile's part inside the paint
  TileRec* alphaTile;
  RectL alphaRect;
  int32_t seekColumn;
  int32_t needsCoverage;    // set by the caller: a mask image or an opacity below 255 takes part
  PaintKernel kernelNoRow;
  PaintKernel kernelOneRow;
  PaintKernel kernelTwoRows;
  AlphaPaintKernel alphaKernel;
  int32_t convert;          // pixels pass through a working type
  ConvertRow reader;        // image pixels to the working type, or null
  uint8_t* buffer;          // the working line
  ConvertRowArgs readerArgs;
  ConvertRow writer;        // the working type back to image pixels, or null
  ConvertRowArgs writerArgs;
  int32_t bufferBytes;
  int32_t workBits;
  int32_t workType;
  int32_t spanWalk;         // the image's tiles are walked in spans of one tile row
  TileRec* span[PAINT_SPAN_TILES];  // the span's tiles, left to right
};

// Prepares the painter for the image, the colour and the merge code in the flag word's low 16
// bits; the caller has set alphaImage and needsCoverage. 1 when ready, with *noOp set when every
// kernel that can be used changes nothing (image is then left null); 0 for a missing argument, a
// code above 24 or a format without usable kernels. The colour goes into the image's pixel form
// (a palette index for paletted images) or, with a conversion, into the working type's.
int ImgPainterSetup(Painter* painter, ImageHeader* image, const ColorRec* color, uint32_t flags,
                    int* noOp);

// The colour as kernels read it: with a conversion in the working type's form (a palette index
// taking its entry's colour), else a palette index for a paletted image or the image's form.
void ImgPaintColorFor(ColorRec* out, const ImageHeader* image, int32_t convert,
                      int32_t workType, const ColorRec* in);

// Takes the conversion of the image's type into its working type and back; 0 for a type
// without one.
int ImgPaintConvertSetup(ImageHeader* image, Painter* painter);

// Fills the kernel slots for runs with no, one and two coverage rows: the full-coverage
// variants at opacity 255, the variants with the constant below it.
void ImgPainterSetOpacity(Painter* painter, int opacity);

// For a converting painter, a working line for runs of up to `longest` pixels (4 bytes a pixel,
// at least 32 bytes): 1, or 0 when memory runs out. Other painters need none: 1.
int ImgPainterAllocBuffer(Painter* painter, int64_t longest);

// Frees the working line and the scratch line.
void ImgPainterFreeBuffers(Painter* painter);

// Installs the plain callbacks in `ops`: rows with coverage when the image is 1-bit, the pixels
// are converted, coverage is needed or a transparency record takes part (over spans of tiles
// when whole bytes are painted in place); else one block run per region.
void ImgPainterInstall(Painter* painter, RegionOps* ops, bool transparency);

// Walks `rect` of the painter's image (cut to its clip rect) a tile at a time, or for a painter
// that walks spans up to PAINT_SPAN_TILES tiles of one tile row at once, each locked for writing
// while it is current and stored in the painter; `walk` (context, part) runs the region walk of
// the part of the rect in them. One progress part a tile when `range` is given. 1, or 0 when a
// lock, an unlock or a walk fails.
using PaintWalkFn = int (*)(void* context, const RectL& part);
int ImgPainterWalkTiles(DrawContext* ctx, Painter* painter, const RectL& rect,
                        ProgressRange* range, PaintWalkFn walk, void* context);

// Installs the alpha callbacks in `ops`.
void ImgPainterInstallAlpha(Painter* painter, RegionOps* ops);

// The plain callbacks.
int ImgPainterSeek(void* painter, const RectL* rect);
int ImgPainterRow(void* painter, int32_t x, int32_t y, int32_t count,
                  const KernelCoverage* coverage);
int PaintRunBlock(void* painter, int32_t x, int32_t y, int32_t count,
                  const KernelCoverage* coverage);
void PaintNextRow(void* painter);
// The callbacks of a span: a run goes to the tiles it crosses, also one run over several rows;
// rows need no stepping.
int ImgPainterSpanRow(void* painter, int32_t x, int32_t y, int32_t count,
                      const KernelCoverage* coverage);
int ImgPainterSpanRows(void* painter, int32_t x, int32_t y, int32_t count, int32_t rows,
                       const KernelCoverage* coverage);
void PaintSpanNextRow(void* painter);

// The alpha callbacks.
int PaintAlphaBegin(void* painter, const RectL* rect);
int PaintAlphaRun(void* painter, int32_t x, int32_t y, int32_t count,
                  const KernelCoverage* coverage);
void PaintAlphaNextRow(void* painter);
