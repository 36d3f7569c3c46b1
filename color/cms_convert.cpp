/*
 * Converts one colour to a target model or device kind by the shortest way it has: an unchanged
 * copy, a direct formula, CMYK straight to Lab or the display, or else by way of RGB.
 * CmsConvertColor chooses the profile table from the context and the target, and
 * CmsConvertWithProfile does the work: a first switch brings the source to RGB or 0..255 CMYK, a
 * second takes RGB to the target. Profile work goes through the row functions, called for a single
 * pixel. The ColorRef functions pack the monitor result into one integer.
 */
#include "color/cms_convert.h"

#include "color/cms_context.h"
#include "color/cms_module.h"
#include "color/cms_rows.h"
#include "color/cms_state.h"
#include "color/convert.h"
#include "color/pairwise.h"

namespace {

bool IsPrinterKind(int target) {
  return target == CMS_KIND_PRINTER || target == CMS_KIND_SEPARATION ||
         target == CMS_KIND_COMPOSITE_SEPARATION;
}

// These two targets are delivered as percent CMYK, which is why a percent CMYK source passes
// through unchanged and registration is answered with 100s.
bool IsSeparation(int target) {
  return target == CMS_KIND_SEPARATION || target == CMS_KIND_COMPOSITE_SEPARATION;
}

// What a CMYK 0..255 source gives for the targets that take it directly; false when it goes on
// through RGB.
bool ConvertCmyk(ColorRec* out, const CmsProfileTable* table, int target, const ColorRec& s) {
  switch (target) {
    case CLR_CMYK_PERCENT: ClrCmykToCmykPercent(out, &s); return true;
    case CLR_CMYK:
    case CLR_CMYK_ALT:
      *out = ClrPlain(target, s.comp[0], s.comp[1], s.comp[2], s.comp[3]);
      return true;
    case CLR_LAB:
      // The row function is given only the component bytes, so the model is set by hand before
      // ClrLabOffsetToLab converts the record in place.
      CmsCmykToLabRows(table, out->comp, s.comp, 1, 1);
      out->model = CLR_LAB_OFFSET;
      ClrLabOffsetToLab(out, out);
      return true;
    case CLR_LAB_OFFSET:
      CmsCmykToLabRows(table, out->comp, s.comp, 1, 1);
      out->model = CLR_LAB_OFFSET;
      return true;
    case CMS_KIND_MONITOR:
      CmsCmykToDisplayRows(table, out->comp, s.comp, 1, 1);
      *out = ClrPlain(CLR_RGB, out->comp[0], out->comp[1], out->comp[2], out->comp[3]);
      return true;
  }
  return false;
}

// RGB as the monitor shows it through the table: the output device simulated when the table
// asks for it, else the display correction.
void ShowRgb(ColorRec* out, const CmsProfileTable* table, const ColorRec& rgb) {
  // A null table cannot ask for simulation, so it goes straight to the display correction, which
  // is handed the null.
  if (table && table->words[CMS_WORD_SIMULATION] == 1) {
    if (CmsSimulateThroughCmyk()) {
      CmsCmykRoundTripRows(table, out->comp, rgb.comp, 1, 1);
    } else {
      CmsPrinterRgbRows(table, out->comp, rgb.comp, 1, 1);
    }
  } else {
    CmsCorrectRgbRowsDisplay(table, out->comp, rgb.comp, 1, 1);
  }
  out->model = CLR_RGB;
}

}  // namespace

