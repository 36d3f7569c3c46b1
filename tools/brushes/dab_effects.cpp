/*
 * Alters the pixels of a dab's work image in place, each effect by an amount that the dab mask (m,
 * 0 to 255) mostly scales per pixel. Hue, saturation and colour brightness go through WalkHsb,
 * which converts a pixel to HSB and back; contrast, averaging and replacing work on the stored
 * bytes, with paletted pixels taken through their RGB entry where supported. Diffusing picks
 * random pixel pairs instead of walking, and the tint relies on the context's opacity. The
 * arithmetic is in integers, so the order of multiplying and dividing decides the rounding.
 */
#include "tools/brushes/dab_effects.h"

#include <algorithm>
#include <cstdlib>

#include "color/convert.h"
#include "color/hue.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image_color.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/painting/pixel_paint.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_color.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/pixel.h"
#include "tools/tool_tolerance.h"

namespace {

int Clamp(int value) { return std::clamp(value, 0, 255); }

bool IsPaletted8(const ImageHeader* image) {
  return image->type == IMG_PALETTED && image->bitsPerPixel == 8 && image->palette != nullptr;
}

// The mask is read at the work image's coordinates, so the two must line up pixel for pixel.
uint8_t MaskAt(const DabEffectArea& a, int x, int y) { return *ImgPixelAddress(a.mask, x, y); }

// Calls visit(pixel address, m) for every pixel of the inside part.
template <class Visit>
void Walk(const DabEffectArea& a, Visit visit) {
  // Both ends are inclusive, so a part with x0 above x1 or y0 above y1 visits nothing. Pixels with
  // m = 0 are visited too.
  for (int y = a.y0; y <= a.y1; ++y)
    for (int x = a.x0; x <= a.x1; ++x) visit(ImgPixelAddress(a.work, x, y), MaskAt(a, x, y));
}

// The pixel as red, green, blue (a paletted pixel's entry); false for the types the colour
// effects leave alone.
bool ReadRgb(const ImageHeader* image, const uint8_t* p, int rgb[3]) {
  ColorRec c;
  switch (image->type) {
    case IMG_RGB24:
      rgb[0] = p[2], rgb[1] = p[1], rgb[2] = p[0];
      return true;
    case IMG_CMYK32:
      c = ClrPlain(CLR_CMYK, p[0], p[1], p[2], p[3]);
      break;
    case IMG_LAB24:
      c = ClrPlain(CLR_LAB_OFFSET, p[0], p[1], p[2], 0);
      break;
    case IMG_PALETTED:
      return IsPaletted8(image) && PalGetEntry(image->palette, &rgb[0], &rgb[1], &rgb[2], *p);
    default:
      // Grey and mask images end here, so effects that go through HSB leave them unchanged unless
      // they handle them first.
      return false;
  }
  ClrConvert(&c, CLR_RGB, &c);
  // An RGB colour record holds blue first, like the stored 24-bit pixel, hence the reversed order.
  rgb[0] = c.comp[2], rgb[1] = c.comp[1], rgb[2] = c.comp[0];
  return true;
}

// The values must already lie in 0..255, as they are cast to bytes. A paletted pixel gets the
// nearest entry, so a small change may have no effect.
void WriteRgb(ImageHeader* image, uint8_t* p, const int rgb[3]) {
  const ColorRec c = ClrPlain(CLR_RGB, rgb[2], rgb[1], rgb[0], 0);
  ColorRec out;
  switch (image->type) {
    case IMG_RGB24:
      p[0] = uint8_t(rgb[2]), p[1] = uint8_t(rgb[1]), p[2] = uint8_t(rgb[0]);
      return;
    case IMG_CMYK32:
      ClrConvert(&out, CLR_CMYK, &c);
      std::copy(out.comp, out.comp + 4, p);
      return;
    case IMG_LAB24:
      ClrConvert(&out, CLR_LAB_OFFSET, &c);
      std::copy(out.comp, out.comp + 3, p);
      return;
    case IMG_PALETTED:
      *p = uint8_t(PalNearestIndex(image->palette, rgb[0], rgb[1], rgb[2]));
      return;
    default:
      return;
  }
}

// edit(m, hue, saturation, brightness) changes the pixel's HSB values and answers whether it
// did; unchanged pixels are not written back.
template <class Edit>
void WalkHsb(const DabEffectArea& a, Edit edit) {
  Walk(a, [&](uint8_t* p, int m) {
    int rgb[3];
    if (!ReadRgb(a.work, p, rgb)) return;
    int16_t h, s, v;
    ClrRgbToHsbValues(&h, &s, &v, rgb[0], rgb[1], rgb[2]);
    int hue = h, saturation = s, brightness = v;
    if (!edit(m, &hue, &saturation, &brightness)) return;
    // Skipping unchanged values spares the pixel a rounded trip through HSB, and a paletted pixel
    // a move to another entry of similar colour.
    if (hue == h && saturation == s && brightness == v) return;
    int16_t r, g, b;
    ClrHsbToRgbValues(&r, &g, &b, hue, saturation, brightness);
    const int out[3] = {r, g, b};
    WriteRgb(a.work, p, out);
  });
}

// The bytes of a pixel that the channel effects change: RGB and CMYK all, grey and mask one,
// Lab its L byte or all three.
int ChannelBytes(int32_t type, bool labLightnessOnly) {
  switch (type) {
    case IMG_RGB24:
      return 3;
    case IMG_CMYK32:
      return 4;
    case IMG_GRAY8:
    case IMG_MASK8:
      return 1;
    case IMG_LAB24:
      return labLightnessOnly ? 1 : 3;
    default:
      // With 0 bytes the channel loop of DabContrast does nothing, and DabAverage and
      // DabColorReplace return early.
      return 0;
  }
}

}  // namespace

