/*
 * Walks the cells of the job's current sheet and hands each to the sheet, block or page code,
 * either to draw it or to record it as a placed item. For the walk, the job's output fields are
 * pointed at the preview's device so that the output code draws there, and they are put back at
 * the end. Sheet and block cells leave their rectangle behind for the single-page slot that
 * follows. Each cell runs inside a saved device state, so its clipping ends with it. While the
 * user is tracking, page images and marks are left out and only the moving outlines are drawn.
 */
#include "print/preview/paint/sheet_slots.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/memory/mem_block.h"
#include "platform/gdi/objects.h"
#include "print/output/sheet_draw.h"
#include "print/page_table.h"
#include "print/plate_list.h"
#include "print/preview/paint/page_bitmaps.h"
#include "print/preview/paint/sheet_common.h"
#include "print/preview/paint/sheet_parts.h"
#include "print/preview/preview_items.h"
#include "print/sheet_layout.h"

namespace {

// The largest side in device pixels of a page rendered straight onto the view; larger pages
// show their preview bitmap.
constexpr int32_t kDirectLimit = 8192;

// A rectangle grown outward by `by` on every side, whichever way its corners lie.
PrnRect GrownOutward(const PrnRect& r, int32_t by) {
  // The sign follows the corner order, so both orders grow. {100, 200, 300, 50} by 10 gives {90,
  // 210, 310, 40}, and with left and right exchanged {310, 210, 90, 40}.
  const int32_t x = r.right >= r.left ? by : -by, y = r.top >= r.bottom ? by : -by;
  return {r.left - x, r.top + y, r.right + x, r.bottom - y};
}

void IntersectClip(DevRecord* dev, const PrnRect& r) {
  DevIntersectClipRect(dev, r.left, r.top, r.right, r.bottom);
}
// The plates of the job's plate list locked for a scope.
class PlatesLock {
 public:
  explicit PlatesLock(PrintJob* job)
      : block_(job->outputState ? job->outputState->plateList : nullptr),
        data_(block_ ? static_cast<PlateListData*>(MemBlockLock(block_)) : nullptr) {}
  ~PlatesLock() {
    if (data_) MemBlockUnlock(block_);
  }
  // A copy would unlock the block a second time.
  PlatesLock(const PlatesLock&) = delete;
  PlatesLock& operator=(const PlatesLock&) = delete;
  // The pointer is good only while the lock lives. Without an output state or plate list, or for
  // an index out of range, the result is null.
  const PlateRec* Plate(int32_t index) const {
    return data_ && index >= 0 && uint32_t(index) < data_->count ? &data_->entries[index] : nullptr;
  }

