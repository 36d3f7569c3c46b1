/*
 * Turns a seed colour and a pair of tolerances into lookup tables, then judges pixels by them.
 * ImgGrowTablesBuild picks the working model from the image type and the tolerances, fills tables
 * of accepted values and records in `kind` how a pixel is to be read. ImgGrowPixelPasses goes by
 * that kind, so the tables must be built first; ImgGrowColorPasses brings a loose colour into the
 * image's pixel form and puts it through the same test. For paletted images the judging is done
 * per entry during the build, which leaves one index lookup per pixel.
 */
#include "raster/masks/grow_tables.h"

#include <algorithm>
#include <cstring>

#include "color/convert.h"
#include "raster/fill.h"
#include "raster/image_color.h"
#include "raster/image_rec.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_color.h"

namespace {

int WorkingModel(int32_t type) {
  switch (type) {
    case IMG_CMYK32:
      return CLR_CMYK;
    case IMG_GRAY8:
    case IMG_MASK8:
      return CLR_GRAY;
    case IMG_BITS1:
      return CLR_BW;
    default:
      return CLR_RGB;
  }
}

// Grey, mask and 1-bit images are absent, so they keep their own model even when both tolerances
// are HSB.
bool HsbAllowed(int32_t type) {
  return type == IMG_RGB24 || type == IMG_CMYK32 || type == IMG_PALETTED || type == IMG_LAB24;
}

// Entries max(v - below, 0) .. min(v + above, 255) accepted, the rest refused.
void ChannelTable(uint8_t* table, int value, int below, int above) {
  std::memset(table, 0, 256);
  // Value 250 with 10 below and 20 above accepts 240 .. 255: the range is cut at the ends, not
  // wrapped.
  const int from = std::max(value - below, 0), to = std::min(value + above, 255);
  for (int i = from; i <= to; ++i) table[i] = 1;
}

// Hue tolerances are 16-bit words; held to 0..360 so that no index falls below the table.
int HueTolerance(const ColorRec& color) {
  return std::clamp(int(int16_t(ClrGetWord(color, 0))), 0, 360);
}

void HueTable(uint8_t* table, int hue, int below, int above) {
  // The two arcs together cover the whole circle.
  if (below + above >= 360) {
    std::memset(table, 1, 360);
    return;
  }
  std::memset(table, 0, 360);
  // Hue wraps: 350 with 20 on either side runs from 330 to 370 and marks 330 .. 359 and 0 .. 10.
  // Adding 720 keeps the operand of % positive, as i is never below -360.
  for (int i = hue - below; i <= hue + above; ++i) table[(i + 720) % 360] = 1;
}

// Brightness is the largest component, so it is tested first and a refusal there saves the
// divisions of the HSB formula.
bool HsbPasses(const GrowTables* t, int red, int green, int blue) {
  const int hi = std::max({red, green, blue});
  if (!t->t3[hi]) return false;
  const GrowHsb hsb = ImgGrowHsbOf(red, green, blue);
  return t->t2[hsb.saturation] && t->t1[hsb.hue];
}

// The RGB form of one CMYK or Lab pixel, through the colour engine's conversion.
void PixelToRgb(int32_t type, const uint8_t* px, int* red, int* green, int* blue) {
  ColorRec in = ClrPlain(type == IMG_CMYK32 ? CLR_CMYK : CLR_LAB_OFFSET, px[0], px[1], px[2],
                         type == IMG_CMYK32 ? px[3] : 0);
  ColorRec rgb = in;
  ClrConvert(&rgb, CLR_RGB, &in);
  *blue = rgb.comp[0];
  *green = rgb.comp[1];
  *red = rgb.comp[2];
}

int PaletteKind(int32_t bits) {
  return bits == 1 ? GROW_KIND_BIT : bits == 4 ? GROW_KIND_NIBBLE : GROW_KIND_BYTE;
}

}  // namespace

