/*
 * Decides from plate flags, colour and job options whether a fill or outline overprints, and
 * builds the outline that spreads a solid fill for trapping. PsPrepareOverprint copies the plate
 * list's flags into g_overprint, which PsPlateOverprints reads, so it has to run before the
 * decisions that depend on those flags. PsApplyOverprint joins the plate test and the black test
 * into a bit mask. A fill that overprints gets no trap: PsMakeTrapPen declines when
 * `fillOverprints` is set.
 */
#include "print/postscript/ps_overprint.h"

#include <cstring>

#include "color/cms_convert.h"
#include "color/color_rec.h"
#include "color/spot_lab.h"
#include "foundation/memory/mem_block.h"
#include "print/plate_list.h"
#include "print/postscript/ps_plate_names.h"
#include "print/print_job.h"
#include "render/fill_desc.h"
#include "render/style_rec.h"

namespace {

// The plate whose flags apply to each ink of the six-ink model; inks 0 and 2 take the yellow and
// magenta process plates.
const int kInkPlate[6] = {PLATE_YELLOW, 8, PLATE_MAGENTA, 4, 9, 7};
// The weights add up to 1 and an ink's lightness runs from 0 to 10000, so the scaled sum is a
// share of the job's trap width between 0 and 1.
constexpr double kLightCyan = 0.3, kLightYellow = 0.59, kLightMagenta = 0.11;
constexpr double kLightScale = 1.0 / 10000;

struct OverprintTable {
  uint8_t text[PLATE_FIRST_SPOT];      // plate flag bit 2
  uint8_t graphics[PLATE_FIRST_SPOT];  // plate flag bit 3
  bool spot;
  bool any;
};
OverprintTable g_overprint;

bool Applies(const PrintJob* job) {
  return (job->outputFlags & OUT_SEPARATIONS) || PrnOutputMode(job) == PRN_MODE_FILE;
}
bool SixColour(const PrintJob* job) {
  return (job->outputFlags & OUT_SEPARATIONS) && (job->markFlags & MARK_SIX_COLOUR);
}
uint32_t FlagBit(int isText) { return isText ? PLATE_OVERPRINT_A : PLATE_OVERPRINT_B; }

ColorRec CmykPercent(const PrintJob* job, const ColorRec* color) {
  ColorRec out = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0);
  if (color->model == CLR_CMYK_PERCENT) return *color;
  // A failed conversion yields a colour without ink: no plate flag matches it, and the trap width
  // treats it as white.
  if (!CmsConvertColor(job->colorContext, &out, CMS_KIND_SEPARATION, color) ||
      out.model != CLR_CMYK_PERCENT)
    out = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0);
  return out;
}

// The spot plate records that hold this spot index with the flag bit.
bool SpotPlateOverprints(const PrintJob* job, const ColorRec* color, uint32_t bit) {
  MemBlock* block = job->outputState ? job->outputState->plateList : nullptr;
  const auto* list = block ? static_cast<const PlateListData*>(MemBlockLock(block)) : nullptr;
  if (!list) return false;
  bool found = false;
  // The search starts past the process plates and compares only word 0, so different tints of one
  // spot colour match alike.
  for (uint32_t i = PLATE_FIRST_SPOT; i < list->count && !found; ++i)
    found = (list->entries[i].flags & bit) && list->entries[i].color.model == CLR_CATALOG &&
            ClrGetWord(list->entries[i].color, 0) == ClrGetWord(*color, 0);
  MemBlockUnlock(block);
  return found;
}

}  // namespace

void PsPrepareOverprint(const PrintJob* job) {
  // Cleared before the early returns: without a plate list `any` stays false and PsPlateOverprints
  // answers 0 instead of using flags from an earlier call.
  g_overprint = OverprintTable{};
  if (!Applies(job)) return;
  MemBlock* block = job->outputState ? job->outputState->plateList : nullptr;
  const auto* list = block ? static_cast<const PlateListData*>(MemBlockLock(block)) : nullptr;
  if (!list) return;
  for (uint32_t i = 0; i < list->count; ++i) {
    const uint32_t flags = list->entries[i].flags;
    if (i < uint32_t(PLATE_FIRST_SPOT)) {
      g_overprint.text[i] = (flags & PLATE_OVERPRINT_A) != 0;
      g_overprint.graphics[i] = (flags & PLATE_OVERPRINT_B) != 0;
    } else if (flags & (PLATE_OVERPRINT_A | PLATE_OVERPRINT_B)) {
      g_overprint.spot = true;
    }
    g_overprint.any = g_overprint.any || (flags & (PLATE_OVERPRINT_A | PLATE_OVERPRINT_B));
  }
  MemBlockUnlock(block);
}