 private:
  // Must stay declared before data_, whose initialiser reads it.
  MemBlock* block_;
  PlateListData* data_;
};

// One plate entry of the sheet slot: its marks in a paint, its colour bar's item in a layout.
void PaintPlateSlot(PreviewPainter* p, int pass, const CPreviewItem& entry) {
  PrintJob* job = p->job;
  if (pass == PREVIEW_PASS_PAINT) {
    // Marks go by the entry's ordinal, while the colour bar item goes by its plate number.
    if (!PreviewTracking(p)) PrnOutSheetMarks(job, entry.ordinal);
  } else if ((job->markFlags & MARK_COLOR_BARS) && PreviewEdit(p)) {
    AddColourBarItem(PreviewEdit(p), job, p->device, entry.plateNumber);
  }
}

// The sheet slot: the marks around the sheet's pages, plate by plate when separating.
void SheetSlot(PreviewPainter* p, int pass, CellCursor* c) {
  PrintJob* job = p->job;
  // The change is made in the cursor itself, and the slot loop then takes it over as the current
  // cell.
  if (PrnJobIsSinglePage(job)) c->rect = PrnSinglePageMarkRect(job, c->rect);
  if (pass == PREVIEW_PASS_LAYOUT) {
    PrnPlateBarsPlace(job, &c->rect);
    // Taken after the plate bars are placed, because that call receives the rectangle by address
    // and can adjust it.
    if (PreviewEdit(p)) PreviewEdit(p)->printedArea = c->rect;
  }
  if (job->outputFlags & OUT_SEPARATIONS) {
    const SheetLayout* L = job->sheetLayout;
    const CPreviewItemList* plates = p->plates;
    if (!plates || !L) return;
    job->plateCount = plates->PlateCount(L->currentSheet, L->side);
    if (PreviewPlateFilter(job) == PREVIEW_ALL_PLATES) {
      // The records are read on every turn, so the lock covers the whole loop.
      const PlatesLock lock(job);
      INT_PTR at = plates->FindSheetSide(L->currentSheet, L->side);
      while (at >= 0 && !job->cancelled) {
        // Moves `at` on to the next entry of this sheet side; a negative value ends the loop.
        const CPreviewItem* entry = plates->NextOfSheetSide(&at);
        if (!entry) break;
        if (const PlateRec* plate = lock.Plate(entry->plateNumber))
          job->outputState->plateColor = plate->color;
        PaintPlateSlot(p, pass, *entry);
      }
    } else {
      const INT_PTR at = plates->Find(L->currentSheet, job->singlePlate, L->side);
      if (at >= 0) PaintPlateSlot(p, pass, *plates->Item(at));
    }
    return;
  }
  if (pass == PREVIEW_PASS_PAINT) {
    // Without separations there are no plate entries to follow: the marks are drawn once, and the
    // layout adds one bar item for each plate from cyan to black.
    if (!PreviewTracking(p)) PrnOutSheetMarks(job, 0);
  } else if ((job->markFlags & MARK_COLOR_BARS) && PreviewEdit(p)) {
    for (int32_t plate = PLATE_CYAN; plate <= PLATE_BLACK; ++plate)
      AddColourBarItem(PreviewEdit(p), job, p->device, plate);
  }
}

// A page drawn as a light grey box with a cross.
void PagePlaceholder(DevRecord* dev, PrnRect d) {
  // Works on its own copy, ordered so that the diagonals run between known corners.
  if (d.left > d.right) std::swap(d.left, d.right);
  if (d.bottom > d.top) std::swap(d.top, d.bottom);
  const HGDIOBJ brush = SelectObject(dev->dc, GetStockObject(LTGRAY_BRUSH));
  const HGDIOBJ pen = SelectObject(dev->dc, GetStockObject(BLACK_PEN));
  DevRectangle(dev, d.left, d.top, d.right, d.bottom);
  // The diagonals end on the box's last pixels.
  POINT corners[2] = {{d.left, d.top}, {d.right, d.bottom}};
  DevLPtoDP(dev, corners, corners, 2);
  // A GDI rectangle leaves out its right and bottom pixels. A box from (10, 10) to (110, 60) ends
  // at (109, 59), and so do the diagonals' corners.
  corners[1].x -= 1;
  corners[1].y -= 1;
  DevDPtoLP(dev, corners, corners, 2);
  DevMoveTo(dev, corners[0].x, corners[0].y, nullptr);
  DevLineTo(dev, corners[1].x, corners[1].y);
  DevMoveTo(dev, corners[1].x, corners[0].y, nullptr);
  DevLineTo(dev, corners[0].x, corners[1].y);
  SelectObject(dev->dc, pen);
  SelectObject(dev->dc, brush);
}

// Where the page of a cell R of a several-page sheet lands, by its placement's flags; false when
// the job's image has no extent to scale by.
bool PlaceInCell(PrintJob* job, const PrnRect& R, const PrnRect& PR, PagePlacement* PL,
                 int32_t pixelWidth, int32_t pixelHeight, PrnRect* D) {
  *D = R;
  if (!(PL->flags & PLACE_FIT)) {
    const PrnRect& src = job->imageRect;
    if (src.right == src.left || src.bottom == src.top) return false;
    // The scales shrink the job's image to the cell: an image 2540000 wide in a cell of 1270000
    // gives 0.5.
    const double sx = double(R.right - R.left) / (src.right - src.left);
    const double sy = double(R.bottom - R.top) / (src.bottom - src.top);
    PrnRect& r = PL->rect;
    const int32_t pw = job->paperWidth, ph = job->paperHeight;
    // A placement never set starts as the page's own bounds at the job's scales (percent).
    if (RectIsZero(&r)) {
      r.left = PR.left + pw / 2;
      r.top = ph / 2 - PR.top;
      r.right = r.left + int32_t((PR.right - PR.left) * job->scaleX / 100.0);
      r.bottom = r.top + int32_t((PR.top - PR.bottom) * job->scaleY / 100.0);
    }
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    if (PL->flags & PLACE_CENTRE) {
      // The stored rectangle counts y downward from the paper's top, unlike the cell and the page
      // bounds, so its bottom is the larger value.
      r = {(pw - w) / 2, (ph - h) / 2, (w + pw) / 2, (h + ph) / 2};
    } else {
      r.left = pw / 2 + PR.left;
      r.top = ph / 2 - PR.top;
      r.right = r.left + w;
      r.bottom = r.top + h;
    }
    const int32_t w2 = int32_t(w * sx), h2 = int32_t(h * sy);
    if (PL->flags & PLACE_CENTRE) {
      // A page 2032000 wide at 0.5 becomes 1016000. Centred in a cell from 0 to 1270000 it starts
      // at 635000 - 508000 = 127000.
      D->left = (R.left + R.right) / 2 - w2 / 2;
      D->top = (R.top + R.bottom) / 2 + h2 / 2;
    } else {
      D->left = R.left + int32_t((PR.left - src.left) * sx);
      D->top = R.top + int32_t((PR.top - src.top) * sy);
    }
    D->right = D->left + w2;
    D->bottom = D->top - h2;
  } else if ((PL->flags & PLACE_KEEP_PROPORTIONS) && pixelWidth > 0 && D->right != D->left) {
    // A page of 600 by 800 pixels has a ratio of 1.33. In a square cell of 1000 it keeps the full
    // height, becomes 750 wide and runs from 125 to 875. A page of 800 by 600 keeps the full width
    // instead.
    const double a = double(pixelHeight) / pixelWidth;
    const double dw = D->right - D->left, dh = D->top - D->bottom;
    if (std::abs(dh / dw) < std::abs(a)) {
      const int32_t w = int32_t(std::abs(dh) / a), cx = (D->left + D->right) / 2;
      D->left = cx - w / 2;
      D->right = D->left + w;
    } else {
      const int32_t h = int32_t(dw * a), cy = (D->top + D->bottom) / 2;
      D->top = cy + h / 2;
      D->bottom = D->top - h;
    }
  }
  return true;
}

// The page's image in its destination: a placeholder, its preview bitmap, or the page itself.
void PaintPage(PreviewPainter* p, const PrnRect& PR, const PrnRect& D) {
  PrintJob* job = p->job;
  DevRecord* dev = p->device;
  if (!(job->markFlags & MARK_SETTING_21)) {
    PagePlaceholder(dev, D);
    return;
  }
  bool direct = (job->markFlags & MARK_PREVIEW_RUNNING) && !(job->markFlags & MARK_SETTING_22);
  if (direct) {
    POINT c[2] = {{D.left, D.top}, {D.right, D.bottom}};
    DevLPtoDP(dev, c, c, 2);
    // The size depends on the zoom, so the same page can switch to its bitmap when enlarged: 9000
    // pixels across is over the limit.
    direct = std::abs(c[1].x - c[0].x) <= kDirectLimit && std::abs(c[1].y - c[0].y) <= kDirectLimit;
  }
  if (direct) {
    PreviewRenderPageDirect(p, dev, &PR, &D);
    return;
  }
  RECT size;
  // With no bitmap to be had, nothing is drawn in the page's place.
  if (HANDLE bitmap = PreviewGetPageBitmap(p, dev, &size))
    PreviewBlitPageBitmap(p, dev, D, nullptr, bitmap);
}

// A page slot: its item in a layout, its image in a paint.
void PageSlot(PreviewPainter* p, int pass, const CellCursor& c, const PrnRect& cell) {
  PrintJob* job = p->job;
  DevRecord* dev = p->device;
  if (c.page < 0 || !job->pageList || c.page >= job->pageListCount || !job->pageRecs) return;
  const int32_t number = job->pageList[c.page];
  job->outputState->pageNumber = number;
  // A page can stand on the sheet more than once, and each occurrence has its own placement
  // record.
  const int32_t n = PrnPageOccurrence(job, c.page);
  const PrnRect& R = c.rect;
  // A cell under two units either way has no useful area and would upset the scaling.
  if (std::abs(R.right - R.left) < 2 || std::abs(R.top - R.bottom) < 2) return;
  const int32_t index = PrnPageIndexOf(job, number);
  if (index < 0 || index >= job->pageRecCount) return;
  PrintPageRec& rec = job->pageRecs[index];
  if (!rec.placements || n < 0 || n >= rec.placementCount) return;
  // A reference, so what PlaceInCell stores stays in the job, in the layout pass too.
  PagePlacement& PL = rec.placements[n];
  const PrnRect PR = rec.rect;
  POINT px[2] = {{PR.left, PR.top}, {PR.right, PR.bottom}};
  // Only the ratio of these pixel sizes is used, to keep the page's proportions.
  DevLPtoDP(dev, px, px, 2);
  const int32_t pixelWidth = std::abs(px[1].x - px[0].x), pixelHeight = std::abs(px[1].y - px[0].y);

  PrnRect D;
  if (PrnJobIsSinglePage(job)) {
    D = PreviewPagePlacement(job, c.page);
    if (job->deviceFlags & DEV_CLIP_BLEED)
      IntersectClip(dev, GrownOutward(RectIsZero(&job->sheetRect) ? cell : job->sheetRect,
                                      job->bleed));
    if (pass == PREVIEW_PASS_LAYOUT) {
      if (PreviewEdit(p)) AddImageItem(PreviewEdit(p), D, dev, c.slot, c.page);
      return;
    }
  } else {
    const int32_t kind = job->layoutKind;
    if (kind == 3 || kind == 5 ||
        (kind == 4096 && job->request && (job->request->callerOptions & CALLER_GRID_CLIP)))
      IntersectClip(dev, R);
    else if (job->deviceFlags & DEV_CLIP_BLEED)
      IntersectClip(dev, GrownOutward(R, job->bleed));
    if (!PlaceInCell(job, R, PR, &PL, pixelWidth, pixelHeight, &D)) return;
    if (pass == PREVIEW_PASS_LAYOUT) {
      // On a several-page sheet the item covers the whole cell R, whereas a single page's item
      // covers the image itself.
      if (PreviewEdit(p)) AddImageItem(PreviewEdit(p), R, dev, c.slot, c.page);
      return;
    }
  }
  if (!PreviewTracking(p)) PaintPage(p, PR, D);
}

// The job's fields that the slot loop lends to the preview's device, given back afterwards.
struct Borrowed {
  int32_t dpiX, dpiY;
  HANDLE printerDevice;
  int mode;
  uint32_t stateFlags;
  DevRecord* targetDevice;
};

Borrowed Lend(PreviewPainter* p) {
  PrintJob* job = p->job;
  GdiTargetData* target = PreviewTarget(job);
  // Saved before anything is overwritten. `cancelled` is not among the saved fields, so a cancel
  // during the pass can still be seen after it.
  Borrowed b = {job->dpiX, job->dpiY, job->printerDevice, PrnOutputMode(job),
                job->outputState->flags, target->device};
  POINT inch[2] = {{0, 0}, {PRN_UNITS_PER_INCH, PRN_UNITS_PER_INCH}};
  DevLPtoDP(p->device, inch, inch, 2);
  // The resolution is what an inch measures at the current zoom, for example 48 when it covers 48
  // pixels. The absolute value is needed because y runs down on the device.
  job->dpiX = std::abs(inch[1].x - inch[0].x);
  job->dpiY = std::abs(inch[1].y - inch[0].y);
  job->cancelled = 0;
  PrnSetOutputMode(job, PRN_MODE_DRIVER);
  job->outputState->flags |= OUTPUT_PREVIEW_ONLY;
  job->printerDevice = p->device->dc;
  target->device = p->device;
  return b;
}

void GiveBack(PrintJob* job, const Borrowed& b) {
  job->dpiX = b.dpiX;
  job->dpiY = b.dpiY;
  job->printerDevice = b.printerDevice;
  PrnSetOutputMode(job, b.mode);
  // The flags return as a whole, which drops any that were set during the pass.
  job->outputState->flags = b.stateFlags;
  PreviewTarget(job)->device = b.targetDevice;
}

}  // namespace

