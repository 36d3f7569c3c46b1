/*
 * Supplies the data of the control strips: which colour bars a pass prints and in what ink, where
 * bars, patches and star targets sit, and how their colours come out on a plate. The results are
 * plain values and points for a renderer to draw. Bar selection depends on the plate list and
 * plate colour in the output state, strip origins on the current cell, and patch colours on the
 * plate filter in the device flags.
 */
#include "print/marks/mark_strips.h"

#include <cmath>

#include "color/color_rec.h"
#include "color/pairwise.h"
#include "foundation/memory/mem_block.h"
#include "print/marks/mark_geometry.h"
#include "print/plate_list.h"
#include "print/sheet_layout.h"
#include "print/postscript/ps_plate_names.h"
#include "print/print_job.h"

const COLORREF MARK_STAR_RGB[MARK_STAR_COUNT] = {RGB(0, 255, 255), RGB(255, 0, 255),
                                                 RGB(255, 255, 0), RGB(0, 0, 0)};
// Must stay in step with MARK_PATCH_CMYK: the fifth patch is red here and 100 magenta plus 100
// yellow there.
const COLORREF MARK_PATCH_RGB[MARK_DENSITY_PATCH_COUNT] = {
    RGB(0, 255, 255), RGB(255, 0, 255), RGB(255, 255, 0), RGB(0, 0, 0),
    RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255)};
const uint8_t MARK_STAR_CMYK[MARK_STAR_COUNT][4] = {
    {100, 0, 0, 0}, {0, 100, 0, 0}, {0, 0, 100, 0}, {0, 0, 0, 100}};
const uint8_t MARK_PATCH_CMYK[MARK_DENSITY_PATCH_COUNT][4] = {
    {100, 0, 0, 0}, {0, 100, 0, 0},   {0, 0, 100, 0},  {0, 0, 0, 100},
    {0, 100, 100, 0}, {100, 0, 100, 0}, {100, 100, 0, 0}};

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kCyan = RGB(0, 255, 255), kMagenta = RGB(255, 0, 255), kYellow = RGB(255, 255, 0);
// Wedges of 5 degrees with gaps as wide: nine of each to a side's 90 degrees.
constexpr double kWedgeStep = M_PI / 36;

int32_t PlateFilter(const PrintJob* job) {
  return int32_t((job->deviceFlags & DEV_PLATE_FILTER_MASK) >> DEV_PLATE_FILTER_SHIFT);
}

// Only a component of exactly 100 counts, and the first match wins, so cyan and magenta both at
// 100 give cyan. Without `printer` the rest becomes black; with it, black needs its own component
// at 100 and the rest is MARK_INK_NONE.
int32_t InkOfPlateColor(const ColorRec& c, int printer) {
  const int32_t other = printer ? MARK_INK_NONE : MARK_INK_BLACK;
  if (c.model != CLR_CMYK_PERCENT) return other;
  if (c.comp[0] == 100) return MARK_INK_CYAN;
  if (c.comp[1] == 100) return MARK_INK_MAGENTA;
  if (c.comp[2] == 100) return MARK_INK_YELLOW;
  if (printer && c.comp[3] == 100) return MARK_INK_BLACK;
  return other;
}

}  // namespace

int PrnColorBars(const PrintJob* job, int32_t pass, int printer, MarkBar out[4]) {
  if (!(job->outputFlags & OUT_SEPARATIONS)) {
    for (int k = 0; k < 4; ++k) out[k] = {k, k};
    return 4;
  }
  // The list is read only while its block is locked; the index copied out of it remains valid
  // afterwards.
  MemBlock* block = job->outputState->plateList;
  const auto* list = block ? static_cast<const PlateListData*>(MemBlockLock(block)) : nullptr;
  int plate = 0;
  PrnPlateNthPrintableIndex(int(pass), list, &plate);
  if (list) MemBlockUnlock(block);
  const bool lookAtColor = (job->outputFlags & OUT_COLOR_OPTION) || (printer && PrnMarksForPreview(job));
  out[0] = {plate, lookAtColor ? InkOfPlateColor(job->outputState->plateColor, printer) : MARK_INK_BLACK};
  return 1;
}

