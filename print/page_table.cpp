/*
 * Keeps one record per source page and fills it by drawing the page through a measuring device
 * chain. The records must exist, with placements sized by PrnPageTableResize for the current list,
 * before PrnPrepareLayout measures, places and gathers plates. COLOR_MEASURED marks the job's
 * whole result as valid and PAGE_MEASURED a single page; the release functions clear both, so the
 * next prepare measures again. A placement with an all-zero rectangle counts as not yet placed.
 */
#include "print/page_table.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/memory.h"
#include "platform/user/msgbox.h"
#include "print/font_list.h"
#include "print/plate_list.h"
#include "print/print_job.h"
#include "print/print_strings.h"
#include "render/rp_calls.h"
#include "print/sheet_layout.h"

namespace {

// Shared by all jobs. An image must be freed under the setting it was made with, since
// DeleteObject and GlobalFree take different kinds of handle.
bool g_previewBitmaps = false;

void FreeImage(HANDLE* image) {
  if (!*image) return;
  if (g_previewBitmaps)
    DeleteObject(*image);
  else
    GlobalFree(*image);
  *image = HANDLE(0);
}

void TaskModalMessage(HWND parent, const PrintJob* job, UINT id) {
  ReportMessageBox(parent, ResLoadString(id), job->title, MB_TASKMODAL | MB_ICONSTOP);
}

PrintPageRec* RecordOf(const PrintJob* job, int32_t page) {
  if (!job->pageRecs || job->pageRecCount <= 0) return nullptr;
  return &job->pageRecs[PrnPageIndexOf(job, page)];
}

bool Measured(const PrintPageRec& rec) { return rec.flags & PAGE_MEASURED; }

void ReleasePages(PrintJob* job) {
  for (int32_t i = 0; i < job->pageRecCount; ++i) {
    PrintPageRec& rec = job->pageRecs[i];
    rec.flags &= ~PAGE_MEASURED;
    MemBlockFree(rec.plateList);
    rec.plateList = nullptr;
  }
}

// Does nothing unless COLOR_MEASURED is set. The font usage survives only when the caller asks for
// it and COLOR_FONTS_FROM_REQUEST is set. Placement rectangles stay, so a later prepare without
// recomputeAll keeps them.
void Release(PrintJob* job, bool keepRequestFonts) {
  if (!(job->colorFlags & COLOR_MEASURED)) return;
  if (PrintOutputState* os = job->outputState) {
    MemBlockFree(os->plateList);
    os->plateList = nullptr;
    if (!keepRequestFonts || !(job->colorFlags & COLOR_FONTS_FROM_REQUEST)) {
      MemBlockFree(os->fontUsage);
      os->fontUsage = nullptr;
    }
    PrnFileListFree(os->fileList);
    os->fileList = nullptr;
  }
  ReleasePages(job);
  job->colorFlags &= ~COLOR_MEASURED;
}

// Draws one page through a measuring chain: its rectangle, its plates and its share of the
// progress. False when no chain could be made.
bool MeasurePage(PrintJob* job, PrintPageRec& rec, int32_t page, int forDialog) {
  PrintOutputState* os = job->outputState;
  // The output state's plate list serves as this page's list while it is drawn. Afterwards the
  // record takes it over and the pointer here is cleared, so the list has one owner.
  os->plateList = PrnPlateListCreate();
  COutputDevice* chain =
      RpCreate(forDialog ? PRN_CHAIN_DIALOG_MEASURE : PRN_CHAIN_PRINT_MEASURE, job);
  if (!chain) {
    MemBlockFree(os->plateList);
    os->plateList = nullptr;
    return false;
  }
  job->deviceChain = chain;
  ShellWaitCursorBegin();
  if (job->drawPage)
    job->drawPage(chain, chain, page, (job->outputFlags & OUT_DEVICE_OPTION) ? 1 : 0,
                  job->request);
  rec.measureCount = RpGetItemCount(chain);
  RpDestroy(chain);
  job->deviceChain = nullptr;
  MemBlockFree(rec.plateList);
  rec.plateList = os->plateList;
  os->plateList = nullptr;
  ShellWaitCursorEnd();
  rec.rect = job->placeRect;
  return true;
}

// The document's plates: those of every listed page.
void GatherPlates(PrintJob* job) {
  MemBlock* list = PrnPlateListCreate();
  if (!list) return;
  for (int32_t i = 0; i < job->pageListCount; ++i)
    if (PrintPageRec* rec = RecordOf(job, job->pageList[i]))
      if (rec->plateList) PrnPlateListAddColors(job, rec->plateList, list);
  // Set only after the measuring loop, as MeasurePage uses the same field for each page's own
  // list.
  job->outputState->plateList = list;
  PrnPlateBarsAuto(job);
  PrnPlateResetScreens(job);
}

}  // namespace

