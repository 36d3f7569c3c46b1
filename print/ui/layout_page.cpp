/*
 * Runs the layout page of the print options: it turns what the user does in the controls into
 * changes of the job, and shows the job's state in them. OnCommand hands a command to its handler,
 * which typically changes the job, has the placement worked out again, refreshes fields and
 * enabling, notes the setting and repaints the preview. The placement being edited is a rectangle
 * in the job's dialogState, stored to the page records as a separate step. PRN_UI_UPDATING in that
 * state marks fields being set by code, so that they are not taken as typed input.
 */
#include "print/ui/layout_page.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/units.h"
#include "platform/base/codepage.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "print/layout_cells.h"
#include "print/layout_grid.h"
#include "print/page_list.h"
#include "print/page_table.h"
#include "print/paper_store.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/sheet_layout.h"
#include "print/style_notes.h"
#include "print/ui/custom_layout_dlg.h"
#include "print/ui/dialog_items.h"
#include "print/ui/layout_lists.h"
#include "print/ui/length_units.h"
#include "print/ui/options_page.h"
#include "print/ui/paper_editor.h"
#include "print/ui/placement_edit.h"
#include "print/ui/preview_repaint.h"
#include "print/ui/print_options_dialog.h"
#include "print/ui/print_run.h"
#include "ui/controls/value_field_api.h"

