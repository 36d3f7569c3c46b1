/*
 * Works out the placement rectangles and flags in a job's page records. One function finds the
 * placement for the current page's present occurrence; the other uses it, unless every page is
 * asked for, as the model for that page's other occurrences, while the remaining pages take their
 * values from the arguments. For those, fit is tried before centre, and a given corner comes last.
 */
#include "print/placements.h"

#include "print/page_list.h"
#include "print/page_table.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"

namespace {

int32_t Width(const PrnRect& r) { return r.right - r.left; }
// Placement rectangles grow downwards, so height is bottom minus top; the page record's own
// rectangle grows upwards and is measured the other way round below.
int32_t Height(const PrnRect& r) { return r.bottom - r.top; }

}  // namespace

PagePlacement* LayoutCurrentPlacement(PrintJob* job) {
  PrintPageRec* rec = PrnCurrentPageRec(job);
  if (!rec || !rec->placements) return nullptr;
  const int32_t n = PrnPageOccurrence(job, PrnCurrentPagePosition(job));
  // An occurrence beyond the stored placements gives null rather than a pointer past the array.
  return n >= 0 && n < rec->placementCount ? &rec->placements[n] : nullptr;
}

void PrnPlacementsApply(PrintJob* job, const int32_t* point, int32_t percentX, int32_t percentY,
                        int centre, int fit, int keep, uint32_t mask) {
  const PrintPageRec* current = PrnCurrentPageRec(job);
  const PagePlacement* own = LayoutCurrentPlacement(job);
  const bool single = PrnJobIsSinglePage(job);
  // The flag bits the mask selects, and their values from the arguments.
  const uint32_t selected = ((mask & PLACE_APPLY_CENTRE) ? PLACE_CENTRE : 0) |
                            ((mask & PLACE_APPLY_FIT) ? PLACE_FIT : 0) |
                            ((mask & PLACE_APPLY_KEEP) ? PLACE_KEEP_PROPORTIONS : 0);
  const uint32_t given = (centre ? PLACE_CENTRE : 0) | (fit ? PLACE_FIT : 0) |
                         (keep ? PLACE_KEEP_PROPORTIONS : 0);
  for (int32_t i = 0; i < job->pageRecCount; ++i) {
    PrintPageRec& rec = job->pageRecs[i];
    if (!rec.placements) continue;
    if (&rec == current && !(mask & PLACE_APPLY_EVERY_PAGE)) {
      // The page's other occurrences follow its current one.
      if (!(mask & PLACE_APPLY_WITHIN_PAGE) || !own) continue;
      for (int32_t k = 0; k < rec.placementCount; ++k) {
        PagePlacement& p = rec.placements[k];
        if (&p == own) continue;
        p.flags = (p.flags & ~selected) | (own->flags & selected);
        if (mask & PLACE_APPLY_POSITION) p.rect = own->rect;
      }
      continue;
    }
    const int32_t pw = rec.rect.right - rec.rect.left, ph = rec.rect.top - rec.rect.bottom;
    for (int32_t k = 0; k < rec.placementCount; ++k) {
      PagePlacement& p = rec.placements[k];
      p.flags = (p.flags & ~selected) | (given & selected);
      // Taken before the corner moves, as an unscaled size comes from the old rectangle. The
      // 64-bit product keeps a large page from overflowing; 50 per cent of 12000 gives 6000.
      const int32_t w = (mask & PLACE_APPLY_SCALE_X) ? int32_t(int64_t(percentX) * pw / 100) : Width(p.rect);
      const int32_t h = (mask & PLACE_APPLY_SCALE_Y) ? int32_t(int64_t(percentY) * ph / 100) : Height(p.rect);
      if (p.flags & PLACE_FIT) {
        if (mask & PLACE_APPLY_FIT)
          PrnFitPrintableRect(job, &rec.rect, &p.rect, (p.flags & PLACE_KEEP_PROPORTIONS) ? 1 : 0);
      } else if (p.flags & PLACE_CENTRE) {
        if (!(mask & (PLACE_APPLY_SCALE_X | PLACE_APPLY_SCALE_Y | PLACE_APPLY_CENTRE))) continue;
        if (!single) {
          // When the job is not single-page, a centred placement holds an empty rectangle instead
          // of a position on the paper.
          p.rect = {};
          continue;
        }
        if (mask & (PLACE_APPLY_SCALE_X | PLACE_APPLY_CENTRE)) {
          // A paper width of 21000 and a w of 10000 give left 5500 and right 15500.
          p.rect.left = job->paperWidth / 2 - w / 2;
          p.rect.right = p.rect.left + w;
        }
        if (mask & (PLACE_APPLY_SCALE_Y | PLACE_APPLY_CENTRE)) {
          p.rect.top = job->paperHeight / 2 - h / 2;
          p.rect.bottom = p.rect.top + h;
        }
      } else if (single) {
        if ((mask & PLACE_APPLY_POSITION) && point) {
          p.rect.left = point[0];
          p.rect.top = point[1];
        }
        p.rect.right = p.rect.left + w;
        p.rect.bottom = p.rect.top + h;
      }
    }
  }
}