void PreviewPaintSheetSlots(PreviewPainter* p, int pass) {
  PrintJob* job = p->job;
  SheetLayout* L = job->sheetLayout;
  if (!job->outputState || !L || !job->cellCursor) return;
  // From here to GiveBack the job points at the preview's device, so a new early exit in between
  // must give the fields back too.
  const Borrowed saved = Lend(p);
  // The slots only append, so without this each layout would add the items again.
  if (pass == PREVIEW_PASS_LAYOUT && PreviewEdit(p)) ClearPlacedItems(PreviewEdit(p));

  CellCursor* c = job->cellCursor;
  // Starts the walk from the sheet's first cell, wherever an earlier pass stopped.
  L->cellIndex = 0;
  PrnRect cell = {};  // the current cell as the sheet and block slots set it
  while (PrnCellNext(L, c)) {
    // After a cancel the remaining cells are still stepped through, but nothing is drawn or
    // recorded for them.
    if (job->cancelled) continue;
    DevSaveDC(p->device);
    if (c->page == IMPOSE_SHEET_MARKS) {
      SheetSlot(p, pass, c);
      cell = c->rect;
    } else if (c->page == IMPOSE_BLOCK_MARKS) {
      if (PrnJobIsSinglePage(job)) c->rect = PrnSinglePageMarkRect(job, c->rect);
      cell = c->rect;
      if (pass == PREVIEW_PASS_PAINT && !PreviewTracking(p)) {
        PrnOutCropMarks(job);
        PrnOutPageNumber(job);
      }
    } else {
      // A single page keeps the rectangle of the marks slot before it; otherwise each page uses
      // its own cell.
      if (!PrnJobIsSinglePage(job) || RectIsZero(&cell)) cell = c->rect;
      PageSlot(p, pass, *c, cell);
    }
    DevRestoreDC(p->device, -1);
  }
  // Drawn after the last restore, so no cell's clip cuts the outlines.
  if (pass == PREVIEW_PASS_PAINT && PreviewTracking(p)) PreviewDrawTrackedFrames(p);
  GiveBack(job, saved);
}
