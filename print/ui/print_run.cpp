/*
 * Takes a print request from the dialog to the finished document. PrnRunDialog works on a clone of
 * the request's job, goes back and forth between dialog and preview, and copies the clone back
 * when the user prints. PrnRun then begins the job unless its flags say that is done, prepares the
 * layout, opens the document and calls PrnPrintSheets. That creates the output chain, keeps it in
 * job->deviceChain while it prints, and walks down through sheets, plates and tiles. PrnJobBegin
 * and PrnJobEnd enclose a run; DEV_BEGUN marks a job that is already set up, so that it is not
 * begun twice.
 */
#include "print/ui/print_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "color/cms_context.h"
#include "color/filter.h"
#include "foundation/memory/mem_block.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/ui_startup.h"
#include "platform/base/paths.h"
#include "platform/print/dev_mode.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "print/font_list.h"
#include "print/layout_grid.h"
#include "print/output/output_steps.h"
#include "print/output/sheet_draw.h"
#include "print/page_list.h"
#include "print/page_table.h"
#include "print/plate_list.h"
#include "print/postscript/ps_plate_names.h"
#include "print/postscript/ps_prepass.h"
#include "print/postscript/ps_limit_check.h"
#include "print/postscript/ps_target.h"
#include "print/preview/tile_layout.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/print_style.h"
#include "print/printer_caps.h"
#include "print/printer_list.h"
#include "print/sheet_layout.h"
#include "print/targets/print_targets.h"
#include "print/ui/duplex_print.h"
#include "print/ui/print_dialog.h"
#include "print/ui/job_summary_output.h"
#include "print/ui/print_output_file.h"
#include "print/ui/print_progress.h"
#include "print/ui/ps_warning_dlg.h"
#include "render/rp_calls.h"
#include "ui/controls/item_list.h"