GrowHsb ImgGrowHsbOf(int red, int green, int blue) {
  const int hi = std::max({red, green, blue}), lo = std::min({red, green, blue});
  GrowHsb out = {0, hi == 0 ? 0 : (hi - lo) * 255 / hi, hi};
  // Greys leave here with hue 0. Any difference between the components gives a saturation of at
  // least 1, so d is not zero in the divisions below.
  if (out.saturation == 0) return out;
  const int d = hi - lo;
  const int x = hi == red ? green - blue : hi == green ? 2 * d + blue - red : 4 * d + red - green;
  // Sixty degrees per sector, with half of d added for rounding: (200, 100, 50) has d = 150 and x
  // = 50, so hue (3000 + 75) / 150 = 20. Only the red sector can come out negative.
  int hue = (60 * x + d / 2) / d;
  if (hue < 0) hue += 360;
  out.hue = hue % 360;
  return out;
}

int32_t ImgGrowTablesBuild(GrowTables* tables, const ImageHeader* image, const FillRec* tolerance,
                           const ColorRec* seed) {
  const int32_t type = image->type;
  const ColorRec& below = tolerance->color1;
  const ColorRec& above = tolerance->color2;
  int model = WorkingModel(type);
  // Both tolerances must be HSB; a single one leaves the image type's model in place.
  if (below.model == CLR_HSB && above.model == CLR_HSB && HsbAllowed(type)) model = CLR_HSB;
  std::memset(tables, 0, sizeof *tables);
  tables->model = model;
  tables->imageType = type;

  // The seed in the working model; Lab pixels are compared channel by channel as they stand.
  // The HSB seed takes the pixel test's own formula, so that the seed always passes itself.
  ColorRec s = *seed;
  if (model == CLR_HSB) {
    ColorRec rgb = *seed;
    ClrConvert(&rgb, CLR_RGB, seed);
    const GrowHsb hsb = ImgGrowHsbOf(rgb.comp[2], rgb.comp[1], rgb.comp[0]);
    HueTable(tables->t1, hsb.hue, HueTolerance(below), HueTolerance(above));
    ChannelTable(tables->t2, hsb.saturation, below.comp[2], above.comp[2]);
    ChannelTable(tables->t3, hsb.brightness, below.comp[3], above.comp[3]);
    // RGB pixels go straight into the HSB formula, the others through a colour conversion first.
    // For paletted images this kind is replaced at the end.
    tables->kind = type == IMG_RGB24 ? GROW_KIND_HSB_RGB : GROW_KIND_HSB_CONVERT;
  } else {
    if (type != IMG_LAB24) ClrConvert(&s, model, seed);
    switch (model) {
      case CLR_CMYK:
        for (int k = 0; k < 4; ++k) {
          uint8_t* t = k == 0 ? tables->t1 : k == 1 ? tables->t2 : k == 2 ? tables->t3 : tables->t4;
          ChannelTable(t, s.comp[k], below.comp[k], above.comp[k]);
        }
        tables->kind = GROW_KIND_CMYK;
        break;
      case CLR_RGB:
        // Components and pixel bytes run blue, green, red, so T1 serves byte 2 and T3 byte 0. Lab
        // takes the same path with its three channels in byte order.
        ChannelTable(tables->t1, s.comp[2], below.comp[2], above.comp[2]);
        ChannelTable(tables->t2, s.comp[1], below.comp[1], above.comp[1]);
        ChannelTable(tables->t3, s.comp[0], below.comp[0], above.comp[0]);
        tables->kind = GROW_KIND_RGB;
        break;
      case CLR_GRAY:
        ChannelTable(tables->t1, s.comp[0], below.comp[0], above.comp[0]);
        tables->kind = GROW_KIND_BYTE;
        break;
      default: {  // black and white: the seed's value, or both when everything matches
        const bool set = s.comp[0] | s.comp[1] | s.comp[2] | s.comp[3];
        const bool all = ImgFillAdmitsAll(tolerance);
        tables->t1[0] = all || !set;
        tables->t1[1] = all || set;
        tables->kind = GROW_KIND_BIT;
        break;
      }
    }
  }

  // Paletted pixels are judged by their entry's colour, once per entry, through an index table
  // that takes the place of T1's first entries.
  if (type == IMG_PALETTED) {
    // Indices past the palette's count, and entries that cannot be read, stay refused.
    uint8_t index[256] = {};
    const int count = std::min(PalGetCount(image->palette), 256);
    for (int i = 0; i < count; ++i) {
      int red = 0, green = 0, blue = 0;
      if (!PalGetEntry(image->palette, &red, &green, &blue, i)) continue;
      index[i] = model == CLR_HSB ? HsbPasses(tables, red, green, blue)
                                  : tables->t1[red] && tables->t2[green] && tables->t3[blue];
    }
    // Done only after the loop, because judging the entries still reads the channel or hue table
    // in T1.
    std::memcpy(tables->t1, index, 256);
    tables->kind = PaletteKind(image->bitsPerPixel);
  }
  return model;
}

