/*
 * Corrects a colour record in place: the model decides which components are clamped, and a last
 * step fills in a missing kind.
 */
#include "color/validate.h"

#include <algorithm>

#include "color/catalog.h"
#include "platform/base/bytes.h"

namespace {

void ClampWord(ColorRec* color, int at, int low, int high) {
  // The word is read as signed, so 0xFFFF counts as -1 and a hue becomes 0, not 360; 400 becomes
  // 360.
  ClrSetWord(color, at, std::clamp<int>(static_cast<int16_t>(ClrGetWord(*color, at)), low, high));
}

}  // namespace

int ClrValidate(ColorRec* color) {
  int usable = 1;
  switch (color->model) {
    case CLR_CATALOG:
      color->kind = CLR_KIND_CATALOG;
      ClrSetWord(color, 2, std::min(ClrGetWord(*color, 2), 100));
      usable = ClrCatalogEntryExists(static_cast<int16_t>(ClrGetWord(*color, 0)));
      break;
    case CLR_SPOT_LAB: ClrSetWord(color, 2, std::min(ClrGetWord(*color, 2), 100)); break;
    case CLR_CMYK_PERCENT:
      for (uint8_t& c : color->comp) c = std::min<uint8_t>(c, 100);
      break;
    case CLR_HSB:
    case CLR_HLS: ClampWord(color, 0, 0, 360); break;
    case CLR_BW: {
      // All four bytes form one signed number: 256, with comp[0] zero, still gives 1, and a
      // negative number gives 0.
      const auto value = static_cast<int32_t>(LeGetU32(color->comp));
      color->comp[0] = static_cast<uint8_t>(std::clamp<int32_t>(value, 0, 1));
      color->comp[1] = color->comp[2] = color->comp[3] = 0;
      break;
    }
    case CLR_RGB_TINT: color->comp[3] = std::min<uint8_t>(color->comp[3], 100); break;
    case CLR_TINT_ENTRY: color->comp[2] = std::min<uint8_t>(color->comp[2], 100); break;
  }
  // Only the low byte decides, so a kind of 0x0100 is replaced as well.
  if ((color->kind & 0xFF) == 0) color->kind = CLR_KIND_PLAIN;
  return usable;
}