namespace {

inline constexpr UINT PRN_STR_TURN_PAPER = 12291;
constexpr int32_t kSheetEndCode = 9999;
constexpr int32_t kBleed = 31750;

// While this is null, a preview answer ends the dialog in PrnRunDialog and nothing is printed.
PrnPreviewRunner g_previewRunner = nullptr;


bool Separations(const PrintJob* job) { return job->outputFlags & OUT_SEPARATIONS; }

bool PreviewRunning(const PrintJob* job) { return job->markFlags & MARK_PREVIEW_RUNNING; }

// The caller's custom grid prints as one page a cell repeated over the sheet.
void CustomLayoutRule(PrintJob* job, const PrintRequest* request) {
  // Kind 8 is turned into kind 1 with DEV_CUSTOM_GRID, and rows, columns, margins and gaps come
  // from the request. Another kind clears the flag, so that a custom grid of an earlier run does
  // not linger. This must come before BuiltInGrid, which looks the grid up by layoutKind.
  if (job->layoutKind == 8) {
    job->layoutKind = 1;
    job->deviceFlags |= DEV_CUSTOM_GRID;
    PrnApplyCustomLayout(job, &request->customLayout);
  } else {
    job->deviceFlags &= ~DEV_CUSTOM_GRID;
  }
}

// A custom grid of kind 4096 keeps the cells the job holds.
void BuiltInGrid(PrintJob* job) {
  if (job->layoutKind != 4096) LayoutGridBuiltIn(&job->gridRecord, job->layoutKind);
}

// Paint messages first, so that the windows behind the dialog are drawn before printing.
void PumpPaint() {
  MSG msg;
  // The filter leaves queued clicks and keys for later. A paint message goes away when its window
  // has painted, so it is the dispatch that brings the loop to its end.
  while (PeekMessageA(&msg, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE)) {
    if (!PeekMessageA(&msg, 0, WM_PAINT, WM_PAINT, PM_REMOVE)) break;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}


// The layout goes first, while the records that PrnJobEnd frees are still there.
void EndRun(PrintJob* job) {
  PrnReleaseLayout(job);
  PrnJobEnd(job);
}

// The sheet drawn for one plate of a begun page; a tiling job draws it as the sheet's tile.
int DrawPlate(PrintJob* job, int32_t plate) {
  const bool tiling = job->outputFlags & OUT_TILING;
  // In a tiling job a tile is a sheet of the layout, so the current sheet's number is the tile's
  // number.
  const int32_t tile = job->sheetLayout ? job->sheetLayout->currentSheet : 0;
  if (tiling && !PrnTileBegin(job, tile, nullptr)) return 0;
  int ok = PrnDrawSheet(job, plate, job->sheetCursor->isLast);
  // PrnTileEnd stands first in the test so that a tile once begun is also ended when drawing it
  // failed; a failure of either gives 0.
  if (tiling) ok = PrnTileEnd(job, tile) && ok;
  return ok;
}

// The sheets of one page's tiles, one tile a sheet.
int PrintTilesOfPage(PrintJob* job) {
  ImposeParams params;
  PrnImposeParamsFromJob(&params, job);
  PrnImposeKindFromLayout(&params, job->layoutKind, job->rows, job->columns);
  // Set after the two calls that fill the parameters, so that the tile count stands: 6 tiles make
  // a layout of 6 sheets. The cleared cursor then starts at the first.
  params.count = job->tileCount;
  if (!PrnSheetLayoutBuild(job->sheetLayout, &params)) return 0;
  *job->sheetCursor = {};
  int result = 1;
  while (result && PrnSheetNext(job->sheetLayout, job->sheetCursor)) result = PrnPrintSheet(job);
  return result;
}

}  // namespace

// Columns and rows are plain counts; margins and gaps are scaled. The factor is a whole number, so
// PRN_UNITS_PER_INCH has to be a multiple of 1000, or the remainder would be lost from each
// length.
void PrnApplyCustomLayout(PrintJob* job, const CustomLayoutRec* layout) {
  // Thousandths of an inch into job units.
  constexpr int32_t kUnits = PRN_UNITS_PER_INCH / 1000;
  job->columns = layout->columns;
  job->rows = layout->rows;
  job->marginLeft = layout->marginLeft * kUnits;
  job->marginTop = layout->marginTop * kUnits;
  job->marginRight = layout->marginRight * kUnits;
  job->marginBottom = layout->marginBottom * kUnits;
  job->gapX = layout->gapX * kUnits;
  job->gapY = layout->gapY * kUnits;
}

// Sets up what one run needs: registrations, new records, the colour table and the starting flags.
// A failure after the start of the user interface goes through PrnJobEnd in here, so a caller that
// gets 0 must not end the job again.
int PrnJobBegin(PrintJob* job) {
  if (!UiStartup()) return 0;
  ItemListRegister();
  PsRegisterTarget();
  PsSetWarningDialog(PrnPsWarningRun);
  PsPrepassRegister();
  PrnPrintTargetsRegister();
  if (!job->printerText[0]) PrnJobSetDefaults(job);
  PrintRequest* request = job->request;

  // The records of the run, each new.
  PrnJobFreeRunRecords(job);
  // From here on a failure clears ok but does not return. The colour table below is still read
  // into savedAltProfile, which PrnJobEnd needs when it puts the old choice back.
  bool ok = PrnOutputStateCreate(job) != 0;
  if (ok && request && request->fontUsage)
    PrnSetBits(&job->colorFlags, COLOR_FONTS_FROM_REQUEST, PrnFontListFromRequest(job) != 0);
  if (ok) {
    job->dialogState = static_cast<PrintUiState*>(MemCalloc(1, sizeof(PrintUiState)));
    job->sheetLayout = PrnSheetLayoutAlloc();
    job->sheetCursor = static_cast<SheetCursor*>(MemCalloc(1, sizeof(SheetCursor)));
    job->cellCursor = static_cast<CellCursor*>(MemCalloc(1, sizeof(CellCursor)));
    ok = job->dialogState && job->sheetLayout && job->sheetCursor && job->cellCursor;
  }
  // A unit the request names is taken when it is allowed, otherwise the stored setting decides.
  if (ok) job->dialogState->unitCode = uint8_t(request && PrnUnitAllowed(request->unitCode)
                                                   ? request->unitCode
                                                   : PrnGetIntSetting(PRN_SET_UNIT, 1));
  job->bleed = kBleed;

  // The colour context's printer table: a PostScript file chooses it; the choice before the
  // job is given back when it ends (read by setting it and putting it back).
  if (PrnOutputMode(job) == PRN_MODE_FILE) {
    // Either the request's bit or the setting is enough to choose the alternate table.
    const bool alternate = (request && (request->colorOptions & (1u << 2))) ||
                           PrnGetIntSetting(PRN_SET_ALT_PROFILE, 1) != 0;
    job->savedAltProfile = CmsSetAltProfile(job->colorContext, alternate ? 1 : 0);
  } else {
    job->savedAltProfile = CmsSetAltProfile(job->colorContext, 0);
    CmsSetAltProfile(job->colorContext, job->savedAltProfile);
  }

  // A range field of 0 with OUT_DIALOG is what the dialog writes for the whole document, so a new
  // run starts from that and not from the last range.
  job->outputFlags &= ~OUT_RANGE_MASK;
  job->outputFlags |= OUT_DIALOG;
  if (PrnOutputMode(job) != PRN_MODE_FILE) job->outputFlags &= ~OUT_DEVICE_OPTION;
  job->cancelled = 0;
  job->scaleX = job->scaleY = 100.0;
  if (request && request->interactive) job->copies = 1;

  if (ok) ok = PrnPageTableAlloc(job) != 0;
  // Documents printed together count from 0, as the rows of the dialog's file list do.
  if (ok && request && (request->callerOptions & CALLER_DOCUMENTS)) job->firstPage = 0;
  if (ok) ok = (job->optionBlock = JobOptionBlockCreate()) && ProgressTextsCreate(job);
  if (!ok) {
    PrnJobEnd(job);
    return 0;
  }

  job->outputFlags &= ~(OUT_KEEP_SCREENS | OUT_PROCESS_PLATES);
  job->markFlags &= ~(MARK_SIX_COLOUR | (1u << 1));
  CmsSetOutputMode(job->colorContext, 0);
  job->singlePlate = 100;
  // 11 in this field stands for no filter: PrnPrintPlates then prints the plates without comparing
  // them with singlePlate.
  job->deviceFlags = (job->deviceFlags & ~DEV_PLATE_FILTER_MASK) | (11u << DEV_PLATE_FILTER_SHIFT);
  job->deviceFlags &= ~(1u << 23);
  // Tells the dialog that this is its first showing in the run; PrnRunDialog takes the mark away
  // before it opens a preview.
  job->markFlags |= MARK_PREVIEW_26;
  job->markFlags &= ~MARK_PREVIEW_27;
  if (request && (request->callerOptions & CALLER_OPTION_8)) job->outputFlags |= OUT_FIT;
  return 1;
}

// The counterpart of PrnJobBegin, to be called once for a job that began, since it unregisters the
// list control and shuts the user interface down again. With DEV_BEGUN cleared the next PrnRun
// sets the job up anew, and layout kind 1 on both job and request keeps this run's layout out of
// it.
int PrnJobEnd(PrintJob* job) {
  PrnJobFreeRunRecords(job);
  job->layoutKind = 1;
  if (job->request) job->request->layoutKind = 1;
  job->deviceFlags &= ~DEV_BEGUN;
  MemFree(job->pageRangeText);
  job->pageRangeText = nullptr;
  ItemListUnregister();
  CmsSetAltProfile(job->colorContext, job->savedAltProfile);
  UiShutdown();
  return 1;
}

// Returns a begun clone that the caller must free, or null. The dialog changes the clone, so what
// the user sets there does not reach the request's job until PrnRunDialog copies it.
PrintJob* PrnPrepareJob(PrintRequest* request) {
  if (!PrnPrinterExists()) {
    ReportMessageBox(request->ownerWindow, ResLoadString(PRN_STR_NO_PRINTER),
                     request->titleText ? request->titleText : "", MB_OK);
    return nullptr;
  }
  PrnRequestToJob(request->job, request);
  PrintJob* working = PrnJobClone(request->job);
  if (!working) return nullptr;
  CustomLayoutRule(working, request);
  BuiltInGrid(working);
  // PrnJobBegin has already ended the job when it answers 0, so the clone is freed without
  // PrnJobEnd.
  if (!PrnJobBegin(working)) {
    PrnJobFree(working);
    return nullptr;
  }
  request->job->cancelled = 0;
  PrnCheckOrientation(working);
  PrintStyleLoadInitial(working);
  PrnDriverExtQueryCaps(working);
  if (request->callerOptions & CALLER_OPTION_8) working->outputFlags |= OUT_FIT;
  // PrnRun looks at this flag and leaves out its own setup for a job that carries it.
  working->deviceFlags |= DEV_BEGUN;
  return working;
}

void PrnSetPreviewRunner(PrnPreviewRunner runner) { g_previewRunner = runner; }

PrnPreviewRunner PrnGetPreviewRunner() { return g_previewRunner; }

// Gives 1 when the job is to be printed, and then leaves it begun in request->job for PrnRun,
// which ends it.
int32_t PrnRunDialog(PrintRequest* request) {
  PrintJob* working = PrnPrepareJob(request);
  if (!working) return 0;
  INT_PTR result;
  bool previewed = false;
  for (;;) {
    working->markFlags &= ~MARK_PREVIEW_27;
    result = PrnPrintDialogRun(working, request->ownerWindow);
    if (result != PRN_DIALOG_PREVIEW || !g_previewRunner) break;
    // The preview works on the dialog's job; what the user set there is the request's job's
    // from now on, even when the dialog is cancelled later. Print there prints it as the
    // dialog's Print does, once the print file is named.
    working->markFlags &= ~MARK_PREVIEW_26;
    const int32_t answer = g_previewRunner(request, working);
    PrnJobToRequest(request, working);
    PrnJobCopy(request->job, working);
    previewed = true;
    // Another answer, or no file name given, goes round the loop and shows the dialog again with
    // what the preview left on the job.
    if (answer == 1 && PrnAskOutputFile(request->ownerWindow, working, 1)) {
      result = PRN_DIALOG_PRINT;
      break;
    }
  }
  if (result == PRN_DIALOG_PRINT) {
    // The closed dialog leaves uncovered windows behind, and printing may keep this thread busy
    // before it gets back to its message loop.
    PumpPaint();
    PrnJobToRequest(request, working);
    PrnJobCopy(request->job, working);
  } else {
    // After a preview the request's job holds the run the working job began.
    EndRun(previewed ? request->job : working);
  }
  PrnJobFree(working);
  return result == PRN_DIALOG_PRINT ? 1 : 0;
}

int32_t PrnRun(PrintRequest* request) {
  PrintJob* job = request->job;
  PrnSetBits(&job->outputFlags, OUT_ASK_ROTATE, request->interactive != 0);
  if (request->pageRangeGiven && request->pageCount > 0) {
    // Page numbers run on from firstPage for pageCount entries: first page 3 and a count of 4 give
    // 3, 4, 5, 6. The job's range and list are replaced together and not before the memory is
    // there, so a failed allocation leaves both as they were.
    int32_t* list = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * size_t(request->pageCount)));
    if (list) {
      job->firstPage = request->firstPage;
      job->lastPage = request->lastPage;
      job->pageListCount = request->pageCount;
      for (int32_t i = 0; i < job->pageListCount; ++i) list[i] = job->firstPage + i;
      MemFree(job->pageList);
      job->pageList = list;
    }
    if (request->outputName && request->outputName[0])
      PathCopy(job->outputName, PRN_PATH_BYTES, request->outputName);
  }
  // A job from the dialog is already begun, and one kept open or shown in a running preview
  // belongs to a longer run, so neither is set up again.
  if (!(job->deviceFlags & (DEV_KEEP_OPEN | DEV_BEGUN)) && !PreviewRunning(job)) {
    PrnRequestToJob(job, request);
    CustomLayoutRule(job, request);
    BuiltInGrid(job);
    // A job that cannot begin prints nothing.
    if (!PrnJobBegin(job)) return 0;
    PrnCheckOrientation(job);
    PrnJobBuildPageList(job);
    job->deviceFlags |= DEV_BEGUN;
  }
  job->cancelled = 0;
  PrnPrepareLayout(job, 0, request->ownerWindow, 0);
  int printed = 0;

  // A refusal here skips printing and the message about it, but still reaches the end of the run
  // below.
  if (PrnConfirmSpotPlates(job)) {
    PrnPlateListEnableSelected(job);
    if (!request->interactive) job->plateCount = PrnPlatesByColorMode(job);
    job->outputState->flags &= ~OUTPUT_PREVIEW_ONLY;
    // Cleared before PrnProgressCreate, which refuses when a window is already up.
    job->outputState->progressWindow = 0;
    // Output to a file gets the window even when the request did not ask for one.
    const bool progress = request->showProgress || request->forceProgress ||
                          PrnOutputMode(job) == PRN_MODE_FILE;
    if (progress) PrnProgressCreate(request->ownerWindow, job);
    job->outputState->pageNumber = job->firstPage;
    if (PrnDocBegin(request->ownerWindow, job)) {
      const int sheets = PrnPrintSheets(job);
      // PrnDocEnd is called first, so the document is closed after failed sheets too. Printed
      // means closed, all sheets done and not cancelled.
      printed = PrnDocEnd(job) && sheets && !job->cancelled;
      if (job->markFlags & MARK_SUMMARY) PrnJobSummaryOutput(job);
    }
    if (request->showProgress || request->forceProgress) PrnProgressUpdate(job, 100);
    if (progress) PrnProgressDestroy(job);
    // Someone who cancelled knows why nothing came out, so the message is kept for other failures.
    if (!printed && !job->cancelled && PrnOutputMode(job) != PRN_MODE_NONE)
      PrnReportNotPrinted(request, job->deviceName, job->title);
  }

  // DEV_BEGUN is not tested here, so a job the dialog began is ended as well as one begun above.
  if (!(job->deviceFlags & DEV_KEEP_OPEN) && !PreviewRunning(job)) EndRun(job);
  return printed;
}

