/*
 * Corrects pixel rows and colour tables for the monitor and builds the headers that cells are sent
 * with. The row functions pick a colour routine by the simulation word of the monitor transform,
 * and without a transform they leave RGB alone and convert CMYK and Lab plainly. Colour tables are
 * packed into RGB rows and take that same RGB path, so a palette and a pixel of equal colour are
 * corrected alike. ImgDisplayRowBuffer sizes a table with TableCount and has ImgDisplayBitmapInfo
 * fill it by the same count, so a change to one must be matched in the other.
 */
#include "raster/screen/display_color.h"

#include <algorithm>
#include <cstring>

#include "color/cms_rows.h"
#include "color/cms_state.h"
#include "color/cms_table.h"
#include "foundation/memory/memory.h"
#include "raster/image_rec.h"
#include "raster/kernels/kernel_math.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/std_palettes.h"
#include "raster/screen/display_context.h"

namespace {

// The simulation word of the monitor transform chooses what the correction shows.
int CorrectionMode(const CmsProfileTable* transform) {
  // The transform must not be null; the callers test it before they ask.
  return transform->words[CMS_WORD_SIMULATION];
}

// Takes blue first, the order in which palette entries and RGB rows hold their bytes. Each value
// is cut to a byte, so callers keep it within 0..255.
RGBQUAD Quad(int blue, int green, int red) {
  return {uint8_t(blue), uint8_t(green), uint8_t(red), 0};
}

// Entry i of the ramp of a grey image without a palette by the channel tint.
RGBQUAD TintEntry(int tint, int i) {
  // Unsigned, so i must stay within 0..255: a larger one would make 255 - v wrap round.
  const uint32_t v = uint32_t(i);
  switch (tint) {
    case 1: return Quad(i, 0, 0);
    case 2: return Quad(0, i, 0);
    case 3: return Quad(0, 0, i);
    // Tints 4 to 6 hold two channels at 255 and raise the third, so each ramp ends in white: tint
    // 4 runs from cyan at entry 0 to white at entry 255.
    case 4: return Quad(255, 255, i);
    case 5: return Quad(255, i, 255);
    case 6: return Quad(i, 255, 255);
    case 7:
      return Quad(int(KrnProduct(255 - v, 109) + KrnProduct(v, 129)), int(KrnProduct(255 - v, 144)),
                  i);
    case 8: return Quad(255 - i, 114, int(KrnProduct(v, 134)));
    default: return Quad(i, i, i);
  }
}

// Up to `count` entries of the palette, the rest black.
void PaletteQuads(const PaletteRec* palette, int32_t count, RGBQUAD* table) {
  // A null palette makes n 0, so e is not read and the whole table turns black. With count 256 and
  // a palette of 200 entries, entries 200..255 are black.
  const int32_t n = std::min<int32_t>(count, palette ? PalGetCount(palette) : 0);
  const uint8_t* e = palette ? PalEntries(palette) : nullptr;
  for (int32_t i = 0; i < count; ++i) {
    table[i] = i < n ? Quad(e[3 * i], e[3 * i + 1], e[3 * i + 2]) : Quad(0, 0, 0);
  }
}

// A grey image's palette, or a paletted image's of 8 bits: its own on screens deeper than 8
// bits (corrected there); on palette screens its own in dither mode 1 or beside a screen palette
// other than the standard 236 colours, else the screen palette its cells were reduced to.
void PaletteTable(const DisplayContext* display, const PaletteRec* palette, int32_t count,
                  RGBQUAD* table) {
  if (display->depth > 8) {
    PaletteQuads(palette, count, table);
    ImgDisplayCorrectQuads(display, count, table);
    return;
  }
  // At depth 4 the screen palette is the standard 16 colours, not the 236, so the image's own
  // palette is used there in any dither mode.
  const bool own =
      ImgDisplayGetDither(display) == 1 || PalGetKind(display->screenPalette) != PAL_STD236;
  PaletteQuads(own ? palette : display->screenPalette, count, table);
}

// Gives the number of entries that ImgDisplayRowBuffer allocates and ImgDisplayBitmapInfo writes.
// A type that answers 0, such as 24-bit RGB, is sent without a table.
int32_t TableCount(const ImageHeader* image) {
  switch (image->type) {
    case IMG_GRAY8:
    case IMG_MASK8:
      return 256;
    case IMG_BITS1:
      return 2;
    case IMG_PALETTED:
      return PalGetCount(image->palette);
    default:
      return 0;
  }
}

}  // namespace

