/*
 * Builds the list of views the preview can show, one item for each shown plate of each sheet side,
 * and answers lookups on it. Fill walks a copy of the job's sheet layout, gathers the pages of
 * each side and passes the candidate plates to AddPlateEntry, which counts those that print and
 * adds those to be shown. The navigation list takes its plate choice from the job, and the
 * auxiliary list fills only for separations. The list owns its items.
 */
#include "print/preview/preview_items.h"

#include "foundation/memory/mem_block.h"
#include "print/page_table.h"
#include "print/plate_list.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"

namespace {

// The job's plate list, locked; null when it has none. Unlock with UnlockPlates.
PlateListData* LockPlates(const PrintJob* job) {
  MemBlock* block = job->outputState ? job->outputState->plateList : nullptr;
  return block ? static_cast<PlateListData*>(MemBlockLock(block)) : nullptr;
}

// Call only after LockPlates returned a list, because outputState is used here without a check.
void UnlockPlates(const PrintJob* job) { MemBlockUnlock(job->outputState->plateList); }

// Whether any of the pages uses the plate that prints: its colour usage names the plate's
// colour, or the job prints every plate.
bool AnyPageUsesPlate(const PrintJob* job, const CArray<int32_t, int32_t>& pages,
                      const PlateListData* plates, int32_t number) {
  const PlateRec& plate = plates->entries[number];
  if (!(plate.flags & PLATE_PRINT) || !job->pageRecs || job->pageRecCount <= 0) return false;
  for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
    const PrintPageRec& rec = job->pageRecs[PrnPageIndexOf(job, pages[i])];
    // Tested before OUT_EVERY_PLATE, so a page without a plate list does not make a plate print
    // even then.
    if (!rec.plateList) continue;
    if (job->outputFlags & OUT_EVERY_PLATE) return true;
    const auto* usage = static_cast<const PlateListData*>(MemBlockLock(rec.plateList));
    if (!usage) continue;
    const bool uses = PrnPageUsesPlate(job, usage, plates, &plate.color, number);
    // Unlocked before the result is acted on, so the early return leaves no lock behind.
    MemBlockUnlock(rec.plateList);
    if (uses) return true;
  }
  return false;
}

}  // namespace

void CPreviewItemList::Attach(CPrintPreview* owner, PrintJob* shown) {
  preview = owner;
  job = shown;
  Fill();
}

void CPreviewItemList::Clear() {
  // Items are deleted here, so pointers taken from the list are invalid after a Clear or a new
  // Fill.
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) delete Item(i);
  RemoveAll();
}

void CPreviewItemList::Fill() {
  Clear();
  sheetPlateCounts.RemoveAll();
  if (!job || !job->sheetLayout) return;
  // PrnSheetNext advances the layout it is given; walking a copy leaves the job's own current
  // sheet where it is.
  SheetLayout* walk = PrnSheetLayoutAlloc();
  if (!walk) return;
  if (!PrnSheetLayoutCopy(walk, job->sheetLayout)) {
    PrnSheetLayoutFree(walk);
    return;
  }
  // From before the first sheet side, each side once whatever the copies.
  walk->currentSheet = -1;
  walk->side = 0;
  walk->copyIndex = 0;
  walk->copies = 1;
  SheetCursor sheetCursor = {};
  while (PrnSheetNext(walk, &sheetCursor)) {
    const int32_t sheet = sheetCursor.sheet, side = walk->side;
    int32_t count = 0;
    CArray<int32_t, int32_t> pages;
    CellCursor cell = {};
    while (PrnCellNext(walk, &cell))
      if (cell.page >= 0 && job->pageList && cell.page < job->pageListCount)
        pages.Add(job->pageList[cell.page]);

    if (CurrentPlateMode() == PVI_COMPOSITE && !ShowsAllPlates()) {
      AddPlateEntry(sheet, side, CurrentPlateNumber(), PVI_COMPOSITE, &count, pages);
    } else if (PlateListData* plates = LockPlates(job)) {
      const int32_t plateCount = int32_t(plates->count);
      // Only the count is needed here; AddPlateEntry takes its own lock for each plate.
      UnlockPlates(job);
      if (job->markFlags & MARK_SIX_COLOUR) {
        for (int32_t k = PLATE_FIRST_INK; k < PLATE_FIRST_SPOT; ++k)
          AddPlateEntry(sheet, side, k, k, &count, pages);
      } else {
        // OUT_PROCESS_PLATES gives cyan to black and no spots, even when DEV_SPOT_PLATES_ONLY is
        // set too. With the latter alone only spots are tried, and with neither flag both groups
        // are.
        const bool process = job->outputFlags & OUT_PROCESS_PLATES;
        if (process || !(job->deviceFlags & DEV_SPOT_PLATES_ONLY))
          for (int32_t k = PLATE_CYAN; k <= PLATE_BLACK; ++k)
            AddPlateEntry(sheet, side, k, k, &count, pages);
        if (!process)
          for (int32_t k = PLATE_FIRST_SPOT; k < plateCount; ++k)
            AddPlateEntry(sheet, side, k, PVI_SPOT_PLATE, &count, pages);
      }
    }
    // One count for each sheet side.
    if (sheet >= 0) sheetPlateCounts.SetAtGrow(INT_PTR(sheet) * 2 + side, count);
  }
  PrnSheetLayoutFree(walk);
}

