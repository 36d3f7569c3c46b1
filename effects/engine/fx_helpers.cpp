/*
 * Stateless helpers for effects: they grow source rects, reduce pixels to one grey value, turn
 * colour records into pixel bytes, and move palette entries into an image and back. The pixel
 * functions choose by image type and use integer arithmetic that truncates.
 */
#include "effects/engine/fx_helpers.h"

#include <algorithm>
#include <cstring>

#include "color/convert.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"

// Inflates a copy, so the area itself is unchanged. Columns 0 to 15 grown by 2 within 0 to 99
// become 0 to 17.
void FxGrowWithin(const RectL* area, const RectL* bounds, int32_t dx, int32_t dy, RectL* out) {
  RectL grown = *area;
  RectInflate(&grown, dx, dy);
  RectIntersect(out, &grown, bounds);
}

void FxMappingSame(const EffectDesc*, const RectL* area, const RectL*, RectL* out) {
  *out = *area;
}

void FxGrowByOne(const EffectDesc*, const RectL* area, const RectL* bounds, RectL* out) {
  FxGrowWithin(area, bounds, 1, 1, out);
}

void FxGrowByTwo(const EffectDesc*, const RectL* area, const RectL* bounds, RectL* out) {
  FxGrowWithin(area, bounds, 2, 2, out);
}

// The weights add up to 100, so white stays 255. For CMYK, ink plus black is held to 255 to keep
// the result from going negative; K = 55 alone gives (25500 - 5500) / 100 = 200.
int32_t FxPixelLuminance(const uint8_t* p, int32_t type) {
  switch (type) {
    case IMG_RGB24:
      return (30 * p[2] + 59 * p[1] + 11 * p[0]) / 100;
    case IMG_CMYK32:
      return (25500 - 30 * std::min(255, p[0] + p[3]) - 59 * std::min(255, p[1] + p[3]) -
              11 * std::min(255, p[2] + p[3])) /
             100;
    default:
      return p[0];
  }
}

// Not interchangeable with FxPixelLuminance, as the weights differ: R 100, G 50, B 10 gives 61
// here and 60 there.
int32_t FxPixelGrey(const uint8_t* p, int32_t type) {
  switch (type) {
    case IMG_RGB24:
      return (6 * p[1] + 3 * p[2] + p[0]) / 10;
    case IMG_CMYK32: {
      const int32_t c = 255 - std::min(255, p[0] + p[3]);
      const int32_t m = 255 - std::min(255, p[1] + p[3]);
      const int32_t y = 255 - std::min(255, p[2] + p[3]);
      // C, M, Y stand for red, green and blue taken away.
      return (6 * m + 3 * c + y) / 10;
    }
    default:
      return p[0];
  }
}

void FxRowToGrey(const uint8_t* row, int32_t count, int32_t type, int32_t* out) {
  const int32_t bpp = ImgBytesPerPixel(type);
  for (int32_t i = 0; i < count; ++i) out[i] = FxPixelGrey(row + i * bpp, type);
}

// out needs room for up to four bytes, depending on the type.
int32_t FxColorToPixelByType(const ColorRec& color, uint8_t* out, int32_t type) {
  ColorRec c = color;
  switch (type) {
    case IMG_RGB24:
      ClrConvert(&c, CLR_RGB, &color);
      std::memcpy(out, c.comp, 3);
      return 3;
    case IMG_CMYK32:
      ClrConvert(&c, CLR_CMYK, &color);
      std::memcpy(out, c.comp, 4);
      return 4;
    case IMG_GRAY8:
    case IMG_MASK8:
      ClrConvert(&c, CLR_GRAY, &color);
      out[0] = c.comp[0];
      return 1;
    // An index is copied without conversion, since it is not a colour.
    case IMG_PALETTED:
      out[0] = color.comp[0];
      return 1;
    case IMG_LAB24:
      ClrConvert(&c, CLR_LAB_OFFSET, &color);
      std::memcpy(out, c.comp, 3);
      return 3;
    default:
      return 0;
  }
}

// Chooses by pixel size, so form matters for three bytes only. Nothing is returned, so a caller
// cannot tell that an unsupported size wrote nothing.
void FxColorToPixel(const ColorRec& color, uint8_t* out, int32_t bytes, int32_t form) {
  ColorRec c = color;
  switch (bytes) {
    case 1:
      ClrConvert(&c, CLR_GRAY, &color);
      out[0] = c.comp[0];
      break;
    case 3:
      if (form == 2) {
        ClrConvert(&c, CLR_LAB_OFFSET, &color);
        std::memcpy(out, c.comp, 3);
      } else {
        ClrConvert(&c, CLR_RGB, &color);
        // The converted record holds blue first; any form other than 1 or 2 swaps the outer two
        // bytes to put red first.
        out[0] = form == 1 ? c.comp[0] : c.comp[2];
        out[1] = c.comp[1];
        out[2] = form == 1 ? c.comp[2] : c.comp[0];
      }
      break;
    case 4:
      ClrConvert(&c, CLR_CMYK, &color);
      std::memcpy(out, c.comp, 4);
      break;
    default:
      break;
  }
}

ImageHeader* FxPaletteToImage(const PaletteRec* palette) {
  if (!palette || palette->count <= 0) return nullptr;
  ImageHeader* image =
      ImgCreate(IMG_RGB24, palette->count, 1, 72, 72, IMG_STORE_STRIP, nullptr, nullptr);
  if (!image) return nullptr;
  // One row in one strip lets a single copy move all entries, three bytes each: 16 entries are 48
  // bytes.
  std::memcpy(ImgPixelAddress(image, 0, 0), PalEntries(palette), size_t(palette->count) * 3);
  return image;
}

void FxImageToPalette(PaletteRec* palette, const ImageHeader* image) {
  if (!palette || !image || image->type != IMG_RGB24 || !ImgIsStrip(image)) return;
  // The shorter side decides. An image 16 wide replaces the first 16 entries of a palette of 256,
  // and the others and the count stay.
  const int32_t n = std::min<int32_t>(palette->count, image->width);
  if (n > 0) std::memcpy(PalEntries(palette), ImgPixelAddress(image, 0, 0), size_t(n) * 3);
}