int ImgDisplayCorrectRgb(const DisplayContext* display, int32_t pixels, int32_t rows,
                         uint8_t* rgb) {
  // A null display counts as one without a transform, and the rows stay as they are.
  const CmsProfileTable* transform = display ? display->monitorTransform : nullptr;
  if (!transform) return 1;
  switch (CorrectionMode(transform)) {
    case 0:
      // The same buffer is source and destination here and in the routines of mode 1.
      return CmsCorrectRgbRowsDisplay(transform, rgb, rgb, pixels, rows);
    case 1:
      return CmsSimulateThroughCmyk() ? CmsCmykRoundTripRows(transform, rgb, rgb, pixels, rows)
                                      : CmsPrinterRgbRows(transform, rgb, rgb, pixels, rows);
    default:
      return 0;
  }
}

int ImgDisplayCorrectCmyk(const DisplayContext* display, int32_t pixels, int32_t rows,
                          uint8_t* rgb, const uint8_t* cmyk, int plain) {
  // The transform may still be null when it is handed to the plain conversion below; only the
  // corrected path needs one.
  const CmsProfileTable* transform = display ? display->monitorTransform : nullptr;
  if (plain || !transform) return CmsCmykToRgbRows(transform, rgb, cmyk, pixels, rows);
  const int mode = CorrectionMode(transform);
  // Both known modes share one routine, so the word is only checked here, where the RGB and Lab
  // functions branch on it.
  if (mode != 0 && mode != 1) return 0;
  return CmsCmykToDisplayRows(transform, rgb, cmyk, pixels, rows);
}

int ImgDisplayCorrectLab(const DisplayContext* display, int32_t pixels, int32_t rows,
                         uint8_t* rgb, const uint8_t* lab, int plain) {
  const CmsProfileTable* transform = display ? display->monitorTransform : nullptr;
  if (plain || !transform) return CmsLabToRgbRows(transform, rgb, lab, pixels, rows);
  switch (CorrectionMode(transform)) {
    case 0:
      return CmsLabToMonitorRows(transform, rgb, lab, pixels, rows);
    case 1:
      // Simulation of the output device goes by way of CMYK or by the printer's own routine, the
      // same choice that ImgDisplayCorrectRgb makes.
      return CmsSimulateThroughCmyk() ? CmsLabToDisplayRows(transform, rgb, lab, pixels, rows)
                                      : CmsLabPrinterRows(transform, rgb, lab, pixels, rows);
    default:
      return 0;
  }
}

int ImgDisplayCorrectQuads(const DisplayContext* display, int32_t count, RGBQUAD* table) {
  // Through one padded RGB row of up to 256 entries at a time.
  uint8_t row[3 * 256 + 4];
  // A table of 600 entries goes as 256, 256 and 88. The row's 4 spare bytes leave room for
  // padding: 255 entries take 765 bytes, padded to 768.
  for (int32_t at = 0; at < count; at += 256) {
    const int32_t n = std::min<int32_t>(256, count - at);
    for (int32_t i = 0; i < n; ++i) {
      row[3 * i] = table[at + i].rgbBlue;
      row[3 * i + 1] = table[at + i].rgbGreen;
      row[3 * i + 2] = table[at + i].rgbRed;
    }
    // A failure ends the work with this batch unwritten, while earlier batches stay corrected in
    // the table. A count of 0 never gets here and answers 1.
    if (!ImgDisplayCorrectRgb(display, n, 1, row)) return 0;
    for (int32_t i = 0; i < n; ++i) {
      table[at + i] = Quad(row[3 * i], row[3 * i + 1], row[3 * i + 2]);
    }
  }
  return 1;
}

