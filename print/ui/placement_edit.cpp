/*
 * Sizes, moves, centres and scales the image rectangle held in the job's dialog state, and carries
 * the result into page placements and the job's own scales. LayoutRefreshRect builds that
 * rectangle from the kept one, the page record or the sheet cell. The size and move calls change
 * only the rectangle; LayoutStorePlacement, LayoutPlacementToJob and LayoutScaleAllPages pass it
 * on afterwards. The job needs a dialog state before all but LayoutPageOnPaper and LayoutPercent.
 */
#include "print/ui/placement_edit.h"

#include <algorithm>
#include <cstdlib>

#include "print/page_list.h"
#include "print/page_table.h"
#include "print/preview/tile_layout.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"

namespace {

// A scale whose page is this long in percent reaches the placement limit.
constexpr double kScaleReach = 100.0 * PRN_PLACE_LIMIT;

int32_t Width(const PrnRect& r) { return r.right - r.left; }
int32_t Height(const PrnRect& r) { return r.bottom - r.top; }

// Layout kind 9 is left out, so there a new size grows from the left or top edge even when the
// placement's centre flag is set.
bool Centres(PrintJob* job) {
  const PagePlacement* place = LayoutCurrentPlacement(job);
  return place && (place->flags & PLACE_CENTRE) && job->layoutKind != 9;
}

// A placement `r` of a page `page` (y up) fitted into the printable area.
void Fit(const PrintJob* job, const PrnRect& page, uint32_t flags, PrnRect* r) {
  PrnFitPrintableRect(job, &page, r, (flags & PLACE_KEEP_PROPORTIONS) ? 1 : 0);
}

// One side of the placement `length` long from its `low` edge, or around the paper's middle.
double SetSpan(PrintJob* job, int32_t* low, int32_t* high, int32_t paper, int32_t length, int32_t page) {
  // Each half is cut to a whole number separately, so an odd length loses one unit: paper 1000 and
  // length 301 give edges 350 and 650, a span of 300.
  if (Centres(job)) {
    *low = paper / 2 - length / 2;
    *high = length / 2 + paper / 2;
  } else {
    *high = *low + length;
  }
  // Only the reported scale is raised to the minimum; the edges keep the length asked for.
  return std::max(LayoutPercent(length, page), PRN_SCALE_LOWEST);
}

}  // namespace

PrnRect LayoutPageOnPaper(const PrintJob* job, const PrnRect& r) {
  // The y axis turns over here: on paper 800 high, a top of 300 above the centre becomes 100 from
  // the corner, and a bottom of -300 becomes 700.
  const int32_t w = job->paperWidth / 2, h = job->paperHeight / 2;
  return {r.left + w, h - r.top, r.right + w, h - r.bottom};
}

double LayoutPercent(int32_t length, int32_t pageLength) {
  // 100.0 makes the product a double, so a long length cannot overflow 32 bits.
  return pageLength == 0 ? 1.0 : length * 100.0 / pageLength;
}

double LayoutSetWidth(PrintJob* job, int32_t width) {
  PrnRect& I = job->dialogState->imageRect;
  return SetSpan(job, &I.left, &I.right, job->paperWidth, width, Width(job->dialogState->pageRect));
}

double LayoutSetHeight(PrintJob* job, int32_t height) {
  PrnRect& I = job->dialogState->imageRect;
  return SetSpan(job, &I.top, &I.bottom, job->paperHeight, height, Height(job->dialogState->pageRect));
}

void LayoutMoveTop(PrintJob* job, int32_t top) {
  PrnRect& I = job->dialogState->imageRect;
  // The bottom goes first because Height still needs the old top; the other order would change the
  // size.
  I.bottom = top + Height(I);
  I.top = top;
}

void LayoutMoveLeft(PrintJob* job, int32_t left) {
  PrnRect& I = job->dialogState->imageRect;
  I.right = left + Width(I);
  I.left = left;
}

void LayoutCentreImage(PrintJob* job) {
  PrnRect& I = job->dialogState->imageRect;
  // Halving drops the odd unit, so a width of 301 becomes 300; an even size stays as it is.
  const int32_t a = Width(I) / 2, b = Height(I) / 2;
  const int32_t x = job->paperWidth / 2, y = job->paperHeight / 2;
  I = {x - a, y - b, x + a, y + b};
}

void LayoutScaleLimits(const PrintJob* job, int keep, PlacementLimits* out) {
  const PrnRect& P = job->dialogState->pageRect;
  // An empty page side counts as 1, which keeps the divisions below defined.
  const double pw = Width(P) ? Width(P) : 1, ph = Height(P) ? Height(P) : 1;
  // The maximum never falls below 100 percent, even for a page longer than the placement limit.
  const double maxX = std::max(100.0, kScaleReach / pw), maxY = std::max(100.0, kScaleReach / ph);
  if (keep && maxX > maxY) {
    out->scaleMaxX = out->scaleMaxY = maxY;
    // The page is taller than wide here, so the height reaches the limit first: a page of 100 by
    // 200 may get only half the limit in width.
    out->widthMax = pw / ph * PRN_PLACE_LIMIT;
  } else {
    out->scaleMaxX = maxX;
    out->scaleMaxY = maxY;
    out->widthMax = PRN_PLACE_LIMIT;
  }
  out->heightMax = PRN_PLACE_LIMIT;
}

