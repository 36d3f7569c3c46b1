#include "print/output/sheet_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/install.h"
#include "platform/gdi/escape.h"
#include "print/marks/gdi_marks.h"
#include "print/marks/ps_marks.h"
#include "print/output/output_steps.h"
#include "print/page_list.h"
#include "print/page_table.h"
#include "print/plate_list.h"
#include "print/postscript/ps_output.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/sheet_layout.h"
#include "render/dev/dev_calls.h"
#include "render/devices/clip_entry.h"
#include "render/devices/clip_shape.h"
#include "render/rp_calls.h"
#include "render/targets/gdi_target_data.h"

namespace {

constexpr int kMapAnisotropic = 8;
// Written between two pages of a PostScript job.
constexpr char kPageSeparator[] = "%\n";
// The band of a job whose device option stands for the page: nothing of the sheet.
constexpr PrnRect kNoBand = {0, 0, 0, 0};

bool Tiling(const PrintJob* job) { return job->outputFlags & OUT_TILING; }

// The printer's mapping of a sheet: y up in job units, the paper's centre (moved by the job's
// offsets) at logical 0 and the printable area's corner at the device origin.
void SetSheetMapping(const PrintJob* job, DevRecord* rec) {
  DevSetMapMode(rec, kMapAnisotropic);
  DevSetWindowExt(rec, PRN_UNITS_PER_INCH, PRN_UNITS_PER_INCH, nullptr);
  DevSetViewportExt(rec, job->dpiX, -job->dpiY, nullptr);
  DevSetWindowOrg(rec, -job->paperWidth / 2 - job->offsetX + job->printableOffsetX,
                  job->paperHeight / 2 - job->offsetY - job->printableOffsetY, nullptr);
}

RectL ToRectL(const PrnRect& r) { return {r.left, r.top, r.right, r.bottom}; }

bool IsEmpty(const PrnRect& r) { return r.right <= r.left || r.top <= r.bottom; }

PrnRect Grown(const PrnRect& r, int32_t by) {
  return {r.left - by, r.top + by, r.right + by, r.bottom - by};
}

PrnRect CentredOnPaper(const PrnRect& r) {
  const int32_t w = r.right - r.left, h = r.top - r.bottom;
  return {-(w / 2), h - h / 2, w - w / 2, -(h / 2)};
}

// The mappings and the clip pushed for one page cell, popped in reverse.
struct CellState {
  int maps = 0;
  bool clip = false;
};

void PushMap(COutputDevice* chain, const PrnRect& from, const PrnRect& to, CellState* state) {
  const RectL a = ToRectL(from), b = ToRectL(to);
  RpPushViewMap(chain, &a, &b);
  ++state->maps;
}

PrnRect PaperRect(const PrintJob* job) {
  const int32_t w = job->paperWidth, h = job->paperHeight;
  return {-(w / 2), h / 2, w - w / 2, h / 2 - h};
}

// The mapping that scales the sheet's content into the printable area, made on first use. Any
// rectangle and its image give the same mapping; the paper's has an area on every sheet.
struct SheetFit {
  bool made = false;
  PrnRect source = {}, destination = {};
  void Make(const PrintJob* job) {
    if (made) return;
    source = destination = PaperRect(job);
    double scale = 1.0;
    int32_t offset[2] = {0, 0};
    PrnSheetFitScale(job, &scale, offset);
    PrnTransformRect(&destination, scale, offset);
    made = true;
  }
};

}  // namespace