// The table must have room for 256 entries, whatever the tint; a tint outside 1..8 gives plain
// greys.
void DisplayTintRamp(int32_t tint, RGBQUAD* table) {
  for (int i = 0; i < 256; ++i) table[i] = TintEntry(tint, i);
}

void DisplayFill16Colors(RGBQUAD* table) {
  uint8_t entries[3 * PAL_STD16_COUNT];
  PalFill16(entries);
  for (int i = 0; i < PAL_STD16_COUNT; ++i) {
    table[i] = Quad(entries[3 * i], entries[3 * i + 1], entries[3 * i + 2]);
  }
}

void ImgDisplayBitmapInfo(const DisplayContext* display, const ImageHeader* image,
                          RGBQUAD* table) {
  const int32_t count = TableCount(image);
  switch (image->type) {
    case IMG_GRAY8:
    case IMG_MASK8:
      if (image->palette) {
        PaletteTable(display, image->palette, count, table);
        break;
      }
      DisplayTintRamp(display->channelTint, table);
      // Only the plain grey ramp is corrected; a tinted ramp is shown as computed.
      if (display->channelTint == 0 && display->depth > 8) {
        ImgDisplayCorrectQuads(display, 256, table);
      }
      break;
    case IMG_BITS1:
      table[0] = Quad(0, 0, 0);
      table[1] = Quad(255, 255, 255);
      break;
    case IMG_PALETTED:
      if (image->bitsPerPixel == 1) {
        // A 1-bit palette is sent uncorrected at every screen depth.
        PaletteQuads(image->palette, count, table);
      } else if (image->bitsPerPixel == 4 ||
                 (display->depth <= 8 && ImgDisplayGetDither(display) == 6)) {
        // The 16 colours, and black for any further entry.
        RGBQUAD sixteen[PAL_STD16_COUNT];
        // Filled aside first, since the caller's table has only count entries: with a palette of 2
        // colours, writing all 16 straight into it would run past its end.
        DisplayFill16Colors(sixteen);
        for (int32_t i = 0; i < count; ++i) {
          table[i] = i < PAL_STD16_COUNT ? sixteen[i] : Quad(0, 0, 0);
        }
      } else {
        PaletteTable(display, image->palette, count, table);
      }
      break;
    default:
      break;
  }
}

BITMAPINFO* ImgDisplayRowBuffer(const DisplayContext* display, const ImageHeader* image) {
  if (!display || !image) return nullptr;
  const int32_t type = image->type;
  // CMYK and Lab images are turned away because their cells are sent in a converted RGB form, not
  // in their own.
  if (type != IMG_RGB24 && type != IMG_GRAY8 && type != IMG_MASK8 && type != IMG_BITS1 &&
      type != IMG_PALETTED) {
    return nullptr;
  }
  const int32_t count = TableCount(image);
  // At least one entry is allocated, as BITMAPINFO itself ends in one: 44 bytes for a 24-bit
  // image, 40 + 4 x 256 = 1064 for a grey one. The zeroed block also leaves the fields not set
  // below at 0.
  auto* info = static_cast<BITMAPINFO*>(
      MemCalloc(1, sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * size_t(std::max(count, 1))));
  if (!info) return nullptr;
  BITMAPINFOHEADER& h = info->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = image->width;
  h.biHeight = image->height;
  h.biPlanes = 1;
  h.biBitCount = uint16_t(type == IMG_RGB24 ? 24 : type == IMG_PALETTED ? image->bitsPerPixel
                                                  : type == IMG_BITS1    ? 1
                                                                         : 8);
  h.biCompression = BI_RGB;
  h.biSizeImage = uint32_t(image->totalBytes);
  h.biClrUsed = h.biClrImportant = uint32_t(count);
  if (count) ImgDisplayBitmapInfo(display, image, info->bmiColors);
  return info;
}