namespace {

// The lengths shown in the page's unit.
constexpr int kLengthFields[] = {LAYOUT_ID_TOP,    LAYOUT_ID_LEFT,    LAYOUT_ID_WIDTH,
                                  LAYOUT_ID_HEIGHT, LAYOUT_ID_OVERLAP, LAYOUT_ID_BLEED};
constexpr int kUnitChoices = 7;  // units 1 to 7
constexpr int kUnitNames = 3;

// Source kind 2 loads strings 12994 and 13002. The two runs are 8 apart, so a kind of 8 or more
// would run from the first into the second.
constexpr UINT STR_SAME_FOR_ALL = 12992, STR_PER_SHEET = 13000;  // + the source kind
constexpr double kLengthStep = 2540;
// The overlap shown at first, as a share of the paper's width, and in percent.
constexpr double kOverlapShare = 0.05;
// The same five hundredths as kOverlapShare; the two fields start out in agreement only while both
// constants match.
constexpr double kOverlapPercent = 5;
// A scale typed as this is taken as the lowest.
constexpr double kZeroScale = 0;
constexpr int kScaleDecimals = 3;
constexpr int32_t kPagesPerSheetMax = 1000;
constexpr uint32_t MARK_OUTER_EDGES_ONLY = 1u << 20;

// The print style's settings the page changes.
enum : int32_t {
  SET_SAME_FOR_ALL = 13,
  SET_WIDTH = 14,
  SET_HEIGHT = 15,
  SET_CENTRE = 16,
  SET_FIT = 17,
  SET_KEEP = 18,
  SET_TILE = 19,
  SET_BLEED = 21,
  SET_LAYOUT = 22,
  SET_PAPER = 23,
};

// The first OK or Cancel of the page goes to the dialog; the bleed switch kept while tiling.
bool g_forward;
// Holds the DEV_CLIP_BLEED bit itself rather than a yes or no, so TilingOff can put it straight
// back into the flags.
uint32_t g_savedBleed;
char g_helpFile[MAX_PATH];


// Signed, like Height; the size fields are given the absolute value.
int32_t Width(const PrnRect& r) { return r.right - r.left; }
int32_t Height(const PrnRect& r) { return r.bottom - r.top; }

bool OwnRects(const PrintJob* job) {
  return job->request && (job->request->callerOptions & CALLER_OWN_RECTS);
}
bool Tiling(const PrintJob* job) { return job->outputFlags & OUT_TILING; }
// Without a current placement this is 0, which reads as centre, fit and keep proportions all off.
uint32_t PlacementFlags(PrintJob* job) {
  const PagePlacement* place = LayoutCurrentPlacement(job);
  return place ? place->flags : 0;
}

int LengthUnit(const PrintJob* job) { return PrnUiLengthUnit(job); }

// The printer's resolution in dots per 1000 metres, for lengths shown in pixels.
double Resolution(const PrintJob* job) { return PrnUiResolution(job); }

// The most pages a sheet of the free n-up layout takes.
int32_t PagesPerSheetMost(const PrintJob* job) {
  // An empty page list still gives 1, so the field's range of 1 to this value stays valid.
  return (job->outputFlags & OUT_SAME_PAGES) ? kPagesPerSheetMax : std::max(job->pageListCount, 1);
}

void Note(PrintJob* job, HWND page, int32_t setting) { PrnNoteSettingChanged(job, page, setting); }
void Repaint(PrintJob* job) { PrnPreviewInvalidate(0, job, 0); }

// The value fields with their limits; the scales with three decimals.
void MakeFields(HWND page, PrintJob* job) {
  const int* units = PrnAllowedUnits();
  const int unit = LengthUnit(job);
  const double paper = job->paperWidth;
  // All the fields are attached before limits and rounding are set on them.
  for (int id : kLengthFields) VfAttach(page, id, 0, 0, 0, 0, nullptr);
  for (int id : {LAYOUT_ID_OVERLAP_PERCENT, LAYOUT_ID_SCALE_X, LAYOUT_ID_SCALE_Y, LAYOUT_ID_PER_SHEET})
    VfAttach(page, id, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
  // Neither the bleed nor the overlap can be more than the paper's width.
  VfSetLimits(page, LAYOUT_ID_BLEED, 0, paper, job->bleed, units, unit, 0, kLengthStep, VF_INTERNAL);
  VfSetLimits(page, LAYOUT_ID_OVERLAP, 0, paper, paper * kOverlapShare, units, unit, 0, kLengthStep,
              VF_INTERNAL);
  VfSetLimits(page, LAYOUT_ID_OVERLAP_PERCENT, 0, 100, kOverlapPercent, nullptr, UNIT_COUNT_WHOLE, 0, 1,
              UNIT_COUNT_WHOLE);
  VfSetLimits(page, LAYOUT_ID_SCALE_X, -PRN_PLACE_LIMIT, PRN_PLACE_LIMIT, job->scaleX, nullptr, UNIT_PLAIN, 0,
              1, UNIT_PLAIN);
  VfSetLimits(page, LAYOUT_ID_SCALE_Y, -PRN_PLACE_LIMIT, PRN_PLACE_LIMIT, job->scaleY, nullptr, UNIT_PLAIN, 0,
              1, UNIT_PLAIN);
  VfSetRounding(page, LAYOUT_ID_SCALE_X, kScaleDecimals);
  VfSetRounding(page, LAYOUT_ID_SCALE_Y, kScaleDecimals);
  // Top and left may be negative, which places the image's corner above or left of the origin.
  for (int id : {LAYOUT_ID_TOP, LAYOUT_ID_LEFT})
    VfSetLimits(page, id, -PRN_PLACE_LIMIT, PRN_PLACE_LIMIT, -PRN_PLACE_LIMIT, units, unit, 0, kLengthStep,
                VF_INTERNAL);
  for (int id : {LAYOUT_ID_WIDTH, LAYOUT_ID_HEIGHT})
    VfSetLimits(page, id, -PRN_PLACE_LIMIT, PRN_PLACE_LIMIT, kLengthStep, units, unit, 0, kLengthStep,
                VF_INTERNAL);
  VfSetLimits(page, LAYOUT_ID_PER_SHEET, 1, PagesPerSheetMost(job), 1, nullptr, UNIT_COUNT_WHOLE, 0, 1,
              UNIT_COUNT_WHOLE);
}

// The lengths in `unit`, its name beside them.
void SetLengthUnit(HWND page, PrintJob* job, int unit) {
  // The resolution goes along with the unit because a length in pixels cannot be worked out
  // without it.
  for (int id : kLengthFields) VfSetUnitRes(page, id, unit, Resolution(job));
  for (int k = 0; k < kUnitNames; ++k)
    SetDlgItemTextA(page, LAYOUT_ID_UNIT_NAME + k, UnitGetName(unit, UNIT_NAME_SHORT));
  job->dialogState->unitCode = uint8_t(unit);
}

void FillUnits(HWND page, PrintJob* job) {
  const HWND combo = GetDlgItem(page, LAYOUT_ID_UNITS);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (int unit = 1; unit <= kUnitChoices; ++unit)
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(UnitGetName(unit, UNIT_NAME_LONG)));
  const int unit = LengthUnit(job);
  // Unit 1 is at index 0. A unit past 7 is not in the list, so -1 leaves nothing selected, yet the
  // fields are still set to that unit.
  SendMessageA(combo, CB_SETCURSEL, WPARAM(unit <= kUnitChoices ? unit - 1 : -1), 0);
  SetLengthUnit(page, job, unit);
}

// The placement into the fields.
void LayoutShowPlacement(HWND page, PrintJob* job) {
  PrintUiState& ui = *job->dialogState;
  // The flags are saved and restored whole, so a caller that had already set PRN_UI_UPDATING still
  // has it set afterwards.
  const uint32_t before = ui.flags;
  ui.flags |= PRN_UI_UPDATING;
  const PrnRect& I = ui.imageRect;
  const PrnRect& P = ui.pageRect;
  VfSetValue(page, LAYOUT_ID_TOP, I.top, VF_INTERNAL);
  VfSetValue(page, LAYOUT_ID_LEFT, I.left, VF_INTERNAL);
  VfSetValue(page, LAYOUT_ID_WIDTH, std::abs(Width(I)), VF_INTERNAL);
  VfSetValue(page, LAYOUT_ID_HEIGHT, std::abs(Height(I)), VF_INTERNAL);
  const double x = LayoutPercent(Width(I), Width(P)), y = LayoutPercent(Height(I), Height(P));
  // Unlike the width and height, the scales are not made absolute; one below PRN_SCALE_LOWEST is
  // shown as that value.
  VfSetValue(page, LAYOUT_ID_SCALE_X, std::max(x, PRN_SCALE_LOWEST), UNIT_PLAIN);
  VfSetValue(page, LAYOUT_ID_SCALE_Y, std::max(y, PRN_SCALE_LOWEST), UNIT_PLAIN);
  ui.flags = before;
}

// The enabling rules; `changed` is the control the user just changed, which keeps its state.
void LayoutEnableControls(HWND page, PrintJob* job, int changed) {
  const PagePlacement* place = LayoutCurrentPlacement(job);
  const bool ownRects = OwnRects(job);
  const bool cells = job->gridRecord.columns > 1 || job->gridRecord.rows > 1;
  // Fit does not count in a grid of several cells when the caller gave its own rectangles, and its
  // box is then shown empty.
  const bool fit = place ? (place->flags & PLACE_FIT) && !(cells && ownRects) : false;
  const bool centre = place && (place->flags & PLACE_CENTRE);
  // With no placement proportions count as kept, which leaves the height fields disabled.
  const bool keep = place ? (place->flags & PLACE_KEEP_PROPORTIONS) != 0 : true;
  const bool single = PrnJobIsSinglePage(job);
  const bool kind9 = job->layoutKind == 9;
  // The size can be edited only with a single page or in layout kind 9; in any other grid these
  // fields are off.
  const bool free = single || kind9;
  const bool tiling = Tiling(job);
  auto enable = [&](int id, bool on) {
    // The control just used is left alone, as it already shows what the user did. Passing 0
    // exempts none.
    if (id == changed) return;
    // Value fields are enabled through their own call, other controls through the dialog item.
    if (VfFromItem(page, id)) VfEnable(page, id, on);
    else EnableItem(page, id, on);
  };
  auto check = [&](int id, bool on) {
    if (id != changed) CheckItem(page, id, on);
  };

  // The same as free && (kind9 || !(fit || centre)): a centred single page has its position fixed,
  // while in kind 9 the position stays open even with fit or centre on.
  const bool moves = !(((fit || centre) && !kind9) || !free);
  enable(LAYOUT_ID_TOP, moves);
  enable(LAYOUT_ID_LEFT, moves);
  check(LAYOUT_ID_CENTRE, fit || centre);
  enable(LAYOUT_ID_CENTRE, !(fit || (tiling && single)));
  check(LAYOUT_ID_TILE, tiling);
  // Tiling is offered for a single page with neither fit nor centre on; it in turn blocks both of
  // those boxes.
  const bool tiles = !fit && !centre && single;
  enable(LAYOUT_ID_TILE, tiles);
  // While proportions are kept the height follows the width, so only the width and its scale take
  // input.
  const bool heights = !(fit || keep || !free || kind9);
  enable(LAYOUT_ID_HEIGHT, heights);
  enable(LAYOUT_ID_SCALE_Y, heights);
  check(LAYOUT_ID_KEEP, keep);
  enable(LAYOUT_ID_KEEP, !(kind9 && ownRects));
  const bool widths = !((fit && !kind9) || !free);
  enable(LAYOUT_ID_WIDTH, widths);
  enable(LAYOUT_ID_SCALE_X, widths);
  check(LAYOUT_ID_FIT, fit);
  enable(LAYOUT_ID_FIT, !((tiling && single) || (kind9 && ownRects) || (cells && ownRects)));
  enable(LAYOUT_ID_OVERLAP, tiling && tiles);
  enable(LAYOUT_ID_OVERLAP_PERCENT, tiling && tiles);
  enable(LAYOUT_ID_BLEED, job->deviceFlags & DEV_CLIP_BLEED);

  // The free n-up layout shows how many pages a sheet takes in place of the paper; the
  // editors of custom layouts and papers are not offered.
  const bool perSheet = kind9 && !ownRects;
  ShowItem(page, LAYOUT_ID_PER_SHEET_LABEL, perSheet);
  VfShow(page, LAYOUT_ID_PER_SHEET, perSheet ? SW_SHOW : SW_HIDE);
  ShowItem(page, LAYOUT_ID_REPEAT, perSheet);
  for (int id : {LAYOUT_ID_PAPER, LAYOUT_ID_PAPER_EDIT, LAYOUT_ID_PAPER_LABEL}) ShowItem(page, id, !kind9);
  // The edit button follows the layout combo, which FillLists disables when the job has its own
  // grid; the combo's state must therefore be settled first.
  EnableItem(page, LAYOUT_ID_LAYOUT_EDIT, !kind9 && IsWindowEnabled(GetDlgItem(page, LAYOUT_ID_LAYOUT)));
  EnableItem(page, LAYOUT_ID_PAPER_EDIT, !kind9);
  if (kind9) {
    check(LAYOUT_ID_REPEAT, job->outputFlags & OUT_SAME_PAGES);
    const int32_t most = PagesPerSheetMost(job);
    VfSetMax(page, LAYOUT_ID_PER_SHEET, most, UNIT_COUNT_WHOLE);
    if (SheetLayout* L = job->sheetLayout) {
      // This changes the job, not only the page: 12 pages a sheet with a list of 5 become 5. The
      // field's maximum is set before its value.
      if (LayoutCellsPerSheet(L) > most) LayoutSetCellsPerSheet(L, most);
      VfSetValue(page, LAYOUT_ID_PER_SHEET, LayoutCellsPerSheet(L), UNIT_COUNT_WHOLE);
    }
  }
  // The overlap and bleed fields take turns: tiling shows the overlap, otherwise the bleed is
  // shown.
  VfShow(page, LAYOUT_ID_OVERLAP, tiling ? SW_SHOW : SW_HIDE);
  VfShow(page, LAYOUT_ID_OVERLAP_PERCENT, tiling ? SW_SHOW : SW_HIDE);
  VfShow(page, LAYOUT_ID_BLEED, tiling ? SW_HIDE : SW_SHOW);
}

// The placement again (from the kept rectangle or the page record), its limits, the fields,
// the boxes and the enabling.
void LayoutRefreshPlacement(HWND page, PrintJob* job, int fromKept, int reset) {
  LayoutRefreshRect(job, fromKept, reset);
  const uint32_t flags = PlacementFlags(job);
  // The limits are renewed only when the placement comes from the page record of a single page; a
  // pass from the kept rectangle leaves them as they are.
  if (!fromKept && PrnJobIsSinglePage(job) && PrnCurrentPageRec(job)) {
    PlacementLimits limits;
    LayoutScaleLimits(job, flags & PLACE_KEEP_PROPORTIONS, &limits);
    // Replaces the negative minimum from MakeFields, so on a single page the scale fields no
    // longer go below 0.
    VfSetMin(page, LAYOUT_ID_SCALE_X, 0, UNIT_PLAIN);
    VfSetMin(page, LAYOUT_ID_SCALE_Y, 0, UNIT_PLAIN);
    VfSetMax(page, LAYOUT_ID_SCALE_X, limits.scaleMaxX, UNIT_PLAIN);
    VfSetMax(page, LAYOUT_ID_SCALE_Y, limits.scaleMaxY, UNIT_PLAIN);
    VfSetMax(page, LAYOUT_ID_WIDTH, limits.widthMax, VF_INTERNAL);
    VfSetMax(page, LAYOUT_ID_HEIGHT, limits.heightMax, VF_INTERNAL);
  }
  LayoutShowPlacement(page, job);
  // LayoutEnableControls sets these boxes again and has the last word: with fit on it ticks centre
  // as well.
  CheckItem(page, LAYOUT_ID_FIT, flags & PLACE_FIT);
  CheckItem(page, LAYOUT_ID_CENTRE, flags & PLACE_CENTRE);
  CheckItem(page, LAYOUT_ID_KEEP, flags & PLACE_KEEP_PROPORTIONS);
  LayoutEnableControls(page, job, 0);
}

// The height from a scale, into its field and the placement.
void SetHeightFromScale(HWND page, PrintJob* job, double percent) {
  // A page 20000 high at 50 percent gives 10000; the cast drops any fraction. LayoutApplyField
  // calls this with PRN_UI_UPDATING set, so the field's change is not handled as typed.
  const int32_t h = int32_t(Height(job->dialogState->pageRect) * percent / 100);
  VfSetValue(page, LAYOUT_ID_HEIGHT, h, VF_INTERNAL);
  LayoutSetHeight(job, h);
}

// A typed position, size or scale into the placement; the fields that follow from it shown.
void LayoutApplyField(HWND page, int id, PrintJob* job) {
  PrintUiState& ui = *job->dialogState;
  PagePlacement* place = LayoutCurrentPlacement(job);
  // Done before the updating test, so kind 9 with the caller's rectangles keeps proportions even
  // when the rest is skipped.
  if (job->layoutKind == 9 && OwnRects(job) && place) place->flags |= PLACE_KEEP_PROPORTIONS;
  if (ui.flags & PRN_UI_UPDATING) return;
  const bool scale = id == LAYOUT_ID_SCALE_X || id == LAYOUT_ID_SCALE_Y;
  double value = VfGetValue(page, id, scale ? UNIT_PLAIN : VF_INTERNAL);
  if (scale && value == kZeroScale) value = 1;
  ui.flags |= PRN_UI_UPDATING;
  const bool keep = place && (place->flags & PLACE_KEEP_PROPORTIONS);
  switch (id) {
    case LAYOUT_ID_TOP: LayoutMoveTop(job, int32_t(value)); break;
    case LAYOUT_ID_LEFT: LayoutMoveLeft(job, int32_t(value)); break;
    case LAYOUT_ID_WIDTH: {
      // LayoutSetWidth gives back the scale the width amounts to. On a page 1000 by 2000 a width
      // of 500 is 50 percent, and with proportions kept the height becomes 1000.
      const double percent = LayoutSetWidth(job, int32_t(value));
      VfSetValue(page, LAYOUT_ID_SCALE_X, percent, UNIT_PLAIN);
      if (keep) {
        VfSetValue(page, LAYOUT_ID_SCALE_Y, percent, UNIT_PLAIN);
        SetHeightFromScale(page, job, percent);
      }
      break;
    }
    case LAYOUT_ID_HEIGHT:
      // The width is not touched here: the height field is enabled only while proportions are not
      // kept.
      VfSetValue(page, LAYOUT_ID_SCALE_Y, LayoutSetHeight(job, int32_t(value)), UNIT_PLAIN);
      break;
    case LAYOUT_ID_SCALE_X: {
      // A scale of 50 on a page 1000 wide gives 500. The typed scale itself, not one worked back
      // from the cut width, goes on to the height.
      const int32_t w = int32_t(value * Width(ui.pageRect) / 100);
      VfSetValue(page, LAYOUT_ID_WIDTH, w, VF_INTERNAL);
      LayoutSetWidth(job, w);
      if (keep) {
        VfSetValue(page, LAYOUT_ID_SCALE_Y, value, UNIT_PLAIN);
        SetHeightFromScale(page, job, value);
      }
      break;
    }
    case LAYOUT_ID_SCALE_Y: SetHeightFromScale(page, job, value); break;
    default: break;
  }
  // A new size or position changes the tiles too, so the placement is stored and the tiles are
  // worked out again.
  if (Tiling(job)) {
    LayoutStorePlacement(job);
    LayoutTileCompute(job);
  }
  // Clearing the bit is enough, because the function has already returned if it was set on entry.
  ui.flags &= ~PRN_UI_UPDATING;
}

void OnPlacementField(HWND page, PrintJob* job, int id) {
  // Tested before Note as well, so values set by code are not noted as changes by the user.
  if (job->dialogState->flags & PRN_UI_UPDATING) return;
  if (id == LAYOUT_ID_WIDTH || id == LAYOUT_ID_SCALE_X) Note(job, page, SET_WIDTH);
  if (id == LAYOUT_ID_HEIGHT || id == LAYOUT_ID_SCALE_Y) Note(job, page, SET_HEIGHT);
  LayoutApplyField(page, id, job);
  LayoutStorePlacement(job);
  // OUT_DIALOG_20 is the state of the "same for all" box; with it on, the new placement goes to
  // every page.
  if (job->outputFlags & OUT_DIALOG_20) LayoutScaleAllPages(job);
  Repaint(job);
}

// Tiling ends: the bleed switch as it was before tiling began.
void TilingOff(HWND page, PrintJob* job) {
  // Does nothing when tiling is off, so callers need not test first and the saved bleed switch is
  // not applied by mistake.
  if (!Tiling(job)) return;
  job->outputFlags &= ~OUT_TILING;
  job->deviceFlags = (job->deviceFlags & ~DEV_CLIP_BLEED) | g_savedBleed;
  CheckItem(page, LAYOUT_ID_TILE, false);
  CheckItem(page, LAYOUT_ID_BLEED_ON, job->deviceFlags & DEV_CLIP_BLEED);
}

void OnTile(HWND page, PrintJob* job) {
  if (ItemChecked(page, LAYOUT_ID_TILE)) {
    job->outputFlags |= OUT_TILING;
    // The switch must be saved before the next step clears it, or TilingOff would have nothing to
    // restore.
    g_savedBleed = job->deviceFlags & DEV_CLIP_BLEED;
    job->deviceFlags &= ~DEV_CLIP_BLEED;
    CheckItem(page, LAYOUT_ID_BLEED_ON, false);
  } else {
    TilingOff(page, job);
  }
  LayoutEnableControls(page, job, LAYOUT_ID_TILE);
  LayoutRefreshPlacement(page, job, 1, 0);
  // The options page is updated only if its window exists.
  if (HWND options = PageWindowOfKind(GetParent(page), PRN_PAGE_OPTIONS)) EnableLayoutLock(options, job);
  Note(job, page, SET_TILE);
  Repaint(job);
  InvalidateRect(page, nullptr, TRUE);
}

// A new overlap: the tiles again; a tiled placement starts at the printable area's corner.
void OnOverlap(HWND page, PrintJob* job, int id) {
  const double printable = job->printableWidth;
  if (id == LAYOUT_ID_OVERLAP) {
    job->tileOverlap = int32_t(VfGetValue(page, LAYOUT_ID_OVERLAP, VF_INTERNAL));
    // The percentage is of the printable width: 10000 on 200000 is 5. A width of 0 gives 0 instead
    // of a division by zero.
    const double percent = printable > 0 ? job->tileOverlap / printable * 100 : 0;
    VfSetValue(page, LAYOUT_ID_OVERLAP_PERCENT, percent, UNIT_COUNT_WHOLE);
  } else {
    const int32_t percent = int32_t(VfGetValue(page, LAYOUT_ID_OVERLAP_PERCENT, UNIT_COUNT_WHOLE));
    job->tileOverlap = int32_t(percent * printable / 100);
    VfSetValue(page, LAYOUT_ID_OVERLAP, job->tileOverlap, VF_INTERNAL);
  }
  if (LayoutTileCompute(job)) {
    PrnRect& I = job->dialogState->imageRect;
    // The new rectangle is built in full before it replaces I, so Width and Height still read the
    // old size: the image moves but keeps its size.
    I = {job->printableOffsetX, job->printableOffsetY, job->printableOffsetX + Width(I),
         job->printableOffsetY + Height(I)};
    LayoutStorePlacement(job);
    LayoutShowPlacement(page, job);
  }
  Repaint(job);
}

// Centre, fit and keep proportions: the job's and the placement's bit from the box, the
// placement again, and with the same settings for every page, every page.
void OnPlacementFlag(HWND page, PrintJob* job, int id) {
  PagePlacement* place = LayoutCurrentPlacement(job);
  const bool on = ItemChecked(page, id);
  const bool centreBox = id == LAYOUT_ID_CENTRE, fitBox = id == LAYOUT_ID_FIT;
  const uint32_t bit = centreBox ? PLACE_CENTRE : fitBox ? PLACE_FIT : PLACE_KEEP_PROPORTIONS;
  const uint32_t jobBit = centreBox ? OUT_CENTRE : fitBox ? OUT_FIT : OUT_KEEP_PROPORTIONS;
  Note(job, page, centreBox ? SET_CENTRE : fitBox ? SET_FIT : SET_KEEP);
  const bool fitting = place && (place->flags & PLACE_FIT);
  // The bit is set in the job and in the current placement, so both agree; without a placement
  // only the job's changes.
  PrnSetBits(&job->outputFlags, jobBit, on);
  if (place) PrnSetBits(&place->flags, bit, on);
  if (id == LAYOUT_ID_KEEP && !on && !fitting) {
    // Only the box and the bits change; the size stays as it is.
    if (job->outputFlags & OUT_DIALOG_20)
      PrnPlacementsApply(job, nullptr, 100, 100, 0, 0, 0, PLACE_APPLY_WITHIN_PAGE | PLACE_APPLY_KEEP);
    // The box just used is exempt, while the height fields open up now that they no longer follow
    // the width.
    LayoutEnableControls(page, job, id);
    return;
  }
  const bool single = PrnJobIsSinglePage(job);
  if (id == LAYOUT_ID_FIT) {
    // Switching fit on always resets; switching it off does so only for a single page.
    LayoutRefreshPlacement(page, job, 1, single || on);
  } else if (id == LAYOUT_ID_CENTRE) {
    LayoutRefreshPlacement(page, job, 1, 0);
  } else {
    // Two passes: the first works from the page record, renewing a single page's limits, the
    // second from the kept rectangle with a reset.
    LayoutRefreshPlacement(page, job, 0, 0);
    LayoutRefreshPlacement(page, job, 1, 1);
  }
  if (job->outputFlags & OUT_DIALOG_20) LayoutScaleAllPages(job);
  Repaint(job);
}

void OnLayout(HWND page, PrintJob* job) {
  const HWND combo = GetDlgItem(page, LAYOUT_ID_LAYOUT);
  // Moving through an open list also sends selection changes; the layout changes only once the
  // list is closed.
  if (SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) return;
  const LayoutEntry* entry = LayoutListEntry(int(SendMessageA(combo, CB_GETCURSEL, 0, 0)));
  if (!entry) return;
  // Done while the old layout is still set, before the kind and the grid change below.
  if (PrnJobIsSinglePage(job)) LayoutScaleAllPages(job);
  if (entry->id >= PRN_LAYOUT_CUSTOM) {
    // A stored grid that cannot be read leaves the layout as it was.
    if (!CustomLayoutLoad(job, entry->name)) return;
    job->layoutKind = PRN_LAYOUT_CUSTOM;
    job->customLayoutId = entry->id;
  } else {
    job->layoutKind = entry->id;
    LayoutGridBuiltIn(&job->gridRecord, entry->id);
  }
  lstrcpynA(job->layoutName, entry->name, sizeof job->layoutName);
  // Of the layouts, only kind 1 lets tiling stay on.
  if (job->layoutKind != 1) TilingOff(page, job);
  PrnLayoutRebuild(job);
  // After the rebuild a single page takes its rectangle from its page record; in a grid the
  // placements are updated instead.
  if (PrnJobIsSinglePage(job)) {
    if (const PrintPageRec* rec = PrnCurrentPageRec(job))
      job->dialogState->imageRect = LayoutPageOnPaper(job, rec->rect);
  } else {
    PrnPlacementsUpdate(job);
  }
  if (job->layoutKind == 9) {
    job->markFlags &= ~MARK_OUTER_EDGES_ONLY;
    if (OwnRects(job)) {
      // The fitted n-up form: every page fits its cell, a sheet takes every page.
      for (int32_t i = 0; i < job->pageRecCount; ++i)
        for (int32_t k = 0; k < job->pageRecs[i].placementCount; ++k)
          job->pageRecs[i].placements[k].flags =
              (job->pageRecs[i].placements[k].flags | PLACE_FIT) & ~PLACE_KEEP_PROPORTIONS;
      if (job->sheetLayout) LayoutSetCellsPerSheet(job->sheetLayout, std::max(job->pageListCount, 1));
      // Must follow the loop, which has just cleared this bit on every placement; only the current
      // one gets it back, so the page shows the box ticked.
      if (PagePlacement* place = LayoutCurrentPlacement(job)) place->flags |= PLACE_KEEP_PROPORTIONS;
      job->outputFlags |= OUT_KEEP_PROPORTIONS;
    }
  }
  LayoutRefreshPlacement(page, job, 0, 0);
  Note(job, page, SET_LAYOUT);
  Repaint(job);
}

void OnPerSheet(HWND page, PrintJob* job) {
  SheetLayout* L = job->sheetLayout;
  if (!L || job->layoutKind != 9 || !job->sheetCursor) return;
  LayoutSetCellsPerSheet(L, int32_t(VfGetValue(page, LAYOUT_ID_PER_SHEET, UNIT_COUNT_WHOLE)));
  Repaint(job);
  SheetCursor& C = *job->sheetCursor;
  // Sheets count from 0, so with 3 sheets number 2 is the last. The cursor is brought in line here
  // because a new number of pages a sheet can change the sheet count.
  C.isLast = L->currentSheet >= L->sheetCount - 1;
  if (L->currentSheet != C.sheet) {
    C.sheet = L->currentSheet;
    C.isFirst = C.sheet == 0;
  }
}

void OnPaper(HWND page, PrintJob* job) {
  const HWND combo = GetDlgItem(page, LAYOUT_ID_PAPER);
  if (SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) return;
  const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return;
  char name[PRN_LAYOUT_NAME_BYTES] = "";
  // CB_GETLBTEXT takes no buffer size, so the length is checked first: 29 characters and the end
  // mark fit, a longer name is left empty.
  if (SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(index), 0) < LRESULT(sizeof name))
    SendMessageA(combo, CB_GETLBTEXT, WPARAM(index), LPARAM(name));
  lstrcpynA(job->paperName, name, sizeof job->paperName);
  job->paperIndex = int32_t(index);
  const bool ownGrid = job->deviceFlags & DEV_CUSTOM_GRID;
  // Index 0 is the printer's own paper, which FillLists puts first. Any other entry loads a stored
  // paper; index 0 goes back to the request's own grid, locking the layout list, or else to the
  // plain printer paper.
  if (index != 0) {
    if (ownGrid) EnableItem(page, LAYOUT_ID_LAYOUT, true);
    PaperLoad(job, name);
  } else if (ownGrid && job->request) {
    PrnApplyCustomLayout(job, &job->request->customLayout);
    EnableItem(page, LAYOUT_ID_LAYOUT, false);
  } else {
    PrnPaperReset(job);
  }
  // Any change of paper ends tiling, before the layout is rebuilt.
  TilingOff(page, job);
  PrnLayoutRebuild(job);
  PrnPlacementsUpdate(job);
  LayoutRefreshPlacement(page, job, 0, 0);
  Repaint(job);
  Note(job, page, SET_PAPER);
}