PrnRect PrnSinglePageMarkRect(PrintJob* job, const PrnRect& cell) {
  if (!RectIsZero(&job->sheetRect)) return job->sheetRect;
  // Every sheet of a tiled page shows a part of the one tiled image; the sheet cursor counts
  // tiles there, not pages.
  if (Tiling(job) && job->tileCount > 1) {
    if (!job->outputState || !(job->outputState->flags & OUTPUT_PREVIEW_ONLY)) return job->tileImage;
    // The preview shows the whole poster, the image on it where the tiles print it.
    PrnRect poster;
    PrnCropRect(job, &poster);
    return poster;
  }
  const PrintPageRec* page = PrnCurrentPageRec(job);
  if (!page) return cell;
  const int32_t n = PrnPageOccurrence(job, PrnCurrentPagePosition(job));
  const PagePlacement* placement =
      page->placements && n >= 0 && n < page->placementCount ? &page->placements[n] : nullptr;
  if (placement && (placement->flags & PLACE_FIT)) return PaperRect(job);
  const bool byRect = (job->request && (job->request->callerOptions & CALLER_OWN_RECTS)) ||
                      PrnGetIntSetting(PRN_SET_PLACE_BY_RECT, 0);
  if (!byRect) return cell;
  return placement && !RectIsZero(&placement->rect) ? PrnPlacementToCentre(job, placement->rect) : page->rect;
}

namespace {

// Marks asked for by one of `bits` go to the printer in its own rendering: drawn on the device
// by the driver, written into the PostScript it passes through; a print file of the caller's
// carries none.
template <typename... Args>
void OutMarks(PrintJob* job, uint32_t bits, void (*draw)(PrintJob*, Args...),
              void (*write)(PrintJob*, Args...), Args... args) {
  if (job->cancelled || !(job->markFlags & bits)) return;
  if (PrnOutputMode(job) == PRN_MODE_DRIVER) draw(job, args...);
  if (PrnOutputMode(job) == PRN_MODE_PASS_THROUGH) write(job, args...);
}

}  // namespace

void PrnOutSheetMarks(PrintJob* job, int32_t plate) {
  OutMarks(job, MARK_FILE_INFO | MARK_REGISTRATION | MARK_COLOR_BARS | MARK_DENSITY_PATCHES,
           PrnDrawSheetMarks, PsWriteSheetMarks, plate);
}

void PrnOutCropMarks(PrintJob* job) { OutMarks(job, MARK_CROP, PrnDrawCropMarks, PsWriteCropMarks); }

void PrnOutPageNumber(PrintJob* job) {
  OutMarks(job, MARK_PAGE_NUMBER, PrnDrawPageNumber, PsWritePageNumber);
}

int PrnMirrorView(PrintJob* job, int32_t x, int32_t y, int32_t scaleX, int32_t scaleY) {
  DevRecord* rec = PrnOutputMode(job) == PRN_MODE_DRIVER ? PrnPrinterRecord(job) : nullptr;
  // PostScript output is mirrored as a whole by the job's setup.
  if (!rec) return 0;
  POINT origin;
  DevGetWindowOrg(rec, &origin);
  origin.x += scaleX > 0 ? -x : x;
  origin.y += scaleY > 0 ? -y : y;
  DevScaleWindowExt(rec, scaleX, 100, scaleY, 100, nullptr);
  if (scaleX < 0) origin.x = -origin.x;
  if (scaleY < 0) origin.y = -origin.y;
  DevSetWindowOrg(rec, origin.x, origin.y, nullptr);
  return 1;
}

void PrnSetupTargetData(PrintJob* job) {
  if (PrnOutputMode(job) != PRN_MODE_DRIVER || !job->outputState) return;
  auto* target = reinterpret_cast<GdiTargetData*>(job->outputState->targetData);
  DevRecord* device = target->device;
  std::memset(target, 0, sizeof *target);
  target->device = device;
  target->postscriptRestricted = (job->deviceFlags & (1u << 8)) ? 1 : 0;
  target->colorContext = job->colorContext;
  target->printerVisibility = 1;
  target->flatness = InstGetEngineSetting();
  target->defaultAngle = job->screenAngle;
  target->deviceValue = job->targetValue;
  target->fillRule = 1;
  target->callbacks.context = job;
}