// No request or no pages is a success with an empty table. With firstPage 5 and three pages the
// records are numbered 5, 6, 7.
int PrnPageTableAlloc(PrintJob* job) {
  PrnPageTableFree(job);
  const int32_t count = job->request ? std::max(job->request->pageCount, 0) : 0;
  if (count == 0) return 1;
  job->pageRecs = static_cast<PrintPageRec*>(MemCalloc(size_t(count), sizeof(PrintPageRec)));
  if (!job->pageRecs) return 0;
  job->pageRecCount = count;
  for (int32_t i = 0; i < count; ++i) job->pageRecs[i].pageNumber = job->request->firstPage + i;
  return 1;
}

void PrnPageTableFree(PrintJob* job) {
  for (int32_t i = 0; i < job->pageRecCount; ++i) {
    PrintPageRec& rec = job->pageRecs[i];
    MemBlockFree(rec.plateList);
    if (rec.ownsPlacements) MemFree(rec.placements);
  }
  MemFree(job->pageRecs);
  job->pageRecs = nullptr;
  job->pageRecCount = 0;
}

// `page` is measured from the paper's centre with y up, the result from the top left corner with y
// down. On a 200 x 100 paper at 50 percent, left -50, top 30, right 50, bottom -30 becomes 50, 20,
// 100, 50: the corner stays and the size shrinks. PLACE_CENTRE makes that 75, 35, 125, 65.
// PLACE_FIT wins when both are set.
void PrnPlacementRect(const PrintJob* job, const PrnRect* page, uint32_t flags, PrnRect* out) {
  const int32_t w = job->paperWidth, h = job->paperHeight;
  PrnRect r;
  r.left = w / 2 + page->left;
  r.top = h / 2 - page->top;
  r.right = int32_t((page->right - page->left) * job->scaleX / 100) + r.left;
  r.bottom = int32_t((page->top - page->bottom) * job->scaleY / 100) + r.top;
  if (flags & PLACE_FIT) {
    PrnFitPrintableRect(job, page, &r, (flags & PLACE_KEEP_PROPORTIONS) ? 1 : 0);
  } else if (flags & PLACE_CENTRE) {
    const int32_t a = (r.right - r.left) / 2, b = (r.bottom - r.top) / 2;
    r = {w / 2 - a, h / 2 - b, w / 2 + a, h / 2 + b};
  }
  *out = r;
}

// Undoes the shift, not the scaling: on a 200 x 100 paper 50, 20, 100, 50 becomes -50, 30, 0, 0.
PrnRect PrnPlacementToCentre(const PrintJob* job, const PrnRect& p) {
  return {p.left - job->paperWidth / 2, job->paperHeight / 2 - p.top,
          p.right - job->paperWidth / 2, job->paperHeight / 2 - p.bottom};
}