void DabBrightness(const DabEffectArea& a, int amount) {
  // These two types need their own branch because ReadRgb refuses them. The mask times the percent
  // over 100 gives levels: m = 128 and an amount of 50 add 64.
  if (a.work->type == IMG_GRAY8 || a.work->type == IMG_MASK8) {
    // Grey through HSB is its brightness.
    Walk(a, [&](uint8_t* p, int m) { *p = uint8_t(Clamp(*p + m * amount / 100)); });
    return;
  }
  WalkHsb(a, [&](int m, int*, int*, int* brightness) {
    *brightness = Clamp(*brightness + m * amount / 100);
    return true;
  });
}

void DabContrast(const DabEffectArea& a, int amount) {
  // Spreads values about the fixed point 127 by u percent: with u = 25, 200 becomes 218, 50
  // becomes 30 and 127 stays. At u = -100 every value ends at 127.
  const auto stretch = [](int c, int u) { return Clamp((c * (u + 100) - u * 127) / 100); };
  if (IsPaletted8(a.work)) {
    // Palette indices have no order that could be stretched, so the entry's colour is stretched
    // and the nearest entry looked up.
    Walk(a, [&](uint8_t* p, int m) {
      int rgb[3];
      if (!ReadRgb(a.work, p, rgb)) return;
      const int u = m * amount / 255;
      for (int& c : rgb) c = stretch(c, u);
      WriteRgb(a.work, p, rgb);
    });
    return;
  }
  // In Lab only the lightness byte is stretched, which leaves the two colour bytes alone.
  const int bytes = ChannelBytes(a.work->type, true);
  Walk(a, [&](uint8_t* p, int m) {
    const int u = m * amount / 255;
    for (int i = 0; i < bytes; ++i) p[i] = uint8_t(stretch(p[i], u));
  });
}

void DabHueShift(const DabEffectArea& a, int amount) {
  WalkHsb(a, [&](int m, int* hue, int*, int*) {
    *hue += m * amount / 255;
    // One turn is enough for shifts of up to 360 degrees: hue 350 with m = 128 and an amount of 40
    // moves by 20 to 370, which becomes 10.
    if (*hue >= 360) *hue -= 360;
    if (*hue < 0) *hue += 360;
    return true;
  });
}

// Moves the hue toward the target by u percent along the shorter way round the circle. Hue 350,
// target 20 and u = 20 swap to lo = 20, hi = 350 and u = 80; hi becomes -10, the mix gives -4 and
// the result is 356, six of the thirty degrees.
void DabColorize(const DabEffectArea& a, int amount, int target) {
  WalkHsb(a, [&](int m, int* hue, int*, int*) {
    int u = m * amount / 255;
    int lo = *hue, hi = target;
    if (target < *hue) {
      std::swap(lo, hi);
      // After the swap the weight belongs to the old hue, so it turns into its complement.
      u = 100 - u;
    }
    if (hi - lo > 180) hi -= 360;
    int moved = (u * hi + (100 - u) * lo) / 100;
    if (moved < 0) moved += 360;
    if (moved == *hue) return false;
    *hue = moved;
    return true;
  });
}

