// The six-ink form of any colour: a spot colour's inks from its catalogue entry, every other
// colour separated from its RGB form.
#include "color/cms_rows.h"
#include "color/convert.h"
#include "color/spot_lab.h"
#include "platform/base/types.h"

void ClrToInkPercents(ClrSixInk* out, const ColorRec* src) {
  const ColorRec s = *src;
  *out = ClrSixInk{CLR_SIX_INK, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0, 0, 0}};
  if (s.model == CLR_SPOT_LAB) {
    ClrSpotLabInks(static_cast<int16_t>(ClrGetWord(s, 0)), ClrGetWord(s, 2), out->comp);
    return;
  }
  // A colour with no RGB form stays white: no ink.
  ColorRec rgb = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {255, 255, 255, 0}};
  ClrConvert(&rgb, CLR_RGB, &s);
  uint8_t inks[6];
  CmsRgbToSixInkRows(nullptr, inks, rgb.comp, 1, 1);
  for (int i = 0; i < 6; ++i) out->comp[i] = static_cast<uint8_t>(MulDiv(inks[i], 100, 255));
}
