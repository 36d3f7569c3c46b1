/*
 * Mixes two colour records component by component, holding each result to its field's range.
 * ClrBlend first tries the two cases that can stay in their own model, then converts both colours
 * to RGB or HSB, mixes there and converts the result to the first colour's model. ClrBlendStep
 * turns a step number into weights and hands over to ClrBlend.
 */
#include "color/blend.h"

#include <algorithm>
#include <cmath>

#include "color/convert.h"
#include "color/hue.h"

namespace {

// The blend rounding: ceil(v - 0.5), held to low..high.
int Round(double v, int low, int high) {
  // Subtracting a half before ceil sends 2.5 to 2 and 2.6 to 3. The limits come before the cast,
  // because a double beyond the range of int has no defined conversion.
  const double r = std::ceil(v - 0.5);
  return r <= low ? low : r >= high ? high : static_cast<int>(r);
}

int Mix(double wa, int a, double wb, int b, int high) { return Round(wb * b + wa * a, 0, high); }

// The record starts as RGB black, so its fields are defined even where ClrConvert writes nothing.
ColorRec ToModel(const ColorRec& src, int model) {
  ColorRec out = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
  ClrConvert(&out, model, &src);
  return out;
}

}  // namespace

void ClrBlend(ColorRec* out, const ColorRec* a, const ColorRec* b, double weightA,
              double weightB, int direction) {
  // Copies, so that out may be the same record as a or b.
  const ColorRec ca = *a;
  const ColorRec cb = *b;
  if (ca.model == CLR_CATALOG && cb.model == CLR_CATALOG &&
      ClrGetWord(ca, 0) == ClrGetWord(cb, 0)) {
    *out = ca;
    // Word 0 holds the catalogue number and word 2 the tint: tints 100 and 40 at weights 0.25 and
    // 0.75 give 25 + 30 = 55.
    ClrSetWord(out, 2, Mix(weightA, ClrGetWord(ca, 2), weightB, ClrGetWord(cb, 2), 0xFFFF));
    return;
  }
  if (direction == 0 && ca.model == CLR_CMYK_PERCENT && cb.model == CLR_CMYK_PERCENT) {
    *out = {CLR_CMYK_PERCENT, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
      out->comp[i] = static_cast<uint8_t>(Mix(weightA, ca.comp[i], weightB, cb.comp[i], 255));
    }
    return;
  }
  // A mixture is no catalogue entry, so a catalogue colour in a yields RGB.
  const int target = ca.model == CLR_CATALOG ? int{CLR_RGB} : int{ca.model};
  ColorRec mixed;
  if (direction == 0) {
    const ColorRec ra = ToModel(ca, CLR_RGB);
    const ColorRec rb = ToModel(cb, CLR_RGB);
    mixed = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
      mixed.comp[i] = static_cast<uint8_t>(Mix(weightA, ra.comp[i], weightB, rb.comp[i], 255));
    }
  } else {
    const ColorRec ha = ToModel(ca, CLR_HSB);
    const ColorRec hb = ToModel(cb, CLR_HSB);
    int hueA = ClrGetWord(ha, 0);
    int hueB = ClrGetWord(hb, 0);
    ClrHueRunWay(&hueA, &hueB, direction);
    int hue = Round(weightA * hueA + weightB * hueB, 0, 719);
    // The weighted hue may run past the full circle, up to 719; 370 comes back as 10.
    if (hue >= 360) hue -= 360;
    mixed = {CLR_HSB, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
    ClrSetWord(&mixed, 0, hue);
    mixed.comp[2] = static_cast<uint8_t>(Mix(weightA, ha.comp[2], weightB, hb.comp[2], 255));
    mixed.comp[3] = static_cast<uint8_t>(Mix(weightA, ha.comp[3], weightB, hb.comp[3], 255));
  }
  // A model with no conversion from RGB or HSB keeps the blended colour as it is.
  *out = mixed;
  ClrConvert(out, target, &mixed);
}

void ClrBlendStep(ColorRec* out, const ColorRec* a, const ColorRec* b, int i, int n,
                  int direction) {
  // With no steps at all the result is a alone, which also avoids dividing by zero.
  const double weightA = n != 0 ? static_cast<double>(i) / n : 1.0;
  ClrBlend(out, a, b, weightA, 1.0 - weightA, direction);
}