// Each percent counts two levels: m = 128 and an amount of 50 give 25, so 50 are added. Dividing
// before doubling makes the steps even.
void DabSaturation(const DabEffectArea& a, int amount) {
  WalkHsb(a, [&](int m, int*, int* saturation, int*) {
    *saturation = Clamp(*saturation + 2 * (m * amount / 255));
    return true;
  });
}

void DabAverage(const DabEffectArea& a, int amount) {
  const int bytes = ChannelBytes(a.work->type, false);
  // An empty part would otherwise lead to a division by a zero count.
  if (bytes == 0 || a.x0 > a.x1 || a.y0 > a.y1) return;
  int64_t sum[4] = {};
  // The mean must be complete before any pixel changes, hence two walks. It is not weighted:
  // pixels with m = 0 count as well.
  Walk(a, [&](uint8_t* p, int) {
    for (int i = 0; i < bytes; ++i) sum[i] += p[i];
  });
  const int64_t count = int64_t{a.x1 - a.x0 + 1} * (a.y1 - a.y0 + 1);
  int mean[4];
  for (int i = 0; i < bytes; ++i) mean[i] = int(sum[i] / count);
  Walk(a, [&](uint8_t* p, int m) {
    // w is the share of its distance from the mean that a pixel keeps, and amounts of 0..100 hold
    // it within 0..255. With m = 255 and an amount of 50 it is 128, so 200 against a mean of 100
    // becomes 150; at 100 the pixel takes the mean.
    const int w = 255 - m * amount / 100;
    for (int i = 0; i < bytes; ++i) p[i] = uint8_t(mean[i] + (p[i] - mean[i]) * w / 255);
  });
}

// The whole box of the work image is painted; the mask and the inside bounds in `a` are not read
// here. An amount of 40 gives opacity 102, and the context's former opacity returns afterwards.
void DabTint(const DabEffectArea& a, DrawContext* ctx, int amount, const ColorRec& colour) {
  const int opacity = CtxSetOpacity(ctx, uint8_t(std::clamp(amount, 0, 100) * 255 / 100));
  ImgPaintBox(ctx, a.work, 0, 0, a.work->width, a.work->height, &colour);
  CtxSetOpacity(ctx, uint8_t(opacity));
}

// Mixes w percent of p into q: 200 and 100 at w = 25 give 175. The components are paired by
// position and q keeps its model, so both colours need the same one.
void DabBlendColors(ColorRec* q, const ColorRec& p, int w, int32_t type) {
  if (type == IMG_BITS1) {
    // One bit cannot hold a mixture, so the pixel either takes p whole or stays.
    if (w >= 76) *q = p;
    return;
  }
  for (int i = 0; i < 4; ++i) q->comp[i] = uint8_t((q->comp[i] * (100 - w) + p.comp[i] * w) / 100);
}

void DabDiffuse(const DabEffectArea& a, int amount) {
  const int32_t type = a.work->type;
  const bool handled = type == IMG_RGB24 || type == IMG_PALETTED || type == IMG_CMYK32 ||
                       type == IMG_GRAY8 || type == IMG_MASK8 || type == IMG_BITS1 ||
                       type == IMG_LAB24;
  // An empty part would make w or h zero or less, which the remainders below cannot take.
  if (!handled || a.x0 > a.x1 || a.y0 > a.y1) return;
  const int w = a.x1 - a.x0 + 1, h = a.y1 - a.y0 + 1;
  // The count follows the size of the whole work image, not the inside part: 20 by 20 at 50
  // percent makes 200 pairs. The 64-bit factor comes first so that the product cannot overflow an
  // int.
  const int64_t pairs = int64_t{a.work->height} * amount * a.work->width / 100;
  for (int64_t i = 0; i < pairs; ++i) {
    // Pixels are drawn with repetition, and only q is written, so later pairs may read pixels
    // already changed.
    const int px = a.x0 + std::rand() % w, py = a.y0 + std::rand() % h;
    const int qx = a.x0 + std::rand() % w, qy = a.y0 + std::rand() % h;
    ColorRec p, q;
    if (!ImgGetPixel(&p, a.work, px, py) || !ImgGetPixel(&q, a.work, qx, qy)) continue;
    // Dividing by 510 halves the weight: a full mask and an amount of 100 mix in 50 percent.
    DabBlendColors(&q, p, amount * MaskAt(a, qx, qy) / 510, type);
    ImgPutPixel(a.work, qx, qy, &q, 255, COMP_IGNORE_MASK);  // the weight holds m already
  }
}