void OnRepeat(HWND page, PrintJob* job) {
  PrnSetBits(&job->outputFlags, OUT_SAME_PAGES, ItemChecked(page, LAYOUT_ID_REPEAT));
  PrnLayoutRebuild(job);
  // Also renews the limit on pages a sheet: 1000 with the box ticked, else the length of the page
  // list, lowering the present number if it is above that.
  LayoutEnableControls(page, job, LAYOUT_ID_REPEAT);
  if (job->layoutKind == 9 && job->sheetLayout)
    LayoutSetSamePages(job->sheetLayout, (job->outputFlags & OUT_SAME_PAGES) ? 1 : 0);
  Repaint(job);
}

void FillLists(HWND page, PrintJob* job);

// The editors run over the preview when there is one, else over the page, with the dialog that
// holds the page disabled.
HWND EditorOwner(HWND page, const PrintJob* job) { return job->previewWindow ? job->previewWindow : page; }

// The custom layout editor starts from the grid of the layout chosen; what it keeps becomes the
// job's custom layout.
void OnLayoutEdit(HWND page, PrintJob* job) {
  // The old name is kept to tell afterwards whether the choice changed; a grid edited under the
  // same name is not noted as a new layout.
  char before[sizeof job->layoutName];
  lstrcpynA(before, job->layoutName, sizeof before);
  if (job->layoutKind != PRN_LAYOUT_CUSTOM) LayoutGridBuiltIn(&job->gridRecord, job->layoutKind);
  const HWND owner = GetParent(page);
  // Keeps the dialog from taking input while the editor runs. It is enabled again at the end
  // whether or not the editor's result was kept.
  EnableWindow(owner, FALSE);
  if (PrnCustomLayoutRun(EditorOwner(page, job), job) == 1) {
    TilingOff(page, job);
    PrnLayoutRebuild(job);
    PrnPlacementsUpdate(job);
    // The lists are filled again before the search below, so a grid stored by the editor can be
    // found.
    FillLists(page, job);
    // Stored grids start right after the built-in layouts, and the loop ends when the index passes
    // the table's end. If two share the name, the last one's id is taken.
    for (int i = PRN_LAYOUT_BUILT_IN; const LayoutEntry* entry = LayoutListEntry(i); ++i)
      if (std::strcmp(entry->name, job->layoutName) == 0) job->customLayoutId = entry->id;
    LayoutRefreshPlacement(page, job, 0, 0);
    Repaint(job);
    if (std::strcmp(before, job->layoutName) != 0) Note(job, page, SET_LAYOUT);
  }
  EnableWindow(owner, TRUE);
}