// Returns at once while COLOR_MEASURED is set, whatever recomputeAll says, so the layout must be
// released first to have it done again.
int PrnPrepareLayout(PrintJob* job, int forDialog, HWND parent, int recomputeAll) {
  if (job->colorFlags & COLOR_MEASURED) return 1;
  PrintOutputState* os = job->outputState;
  if (!os) {
    TaskModalMessage(parent, job, PRN_STR_NO_MEMORY);
    job->colorFlags &= ~COLOR_MEASURED;
    return 0;
  }
  MemBlockFree(os->plateList);
  os->plateList = nullptr;
  if (!os->fileList) os->fileList = PrnFileListCreate();
  if (!os->fontUsage) os->fontUsage = PrnFontListCreate();
  job->extraUnits = 0;
  int ok = os->fileList && os->fontUsage && job->pageRecs;
  if (!ok) {
    TaskModalMessage(parent, job, PRN_STR_NO_LIST_MEMORY);
  } else {
    const PrintRequest* request = job->request;
    const int32_t pages = request ? request->pageCount : 0;
    const bool progress = pages > 4 && PrnOutputMode(job) != PRN_MODE_FILE && request->cancelQuery;
    const uint32_t jobPlacement = ((job->outputFlags & OUT_CENTRE) ? PLACE_CENTRE : 0) |
                                  ((job->outputFlags & OUT_FIT) ? PLACE_FIT : 0) |
                                  ((job->outputFlags & OUT_KEEP_PROPORTIONS) ? PLACE_KEEP_PROPORTIONS : 0);
    for (int32_t i = 0; i < job->pageListCount && job->pageList; ++i) {
      const int32_t page = job->pageList[i];
      PrintPageRec& rec = *RecordOf(job, page);
      // A page listed twice is measured once; the flag set on its first turn skips it here.
      if (Measured(rec)) continue;
      if (!MeasurePage(job, rec, page, forDialog)) continue;
      for (int32_t k = 0; k < rec.placementCount; ++k) {
        PagePlacement& place = rec.placements[k];
        if (recomputeAll) place.rect = {};
        // A rectangle set through PrnPageSetItemRect or by an earlier run is kept, unless
        // recomputeAll has just cleared it.
        if (!RectIsZero(&place.rect)) continue;
        place.flags = (place.flags & ~7u) | jobPlacement;
        PrnPlacementRect(job, &rec.rect, place.flags, &place.rect);
      }
      // The percentage is of the list: the third of 8 entries reports 37. 100LL keeps the product
      // in 64 bits.
      if (progress && job->request->cancelQuery(int32_t((i + 1) * 100LL / job->pageListCount),
                                                job->request)) {
        job->cancelled = 1;
        ok = 0;
        break;
      }
      // Set last, so the page at which the job is cancelled is measured again next time, while the
      // earlier ones are kept.
      rec.flags |= PAGE_MEASURED;
    }
    GatherPlates(job);
  }
  job->colorFlags = (job->colorFlags & ~COLOR_MEASURED) | (ok ? COLOR_MEASURED : 0);
  return ok;
}

void PrnReleaseLayout(PrintJob* job) {
  // Read before Release, which clears the flag.
  const bool measured = job->colorFlags & COLOR_MEASURED;
  Release(job, false);
  if (measured) {
    PrnFreePreviewImages(job);
    PrnFreePreviewObjects(job);
  }
}

void PrnReleaseLayoutKeepUsage(PrintJob* job) { Release(job, true); }

// Gives each record as many placements as the list names its page: for the list 3, 3, 5 page 3
// needs two and page 5 one. It never shrinks a record, so placements from a longer list stay.
int PrnPageTableResize(PrintJob* job) {
  int ok = 1;
  for (int32_t r = 0; r < job->pageRecCount; ++r) {
    PrintPageRec& rec = job->pageRecs[r];
    int32_t occurrences = 0;
    for (int32_t i = 0; i < job->pageListCount && job->pageList; ++i)
      if (job->pageList[i] == rec.pageNumber) ++occurrences;
    if (rec.placementCount >= occurrences) continue;
    auto* grown = static_cast<PagePlacement*>(
        MemRealloc(rec.ownsPlacements ? rec.placements : nullptr,
                   sizeof(PagePlacement) * size_t(occurrences)));
    if (!grown) {
      rec.placementCount = 0;
      ok = 0;
      continue;
    }
    // New placements start empty, or as the first one when there was one.
    for (int32_t k = rec.placementCount; k < occurrences; ++k)
      grown[k] = rec.placementCount > 0 ? grown[0] : PagePlacement{};
    rec.placements = grown;
    rec.ownsPlacements = 1;
    rec.placementCount = occurrences;
  }
  return ok;
}