void DabColorReplace(const DabEffectArea& a, const ToolState* state, const ColorRec& paint,
                     const ColorRec& paper) {
  ImageHeader* work = a.work;
  // Moves a byte toward b by m of 255: 200 toward 100 at m = 128 gives 150, and m = 255 lands
  // exactly on b.
  const auto toward = [](uint8_t* c, int b, int m) { *c = uint8_t(*c + (b - *c) * m / 255); };
  if (work->type == IMG_PALETTED) {
    if (!IsPaletted8(work)) return;
    // Both colours as RGB, a palette index (a colour picked from the document) through the
    // work image's palette.
    ColorRec f, b;
    f.model = b.model = CLR_NONE;
    if (!ClrFromPaletteIndex(&f, work->palette, &paint) ||
        !ClrFromPaletteIndex(&b, work->palette, &paper) || f.model != CLR_RGB ||
        b.model != CLR_RGB)
      return;
    // Looked up once, as pixels under a full mask all receive this same entry.
    const int paperIndex = PalNearestIndex(work->palette, b.comp[2], b.comp[1], b.comp[0]);
    Walk(a, [&](uint8_t* p, int m) {
      int rgb[3];
      if (m == 0 || !ReadRgb(work, p, rgb)) return;
      if (!ToolStateColorMatch3(state, rgb[0], rgb[1], rgb[2], f.comp[2], f.comp[1], f.comp[0]))
        return;
      if (m == 255) {
        *p = uint8_t(paperIndex);
        return;
      }
      uint8_t c[3] = {uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2])};
      // c runs red, green, blue while the record runs blue, green, red, hence 2 - i.
      for (int i = 0; i < 3; ++i) toward(&c[i], b.comp[2 - i], m);
      *p = uint8_t(PalNearestIndex(work->palette, c[0], c[1], c[2]));
    });
    return;
  }
  ColorRec f, b;
  // The model is preset because the calls' answers are not used: one still CLR_NONE afterwards
  // means the colour could not be expressed in this image's type.
  f.model = b.model = CLR_NONE;
  ClrToImageColor(&f, work, &paint);
  ClrToImageColor(&b, work, &paper);
  if (f.model == CLR_NONE || b.model == CLR_NONE) return;
  const int32_t type = work->type;
  const int bytes = ChannelBytes(type, false);
  if (bytes == 0) return;
  Walk(a, [&](uint8_t* p, int m) {
    if (m == 0) return;
    int match;
    if (type == IMG_RGB24)  // stored blue, green, red; compared as red, green, blue
      match = ToolStateColorMatch3(state, p[2], p[1], p[0], f.comp[2], f.comp[1], f.comp[0]);
    else if (type == IMG_CMYK32)
      match = ToolStateColorMatch4(state, p[0], p[1], p[2], p[3], f.comp[0], f.comp[1],
                                   f.comp[2], f.comp[3]);
    else if (type == IMG_LAB24)
      match = ToolStateColorMatch3(state, p[0], p[1], p[2], f.comp[0], f.comp[1], f.comp[2]);
    else
      match = ToolStateByteMatch(state, p[0], f.comp[0]);
    if (!match) return;
    // Here the paper colour is already in the image's own byte order, so the indices match
    // directly.
    for (int i = 0; i < bytes; ++i) toward(&p[i], b.comp[i], m);
  });
}

// The hue in degrees, held to 0..359 so that it can serve as the target of DabColorize; it is read
// as a word because it does not fit a byte.
int DabHueOf(const ColorRec& colour) {
  ColorRec hsb;
  ClrConvert(&hsb, CLR_HSB, &colour);
  return hsb.model == CLR_HSB ? ClrGetWord(hsb, 0) % 360 : 0;
}
