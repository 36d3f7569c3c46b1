// The colour panel's models: the values its numeric fields show and the colour they give back,
// and the panel's height from its shown sections.
#include <algorithm>
#include <cmath>

#include "color/convert.h"
#include "ui/shell/color_panel.h"
#include "ui/shell/preferences.h"

namespace {

// Lab shows L on 0..100 and a, b on -60..60 from their bytes.
constexpr double LAB_L_SCALE = 100.0 / 255.0;
constexpr double LAB_AB_SCALE = 120.0 / 255.0;

// lround takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int Round(double v) { return static_cast<int>(std::lround(v)); }
// Rounds before clamping, so the result is a whole number within lo..hi: 100.4 becomes 100, 300
// held to 0..255 becomes 255.
int Held(double v, int lo, int hi) { return std::clamp(Round(v), lo, hi); }
double Tenths(double v) { return std::round(v * 10.0) / 10.0; }

}  // namespace

// Grey uses only field 3 (mask 0x8), which is why ColorPanelColorFromValues reads its level from
// v[3]. A mask of 0 also tells ColorPanelFieldValues that the model is not supported.
int ColorPanelModelFields(int model) {
  switch (model) {
    case CLR_CMYK_PERCENT:
    case CLR_CMYK: return 0xF;
    case CLR_GRAY: return 0x8;
    case CLR_CMY: case CLR_RGB: case CLR_HSB: case CLR_HLS: case CLR_YIQ: case CLR_LAB: return 0x7;
    default: return 0;
  }
}

void ColorPanelFieldRange(int model, int field, double* minimum, double* maximum) {
  *minimum = 0;
  *maximum = 255;
  if (model == CLR_CMYK_PERCENT) *maximum = 100;
  // Hue is in whole degrees, and 360 would be 0 again.
  if ((model == CLR_HSB || model == CLR_HLS) && field == 0) *maximum = 359;
  if (model == CLR_LAB) {
    *minimum = field == 0 ? 0 : -60;
    *maximum = field == 0 ? 100 : 60;
  }
}

int ColorPanelFieldValues(int model, ColorRec* colour, double values[4]) {
  int sliders[4] = {0, 0, 0, 0};
  // The mask is tested first, so ColorSliderValues isn't called for an unsupported model. On
  // either failure `values` is left unwritten.
  if (!ColorPanelModelFields(model) || !ColorSliderValues(model, colour, sliders)) return 0;
  for (int i = 0; i < 4; ++i) values[i] = sliders[i];
  if (model == CLR_LAB) {
    values[0] = Tenths(sliders[0] * LAB_L_SCALE);
    values[1] = Tenths(sliders[1] * LAB_AB_SCALE);
    values[2] = Tenths(sliders[2] * LAB_AB_SCALE);
  } else if (model != CLR_CMYK_PERCENT) {
    // Converted into a separate record, so ClrConvert doesn't write over the colour it is reading.
    // Lab and CMYK percent skip this step and keep the record as ColorSliderValues left it.
    ColorRec converted;
    ClrConvert(&converted, model, colour);
    *colour = converted;
  }
  colour->kind = CLR_KIND_PLAIN;
  colour->name = nullptr;
  return 1;
}

ColorRec ColorPanelColorFromValues(int model, const double v[4]) {
  // A model without a case below returns this CLR_NONE colour.
  ColorRec c = ClrPlain(CLR_NONE, 0, 0, 0, 0);
  const auto byte = [&](int i) { return Held(v[i], 0, 255); };
  switch (model) {
    case CLR_CMYK_PERCENT: {
      const ColorRec percent = ClrPlain(CLR_CMYK_PERCENT, Held(v[0], 0, 100), Held(v[1], 0, 100),
                                        Held(v[2], 0, 100), Held(v[3], 0, 100));
      ClrConvert(&c, CLR_CMYK_ALT, &percent);
      break;
    }
    case CLR_CMYK: c = ClrPlain(CLR_CMYK, byte(0), byte(1), byte(2), byte(3)); break;
    case CLR_CMY: c = ClrPlain(CLR_CMY, byte(0), byte(1), byte(2), 0); break;
    case CLR_YIQ: c = ClrPlain(CLR_YIQ, byte(0), byte(1), byte(2), 0); break;
    // The components go in reverse field order: fields 10, 20, 30 are stored as 30, 20, 10.
    case CLR_RGB: c = ClrPlain(CLR_RGB, byte(2), byte(1), byte(0), 0); break;
    case CLR_HSB:
    case CLR_HLS:
      // A hue of up to 359 does not fit a byte, so the first two components are left zero here and
      // ClrSetWord then writes the hue there as a word.
      c = ClrPlain(model, 0, 0, byte(1), byte(2));
      ClrSetWord(&c, 0, Held(v[0], 0, 359));
      break;
    case CLR_GRAY: c = ClrPlain(CLR_GRAY, byte(3), 0, 0, 0); break;
    case CLR_LAB: {
      // Undoes the field scales. The clamp matters at the top of the range: a = 60 comes to about
      // 127.5, which could round to 128, one more than a signed byte holds.
      const ColorRec lab = ClrPlain(CLR_LAB, Held(v[0] / LAB_L_SCALE, 0, 255),
                                    Held(v[1] / LAB_AB_SCALE, -128, 127),
                                    Held(v[2] / LAB_AB_SCALE, -128, 127), 0);
      ClrConvert(&c, CLR_LAB_OFFSET, &lab);
      break;
    }
    default: break;
  }
  c.kind = CLR_KIND_PLAIN;
  c.name = nullptr;
  return c;
}

int ColorPanelHeight(const ColorPanelState* state) {
  int height = state->baseHeight + 2;
  // With a base height of 100, sections 0 and 2 shown (bits 0x5) and heights 40 and 60, the result
  // is 100 + 2 + 40 + 60 = 202.
  for (int s = 0; s < CPANEL_SECTIONS; ++s)
    if (state->sections & (1 << s)) height += state->sectionHeight[s];
  return height;
}