// The paper editor works on the job; its paper is then listed and chosen on the page.
void OnPaperEdit(HWND page, PrintJob* job) {
  char before[sizeof job->paperName];
  lstrcpynA(before, job->paperName, sizeof before);
  const HWND owner = GetParent(page);
  EnableWindow(owner, FALSE);
  if (PrnPaperEditorRun(page, job) == 1) {
    PrnLayoutRebuild(job);
    PrnPlacementsUpdate(job);
    // FillLists overwrites the job's paper name with the combo's text, so the editor's name is
    // copied first and put back afterwards.
    char name[sizeof job->paperName];
    lstrcpynA(name, job->paperName, sizeof name);
    FillLists(page, job);
    // A paper that matches no stored one shows none chosen.
    const LRESULT found =
        name[0] ? SendDlgItemMessageA(page, LAYOUT_ID_PAPER, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name)) : CB_ERR;
    // With -1 here, CB_SETCURSEL clears the selection.
    job->paperIndex = found == CB_ERR ? -1 : int32_t(found);
    SendDlgItemMessageA(page, LAYOUT_ID_PAPER, CB_SETCURSEL, WPARAM(job->paperIndex), 0);
    lstrcpynA(job->paperName, name, sizeof job->paperName);
    LayoutRefreshPlacement(page, job, 0, 0);
    Repaint(job);
    if (std::strcmp(before, job->paperName) != 0) Note(job, page, SET_PAPER);
  }
  EnableWindow(owner, TRUE);
}