void PrnColorBarPlace(PrintJob* job, int plate, int32_t* x, int32_t* y, int32_t* orientation) {
  PrnRect bar = {};
  *orientation = 0;
  PrnPlateBarGet(job, plate, &bar, orientation);
  *x = bar.left;
  *y = bar.bottom;
}

// Seven patches of 70612 take 494284, so the row ends 545084 - 494284 = 50800 short of the cell's
// right edge.
void PrnDensityPatchOrigin(const PrintJob* job, int32_t* x, int32_t* y) {
  const PrnRect& r = job->cellCursor->rect;
  *x = r.right - MARK_DENSITY_PATCHES_FROM;
  *y = r.bottom - MARK_DENSITY_BELOW;
}

// Four targets take 282448 and end 555244 from the right edge, which leaves MARK_DENSITY_GAP,
// 10160, before the first patch.
void PrnDensityStarOrigin(const PrintJob* job, int32_t* x, int32_t* y) {
  const PrnRect& r = job->cellCursor->rect;
  *x = r.right - MARK_DENSITY_STARS_FROM;
  *y = r.bottom - MARK_DENSITY_BELOW;
}

COLORREF PrnPatchColor(const PrintJob* job, COLORREF rgb, int patch) {
  const int32_t f = PlateFilter(job);
  COLORREF a = rgb & 0xFFFFFF;
  // A black star target shows only on filters 3 and 11; a black patch carries on and can show on
  // others too.
  if (a == 0 && !patch && f != 3 && f != 11) return kWhite;
  // Only the ink of the plate shows: every other ink becomes white.
  COLORREF mask = 0;
  switch (f) {
    case 0: mask = kCyan; break;
    case 1: mask = kMagenta; break;
    case 2: mask = kYellow; break;
    case 3:
    case 10: mask = kWhite; break;
    default: break;
  }
  // On filter 0, red OR cyan gives white and vanishes, while blue OR cyan gives cyan and stays.
  // Filter 3 leaves black unmasked, so black alone survives there.
  if (!(f == 3 && a == 0)) a |= mask;
  if (job->markFlags & MARK_IN_COLOR) return a;
  if (f == 11) {
    ColorRec rgbColor = ClrPlain(CLR_RGB, GetRValue(a), GetGValue(a), GetBValue(a), 0), grey;
    ClrRgbToGray(&grey, &rgbColor);
    ClrGrayToRgb(&rgbColor, &grey);
    return RGB(rgbColor.comp[0], rgbColor.comp[1], rgbColor.comp[2]);
  }
  return a == kWhite ? kWhite : 0;
}

// Nine rounds add one wedge to each of the four sides, 36 in all. Offsets scale with h on every
// side, so the star fills its box evenly when w equals h.
void PrnStarTargetWedges(int32_t x, int32_t y, int32_t w, int32_t h,
                         PointL out[MARK_STAR_WEDGES][3]) {
  const double s = h / 2.0;
  const PointL centre = {x + w / 2, y - h / 2};
  auto at = [](double px, double py) { return PointL{int32_t(std::lround(px)), int32_t(std::lround(py))}; };
  double angle = 0.785398163375;
  int n = 0;
  for (int i = 0; i < 9; ++i) {
    // Offsets run from a side's starting corner. With h = 70612 the first wedge spans 0 (45
    // degrees) to (1 - tan 40°) * 35306, about 5681; the last ends at -40 degrees, one gap before
    // the next corner.
    const double e1 = (1 - std::tan(angle)) * s, e2 = (1 - std::tan(angle - kWedgeStep)) * s;
    const PointL sides[4][2] = {{at(x, y - h + e1), at(x, y - h + e2)},
                                {at(x + w, y - e1), at(x + w, y - e2)},
                                {at(x + e1, y), at(x + e2, y)},
                                {at(x + w - e1, y - h), at(x + w - e2, y - h)}};
    for (const auto& side : sides) {
      out[n][0] = centre;
      out[n][1] = side[0];
      out[n][2] = side[1];
      ++n;
    }
    angle -= 2 * kWedgeStep;
  }
}
