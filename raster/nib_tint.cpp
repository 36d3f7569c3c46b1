// Tinting an image toward a colour through a mask image.
#include <algorithm>

#include "color/convert.h"
#include "foundation/memory/memory.h"
#include "raster/composite/composite.h"
#include "raster/image_color.h"
#include "raster/image_rec.h"
#include "raster/kernels/kernel_math.h"
#include "raster/nib_dab.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/runs/row_access.h"
#include "raster/transfer.h"

namespace {

// The tint share of a mask value: 0 where it is 255, 127 where it is 0.
uint32_t Share(uint8_t m) { return uint32_t(255 - m) >> 1; }

// The two weights sum to 255, and with t at most 127 the pixel keeps at least 128 parts: c 200
// toward 0 at t 127 ends near 100.
uint8_t Toward(uint8_t c, uint8_t to, uint32_t t) {
  return uint8_t(KrnProduct(255 - t, c) + KrnProduct(t, to));
}

// Reads the rect's pixels, `channels` bytes each.
int ReadPixels(ImageHeader* image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride,
               uint8_t* out) {
  switch (image->type) {
    case IMG_RGB24:
    case IMG_LAB24: return ImgReadRectRgb(image, x, y, w, h, stride, out);
    case IMG_CMYK32: return ImgReadRectCmyk(image, x, y, w, h, stride, out);
    default: return ImgReadRectBytes(image, x, y, w, h, stride, out);
  }
}

}  // namespace

// Pixels and mask levels are read into buffers, tinted there and written back in one go, so a
// failed allocation or read leaves the image as it was.
int ImgTintThroughMask(ImageHeader* image, int32_t x, int32_t y, ImageHeader* mask, int32_t mx,
                       int32_t my, int32_t w, int32_t h, const ColorRec* color) {
  if (!image || !mask || !color || mask->type != IMG_MASK8) return 0;
  // Columns left of the mask are dropped and x moves by the same amount, so pixels stay paired: x
  // 5, mx -3, w 10 become 8, 0, 7.
  if (mx < 0) {
    w += mx;
    x -= mx;
    mx = 0;
  }
  if (my < 0) {
    h += my;
    y -= my;
    my = 0;
  }
  w = std::min(w, mask->width - mx);
  h = std::min(h, mask->height - my);
  // The rect cut to the image as well; the mask moves with it.
  const int32_t cutX = std::max(0, -x), cutY = std::max(0, -y);
  // Moving mx up and w down by the same cut keeps the rect inside the mask: x -4, mx 2, w 10
  // become 0, 6, 6.
  x += cutX, mx += cutX, w -= cutX;
  y += cutY, my += cutY, h -= cutY;
  w = std::min(w, image->width - x);
  h = std::min(h, image->height - y);
  if (w <= 0 || h <= 0) return 1;

  int channels;
  switch (image->type) {
    case IMG_RGB24:
    case IMG_LAB24: channels = 3; break;
    case IMG_CMYK32: channels = 4; break;
    case IMG_GRAY8: channels = 1; break;
    case IMG_PALETTED: channels = image->bitsPerPixel == 8 ? 1 : 0; break;
    default: channels = 0; break;
  }
  if (channels == 0) return 1;
  PaletteRec* palette = image->type == IMG_PALETTED ? image->palette : nullptr;
  if (image->type == IMG_PALETTED && (!palette || !PalSetLookupMode(palette, 1))) return 0;
  // The colour in the image's model; for a paletted image in RGB, as its entries are.
  ColorRec tint = *color;
  if (palette) {
    ClrConvert(&tint, CLR_RGB, color);
  } else {
    ClrToImageColor(&tint, image, color);
  }

  const int32_t stride = w * channels;
  const size_t bytes = size_t(stride) * size_t(h);
  auto* pixels = static_cast<uint8_t*>(MemAlloc(bytes));
  auto* levels = static_cast<uint8_t*>(MemAlloc(size_t(w) * size_t(h)));
  int ok = pixels && levels && ReadPixels(image, x, y, w, h, stride, pixels) &&
           ImgReadRectBytes(mask, mx, my, w, h, w, levels);
  if (ok) {
    const uint8_t* entries = palette ? PalEntries(palette) : nullptr;
    for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) {
      const uint32_t t = Share(levels[i]);
      // Mask values 254 and 255 both halve to 0. Skipping them also keeps a paletted pixel's
      // index, which a nearest-colour search could swap for an equal entry.
      if (t == 0) continue;
      uint8_t* p = pixels + i * size_t(channels);
      if (palette) {
        // An index past the last entry reads the last one: with 16 entries, 200 gives 15. Entries
        // hold blue first, hence the reversed argument order in the search below.
        const uint8_t* e = entries + size_t(std::min<int>(p[0], palette->count - 1)) * 3;
        const uint8_t b = Toward(e[0], tint.comp[0], t), g = Toward(e[1], tint.comp[1], t),
                      r = Toward(e[2], tint.comp[2], t);
        p[0] = uint8_t(PalNearestIndex(palette, r, g, b));
        continue;
      }
      for (int c = 0; c < channels; ++c) p[c] = Toward(p[c], tint.comp[c], t);
    }
    // Untouched pixels go back with the values they were read with; the flags leave the image's
    // own transparency and mask out of the write.
    ok = ImgWriteRect(image, x, y, w, h, stride, pixels,
                      COMP_IGNORE_TRANSPARENCY | COMP_IGNORE_MASK);
  }
  MemFree(levels);
  MemFree(pixels);
  return ok;
}