void PrnPageTableFreeItems(PrintJob* job) {
  for (int32_t i = 0; i < job->pageRecCount; ++i) {
    PrintPageRec& rec = job->pageRecs[i];
    if (rec.ownsPlacements) MemFree(rec.placements);
    rec.placements = nullptr;
    rec.ownsPlacements = 0;
    rec.placementCount = 0;
  }
}

// 0 also stands for a page that isn't found, so the result alone can't tell it from the first
// record.
int32_t PrnPageIndexOf(const PrintJob* job, int32_t page) {
  for (int32_t i = 0; i < job->pageRecCount; ++i)
    if (job->pageRecs[i].pageNumber == page) return i;
  return 0;
}

// Counts the earlier entries for the same page, which gives the placement index: in the list 3, 5,
// 3 position 2 gives 1.
int32_t PrnPageOccurrence(const PrintJob* job, int32_t position) {
  if (!job->pageList || position < 1 || position >= job->pageListCount) return 0;
  int32_t n = 0;
  for (int32_t i = 0; i < position; ++i)
    if (job->pageList[i] == job->pageList[position]) ++n;
  return n;
}

void PrnPageGetRect(const PrintJob* job, int32_t page, PrnRect* out) {
  if (const PrintPageRec* rec = out ? RecordOf(job, page) : nullptr) *out = rec->rect;
}

void PrnPageGetItemRect(const PrintJob* job, int32_t page, int32_t item, PrnRect* out) {
  const PrintPageRec* rec = out ? RecordOf(job, page) : nullptr;
  if (rec && item >= 0 && item < rec->placementCount) *out = rec->placements[item].rect;
}

// An all-zero rectangle has the placement computed afresh when its page is next measured; any
// other one is kept then, unless recomputeAll is given.
void PrnPageSetItemRect(PrintJob* job, int32_t page, int32_t item, const PrnRect* rect) {
  PrintPageRec* rec = rect ? RecordOf(job, page) : nullptr;
  if (rec && item >= 0 && item < rec->placementCount) rec->placements[item].rect = *rect;
}

void PrnPageTableClearItems(PrintJob* job) {
  for (int32_t i = 0; i < job->pageRecCount; ++i)
    for (int32_t k = 0; k < job->pageRecs[i].placementCount; ++k)
      job->pageRecs[i].placements[k].rect = {};
}

// Works from the page rectangles measured before, with no drawing, so the placements can follow a
// new paper size or scale. Rectangles set by PrnPageSetItemRect are overwritten.
void PrnPlacementsUpdate(PrintJob* job) {
  for (int32_t i = 0; i < job->pageRecCount; ++i) {
    PrintPageRec& rec = job->pageRecs[i];
    for (int32_t k = 0; k < rec.placementCount; ++k)
      PrnPlacementRect(job, &rec.rect, rec.placements[k].flags, &rec.placements[k].rect);
  }
}

void PrnSetPreviewImagesAreBitmaps(int bitmaps) { g_previewBitmaps = bitmaps != 0; }

int PrnPreviewImagesAreBitmaps() { return g_previewBitmaps ? 1 : 0; }

void PrnFreePreviewImage(HANDLE* image) { FreeImage(image); }

void PrnFreePreviewImages(PrintJob* job) {
  for (int32_t i = 0; i < job->pageRecCount; ++i) {
    PrintPageRec& rec = job->pageRecs[i];
    FreeImage(&rec.previewImages[0]);
    FreeImage(&rec.previewImages[1]);
    for (int k = 0; k < 2; ++k)
      if (rec.previewMarks[k] == 100) FreeImage(&rec.previewImages[4 + k]);
  }
}

// Slots 4 and 5 are freed together here, on previewMarks[1] alone, while PrnFreePreviewImages
// tests one mark for each. A freed slot is cleared, so a second pass skips it.
void PrnFreePreviewObjects(PrintJob* job) {
  for (int32_t i = 0; i < job->pageRecCount; ++i) {
    PrintPageRec& rec = job->pageRecs[i];
    FreeImage(&rec.previewImages[2]);
    FreeImage(&rec.previewImages[3]);
    if (rec.previewMarks[1] != 100) {
      FreeImage(&rec.previewImages[4]);
      FreeImage(&rec.previewImages[5]);
    }
  }
}