int ImgGrowPixelPasses(const GrowTables* t, const uint8_t* row, int32_t x) {
  switch (t->kind) {
    case GROW_KIND_RGB: {
      const uint8_t* p = row + 3 * x;
      return t->t1[p[2]] && t->t2[p[1]] && t->t3[p[0]];
    }
    case GROW_KIND_CMYK: {
      const uint8_t* p = row + 4 * x;
      return t->t1[p[0]] && t->t2[p[1]] && t->t3[p[2]] && t->t4[p[3]];
    }
    case GROW_KIND_BYTE:
      return t->t1[row[x]];
    case GROW_KIND_NIBBLE:
      // Even pixels sit in the high half of the byte: x = 5 is the low half of byte 2.
      return t->t1[(x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4];
    case GROW_KIND_BIT:
      return t->t1[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case GROW_KIND_HSB_RGB: {
      const uint8_t* p = row + 3 * x;
      return HsbPasses(t, p[2], p[1], p[0]);
    }
    // CMYK and Lab pixels under HSB tolerances, converted one at a time, which makes this the
    // costliest test.
    default: {
      const int bytes = t->imageType == IMG_CMYK32 ? 4 : 3;
      int red, green, blue;
      PixelToRgb(t->imageType, row + bytes * x, &red, &green, &blue);
      return HsbPasses(t, red, green, blue);
    }
  }
}

int ImgGrowColorPasses(const GrowTables* t, const ImageHeader* image, const ColorRec* color) {
  if (image->type == IMG_PALETTED) {
    // Pixel 0 of a packed row is read from the byte's top bits, where an index stored as a plain
    // byte would not be found.
    if (image->bitsPerPixel < 8) return 0;
    ColorRec index;
    ClrToPaletteIndex(&index, image->palette, color);
    const uint8_t byte = uint8_t(ClrGetWord(index, 0));
    return ImgGrowPixelPasses(t, &byte, 0);
  }
  ColorRec pixel = *color;
  ClrToImageColor(&pixel, image, color);
  uint8_t bytes[4] = {pixel.comp[0], pixel.comp[1], pixel.comp[2], pixel.comp[3]};
  if (image->type == IMG_BITS1) {
    // Pixel 0 is the top bit of its byte, hence 0x80 for a colour with any component set.
    bytes[0] = (pixel.comp[0] | pixel.comp[1] | pixel.comp[2] | pixel.comp[3]) ? 0x80 : 0;
  }
  return ImgGrowPixelPasses(t, bytes, 0);
}

// A tolerance admits everything when each component used by its own model is at its maximum; in
// HSB the hue word takes components 0 and 1, and its maximum is 360. Other models give 0.
int ImgFillAdmitsAll(const FillRec* tolerance) {
  const ColorRec& c = tolerance->color1;
  switch (c.model) {
    case CLR_CMYK:
      return c.comp[0] == 255 && c.comp[1] == 255 && c.comp[2] == 255 && c.comp[3] == 255;
    case CLR_RGB:
    case CLR_LAB_OFFSET:
      return c.comp[0] == 255 && c.comp[1] == 255 && c.comp[2] == 255;
    case CLR_HSB:
      return ClrGetWord(c, 0) == 360 && c.comp[2] == 255 && c.comp[3] == 255;
    case CLR_BW:
      return (c.comp[0] | c.comp[1] | c.comp[2] | c.comp[3]) != 0;
    case CLR_GRAY:
      return c.comp[0] == 255;
    default:
      return 0;
  }
}
