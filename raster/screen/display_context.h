// The display context of a view: what every transfer of image pixels to the screen needs to
// know of it (size, resolution and colour depth), the screen palette and dither converter that
// reduce colours for palette screens, the owner's monitor transform and system palette, the
// background colour around images and the switches that let the raster engine do the zooming.
// A context owns its screen palette and converter; the transform and the palette handle stay
// the owner's.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/gdi/gdi_types.h"

struct BlitBand;
struct CmsProfileTable;
struct DisplayTransfer;
struct DitherRec;
struct PaletteRec;

// A test hook called with each planned cell in place of its cell routine; its answer counts as
// the routine's.
using DisplayCellHook = int (*)(DisplayTransfer* transfer, BlitBand* band, void* data);

struct DisplayContext {
  int32_t horizontalResolution;  // screen width in pixels
  int32_t verticalResolution;
  int32_t pixelsPerInchX;
  int32_t pixelsPerInchY;
  int32_t bitsPerPixel;
  int32_t planes;
  int32_t depth;        // bits per pixel x planes
  int32_t colorCount;   // 2^depth; the system palette's size below 15 bits on a palette device
  int32_t channelTint;  // the colour table of grey images without a palette: 0 greys, 1..8 tints
  PaletteRec* screenPalette;  // the standard 16 colours at depth 4, else the standard 236
  HPALETTE systemPalette;     // the owner's; selected into the device context for each transfer
  int32_t smoothEnlarge;      // the raster engine scales cells up (else the system does)
  int32_t smoothReduce;       // the raster engine scales cells down
  CmsProfileTable* monitorTransform;  // the owner's, or null
  uint8_t backColor[3];               // blue, green, red around the image
  DitherRec* dither;                  // reduces colours to the screen palette
  DisplayCellHook cellHook;           // null outside tests
  void* cellHookData;
};

// A context for the display device: its fields queried, the background the colour of button
// faces, both smooth switches on, dither mode 1 on screens deeper than 8 bits, else mode 3.
// Null when memory runs out, the screen cannot be queried or the converter cannot be made.
DisplayContext* ImgDisplayCreate();
// Frees the screen palette, the converter and the record; 1 when both frees succeed.
int ImgDisplayFree(DisplayContext* display);

// Makes a converter of the mode for the screen palette (to bits at depth 1, to the palette at
// depths 4 and 8, to the true-colour depths above, where mode 6 is taken as mode 1) when the
// mode differs from the converter's; the old one goes once the new one is made. 1 on success or
// when the mode is in force; 0 on failure (the old converter stays) or without a context.
int ImgDisplaySetDither(DisplayContext* display, int32_t mode);
int32_t ImgDisplayGetDither(const DisplayContext* display);  // 0 without a context

// Keeps the colour as RGB.
void ImgDisplaySetBackColor(DisplayContext* display, const ColorRec* color);
// Set smooth enlarge and smooth reduce; answer the context.
DisplayContext* ImgDisplaySetFlagA(DisplayContext* display, int32_t value);
DisplayContext* ImgDisplaySetFlagB(DisplayContext* display, int32_t value);

// Fills the first eight fields from a device context of the display device; 0 when none can
// be made.
int ImgDisplayQueryDevice(DisplayContext* display);

// Replaces the screen palette: the standard 16 colours for depth 4, the standard 236 otherwise.
int ImgDisplayMakePalette(DisplayContext* display);
PaletteRec* ImgDisplayMakePalette16();
PaletteRec* ImgDisplayMakePalette236();
// Frees the screen palette; 1.
int ImgDisplayFreePalette(DisplayContext* display);
