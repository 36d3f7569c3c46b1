/*
 * Converts blocks of rows from CMYK or RGB to a working space or a device kind, and tests or maps
 * colours against the output gamut. CmsConvertRows picks the table for the destination, switches
 * its set for the length of the call where needed, and leaves the choice of row function to
 * FromCmyk or FromRgb. The gamut functions take no context and go by the module's state instead.
 */
#include "color/cms_device_rows.h"

#include <cstring>

#include "color/cms_context.h"
#include "color/cms_convert.h"
#include "color/cms_module.h"
#include "color/cms_rows.h"
#include "color/cms_slots.h"
#include "color/cms_state.h"
#include "foundation/memory/memory.h"

namespace {

bool IsCmyk(int kind) { return kind == CLR_CMYK || kind == CLR_CMYK_ALT; }

// Rows converted in place need no copy; memmove also allows for blocks that partly overlap.
void CopyUnlessInPlace(uint8_t* dst, const uint8_t* src, size_t bytes) {
  if (dst != src) std::memmove(dst, src, bytes);
}

int FromCmyk(const ColorContext* context, const CmsProfileTable* table, const uint8_t* src,
             uint8_t* dst, int dstKind, int width, int rows, bool simulate) {
  switch (dstKind) {
    case CLR_CMYK:
    case CLR_CMYK_ALT:
    case CMS_KIND_SEPARATION:
    case CMS_KIND_COMPOSITE_SEPARATION:
      CopyUnlessInPlace(dst, src, static_cast<size_t>(4) * width * rows);
      return 1;
    case CLR_RGB: return CmsCmykToRgbRows(table, dst, src, width, rows);
    case CMS_KIND_SIX_INK: {
      // Six-ink rows are made from RGB only, so CMYK takes a detour through a temporary block of
      // padded three-byte rows. When it cannot be had, dst has not been touched yet.
      auto* rgb = static_cast<uint8_t*>(
          MemAlloc(static_cast<size_t>(CmsRowStride3(width)) * rows));
      if (!rgb) return 0;
      CmsCmykToRgbRows(table, rgb, src, width, rows);
      const int done = CmsRgbToSixInkRows(table, dst, rgb, width, rows);
      MemFree(rgb);
      return done;
    }
    case CMS_KIND_PRINTER:
      CmsCmykToRgbRows(table, dst, src, width, rows);
      // The RGB rows just written to dst go through the composite in place; without simulation
      // they are the answer as they stand.
      return simulate ? CmsCompositeRgbRows(table, dst, dst, width, rows) : 1;
    case CMS_KIND_MONITOR:
      // Plain RGB for a screen palette, matching what CmsConvertColor does for a single colour.
      if (CmsContextUsesScreenPalette(context)) return CmsCmykToRgbRows(table, dst, src, width, rows);
      return CmsCmykToDisplayRows(table, dst, src, width, rows);
  }
  return 0;
}

int FromRgb(const ColorContext* context, const CmsProfileTable* table, const uint8_t* src,
            uint8_t* dst, int dstKind, int width, int rows, bool simulate) {
  const size_t bytes = static_cast<size_t>(CmsRowStride3(width)) * rows;
  switch (dstKind) {
    case CMS_KIND_COMPOSITE_SEPARATION: return CmsRgbToSeparationRows(table, dst, src, width, rows);
    case CLR_CMYK:
    case CLR_CMYK_ALT:
    case CMS_KIND_SEPARATION: return CmsRgbToCmykRows(table, dst, src, width, rows);
    case CLR_RGB: CopyUnlessInPlace(dst, src, bytes); return 1;
    case CMS_KIND_SIX_INK: return CmsRgbToSixInkRows(table, dst, src, width, rows);
    case CMS_KIND_PRINTER:
      if (simulate) return CmsCompositeRgbRows(table, dst, src, width, rows);
      CopyUnlessInPlace(dst, src, bytes);
      return 1;
    case CMS_KIND_MONITOR:
      if (!CmsContextUsesScreenPalette(context)) {
        return CmsCorrectRgbRowsDisplay(table, dst, src, width, rows);
      }
      CopyUnlessInPlace(dst, src, bytes);
      return 1;
  }
  return 0;
}

}  // namespace

int CmsConvertRows(const ColorContext* context, const uint8_t* src, int srcKind, uint8_t* dst,
                   int dstKind, int width, int rows) {
  if (!IsCmyk(srcKind) && srcKind != CLR_RGB) return 0;
  const bool printerKind = dstKind == CMS_KIND_PRINTER || dstKind == CMS_KIND_SEPARATION ||
                           dstKind == CMS_KIND_COMPOSITE_SEPARATION;
  // The const is cast away because CmsSetTableFlag changes the table itself for the duration of
  // the call.
  auto* table = const_cast<CmsProfileTable*>(CmsTableForKind(context, dstKind));
  // Through the printer table its second set is used for the call.
  const bool forceSet = printerKind && context && context->printerTableSwitch && table;
  // The former flag is kept and put back after the conversion, under the same condition, so a
  // table that came with 0 runs with 1 and ends with 0 again. A return added in between would
  // leave the flag changed.
  const int oldSet = forceSet ? CmsSetTableFlag(table, 1) : 0;
  // Printer rows are simulated without a context too; only a context with its switch off gets them
  // as plain RGB.
  const bool simulate = !context || context->printerTableSwitch;
  const int done = IsCmyk(srcKind) ? FromCmyk(context, table, src, dst, dstKind, width, rows, simulate)
                                   : FromRgb(context, table, src, dst, dstKind, width, rows, simulate);
  if (forceSet) CmsSetTableFlag(table, oldSet);
  return done;
}

int CmsGamutCheck(uint8_t* mask, const uint8_t* src, int srcIsLab, int width, int rows,
                  int stride) {
  return CmsGamutMask(mask, src, srcIsLab, width, rows, stride);
}

int CmsGamutAdjust(uint8_t* out, const uint8_t* in, int inIsLab) {
  const bool printer = CmsSimulateThroughCmyk();
  uint8_t outside = 0;
  // The group is checked before the mask is asked for, and a failure of either counts as inside.
  // The mask is one byte for one pixel.
  if (!CmsGroupAvailable(printer) || !CmsGamutMask(&outside, in, inIsLab, 1, 1, 4)) return 1;
  if (!outside) {
    if (out != in) std::memmove(out, in, 3);
    return 1;
  }
  // The CMYK mapping serves a CMYK composite as well as simulation through CMYK; printer tells it
  // which of the two applies.
  if (CmsCompositeIsCmyk() || printer) {
    CmsGamutMapRows(nullptr, out, in, inIsLab, 1, 1, printer);
  } else {
    CmsGamutMapRowsComposite(nullptr, out, in, inIsLab, 1, 1);
  }
  return 0;
}