int PrnPrintSheets(PrintJob* job) {
  // Lives on the stack until the function returns, so the chain made from its address is destroyed
  // before it goes.
  PrintTargetPair printer = {job, reinterpret_cast<GdiTargetData*>(job->targetData)};
  COutputDevice* chain = PrnOutputMode(job) == PRN_MODE_DRIVER
                             ? RpCreate(PRN_TARGET_PRINTER, &printer)
                             : RpCreate(PS_TARGET_TYPE, job);
  if (!chain) return 0;
  job->deviceChain = chain;
  ClrFilter* filter = PrnPushColorFilter(job, chain, 0);

  int result = 1;
  if (job->outputFlags & OUT_TILING) {
    // Tiling is tested first and builds its own layout for each page. A job kept open prints the
    // one sheet it stands on; other jobs go through the sheets of a new layout.
    result = PrnPrintTiled(job);
  } else if (job->deviceFlags & DEV_KEEP_OPEN) {
    // One sheet is all this call prints, so it is also the last.
    job->sheetCursor->isLast = 1;
    result = PrnPrintSheet(job);
  } else if (PrnLayoutBuild(job)) {
    // Two-sided layouts on a printer that does not duplex print their sides in the layout's
    // order, fronts first, unless the user prints them in two passes.
    if (!PrnPrintSheetsTwoPass(job, &result))
      while (result && PrnSheetNext(job->sheetLayout, job->sheetCursor))
        result = PrnPrintSheet(job);
  } else {
    result = 0;
  }

  // The filter comes off while the chain still exists, and deviceChain is cleared so that nothing
  // finds the destroyed chain through the job.
  PrnPopColorFilter(job, chain, filter);
  RpDestroy(chain);
  job->deviceChain = nullptr;
  // DrawPlate reads this as the tile number, so it goes back to 0 for the next run.
  if (job->sheetLayout) job->sheetLayout->currentSheet = 0;
  return result;
}