int PrnDrawSheet(PrintJob* job, int32_t plate, int32_t isLastSheet) {
  if (job->cancelled) return 0;
  const int mode = PrnOutputMode(job);
  DevRecord* rec = mode == PRN_MODE_DRIVER && !Tiling(job) ? PrnPrinterRecord(job) : nullptr;
  int saved = 0;
  if (rec) {
    saved = DevSaveDC(rec);
    SetSheetMapping(job, rec);
  }

  job->bandsOfPage = 0;
  bool ok = true;
  int more = 0;
  do {
    PrnRect band = (job->outputFlags & OUT_DEVICE_OPTION) ? kNoBand : job->sheetCursor->sheetRect;
    if (!PrnNextBand(job, &more, &band)) {
      ok = false;
      break;
    }
    if (!IsEmpty(band)) {
      job->bandsOfPage += 1;
      PrnDrawCells(job, &band, plate);
    }
  } while (more && PrnBandContinue(job));

  if (ok && !job->cancelled && (mode == PRN_MODE_PASS_THROUGH || mode == PRN_MODE_FILE)) {
    const bool lastPlate = !(job->outputFlags & OUT_SEPARATIONS) || plate == job->plateCount - 1;
    const bool last = Tiling(job) ? PrnIsLastTile(job) : isLastSheet != 0;
    if (!(last && lastPlate)) PsPrintf(job, "%s", kPageSeparator);
  }
  // A printer that does not band gets its new frame; the page's end then has nothing more to
  // send, so the sheet comes out once.
  if (rec && ok && !job->cancelled && !(job->deviceFlags & DEV_BANDS))
    Escape(rec->dc, NEWFRAME, 0, nullptr, nullptr);
  if (rec && saved) DevRestoreDC(rec, -1);
  return ok && !job->cancelled ? 1 : 0;
}

int PrnIsLastTile(const PrintJob* job) {
  if (!job->sheetCursor || !job->sheetCursor->isLast || !job->pageList || job->pageListCount <= 0)
    return 0;
  const int32_t last = job->pageListCount - 1;
  return job->tilePage == job->pageList[last] && job->tileColumn == PrnPageOccurrence(job, last);
}