int PsPlateOverprints(const PrintJob* job, const ColorRec* color, int isText) {
  if (!g_overprint.any || color->model == CLR_REGISTRATION) return 0;
  const uint8_t* table = isText ? g_overprint.text : g_overprint.graphics;
  if (SixColour(job)) {
    ClrSixInk inks{};
    PsInksOf(color, &inks);
    for (int n = 0; n < 6; ++n)
      if (inks.comp[n] > 0 && table[kInkPlate[n]]) return 1;
    return 0;
  }
  // The `spot` field is set by either flag bit of any spot plate, so it only spares the list walk;
  // the walk checks this very spot and this very bit.
  if (color->model == CLR_CATALOG)
    return g_overprint.spot && SpotPlateOverprints(job, color, FlagBit(isText));
  const ColorRec cmyk = CmykPercent(job, color);
  // One flagged plate that receives ink is enough, whatever the other inks do.
  for (int k = 0; k < 4; ++k)
    if (table[k] && cmyk.comp[k] > 0) return 1;
  return 0;
}

int PsBlackOverprints(const PrintJob* job, const ColorRec* color) {
  if (!(job->markFlags & MARK_OVERPRINT_BLACK) || color->model == CLR_REGISTRATION ||
      SixColour(job))
    return 0;
  if (color->model == CLR_CATALOG && !(job->outputFlags & OUT_PROCESS_PLATES)) return 0;
  const int threshold = job->outputState ? job->outputState->blackOverprintThreshold : 95;
  // Only the black share counts: at a threshold of 95, a CMYK colour of 60/0/0/95 overprints and
  // 0/0/0/94 does not.
  return CmykPercent(job, color).comp[3] >= threshold;
}

int PsApplyOverprint(const PrintJob* job, const FillDesc* fill, const PenDesc* pen, int isText) {
  if (!Applies(job)) return 0;
  int result = 0;
  if (fill && fill->kind == FILL_DESC_UNIFORM &&
      (PsPlateOverprints(job, &fill->uniform.color, isText) ||
       PsBlackOverprints(job, &fill->uniform.color)))
    result |= PS_OVERPRINT_FILL;
  if (PenHasOutline(pen) &&
      (PsPlateOverprints(job, &pen->color, isText) || PsBlackOverprints(job, &pen->color)))
    result |= PS_OVERPRINT_OUTLINE;
  return result;
}

int PsMakeTrapPen(const PrintJob* job, const FillDesc* fill, PenDesc* pen, int fillOverprints,
                  int isText, int32_t textSize) {
  // When a condition is not met the pen is left untouched, so an outline that already exists is
  // kept.
  if (!fill || fill->kind != FILL_DESC_UNIFORM || PenHasOutline(pen) ||
      !(job->markFlags & MARK_TRAPPING) || !Applies(job) || fillOverprints ||
      fill->uniform.color.model == CLR_REGISTRATION || (isText && textSize < job->trapMinSize))
    return 0;
  const ColorRec& color = fill->uniform.color;
  int32_t width = job->trapWidth;
  if (!(job->markFlags & MARK_FIXED_TRAP)) {
    const int t = color.model == CLR_CATALOG ? ClrGetWord(color, 2) : 100;
    int c, m, y, k;
    if (SixColour(job)) {
      ClrSixInk inks{};
      PsInksOf(&color, &inks);
      // Inks 1 and 4 of the six take no part in the lightness.
      c = inks.comp[3], m = inks.comp[2], y = inks.comp[0], k = inks.comp[5];
    } else {
      const ColorRec cmyk = CmykPercent(job, &color);
      c = cmyk.comp[0], m = cmyk.comp[1], y = cmyk.comp[2], k = cmyk.comp[3];
    }
    auto light = [t, k](int ink) {
      const int dark = t * ink + t * k;
      return 10000 - (dark < 10000 ? dark : 10000);
    };
    // Lighter fills get wider traps. For 100% cyan the lightness is 0 for cyan and 10000 for
    // yellow and magenta, giving 0.59 + 0.11 = 0.7 of trapWidth; 100% black gives 0, and the
    // function still returns 1.
    const double l = kLightCyan * light(c) + kLightYellow * light(y) + kLightMagenta * light(m);
    width = int32_t(l * kLightScale * job->trapWidth);
  }
  *pen = PenDesc{};
  pen->flags = PEN_PLAIN;
  pen->width = width;
  pen->stretch = 100;
  pen->color = color;
  // The trap is drawn at full tint even when the fill has a lighter one.
  if (pen->color.model == CLR_CATALOG) ClrSetWord(&pen->color, 2, 100);
  return 1;
}