// The layouts with the job's chosen, and the papers with the printer's own first.
void FillLists(HWND page, PrintJob* job) {
  const HWND layouts = GetDlgItem(page, LAYOUT_ID_LAYOUT);
  const int count = LayoutListFill(job, layouts);
  // A built-in layout is found by its id, and the job takes over the name shown in the list.
  if (job->layoutKind != PRN_LAYOUT_CUSTOM) {
    for (int i = 0; i < count; ++i)
      if (LayoutListEntry(i)->id == job->layoutKind) {
        SendMessageA(layouts, CB_SETCURSEL, WPARAM(i), 0);
        lstrcpynA(job->layoutName, LayoutListEntry(i)->name, sizeof job->layoutName);
      }
  }
  // A stored grid is found by name, and a match sets the job's kind to custom.
  for (int i = PRN_LAYOUT_BUILT_IN; i < count; ++i)
    if (std::strcmp(LayoutListEntry(i)->name, job->layoutName) == 0) {
      SendMessageA(layouts, CB_SETCURSEL, WPARAM(i), 0);
      job->layoutKind = PRN_LAYOUT_CUSTOM;
    }

  const HWND papers = GetDlgItem(page, LAYOUT_ID_PAPER);
  SendMessageA(papers, CB_RESETCONTENT, 0, 0);
  PaperListFill(job, page, LAYOUT_ID_PAPER);
  // Inserted at 0 after the stored papers, which moves them up by one: the first stored paper has
  // index 1.
  SendMessageA(papers, CB_INSERTSTRING, 0, LPARAM(ResLoadString(PRN_STR_PRINTER_PAPER)));
  const bool ownGrid = job->deviceFlags & DEV_CUSTOM_GRID;
  // A job with its own grid shows the first layout but cannot change it, unless a stored paper is
  // chosen; the last step here then unlocks the list.
  if (ownGrid) {
    SendMessageA(layouts, CB_SETCURSEL, 0, 0);
    EnableItem(page, LAYOUT_ID_LAYOUT, false);
  }
  SendMessageA(papers, CB_SETCURSEL, WPARAM(job->paperIndex), 0);
  char name[PRN_LAYOUT_NAME_BYTES] = "";
  // The name is read back from the combo, so it matches the selection and is empty when there is
  // none.
  GetDlgItemTextA(page, LAYOUT_ID_PAPER, name, sizeof name);
  lstrcpynA(job->paperName, name, sizeof job->paperName);
  if (ownGrid && job->paperIndex != 0) EnableItem(page, LAYOUT_ID_LAYOUT, true);
}