// Once the sheet has begun, PrnSheetEnd is called whatever happened to its pages, and its answer
// is the result.
int PrnPrintSheet(PrintJob* job) {
  if (!PrnSheetBegin(job)) return 0;
  if (Separations(job)) {
    // The plates are chosen anew for the sheet before PrnPrintPlates counts through them.
    PrnPlateSelectForSheet(job);
    PrnPrintPlates(job);
  } else if (PrnPageBegin(job, 0)) {
    DrawPlate(job, 0);
    PrnPageEnd(job);
  }
  return PrnSheetEnd(job, kSheetEndCode);
}

int PrnPrintPlates(PrintJob* job) {
  // The filter applies to a job that is kept open and has a value other than 11 in the filter
  // field.
  const bool filtered = (job->deviceFlags & DEV_KEEP_OPEN) &&
                        ((job->deviceFlags & DEV_PLATE_FILTER_MASK) >> DEV_PLATE_FILTER_SHIFT) != 11;
  const auto* plates = static_cast<const PlateListData*>(job->outputState->plateData);
  int ok = 1;
  for (int32_t i = 0; i < job->plateCount && ok; ++i) {
    if (filtered) {
      int index = -1;
      // i is first turned into an index in the plate list, and that index is compared. With
      // singlePlate 2, a round whose index comes out as 2 prints; the others go by without
      // beginning a page.
      if (!plates || !PrnPlateNthPrintableIndex(i, plates, &index) || index != job->singlePlate)
        continue;
    }
    if (!PrnPageBegin(job, i)) break;
    ok = DrawPlate(job, i);
    // The page is ended before ok is looked at, so a failed drawing does not leave it open.
    ok = PrnPageEnd(job) && ok;
  }
  return ok;
}