int PrnDrawCells(PrintJob* job, const PrnRect*, int32_t plate) {
  PrintRequest* own = job->request;
  PrintRequest* temp = PrnRequestAlloc();
  if (!temp) return 1;
  if (own) PrnRequestCopy(temp, own);
  job->request = temp;
  temp->job = job;

  SheetLayout* L = job->sheetLayout;
  CellCursor* C = job->cellCursor;
  COutputDevice* chain = job->deviceChain;
  const int mode = PrnOutputMode(job);
  DevRecord* rec = mode == PRN_MODE_DRIVER && !Tiling(job) ? PrnPrinterRecord(job) : nullptr;
  const bool single = PrnJobIsSinglePage(job);
  SheetFit fit;

  while (!job->cancelled && PrnCellNext(L, C)) {
    if (rec) {
      SetSheetMapping(job, rec);
      if (job->outputFlags & OUT_MIRROR) PrnMirrorView(job, 0, 0, -100, 100);
    }
    if (C->page == IMPOSE_SHEET_MARKS || C->page == IMPOSE_BLOCK_MARKS) {
      if (single) C->rect = PrnSinglePageMarkRect(job, C->rect);
      if (C->page == IMPOSE_SHEET_MARKS) PrnPlateBarsPlace(job, &C->rect);
      CellState state;
      const bool fitted = job->markFlags & MARK_FIT_SHEET;
      if (fitted) {
        fit.Make(job);
        PushMap(chain, fit.source, fit.destination, &state);
      }
      if (C->page == IMPOSE_SHEET_MARKS) {
        PrnOutSheetMarks(job, plate);
      } else {
        PrnOutCropMarks(job);
        PrnOutPageNumber(job);
      }
      for (; state.maps > 0; --state.maps) RpPopViewMap(chain);
      continue;
    }
    // The page of the cell and the placement of its occurrence; a tile's cell shows a part of
    // the tiled page.
    const bool tile = Tiling(job);
    if (C->page < 0 || (!tile && (C->page >= job->pageListCount || !job->pageList))) continue;
    const int32_t c = tile ? job->tilePage : job->pageList[C->page];
    const int32_t n = tile ? job->tileColumn : PrnPageOccurrence(job, C->page);
    const int32_t index = PrnPageIndexOf(job, c);
    if (!job->pageRecs || index < 0 || index >= job->pageRecCount) continue;
    PrintPageRec& R = job->pageRecs[index];
    const PagePlacement* placement =
        R.placements && n >= 0 && n < R.placementCount ? &R.placements[n] : nullptr;
    const uint32_t flags = placement ? placement->flags : 0;
    const bool placed = placement && !RectIsZero(&placement->rect);
    PrnRect page = R.rect;
    job->placeRect = page;
    job->outputState->pageNumber = c;

    CellState state;
    PrnRect clip = {};
    PrnRect D = page;
    if (tile) {
      // The tile's step maps the sheet onto the tiled image, which the page fills.
      D = job->tileImage;
    } else if (single) {
      if (placed) {
        D = PrnPlacementToCentre(job, placement->rect);
      } else if (flags & PLACE_FIT) {
        const PrnRect& pr = job->printableRect;
        const int32_t hw = std::min(pr.right, -pr.left), hh = std::min(pr.top, -pr.bottom);
        D = {-hw, hh, hw, -hh};
        if (flags & PLACE_KEEP_PROPORTIONS) RectMatchAspect(&page, &D);
      } else if (flags & PLACE_CENTRE) {
        D = CentredOnPaper(page);
      }
      if (job->deviceFlags & DEV_CLIP_BLEED) {
        state.clip = true;
        clip = Grown(RectIsZero(&job->sheetRect) ? C->rect : job->sheetRect, job->bleed);
      }
    } else {
      const int32_t kind = job->layoutKind;
      if (kind == 3 || kind == 5 ||
          (kind == 4096 && own && (own->callerOptions & CALLER_GRID_CLIP))) {
        state.clip = true;
        clip = C->rect;
      } else if (job->deviceFlags & DEV_CLIP_BLEED) {
        state.clip = true;
        clip = Grown(C->rect, job->bleed);
      }
      if (flags & PLACE_FIT) {
        D = job->imageRect;
        if (flags & PLACE_KEEP_PROPORTIONS) RectMatchAspect(&page, &D);
      } else if (placed) {
        D = PrnPlacementToCentre(job, placement->rect);
      } else if (job->outputFlags & OUT_CENTRE) {
        D = CentredOnPaper(page);
      }
    }

    // The clip goes to the device before the mappings and comes back in the page's units.
    PointL corners[2] = {{clip.left, clip.top}, {clip.right, clip.bottom}};
    if (state.clip) RpMapPoints(chain, 2, corners, corners);
    if (single || tile) {
      // The PostScript file maps its pages itself.
      if (mode != PRN_MODE_FILE) PushMap(chain, page, D, &state);
    } else {
      PushMap(chain, job->imageRect, C->rect, &state);
      PushMap(chain, page, D, &state);
    }
    if (job->markFlags & MARK_FIT_SHEET) {
      fit.Make(job);
      PushMap(chain, fit.source, fit.destination, &state);
    }
    if (state.clip) {
      RpUnmapPoints(chain, 2, corners, corners);
      ClipShape shape = {};
      shape.state = CLIP_RECT;
      shape.left = std::min(corners[0].x, corners[1].x);
      shape.right = std::max(corners[0].x, corners[1].x);
      shape.top = std::max(corners[0].y, corners[1].y);
      shape.bottom = std::min(corners[0].y, corners[1].y);
      RpPushClip(chain, &shape, CLIP_MODE_INTERSECT);
    }

    if (job->drawPage)
      job->drawPage(chain, chain, c, (job->outputFlags & OUT_DEVICE_OPTION) ? 1 : 0, temp);

    // Everything pushed for the cell comes off again, in every output mode.
    if (state.clip) RpPopClip(chain);
    for (; state.maps > 0; --state.maps) RpPopViewMap(chain);
  }

  job->request = own;
  temp->job = nullptr;
  PrnRequestFree(temp);
  return 1;
}