// Everything the page shows from the job.
void Load(HWND page, PrintJob* job) {
  CheckItem(page, LAYOUT_ID_SAME_FOR_ALL, job->outputFlags & OUT_DIALOG_20);
  CheckItem(page, LAYOUT_ID_TILE, Tiling(job));
  FillLists(page, job);
  FillUnits(page, job);
  LayoutRefreshPlacement(page, job, 0, 0);
  if (const PagePlacement* place = LayoutCurrentPlacement(job)) {
    CheckItem(page, LAYOUT_ID_BLEED_ON, job->deviceFlags & DEV_CLIP_BLEED);
    if (place->flags & PLACE_KEEP_PROPORTIONS) {
      CheckItem(page, LAYOUT_ID_KEEP, true);
      // Kept proportions mean one scale for both directions, so the vertical field copies the
      // horizontal one.
      VfSetValue(page, LAYOUT_ID_SCALE_Y, VfGetValue(page, LAYOUT_ID_SCALE_X, UNIT_PLAIN), UNIT_PLAIN);
    }
  }
  // Without a request the strings of source kind 0 are used.
  const int32_t source = job->request ? job->request->sourceKind : 0;
  SetDlgItemTextA(page, LAYOUT_ID_SAME_FOR_ALL, ResLoadString(STR_SAME_FOR_ALL + UINT(source)));
  SetDlgItemTextA(page, LAYOUT_ID_PER_SHEET_LABEL, ResLoadString(STR_PER_SHEET + UINT(source)));
}