int PrnPrintTiled(PrintJob* job) {
  if (!job->pageList || !job->sheetLayout || !job->sheetCursor) return 0;
  // Each page's tiles add to the progress of the whole job.
  const int32_t total = job->progressTexts ? job->progressTexts->totalUnits : 0;
  int result = 1;
  for (int32_t i = 0; i < job->pageListCount && result && !job->cancelled; ++i) {
    job->tilePage = job->pageList[i];
    // PrnTileCellRect uses this number as the index into the page's placements.
    job->tileColumn = PrnPageOccurrence(job, i);
    // Lays out the tiles of this page, so it has to run before PrintTilesOfPage reads the tile
    // count.
    PrnTileCellRect(job, job->tilePage);
    // Back to the total from before the loop, so that the page's tiles are not counted on top of
    // those of the page before.
    if (job->progressTexts) job->progressTexts->totalUnits = total;
    PrnProgressTotalTiles(job);
    result = PrintTilesOfPage(job);
  }
  return result;
}

int PrnTileCellRect(PrintJob* job, int32_t page) {
  const int32_t column = job->tileColumn;
  PrintPageRec* rec =
      job->pageRecs && job->pageRecCount > 0 ? &job->pageRecs[PrnPageIndexOf(job, page)] : nullptr;
  // Happens once: the flag is cleared inside, so later calls keep the placements they find. A
  // column beyond the page's placements leaves both flag and rectangle alone.
  if ((job->deviceFlags & DEV_REBUILD_CELLS) && rec && rec->placements && column >= 0 &&
      column < rec->placementCount) {
    PrnRect& p = rec->placements[column].rect;
    // Moves the placement to the printable corner and keeps its size: left 500 and right 1500 with
    // an offset of 100 become 100 and 1100. The new values are worked out from the old rectangle
    // before it is overwritten.
    p = {job->printableOffsetX, job->printableOffsetY, job->printableOffsetX + (p.right - p.left),
         job->printableOffsetY + (p.bottom - p.top)};
    job->deviceFlags &= ~DEV_REBUILD_CELLS;
  }
  job->placeRect = job->tileImage = PrnPagePlacedRect(job, page, column);
  // The first tile shows the image's top left corner the tiles' inset in from the printable
  // area's: the printer's tile mapping puts it there, a PostScript tile starts from the
  // printable corner and moves by the inset and the tile steps.
  if (PrnOutputMode(job) != PRN_MODE_DRIVER) {
    // Measured from the middle of the paper with y growing upwards. For paper 8000 wide and 10000
    // high with offsets 200 and 300, left is 200 - 4000 = -3800 and top is 5000 - 300 = 4700; an
    // image of 1000 by 600 then ends at right -2800 and bottom 4100.
    const int32_t left = job->printableOffsetX - job->paperWidth / 2;
    const int32_t top = job->paperHeight / 2 - job->printableOffsetY;
    const PrnRect& r = job->placeRect;
    job->tileImage = {left, top, left + std::abs(r.right - r.left), top - std::abs(r.top - r.bottom)};
  }
  return PrnTileLayout(job, 1.0, page, column);
}