void CPreviewItemList::AddPlateEntry(int32_t sheet, int32_t side, int32_t number, int32_t mode,
                                     int32_t* count, const CArray<int32_t, int32_t>& pages) {
  bool prints = mode == PVI_COMPOSITE;
  if (!prints) {
    PlateListData* plates = LockPlates(job);
    if (!plates) return;
    // The range check must come first, as AnyPageUsesPlate indexes the entries without one.
    prints = number >= 0 && uint32_t(number) < plates->count &&
             AnyPageUsesPlate(job, pages, plates, number);
    UnlockPlates(job);
  }
  const bool shown =
      mode == PVI_COMPOSITE ||
      (prints && (ShowsAllPlates() || (number == CurrentPlateNumber() && mode == CurrentPlateMode())));
  if (shown) {
    auto* item = new CPreviewItem;
    item->sheet = sheet;
    item->side = side;
    item->plateMode = mode;
    item->plateNumber = number;
    item->ordinal = *count;
    item->preview = preview;
    item->pages.Append(pages);
    Add(item);
  }
  // Counts printing plates whether shown or not, so ordinal is the place among all that print. If
  // cyan, yellow and black print and only black is shown, its ordinal is 2 and the side's count 3.
  if (prints) *count += 1;
}

INT_PTR CPreviewItemList::Find(int32_t sheet, int32_t plateNumber, int32_t side) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CPreviewItem* e = Item(i);
    if (e->sheet == sheet && e->plateNumber == plateNumber && e->side == side) return i;
  }
  return -1;
}

INT_PTR CPreviewItemList::FindNearest(int32_t sheet, int32_t plateNumber, int32_t side) const {
  if (GetSize() == 0) return -1;
  const INT_PTR exact = Find(sheet, plateNumber, side);
  if (exact >= 0) return exact;
  // Without an exact match the first item is the fallback, unless all plates are shown; then the
  // first plate of the same sheet side is preferred. Only an empty list gives -1.
  if (!job || !(job->deviceFlags & DEV_ALL_PLATES)) return 0;
  const INT_PTR first = FindSheetSide(sheet, side);
  return first >= 0 ? first : 0;
}

void CPreviewItemList::GetPageRange(int32_t* lowest, int32_t* highest) const {
  *lowest = *highest = -1;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CPreviewItem* e = Item(i);
    for (INT_PTR k = 0; k < e->pages.GetSize(); ++k) {
      const int32_t page = e->pages[k];
      // -1 marks a range not yet started, and both ends stay -1 when no item has pages.
      if (*lowest == -1 || page < *lowest) *lowest = page;
      if (*highest == -1 || page > *highest) *highest = page;
    }
  }
}

int32_t CPreviewItemList::FindPage(int32_t page, int32_t* side) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CPreviewItem* e = Item(i);
    for (INT_PTR k = 0; k < e->pages.GetSize(); ++k)
      if (e->pages[k] == page) {
        // The side is written only on a match; otherwise the caller's value stays.
        if (side) *side = e->side;
        return e->sheet;
      }
  }
  return -1;
}

INT_PTR CPreviewItemList::FindSheetSide(int32_t sheet, int32_t side) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (Item(i)->sheet == sheet && Item(i)->side == side) return i;
  return -1;
}

// Start from FindSheetSide and call until null. Each call returns the item at the position and
// moves on to the next of the same side; after the last the position is -1, which ends the walk.
CPreviewItem* CPreviewItemList::NextOfSheetSide(INT_PTR* position) const {
  if (*position < 0 || *position >= GetSize()) {
    *position = -1;
    return nullptr;
  }
  CPreviewItem* e = Item(*position);
  INT_PTR next = *position + 1;
  while (next < GetSize() && !(Item(next)->sheet == e->sheet && Item(next)->side == e->side)) ++next;
  *position = next < GetSize() ? next : -1;
  return e;
}

int32_t CPreviewItemList::PlateCount(int32_t sheet, int32_t side) const {
  // Two slots a sheet: sheet 3, side 1 is slot 7. Side is checked because side 2 of sheet 1 would
  // read the slot of sheet 2, side 0.
  const INT_PTR slot = INT_PTR(sheet) * 2 + side;
  return sheet >= 0 && (side == 0 || side == 1) && slot < sheetPlateCounts.GetSize()
             ? sheetPlateCounts[slot]
             : 0;
}

int32_t CPreviewNavList::CurrentPlateNumber() const { return job ? job->singlePlate : 0; }

int32_t CPreviewNavList::CurrentPlateMode() const {
  // The filter bits are shifted down so that they compare directly with the PVI modes.
  return job ? int32_t((job->deviceFlags & DEV_PLATE_FILTER_MASK) >> DEV_PLATE_FILTER_SHIFT) : 0;
}

int CPreviewNavList::ShowsAllPlates() const { return job && (job->deviceFlags & DEV_ALL_PLATES); }

void CPreviewAuxList::Fill() {
  // Without separations the list keeps what it holds.
  if (job && (job->outputFlags & OUT_SEPARATIONS)) CPreviewItemList::Fill();
}