void LayoutRefreshRect(PrintJob* job, int fromKept, int reset) {
  PrintUiState& ui = *job->dialogState;
  PrnRect& I = ui.imageRect;
  PrnRect& P = ui.pageRect;
  PagePlacement* place = LayoutCurrentPlacement(job);
  const bool tiling = job->outputFlags & OUT_TILING;
  if (PrnJobIsSinglePage(job)) {
    // The rectangle to start from: the page's own, the kept one moved to the page's corner, or
    // the placement as stored.
    bool kept = fromKept;
    if (fromKept && reset) {
      I = P;
    } else if (fromKept) {
      I = {P.left, P.top, P.left + Width(I), P.top + Height(I)};
    } else {
      // Without a record the page rectangle keeps its previous value.
      if (const PrintPageRec* rec = PrnCurrentPageRec(job)) P = LayoutPageOnPaper(job, rec->rect);
      I = place ? place->rect : PrnRect{};
      // An all-zero placement counts as not yet made: it starts from the page and then goes
      // through the flags like a kept one.
      if (RectIsZero(&I)) {
        I = P;
        kept = true;
      }
    }
    // A stored placement that is not zero skips this block, so it is neither fitted nor moved and
    // its tiles are not worked out again.
    if (kept) {
      const uint32_t flags = place ? place->flags : 0;
      if (flags & PLACE_FIT) {
        Fit(job, PrnPlacementToCentre(job, P), flags, &I);
      } else if (flags & PLACE_CENTRE) {
        LayoutCentreImage(job);
      } else if (tiling) {
        // Moves only right and down, both edges together so the size holds: offset 50 and left 20
        // shift the rectangle by 30, while left 60 stays.
        const int32_t dx = std::max(job->printableOffsetX - I.left, 0);
        const int32_t dy = std::max(job->printableOffsetY - I.top, 0);
        I = {I.left + dx, I.top + dy, I.right + dx, I.bottom + dy};
      }
      if (place) place->rect = I;
      LayoutTileCompute(job);
    }
  } else {
    // Several pages a sheet: the placement is made again from the cell; the page edited is
    // the document's image in one cell.
    if (!reset && place) place->rect = {};
    I.left = 0;
    if (!fromKept) {
      I.top = 0;
      // The absolute values give a positive size whichever way the image rectangle's axes run.
      P = {0, 0, std::abs(Width(job->imageRect)), std::abs(job->imageRect.top - job->imageRect.bottom)};
    }
    ImposeSize cell = {P.right, P.bottom};
    if (job->sheetLayout) PrnLayoutCellSize(job, &cell);
    I.right = cell.width;
    I.bottom = cell.height;
  }
  // A start beyond the limit on either side collapses that axis to zero length; one exactly at the
  // limit stays.
  if (std::abs(I.top) > PRN_PLACE_LIMIT) I.top = I.bottom = 0;
  if (std::abs(I.left) > PRN_PLACE_LIMIT) I.left = I.right = 0;
}

int LayoutTileCompute(PrintJob* job) {
  if (!(job->outputFlags & OUT_TILING)) return 0;
  job->placeRect = PrnPlacementToCentre(job, job->dialogState->imageRect);
  const int32_t position = PrnCurrentPagePosition(job);
  // A position past the end of the page list, or a job without a list, falls back to the first
  // page.
  const int32_t page = job->pageList && position < job->pageListCount ? job->pageList[position]
                                                                       : job->firstPage;
  PrnTileLayout(job, 1.0, page, PrnPageOccurrence(job, position));
  return job->tileCount > 1;
}

void LayoutStorePlacement(PrintJob* job) {
  PagePlacement* place = LayoutCurrentPlacement(job);
  if (place && PrnJobIsSinglePage(job)) place->rect = job->dialogState->imageRect;
}

void LayoutScaleAllPages(PrintJob* job) {
  const PagePlacement* place = LayoutCurrentPlacement(job);
  if (!place) return;
  const PrnRect& I = job->dialogState->imageRect;
  const PrnRect& P = job->dialogState->pageRect;
  // Widened to 64 bits because a width near the limit times 100 overflows 32. The percent is whole
  // and at least 1: 250 over a page of 300 gives 83.
  const int32_t x = Width(P) ? std::max(int32_t(int64_t(Width(I)) * 100 / Width(P)), 1) : 1;
  int32_t y = Height(P) ? std::max(int32_t(int64_t(Height(I)) * 100 / Height(P)), 1) : 1;
  const uint32_t flags = place->flags;
  // With proportions kept the width's percent decides, whatever the height gave.
  if (flags & PLACE_KEEP_PROPORTIONS) y = x;
  const int32_t corner[2] = {I.left, I.top};
  PrnPlacementsApply(job, corner, x, y, flags & PLACE_CENTRE, flags & PLACE_FIT,
                     flags & PLACE_KEEP_PROPORTIONS, PLACE_APPLY_ALL);
}

int LayoutPlacementToJob(PrintJob* job) {
  const PagePlacement* place = LayoutCurrentPlacement(job);
  if (!place) return 0;
  const uint32_t flags = place->flags;
  // Cleared first, so a flag that is off in the placement also goes off in the job.
  job->outputFlags &= ~(OUT_CENTRE | OUT_FIT | OUT_KEEP_PROPORTIONS);
  job->outputFlags |= ((flags & PLACE_CENTRE) ? OUT_CENTRE : 0) | ((flags & PLACE_FIT) ? OUT_FIT : 0) |
                      ((flags & PLACE_KEEP_PROPORTIONS) ? OUT_KEEP_PROPORTIONS : 0);
  const PrnRect& I = job->dialogState->imageRect;
  const PrnRect& P = job->dialogState->pageRect;
  job->scaleX = LayoutPercent(Width(I), Width(P));
  job->scaleY = LayoutPercent(Height(I), Height(P));
  LayoutStorePlacement(job);
  return 1;
}
