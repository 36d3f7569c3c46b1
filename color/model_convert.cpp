/*
 * Converts one colour record between models by picking, for each pair of source and target, a
 * direct formula, a row converter or a chain of them. ClrConvertPlain rejects the models and
 * targets it cannot serve and hands the rest to the helper for the target. The helpers try their
 * shorter routes first and otherwise go through RGB, so a source that ToRgb does not know fails
 * there. A converted result is copied to the caller only when its steps succeeded.
 */
#include "color/model_convert.h"

#include "color/cms_rows.h"
#include "color/pairwise.h"

// Scales the distance from white: a component of 55 at tint 50 becomes 255 - 200 * 50 / 100 = 155,
// and tint 0 gives 255. The fourth component is left alone.
void ClrTintRgb(ColorRec* color, int tint) {
  if (tint == 100) return;
  for (int i = 0; i < 3; ++i) {
    color->comp[i] = static_cast<uint8_t>(255 - (255 - color->comp[i]) * tint / 100);
  }
}

namespace {

// One-pixel row conversions on the component bytes; the record's kind and name stay.
void CmykToRgb(ColorRec* out, const ColorRec& cmyk) {
  CmsCmykToRgbRows(nullptr, out->comp, cmyk.comp, 1, 1);
  out->model = CLR_RGB;
}

void CmykToLabOffset(ColorRec* out, const ColorRec& cmyk) {
  CmsCmykToLabRows(nullptr, out->comp, cmyk.comp, 1, 1);
  out->model = CLR_LAB_OFFSET;
}

// CMYK in percent as CMYK 0..255.
ColorRec FromPercent(const ColorRec& percent) {
  ColorRec cmyk;
  ClrCmykPercentToCmyk(&cmyk, &percent);
  return cmyk;
}

// The colour in RGB; rgb keeps its kind and name where a row converter writes it.
bool ToRgb(const ColorRec& s, ColorRec* rgb) {
  switch (s.model) {
    // An empty colour counts as white here, not as a failure, so it can be converted to the other
    // models too.
    case CLR_NONE: *rgb = ClrPlain(CLR_RGB, 255, 255, 255, 0); return true;
    case CLR_CMYK_PERCENT: CmykToRgb(rgb, FromPercent(s)); return true;
    case CLR_CMYK:
    case CLR_CMYK_ALT: CmykToRgb(rgb, s); return true;
    case CLR_CMY: ClrCmyToRgb(rgb, &s); return true;
    case CLR_RGB: *rgb = s; return true;
    case CLR_HSB: ClrHsbToRgb(rgb, &s); return true;
    case CLR_HLS: ClrHlsToRgb(rgb, &s); return true;
    case CLR_BW: ClrBwToRgb(rgb, &s); return true;
    case CLR_GRAY: ClrGrayToRgb(rgb, &s); return true;
    case CLR_YIQ: ClrLumaChromaToRgb(rgb, &s); return true;
    case CLR_LAB: ClrLabToRgb(rgb, &s); return true;
    case CLR_LAB_OFFSET: ClrLabOffsetToRgb(rgb, &s); return true;
    // Registration is full ink in all four components, so it re-enters once as 100 percent CMYK.
    case CLR_REGISTRATION: return ToRgb(ClrPlain(CLR_CMYK_PERCENT, 100, 100, 100, 100), rgb);
  }
  return false;
}

// Targets reached from RGB by one converter.
bool ViaRgb(const ColorRec& s, ColorRec* out, void (*fromRgb)(ColorRec*, const ColorRec*)) {
  // Seeded from out because the row converters leave kind and name unwritten; an uninitialised
  // record would pass on undefined ones.
  ColorRec rgb = *out;
  if (!ToRgb(s, &rgb)) return false;
  fromRgb(out, &rgb);
  return true;
}

// The colour in CMYK 0..255, labelled model (3 or 13).
bool ToCmyk(const ColorRec& s, ColorRec* cmyk, int model) {
  switch (s.model) {
    case CLR_CMYK_PERCENT: ClrCmykPercentToCmyk(cmyk, &s); break;
    case CLR_CMYK:
    case CLR_CMYK_ALT: *cmyk = s; break;
    case CLR_LAB: {
      // Lab reaches CMYK directly through its offset form, without the detour over RGB that the
      // default branch takes.
      ColorRec offset;
      ClrLabToLabOffset(&offset, &s);
      CmsLabToCmykRows(nullptr, cmyk->comp, offset.comp, 1, 1);
      break;
    }
    case CLR_LAB_OFFSET: CmsLabToCmykRows(nullptr, cmyk->comp, s.comp, 1, 1); break;
    case CLR_REGISTRATION: *cmyk = ClrPlain(model, 255, 255, 255, 255); break;
    default: {
      ColorRec rgb = *cmyk;
      if (!ToRgb(s, &rgb)) return false;
      CmsRgbToCmykRows(nullptr, cmyk->comp, rgb.comp, 1, 1);
    }
  }
  // Set last because the branches leave different labels: a copied source keeps its own,
  // ClrCmykPercentToCmyk writes 3 and the row converters write none.
  cmyk->model = static_cast<int16_t>(model);
  return true;
}

// The colour in Lab offset form.
bool ToLabOffset(const ColorRec& s, ColorRec* lab) {
  switch (s.model) {
    case CLR_LAB_OFFSET: *lab = s; return true;
    case CLR_LAB: ClrLabToLabOffset(lab, &s); return true;
    case CLR_CMYK_PERCENT: CmykToLabOffset(lab, FromPercent(s)); return true;
    case CLR_CMYK:
    case CLR_CMYK_ALT: CmykToLabOffset(lab, s); return true;
  }
  return ViaRgb(s, lab, ClrRgbToLabOffset);
}

bool ToLab(const ColorRec& s, ColorRec* lab) {
  switch (s.model) {
    case CLR_LAB: *lab = s; return true;
    case CLR_RGB: ClrRgbToLab(lab, &s); return true;
  }
  ColorRec offset = *lab;
  if (!ToLabOffset(s, &offset)) return false;
  ClrLabOffsetToLab(lab, &offset);
  return true;
}

bool ToGray(const ColorRec& s, ColorRec* gray) {
  switch (s.model) {
    case CLR_GRAY: *gray = s; return true;
    // Takes the brightness byte as the gray, where the RGB route would weigh the three channels.
    case CLR_HSB: ClrHsbToGray(gray, &s); return true;
    case CLR_BW: ClrBwToGray(gray, &s); return true;
  }
  return ViaRgb(s, gray, ClrRgbToGray);
}

}  // namespace

