/*
 * Turns a colour record into a target model in two stages. ClrConvert first has
 * ClrResolveReference replace a reference by the colour it stands for, then converts that colour
 * directly, or by way of RGB when the target is a catalogue entry. ClrNormalizeStored picks the
 * target from the palette kind and converts through ClrConvert.
 */
#include "color/convert.h"

#include <algorithm>

#include "color/catalog.h"
#include "color/model_convert.h"
#include "color/spot_lab.h"
#include "color/tint_list.h"

// Tints above 100 count as the full colour.
int ClrResolveReference(const ColorRec* src, ColorRec* out) {
  // The copy matters when out is src: the tinted RGB case overwrites out, fourth byte included,
  // before it reads the tint.
  const ColorRec s = *src;
  const int index = static_cast<int16_t>(ClrGetWord(s, 0));
  switch (s.model) {
    case CLR_CATALOG: {
      const int tint = std::min(ClrGetWord(s, 2), 100);
      ClrCatalogColor(index, out);
      if (out->model == CLR_RGB) {
        ClrTintRgb(out, tint);
      } else if (tint != 100) {
        // Components scale as percentages: 80 at tint 50 becomes 40.
        for (uint8_t& c : out->comp) c = static_cast<uint8_t>(std::min(c * tint / 100, 100));
      }
      return 1;
    }
    case CLR_SPOT_LAB: ClrSpotLabColor(index, std::min(ClrGetWord(s, 2), 100), out); return 1;
    case CLR_RGB_TINT:
      *out = ClrPlain(CLR_RGB, s.comp[0], s.comp[1], s.comp[2], 0);
      ClrTintRgb(out, std::min<int>(s.comp[3], 100));
      return 1;
    case CLR_TINT_ENTRY:
      if (!ClrTintListColor(&s, out)) return 0;
      // The entry is read as the tinted RGB colour it must be, whatever a damaged list holds.
      out->model = CLR_RGB_TINT;
      return 1;
  }
  return 0;
}

void ClrConvert(ColorRec* out, int target, const ColorRec* src) {
  const ColorRec s = *src;

  // Reference colours first become the colour they stand for.
  if (ClrIsReference(s.model)) {
    if (target == s.model) return;
    ColorRec concrete;
    // A tint list entry resolves to a tinted RGB, itself a reference, so the nested call resolves
    // once more before converting.
    if (ClrResolveReference(&s, &concrete)) ClrConvert(out, target, &concrete);
    return;
  }
  if (target == CLR_CATALOG) {
    ColorRec rgb = *out;
    if (ClrConvertPlain(&rgb, CLR_RGB, &s)) ClrCatalogNearest(out, &rgb);
    return;
  }
  ClrConvertPlain(out, target, &s);
}

void ClrNormalizeStored(ColorRec* color) {
  // Starting from a copy keeps the colour as it was when no case applies or a conversion leaves c
  // untouched.
  ColorRec c = *color;
  switch (color->kind & 0xFF) {
    case CLR_KIND_PLAIN:
      switch (color->model) {
        case CLR_CMY:
        case CLR_YIQ:
        case CLR_LAB:
        case CLR_LAB_OFFSET: ClrConvert(&c, CLR_RGB, color); break;
        case CLR_HLS: ClrConvert(&c, CLR_HSB, color); break;
      }
      break;
    case 9:
    case 10:
    case 11: ClrConvert(&c, CLR_CMYK_PERCENT, color); break;
    case CLR_KIND_SPOT_LAB: {
      ColorRec rgb;
      ClrSpotLabColor(static_cast<int16_t>(ClrGetWord(*color, 0)),
                      std::min(ClrGetWord(*color, 2), 100), &rgb);
      ClrConvert(&c, CLR_CMYK_PERCENT, &rgb);
      break;
    }
    case 14:
    case 15:
    case CLR_KIND_TINT_LIST: ClrConvert(&c, CLR_RGB, color); break;
  }
  *color = c;
}