int CmsConvertWithProfile(ColorRec* out, const CmsProfileTable* table, int target,
                          const ColorRec* src) {
  // Working on a copy lets the source be rescaled below and lets out be the same record as src.
  ColorRec s = *src;
  if (s.model == target || (s.model == CLR_CMYK_PERCENT && IsSeparation(target))) {
    *out = s;
    return 1;
  }

  // The source as RGB, unless it converts to the target on a shorter way.
  ColorRec rgb = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  bool cmykSource = false;
  // A reference is replaced by the colour it stands for and the conversion starts again, so the
  // equal-model test applies to that colour too.
  if (ClrIsReference(s.model)) {
    ColorRec concrete;
    if (!ClrResolveReference(&s, &concrete)) return 0;
    return CmsConvertWithProfile(out, table, target, &concrete);
  }
  switch (s.model) {
    case CLR_CMYK_PERCENT:
      // Both targets take the same components here and differ only in the tag, which is set after
      // the formula has run.
      if (target == CLR_CMYK || target == CLR_CMYK_ALT) {
        ClrCmykPercentToCmyk(out, &s);
        out->model = static_cast<int16_t>(target);
        return 1;
      }
      // ConvertCmyk and the CMYK row functions work on 0..255 components, so percent is rescaled
      // first.
      ClrCmykPercentToCmyk(&s, &s);
      cmykSource = true;
      break;
    case CLR_CMYK:
    case CLR_CMYK_ALT: cmykSource = true; break;
    case CLR_REGISTRATION:
      if (IsSeparation(target)) {
        *out = ClrPlain(CLR_REGISTRATION, 100, 100, 100, 100);
        return 1;
      }
      // Registration is full ink on all four channels: 255 each on this scale, 100 each in the
      // percent answers.
      s = ClrPlain(CLR_CMYK, 255, 255, 255, 255);
      cmykSource = true;
      break;
    case CLR_CMY: ClrCmyToRgb(&rgb, &s); break;
    case CLR_RGB: rgb = s; break;
    case CLR_HSB: ClrHsbToRgb(&rgb, &s); break;
    case CLR_HLS: ClrHlsToRgb(&rgb, &s); break;
    case CLR_BW: ClrBwToRgb(&rgb, &s); break;
    case CLR_GRAY: ClrGrayToRgb(&rgb, &s); break;
    case CLR_YIQ: ClrLumaChromaToRgb(&rgb, &s); break;
    case CLR_LAB:
      if (target == CLR_LAB_OFFSET) {
        ClrLabToLabOffset(out, &s);
        return 1;
      }
      ClrLabToRgb(&rgb, &s);
      break;
    case CLR_LAB_OFFSET:
      if (target == CLR_LAB) {
        ClrLabOffsetToLab(out, &s);
        return 1;
      }
      ClrLabOffsetToRgb(&rgb, &s);
      break;
    default: return 0;
  }
  if (cmykSource) {
    if (ConvertCmyk(out, table, target, s)) return 1;
    CmsCmykToRgbRows(table, rgb.comp, s.comp, 1, 1);
  }

  // From RGB to the target.
  *out = ClrPlain(CLR_NONE, out->comp[0], out->comp[1], out->comp[2], out->comp[3]);
  switch (target) {
    case CLR_CMYK_PERCENT:
    case CMS_KIND_SEPARATION:
    case CMS_KIND_COMPOSITE_SEPARATION: {
      ColorRec cmyk = ClrPlain(CLR_CMYK, 0, 0, 0, 0);
      if (target == CMS_KIND_COMPOSITE_SEPARATION) {
        CmsRgbToSeparationRows(table, cmyk.comp, rgb.comp, 1, 1);
      } else {
        CmsRgbToCmykRows(table, cmyk.comp, rgb.comp, 1, 1);
      }
      ClrCmykToCmykPercent(out, &cmyk);
      return 1;
    }
    case CLR_CMYK:
    case CLR_CMYK_ALT:
      CmsRgbToCmykRows(table, out->comp, rgb.comp, 1, 1);
      out->model = static_cast<int16_t>(target);
      return 1;
    case CLR_CMY: ClrRgbToCmy(out, &rgb); return 1;
    case CLR_HSB: ClrRgbToHsb(out, &rgb); return 1;
    case CLR_HLS: ClrRgbToHls(out, &rgb); return 1;
    // Black and white is derived from the gray value, so RGB is reduced to gray first.
    case CLR_BW: {
      ColorRec gray;
      ClrRgbToGray(&gray, &rgb);
      ClrGrayToBw(out, &gray);
      return 1;
    }
    case CLR_GRAY: ClrRgbToGray(out, &rgb); return 1;
    case CLR_YIQ: ClrRgbToLumaChroma(out, &rgb); return 1;
    case CLR_LAB: ClrRgbToLab(out, &rgb); return 1;
    case CLR_LAB_OFFSET: ClrRgbToLabOffset(out, &rgb); return 1;
    case CLR_RGB: *out = rgb; return 1;
    case CLR_REGISTRATION: *out = ClrPlain(CLR_REGISTRATION, 100, 100, 100, 100); return 1;
    case CMS_KIND_PRINTER:
      CmsCompositeRgbRows(table, out->comp, rgb.comp, 1, 1);
      out->model = CLR_RGB;
      return 1;
    case CMS_KIND_MONITOR: ShowRgb(out, table, rgb); return 1;
  }
  return 0;
}

const CmsProfileTable* CmsTableForKind(const ColorContext* context, int target) {
  if (IsPrinterKind(target)) {
    return context && context->printerTableSwitch ? CmsPrinterTable() : CmsDefaultTable();
  }
  return context ? context->table : CmsDefaultTable();
}

int CmsConvertColor(const ColorContext* context, ColorRec* out, int target, const ColorRec* src) {
  // With a screen palette the monitor gets plain RGB, without display correction or simulation;
  // the table is still the context's, since neither target is a printer kind.
  if (target == CMS_KIND_MONITOR && CmsContextUsesScreenPalette(context)) target = CLR_RGB;
  return CmsConvertWithProfile(out, CmsTableForKind(context, target), target, src);
}

uint32_t CmsMonitorColorRef(const ColorContext* context, const ColorRec* color,
                            int paletteRelative) {
  uint32_t value = 0;
  ColorRec shown = *color;
  // Components 10, 20, 30 pack as 30 | 20 << 8 | 10 << 16, which is 0x000A141E, or 0x020A141E when
  // palette relative.
  if (CmsConvertColor(context, &shown, CMS_KIND_MONITOR, color)) value = CmsPackRgb(shown);
  return paletteRelative ? value | CLR_PACKED_RELATIVE : value;
}

uint32_t CmsDefaultColorRef(const ColorRec* color, int paletteRelative) {
  return CmsMonitorColorRef(nullptr, color, paletteRelative);
}