void PrnCheckOrientation(PrintJob* job) {
  // A job that has not read its printer yet has no paper and no device mode to turn: the
  // printer's own come first, so that the answer turns the paper the job prints on.
  if (!job->deviceMode && PrnOutputMode(job) != PRN_MODE_FILE) PrnReadPrinterCaps(job, 0);
  if (!PrnJobIsSinglePage(job) || PrnOutputMode(job) == PRN_MODE_FILE) return;
  // Turning is the default; it is taken back when the user is asked and says no.
  job->outputFlags |= OUT_ROTATE_TO_IMAGE;
  // 64 bits, because the difference of two 32-bit edges, doubled or tripled below, may not fit in
  // 32.
  int64_t width = int64_t(job->imageRect.right) - job->imageRect.left;
  int64_t height = int64_t(job->imageRect.top) - job->imageRect.bottom;
  if (width < 0) width = -width;
  if (height < 0) height = -height;
  // The shape compared is that of the whole layout: kinds 2 and 3 double the width, 7 triples it
  // and 4 doubles the height. An image of 2000 by 3000 is tall alone, but in kind 2 it makes 4000
  // by 3000 and asks for wide paper.
  if (job->layoutKind == 2 || job->layoutKind == 3) width *= 2;
  if (job->layoutKind == 7) width *= 3;
  if (job->layoutKind == 4) height *= 2;
  if (width == height) return;
  // Square paper counts as wide here, while square content has already returned above.
  const bool paperTall = job->paperHeight > job->paperWidth;
  const bool contentTall = height > width;
  if (paperTall == contentTall) return;

  PrintRequest* request = job->request;
  // The question needs the setting, a request that shows progress and OUT_ASK_ROTATE, which PrnRun
  // sets for interactive requests. Without it the paper is turned unasked.
  if (PrnGetIntSetting(PRN_SET_ASK_ROTATE, 1) != 0 && request && request->showProgress &&
      (job->outputFlags & OUT_ASK_ROTATE)) {
    if (ReportMessageBox(GetActiveWindow(), ResLoadString(PRN_STR_TURN_PAPER), job->title,
                         MB_YESNO | MB_ICONQUESTION) == IDNO)
      job->outputFlags &= ~OUT_ROTATE_TO_IMAGE;
  }
  // The block has to be large enough for a DEVMODEA before its fields are touched.
  if (!(job->outputFlags & OUT_ROTATE_TO_IMAGE) || !job->deviceMode ||
      MemBlockSize(job->deviceMode) < sizeof(DEVMODEA))
    return;
  auto* dm = static_cast<DEVMODEA*>(MemBlockLock(job->deviceMode));
  if (!dm) return;
  const SHORT wanted = contentTall ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
  // An orientation that is not marked as valid in dmFields counts as different, whatever the field
  // holds. When nothing changes, the printer is not read again.
  const bool change = !(dm->dmFields & DM_ORIENTATION) || dm->dmOrientation != wanted;
  if (change) {
    dm->dmOrientation = wanted;
    dm->dmFields |= DM_ORIENTATION;
  }
  MemBlockUnlock(job->deviceMode);
  // The job's paper sizes belong to the old orientation, so the capabilities are read again once
  // the block is unlocked.
  if (change) PrnReadPrinterCaps(job, 1);
}