BOOL OnInit(HWND page, PrintJob* job) {
  g_forward = true;
  // The fields must be attached before Load puts values into them.
  MakeFields(page, job);
  Load(page, job);
  AppGetHelpPath(g_helpFile, sizeof g_helpFile);
  return TRUE;
}

void OnUnitChanged(HWND page, PrintJob* job, int id) {
  // The unit picked in one field's own menu goes to all the length fields.
  SetLengthUnit(page, job, VfGetUnit(page, id));
  LayoutShowPlacement(page, job);
}

BOOL OnCommand(HWND page, PrintJob* job, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  const bool field = VfFromItem(page, id) != nullptr;
  if (field && code == VFN_UNIT_CHANGED) {
    OnUnitChanged(page, job, id);
    return TRUE;
  }
  // A value field acts only when its number is committed or stepped, so a half-typed number does
  // not reach the job.
  if (field && code != VFN_COMMITTED && code != VFN_STEPPED) return TRUE;
  switch (id) {
    case IDOK:
    case IDCANCEL:
      // Enter and Esc on the page act on the dialog, once; the dialog's own OK and Cancel come
      // back from it.
      if (g_forward && HWND(lParam) != GetParent(page)) {
        // Cleared before sending: SendMessage returns only after the dialog has handled the
        // command, and by then it may have come back here.
        g_forward = false;
        SendMessageA(GetParent(page), WM_COMMAND, WPARAM(id), 0);
      }
      return TRUE;
    case LAYOUT_ID_UNITS:
      if (code == CBN_SELCHANGE) {
        const LRESULT index = SendDlgItemMessageA(page, LAYOUT_ID_UNITS, CB_GETCURSEL, 0, 0);
        // List index 0 is unit 1.
        if (index != CB_ERR) SetLengthUnit(page, job, int(index) + 1);
        LayoutShowPlacement(page, job);
      }
      return TRUE;
    case LAYOUT_ID_OVERLAP:
    case LAYOUT_ID_OVERLAP_PERCENT: OnOverlap(page, job, id); return TRUE;
    case LAYOUT_ID_BLEED:
      job->bleed = int32_t(VfGetValue(page, LAYOUT_ID_BLEED, VF_INTERNAL));
      Repaint(job);
      Note(job, page, SET_BLEED);
      return TRUE;
    case LAYOUT_ID_BLEED_ON:
      PrnSetBits(&job->deviceFlags, DEV_CLIP_BLEED, ItemChecked(page, LAYOUT_ID_BLEED_ON));
      LayoutEnableControls(page, job, LAYOUT_ID_BLEED_ON);
      Repaint(job);
      Note(job, page, SET_BLEED);
      return TRUE;
    case LAYOUT_ID_SAME_FOR_ALL:
      PrnSetBits(&job->outputFlags, OUT_DIALOG_20, ItemChecked(page, LAYOUT_ID_SAME_FOR_ALL));
      // Ticking the box gives every page the placement at once; unticking it leaves the pages as
      // they are.
      if (job->outputFlags & OUT_DIALOG_20) {
        LayoutScaleAllPages(job);
        Repaint(job);
      }
      Note(job, page, SET_SAME_FOR_ALL);
      return TRUE;
    case LAYOUT_ID_TOP:
    case LAYOUT_ID_LEFT:
    case LAYOUT_ID_WIDTH:
    case LAYOUT_ID_HEIGHT:
    case LAYOUT_ID_SCALE_X:
    case LAYOUT_ID_SCALE_Y: OnPlacementField(page, job, id); return TRUE;
    case LAYOUT_ID_CENTRE:
    case LAYOUT_ID_FIT:
    case LAYOUT_ID_KEEP: OnPlacementFlag(page, job, id); return TRUE;
    case LAYOUT_ID_TILE: OnTile(page, job); return TRUE;
    case LAYOUT_ID_LAYOUT:
      if (code == CBN_SELCHANGE) OnLayout(page, job);
      return TRUE;
    case LAYOUT_ID_PER_SHEET: OnPerSheet(page, job); return TRUE;
    case LAYOUT_ID_PAPER:
      if (code == CBN_SELCHANGE) OnPaper(page, job);
      return TRUE;
    case LAYOUT_ID_REPEAT: OnRepeat(page, job); return TRUE;
    case LAYOUT_ID_LAYOUT_EDIT: OnLayoutEdit(page, job); return TRUE;
    case LAYOUT_ID_PAPER_EDIT: OnPaperEdit(page, job); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

INT_PTR CALLBACK LayoutPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  PrintJob* job = PrnOptionsJob(page);
  // Messages that come while there is no job or dialog state get FALSE, which leaves them to the
  // dialog manager.
  if (job == nullptr || job->dialogState == nullptr) return FALSE;
  switch (message) {
    case WM_INITDIALOG: return OnInit(page, job);
    case WM_COMMAND: return OnCommand(page, job, wParam, lParam);
    case UI_MSG_HELP_CONTEXT: SendMessageA(GetParent(page), message, wParam, lParam); return TRUE;
    case WM_HELP:
      return HelpWhatsThis(AppGetResourceModule(), g_helpFile, wParam,
                           reinterpret_cast<const HELPINFO*>(lParam), PRN_LAYOUT_PAGE);
    case WM_CONTEXTMENU:
      return HelpContextMenu(AppGetResourceModule(), g_helpFile, HWND(wParam), lParam, PRN_LAYOUT_PAGE);
    default: return FALSE;
  }
}

int LayoutReadBack(HWND page, PrintJob* job) {
  // OUT_SCALED ends up set if either scale differs from 100, so 100 by 50 counts as scaled. When
  // LayoutPlacementToJob reports 0 the flag keeps its old state.
  if (job->dialogState && LayoutPlacementToJob(job))
    PrnSetBits(&job->outputFlags, OUT_SCALED,
           VfGetValue(page, LAYOUT_ID_SCALE_X, UNIT_PLAIN) != 100 ||
               VfGetValue(page, LAYOUT_ID_SCALE_Y, UNIT_PLAIN) != 100);
  return 1;
}

int PrnLoadLayoutPage(HWND page, PrintJob* job) {
  // Shows the job's state again without attaching the fields anew, so the page must have been
  // initialised. Without a dialog state nothing is shown, and the result is still 1.
  if (job->dialogState) Load(page, job);
  return 1;
}
