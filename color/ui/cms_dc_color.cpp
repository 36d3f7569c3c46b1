/*
 * Chooses a colour conversion from the device's technology and packs the result into one value;
 * only the raster display path can skip conversion.
 */
#include "color/ui/cms_dc_color.h"

#include "color/cms_context.h"
#include "color/cms_convert.h"
#include "platform/gdi/dc.h"

namespace {

constexpr int DT_RASPRINTER_KIND = 2;
constexpr int DT_PRINTER_ALT_KIND = 11;

uint32_t Packed(const ColorContext* context, const ColorRec* color, int target, int relative) {
  // The conversion writes into this copy, so the caller's colour stays unchanged.
  ColorRec out = *color;
  uint32_t value = CmsConvertColor(context, &out, target, color) ? CmsPackRgb(out) : 0;
  return relative ? value | CLR_PACKED_RELATIVE : value;
}

}  // namespace

uint32_t CmsDcColorRef(const ColorContext* context, HDC dc, const ColorRec* color,
                       int paletteRelative) {
  switch (GetDeviceCaps(dc, TECHNOLOGY)) {
    case DT_RASDISPLAY:
      // An RGB colour with no correction flags, or with no context, is already what the display
      // takes.
      if (color->model == CLR_RGB && (!context || context->correctionFlags == 0)) {
        const uint32_t value = CmsPackRgb(*color);
        return paletteRelative ? value | CLR_PACKED_RELATIVE : value;
      }
      return CmsMonitorColorRef(context, color, paletteRelative);
    case DT_RASPRINTER_KIND:
    case DT_PRINTER_ALT_KIND: return Packed(context, color, CMS_KIND_PRINTER, paletteRelative);
  }
  return Packed(context, color, CLR_RGB, 0);
}
