/*
 * Creates, changes and frees the record that describes the screen to the drawing code. Creation
 * runs in a fixed order: the device query gives the depth, the depth chooses the screen palette,
 * and the dither converter is made from both. Replacing the palette or the converter makes the new
 * one first, so a failure leaves the old one in place.
 */
#include "raster/screen/display_context.h"

#include "color/convert.h"
#include "foundation/memory/memory.h"
#include "platform/gdi/dc.h"
#include "platform/user/metrics.h"
#include "raster/convert/dither.h"
#include "raster/palettes/palette.h"

namespace {

// The converter target of a screen depth, and the mode it takes there.
int32_t DitherKindOf(int32_t depth) {
  if (depth == 1) return DITHER_KIND_BITS;
  return depth <= 8 ? DITHER_KIND_PALETTE : DITHER_KIND_TRUE;
}

// Mode 6 at depth 24 becomes mode 1, while at depth 8 it stays 6.
int32_t ModeFor(int32_t depth, int32_t mode) {
  return depth > 8 && mode == 6 ? 1 : mode;
}

}  // namespace

DisplayContext* ImgDisplayCreate() {
  // Zeroed, so the converter, palette, transform and test hook start as null and the channel tint
  // as plain grey.
  auto* display = static_cast<DisplayContext*>(MemCalloc(1, sizeof(DisplayContext)));
  if (!display) return nullptr;
  // Nothing but the record exists yet, so MemFree is enough; later failures go through
  // ImgDisplayFree.
  if (!ImgDisplayQueryDevice(display)) {
    MemFree(display);
    return nullptr;
  }
  display->smoothEnlarge = 1;
  display->smoothReduce = 1;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  display->backColor[0] = GetBValue(face);
  display->backColor[1] = GetGValue(face);
  display->backColor[2] = GetRValue(face);
  // The palette must come first, because ImgDisplaySetDither passes it to the converter it makes.
  if (!ImgDisplayMakePalette(display) ||
      !ImgDisplaySetDither(display, display->depth > 8 ? 1 : 3)) {
    ImgDisplayFree(display);
    return nullptr;
  }
  return display;
}

int ImgDisplayFree(DisplayContext* display) {
  if (!display) return 0;
  ImgDisplayFreePalette(display);
  ImgDitherFree(display->dither);
  MemFree(display);
  return 1;
}

int ImgDisplaySetDither(DisplayContext* display, int32_t mode) {
  if (!display) return 0;
  if (display->dither && ImgDitherMode(display->dither) == mode) return 1;
  DitherRec* made = ImgDitherCreate(ModeFor(display->depth, mode), display->screenPalette,
                                    DitherKindOf(display->depth));
  if (!made) return 0;
  ImgDitherFree(display->dither);
  display->dither = made;
  return 1;
}

int32_t ImgDisplayGetDither(const DisplayContext* display) {
  return display ? ImgDitherMode(display->dither) : 0;
}

void ImgDisplaySetBackColor(DisplayContext* display, const ColorRec* color) {
  if (!display || !color) return;
  ColorRec rgb = *color;
  ClrConvert(&rgb, CLR_RGB, color);
  // Components are kept as blue, green, red, the order in which ImgDisplayPaintBorder reads them
  // back.
  for (int i = 0; i < 3; ++i) display->backColor[i] = rgb.comp[i];
}

DisplayContext* ImgDisplaySetFlagA(DisplayContext* display, int32_t value) {
  if (display) display->smoothEnlarge = value;
  return display;
}

DisplayContext* ImgDisplaySetFlagB(DisplayContext* display, int32_t value) {
  if (display) display->smoothReduce = value;
  return display;
}

int ImgDisplayQueryDevice(DisplayContext* display) {
  if (!display) return 0;
  const HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  if (!dc) return 0;
  display->horizontalResolution = GetDeviceCaps(dc, HORZRES);
  display->verticalResolution = GetDeviceCaps(dc, VERTRES);
  display->pixelsPerInchX = GetDeviceCaps(dc, LOGPIXELSX);
  display->pixelsPerInchY = GetDeviceCaps(dc, LOGPIXELSY);
  display->bitsPerPixel = GetDeviceCaps(dc, BITSPIXEL);
  display->planes = GetDeviceCaps(dc, PLANES);
  // A screen of 4 planes with 1 bit each has depth 4, just as one plane of 4 bits has.
  display->depth = display->bitsPerPixel * display->planes;
  // A 32-bit screen is counted as 2^24 colours; shifting 1 by 32 would overflow the int. A 16-bit
  // screen takes the last branch and gets 65536.
  if (display->depth > 24) {
    display->colorCount = 0x1000000;
  } else if (display->depth < 15 && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) {
    display->colorCount = GetDeviceCaps(dc, SIZEPALETTE);
  } else {
    display->colorCount = 1 << display->depth;
  }
  DeleteDC(dc);
  return 1;
}

int ImgDisplayMakePalette(DisplayContext* display) {
  if (!display) return 0;
  // Every depth but 4 gets the 236 colours, depth 1 and the true-colour depths included.
  PaletteRec* made = display->depth == 4 ? ImgDisplayMakePalette16() : ImgDisplayMakePalette236();
  if (!made) return 0;
  ImgDisplayFreePalette(display);
  display->screenPalette = made;
  return 1;
}

PaletteRec* ImgDisplayMakePalette16() { return PalCreate(PAL_STD16, 0); }

PaletteRec* ImgDisplayMakePalette236() { return PalCreate(PAL_STD236, 0); }

int ImgDisplayFreePalette(DisplayContext* display) {
  if (!display) return 0;
  PalFree(display->screenPalette);
  // Cleared so that a later free or a new palette does not meet the freed one.
  display->screenPalette = nullptr;
  return 1;
}
