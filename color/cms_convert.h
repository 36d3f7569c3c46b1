// Conversion of one colour for a device: the colour models and the device kinds, through a
// window's colour context or the module's default table. Without colour management the device
// kinds are served by the fixed formulas: the printer and the monitor show RGB as it is, the
// separations are the CMYK formula in percent.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct ColorContext;
struct CmsProfileTable;

enum : int {
  CMS_KIND_SIX_INK = 15,
  CMS_KIND_PRINTER = 1005,
  CMS_KIND_MONITOR = 1006,
  CMS_KIND_SEPARATION = 1007,
  CMS_KIND_COMPOSITE_SEPARATION = 1008,
};

// 1 when src was converted into out for target (a colour model or a device kind); 0 when it
// cannot be: out is then unchanged when the source has no conversion, or model 0 when the
// target has none. context may be null.
int CmsConvertColor(const ColorContext* context, ColorRec* out, int target, const ColorRec* src);

// The worker of CmsConvertColor for one profile table (null for the default conversion).
int CmsConvertWithProfile(ColorRec* out, const CmsProfileTable* table, int target,
                          const ColorRec* src);

// The table a conversion to target uses: for the printer kinds the module's printer table when
// the context's printer-table switch is set, else its default table; for the others the
// context's table, or the default one without a context.
const CmsProfileTable* CmsTableForKind(const ColorContext* context, int target);

// The mark of a packed colour that stands for the nearest entry of the palette in use.
inline constexpr uint32_t CLR_PACKED_RELATIVE = 0x02000000;

// The colour as the monitor shows it, packed 0x00BBGGRR, plus CLR_PACKED_RELATIVE when
// paletteRelative; 0 (or CLR_PACKED_RELATIVE) when it cannot be converted.
uint32_t CmsMonitorColorRef(const ColorContext* context, const ColorRec* color,
                            int paletteRelative);
// The same through the default table.
uint32_t CmsDefaultColorRef(const ColorRec* color, int paletteRelative);

// An RGB colour's blue, green, red packed 0x00BBGGRR.
inline uint32_t CmsPackRgb(const ColorRec& rgb) {
  return rgb.comp[2] | rgb.comp[1] << 8 | static_cast<uint32_t>(rgb.comp[0]) << 16;
}
