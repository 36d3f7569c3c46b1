// The transfer of a planned drawing to a device context, cell by cell: each cell's image pixels
// are copied into a scratch image (scaled there when the raster engine zooms), corrected or
// converted for the monitor, reduced to the screen palette by a dither row where the screen
// needs it, and sent as a device-independent bitmap (StretchDIBits, which scales the rest).
// The scratch images are single blocks made once per drawing and reused for every cell.
#pragma once
#include <cstdint>

#include "platform/gdi/gdi_types.h"
#include "raster/convert/row_op.h"
#include "raster/rect.h"
#include "raster/screen/display_sample.h"

struct BlitGeometry;
struct BlitPlan;
struct DisplayContext;
struct DrawContext;
struct ImageHeader;
struct PaletteRec;

// One cell handed to a cell routine. Device y is the cell's upper edge, image y its lower edge
// (image y grows upwards).
struct BlitBand {
  int32_t deviceX;
  int32_t deviceY;
  int32_t imageX;
  int32_t imageY;
  int32_t deviceWidth;
  int32_t deviceHeight;
  int32_t imageWidth;
  int32_t imageHeight;
  HDC dc;
  DisplayContext* display;
  ImageHeader* image;
  DWORD rop;
};

struct DisplayTransfer;
// Sends one cell: the scan lines StretchDIBits drew, 0 on failure.
using DisplayCellFn = int (*)(DisplayTransfer* transfer, BlitBand* band);

// The record of one drawing, chosen by the image's type and the screen's depth.
struct DisplayTransfer {
  DisplayContext* display;
  ImageHeader* expansion;  // 8-bit copy of a 4-bit paletted cell, of the image cell size
  ImageHeader* bitsView;   // a 1-bit paletted image's pixels as a 1-bit image
  ImageHeader* scratch;    // the cell's pixels in the image's type
  ImageHeader* converted;  // the scratch as RGB for CMYK and Lab images, else the scratch
  ImageHeader* bitmap;     // what StretchDIBits sends: the converted scratch or an image of its own
  int32_t diffusion;       // the row converter diffuses errors
  int16_t* errors;
  int32_t errorBytes;
  const PaletteRec* sourcePalette;
  PaletteRec* tintPalette;  // the tinted ramp grey cells are reduced from on palette screens
  DitherRowFn rowConverter;  // null: the bitmap keeps the converted pixels
  DisplayCellFn cellRoutine;
  BITMAPINFO* header;  // of the bitmap, with its colour table
  DrawContext* ctx;    // the drawing's context: resampling and progress of the copies
  int32_t deviceOriginX;  // the plan's, for the phase of ordered dithers
  int32_t deviceOriginY;
  DisplaySampler sampler;  // the point-sampled copies of the cells
};

// Draws the plan's cells into the device context (with the display's system palette selected
// and COLORONCOLOR stretching, both restored afterwards): the top band, the whole rows from the
// top down, the bottom band, each as its left strip, whole columns and right strip. On screens
// of 24 bits and more the whole columns of a row go as one cell when they are point sampled
// and no cell hook counts them. The last
// cell routine's result; 0 when a cell fails (the transfer ends there), no cell is sent or the
// transfer record cannot be made.
int ImgDisplayTransfer(DisplayContext* display, DrawContext* ctx, HDC dc, ImageHeader* image,
                       const BlitGeometry* g, const BlitPlan* plan);

// The transfer record for the image's type and the screen depth: 1-bit images as they are, on
// palette screens (1, 4 and 8 bits) through DisplayTransferSetupPalette, on screens of 15 bits
// and more through DisplayTransferSetupRgb (RGB, CMYK, Lab, grey and paletted images). Null
// for other types and depths or when memory runs out.
DisplayTransfer* DisplayTransferCreate(DisplayContext* display, const BlitGeometry* g,
                                       const BlitPlan* plan, ImageHeader* image);
void DisplayTransferFree(DisplayTransfer* transfer);
// Palette screens: the scratch of the device cell size; the bitmap a paletted image of the
// screen palette at the screen depth when a row converter reduces the colours, else the
// converted scratch. Grey images without a palette under a channel tint are reduced from the
// tinted ramp, so that they show its colours on these screens too. 1, or 0 when memory runs
// out.
int DisplayTransferSetupPalette(DisplayTransfer* transfer, const BlitPlan* plan,
                                ImageHeader* image);
// Deeper screens: enlarged cells (and every cell of a 15- or 16-bit screen) are scaled up by
// the raster engine into a bitmap of the device cell size, reduced cells scaled down into a
// scratch of the device cell size when the display's switches say so, any other cell is sent
// at the image cell size for the system to scale. 1, or 0 when memory runs out.
int DisplayTransferSetupRgb(DisplayTransfer* transfer, const BlitPlan* plan, ImageHeader* image);
// Whether the cells of the plan go through DisplayCellShrink on those screens: reduced across,
// with the raster engine scaling cells down and no row converter.
bool DisplayTransferShrinks(const DisplayContext* display, const BlitPlan* plan, bool converter);

// The cell routines.
int DisplayCellBits(DisplayTransfer* transfer, BlitBand* band);
int DisplayCellPalette(DisplayTransfer* transfer, BlitBand* band);
int DisplayCellEnlarge(DisplayTransfer* transfer, BlitBand* band);
int DisplayCellShrink(DisplayTransfer* transfer, BlitBand* band);
int DisplayCellDirect(DisplayTransfer* transfer, BlitBand* band);

// The raster operation of the context's merge mode: 1 SRCAND, 2 SRCPAINT, 3 SRCINVERT,
// 4 destination and not source (0x220326), any other SRCCOPY.
DWORD DisplayRasterOp(const DisplayContext* display, const DrawContext* ctx);

// Chooses the row converter (and the diffusion flag) for the screen depth, the type the cells
// are converted to (1 RGB, 5 or 99 grey, 10 paletted of 8 bits), the source palette of grey
// and paletted cells and the display's dither mode; null when the cells go as they are.
DitherRowFn ImgDisplayRowConverter(DisplayTransfer* transfer, int32_t convertedType,
                                   const PaletteRec* sourcePalette);

// Writes each 4-bit index of the source rect of a 4-bit paletted image into one byte of the
// destination rect of an 8-bit strip image (from its left and bottom); 1, or 0 when a tile
// cannot be locked or the images do not fit.
int ImgExpandNibbles(ImageHeader* dst, const RectL* dstRect, ImageHeader* src,
                     const RectL* srcRect);

// A new strip image of the image's type, resolution and palette (not owned); paletted images
// keep 1 bit a pixel when they have it and take 8 bits otherwise. Null when memory runs out.
ImageHeader* ImgCreateScratchLike(const ImageHeader* image, int32_t width, int32_t height);

// Row bytes of `width` pixels, rounded up to 4: 3 a pixel for types 1 and 11, 4 for type 3, 1
// for types 5, 8, 10 and 99, half for type 9; 0 for other types.
int32_t ImgRowBytesOfType(int32_t type, int32_t width);