int ClrConvertPlain(ColorRec* out, int target, const ColorRec* src) {
  const ColorRec s = *src;
  if (ClrIsReference(s.model) || s.model == 10 || s.model == CLR_SIX_INK || s.model == 16) {
    return 0;
  }
  if (target < 1 || target > 20 || target == 10 || (target >= 14 && target <= 17) ||
      target == CLR_CATALOG) {
    return 0;
  }
  // The same model copies the whole record with its kind and name, whereas the formula converters
  // reset both.
  if (s.model == target) {
    *out = s;
    return 1;
  }

  // The result is built in a copy of out, so that a conversion that has none leaves out as it
  // was and the row converters keep out's kind and name.
  ColorRec r = *out;
  bool done = true;
  switch (target) {
    case CLR_CMYK_PERCENT:
      if (s.model == CLR_REGISTRATION) {
        r = ClrPlain(CLR_CMYK_PERCENT, 100, 100, 100, 100);
      } else {
        // The intermediate is asked for under label 3, so a source labelled 13 is relabelled on
        // the way to percent.
        ColorRec cmyk = r;
        done = ToCmyk(s, &cmyk, CLR_CMYK);
        if (done) ClrCmykToCmykPercent(&r, &cmyk);
      }
      break;
    case CLR_CMYK:
    case CLR_CMYK_ALT: done = ToCmyk(s, &r, target); break;
    case CLR_CMY: done = ViaRgb(s, &r, ClrRgbToCmy); break;
    case CLR_RGB: done = ToRgb(s, &r); break;
    case CLR_HSB: done = ViaRgb(s, &r, ClrRgbToHsb); break;
    case CLR_HLS: done = ViaRgb(s, &r, ClrRgbToHls); break;
    case CLR_BW: {
      ColorRec gray = r;
      done = ToGray(s, &gray);
      if (done) ClrGrayToBw(&r, &gray);
      break;
    }
    case CLR_GRAY: done = ToGray(s, &r); break;
    case CLR_YIQ: done = ViaRgb(s, &r, ClrRgbToLumaChroma); break;
    case CLR_LAB: done = ToLab(s, &r); break;
    case CLR_LAB_OFFSET: done = ToLabOffset(s, &r); break;
    case CLR_XYZ: {
      // XYZ is reached only from Lab, so an HSB source passes through RGB, Lab offset form and Lab
      // first.
      ColorRec lab = r;
      done = ToLab(s, &lab);
      if (done) ClrLabToXyz(&r, &lab);
      break;
    }
    // The source's own colour plays no part: each accepted source becomes full registration.
    case CLR_REGISTRATION: r = ClrPlain(CLR_REGISTRATION, 100, 100, 100, 100); break;
  }
  if (done) *out = r;
  return done;
}