// At most one filter is pushed, the first that applies: all black, then grey, then the negative,
// which is for the printer target alone. The caller hands the result to PrnPopColorFilter before
// it destroys the chain.
ClrFilter* PrnPushColorFilter(PrintJob* job, COutputDevice* chain, int forceGrey) {
  int kind;
  int amount = 0;
  if (job->colorFlags & COLOR_ALL_BLACK) {
    kind = CLR_FILTER_BRIGHTEN;
    amount = -1000;
  } else if ((job->colorFlags & COLOR_GREY) || forceGrey) {
    kind = CLR_FILTER_MONOCHROME;
  } else if ((job->outputFlags & OUT_NEGATIVE) && RpGetTargetType(chain) == PRN_TARGET_PRINTER) {
    kind = CLR_FILTER_INVERT;
  } else {
    return nullptr;
  }
  ColorRec black = {};
  black.model = CLR_GRAY;
  ClrFilter* filter = ClrFilterCreate(&black, amount, kind);
  // A filter that cannot be made gives null, the same as none wanted, and the job prints
  // unfiltered.
  if (filter) RpPushColorFilter(chain, filter);
  return filter;
}

// Taken off the chain before it is freed, so that the chain does not hold a freed filter. A null
// filter means nothing was pushed, and the chain's other filters stay.
void PrnPopColorFilter(PrintJob*, COutputDevice* chain, ClrFilter* filter) {
  if (!chain || !filter) return;
  RpPopColorFilter(chain);
  ClrFilterFree(filter);
}

// The dialog leaves the job begun and copied into the request, so PrnRun goes on from there; a
// cancelled dialog has already ended its run.
int32_t PrnRunWithDialog(PrintRequest* request) {
  return PrnRunDialog(request) ? PrnRun(request) : 0;
}

int32_t PrnRunDirect(PrintRequest* request) { return PrnRun(request); }

void PrnPreparePage(PrintRequest* request) {
  if (request && request->job) request->job->placeRect = request->imageRect;
}

int PrnPlainDrawAllowed(const PrintRequest* request) { return PrnRequestIsComposite(request); }

void PrnReportNotPrinted(const PrintRequest* request, const char* printer, const char* caption) {
  // A request that is not interactive gets no message box and learns of the failure from PrnRun's
  // result.
  if (!request || !request->interactive) return;
  char text[512];
  // The resource text is used as the format, so it may take one string, the printer's name, and no
  // other argument. Longer text is cut at the buffer's end.
  std::snprintf(text, sizeof text, ResLoadString(PRN_STR_NOT_PRINTED), printer ? printer : "");
  ReportMessageBox(request->ownerWindow, text, caption, MB_OK | MB_ICONEXCLAMATION);
}
