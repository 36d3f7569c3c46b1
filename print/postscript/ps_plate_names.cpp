/*
 * Turns plate colours into names and finds the plates that are to print. The stream's names and
 * the user interface's labels go through one routine, which differs only in where process and ink
 * names come from; catalogue colours read the same in both. Ink percentages are looked up with the
 * spot catalogue loaded just for that lookup. The lookup of a plate's colour goes through the
 * lookup of its index, so both count plates alike.
 */
#include "print/postscript/ps_plate_names.h"

#include "color/catalog.h"
#include "color/cms_convert.h"
#include "color/color_rec.h"
#include "color/spot_lab.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "print/plate_list.h"

namespace {

const char* const kProcessNames[4] = {"Cyan", "Magenta", "Yellow", "Black"};
// The six inks' stream names in the plates' order.
const char* const kInkNames[6] = {"Cyan", "Magenta", "Yellow", "Black", "Orange", "Green"};

// The component that names a process colour: the first full one, else the first largest.
int NamingComponent(const ColorRec* color) {
  // Only a strictly larger component takes over, so ties go to the lower index: {30, 70, 70, 0}
  // gives 1 (Magenta), and four zeros give 0 (Cyan).
  int best = 0;
  for (int k = 0; k < 4; ++k) {
    if (color->comp[k] == 100) return k;
    if (color->comp[k] > color->comp[best]) best = k;
  }
  return best;
}

// The ink plate (0 to 5) that names a catalogue colour's first ink, 3 (Black) when it has none.
int NamingInk(const ColorRec* color) {
  ClrSixInk inks{};
  PsInksOf(color, &inks);
  // The search runs in plate order, not in the order of `comp`: plate 0 tests comp[3] and plate 1
  // comp[2], so a colour with both is named Cyan.
  for (int i = 0; i < 6; ++i)
    if (inks.comp[PS_PLATE_INKS[i]]) return i;
  return 3;
}

// Both name helpers: `label` picks the user interface's texts.
void PlateName(const ColorRec* color, char* buffer, bool label) {
  switch (color->model) {
    case CLR_CATALOG:
      SpotColorName(ClrGetWord(*color, 0), buffer, PS_PLATE_NAME_BYTES);
      return;
    case CLR_CMYK_PERCENT: {
      const int k = NamingComponent(color);
      lstrcpynA(buffer, label ? ResLoadString(PRN_STR_LABEL_CYAN + unsigned(k)) : kProcessNames[k],
                PS_PLATE_NAME_BYTES);
      return;
    }
    case CLR_SPOT_LAB:
      if (label)
        ClrSpotLabName(ClrGetWord(*color, 0), buffer, PS_PLATE_NAME_BYTES);
      else
        lstrcpynA(buffer, kInkNames[NamingInk(color)], PS_PLATE_NAME_BYTES);
      return;
    default:
      ReportError(REPORT_CODE_INVALID_ARG, __FILE__, __LINE__, nullptr, 0);
  }
}

}  // namespace

void PsInksOf(const ColorRec* color, ClrSixInk* inks) {
  ClrSpotLabLoad();
  ClrToInkPercents(inks, color);
  ClrSpotLabRelease();
}

void PsPlateColorName(const ColorRec* color, char* buffer) { PlateName(color, buffer, false); }

void PrnPlateColorLabel(const ColorRec* color, char* buffer) { PlateName(color, buffer, true); }

// `out` must not be the record `color` points to, because it is cleared before `color` is read.
void PsPlateColorForDevice(const ColorContext* context, const ColorRec* color, char* buffer,
                           ColorRec* out) {
  *out = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0);
  PsPlateColorName(color, buffer);
  if (color->model == CLR_CATALOG || color->model == CLR_SPOT_LAB)
    CmsConvertColor(context, out, CMS_KIND_SEPARATION, color);
  else if (color->model == CLR_CMYK_PERCENT)
    *out = *color;
}

int PrnPlateNthPrintableIndex(int n, const PlateListData* list, int* out) {
  *out = 0;
  if (!list || n < 0 || uint32_t(n) >= list->count) return 0;
  for (uint32_t i = 0; i < list->count; ++i) {
    // Plates not marked for printing do not use up `n`: with marks {no, yes, yes}, n = 1 gives
    // index 2.
    if (!(list->entries[i].flags & PLATE_PRINT)) continue;
    if (n-- == 0) {
      *out = int(i);
      return 1;
    }
  }
  return 0;
}

int PrnPlateNthPrintableColor(int n, const PlateListData* list, ColorRec* out) {
  *out = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0);
  int index;
  if (!PrnPlateNthPrintableIndex(n, list, &index)) return 0;
  *out = list->entries[index].color;
  return 1;
}
