#include "print/preview/paint/sheet_paint.h"

#include <algorithm>
#include <cstdlib>

#include "color/ui/context_palette.h"
#include "foundation/memory/mem_block.h"
#include "foundation/res_string.h"
#include "platform/base/tick.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "print/output/sheet_draw.h"
#include "print/page_table.h"
#include "print/plate_list.h"
#include "print/preview/paint/page_bitmaps.h"
#include "print/preview/placed_items.h"
#include "print/preview/preview_items.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/sheet_layout.h"
#include "render/dev/dev_calls.h"
#include "render/targets/gdi_target_data.h"

namespace {

constexpr int kMapText = 1;
constexpr int kMapAnisotropic = 8;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFrameBlue = RGB(0, 0, 255);
constexpr COLORREF kCropGrey = RGB(192, 192, 192);
// The largest side in device pixels of a page rendered straight onto the view; larger pages
// show their preview bitmap.
constexpr int32_t kDirectLimit = 8192;

bool Mirrored(const PrintJob* job) { return job->outputFlags & OUT_MIRROR; }
bool Tiling(const PrintJob* job) { return job->outputFlags & OUT_TILING; }
bool SeveralTiles(const PrintJob* job) { return Tiling(job) && job->tileCount > 1; }
bool OwnRects(const PrintJob* job) {
  return job->request && (job->request->callerOptions & CALLER_OWN_RECTS);
}
int PlateFilter(const PrintJob* job) {
  return int((job->deviceFlags & DEV_PLATE_FILTER_MASK) >> DEV_PLATE_FILTER_SHIFT);
}
PreviewEditState* Edit(const PreviewPainter* p) { return p->job->previewEdit; }
bool Tracking(const PreviewPainter* p) { return Edit(p) && Edit(p)->tracking; }
bool HasArea(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

GdiTargetData* Target(PrintJob* job) {
  return job->outputState ? reinterpret_cast<GdiTargetData*>(job->outputState->targetData)
                          : nullptr;
}

// A rectangle grown outward by `by` on every side, whichever way its corners lie.
PrnRect GrownOutward(const PrnRect& r, int32_t by) {
  const int32_t x = r.right >= r.left ? by : -by, y = r.top >= r.bottom ? by : -by;
  return {r.left - x, r.top + y, r.right + x, r.bottom - y};
}

void IntersectClip(DevRecord* dev, const PrnRect& r) {
  DevIntersectClipRect(dev, r.left, r.top, r.right, r.bottom);
}

// A pen selected for a scope and deleted after it.
class ScopedPen {
 public:
  ScopedPen(DevRecord* dev, int style, int width, COLORREF color)
      : dev_(dev), pen_(DevCreatePen(dev, style, width, color)),
        old_(pen_ ? SelectObject(dev->dc, pen_) : 0) {}
  ~ScopedPen() {
    if (!pen_) return;
    SelectObject(dev_->dc, old_);
    DeleteObject(pen_);
  }
  ScopedPen(const ScopedPen&) = delete;
  ScopedPen& operator=(const ScopedPen&) = delete;

 private:
  DevRecord* dev_;
  HPEN pen_;
  HGDIOBJ old_;
};

// The line from the pen's place to (x, y), or only the move there when `skip`.
void EdgeTo(DevRecord* dev, int32_t x, int32_t y, bool skip) {
  if (skip) DevMoveTo(dev, x, y, nullptr);
  else DevLineTo(dev, x, y);
}

// The paper's outline in sheet units: five points, or six with the top-right corner folded.
int PaperOutline(const PreviewPainter* p, POINT out[6]) {
  const PrnRect& s = p->sheetRect;
  if (p->job->markFlags & MARK_FOLDED_CORNER) {
    const POINT folded[6] = {{s.right, s.top - PREVIEW_FOLD}, {s.right, s.bottom},
                             {s.left, s.bottom},              {s.left, s.top},
                             {s.right - PREVIEW_FOLD, s.top},  {s.right, s.top - PREVIEW_FOLD}};
    std::copy(folded, folded + 6, out);
    return 6;
  }
  const POINT plain[5] = {{s.right, s.top}, {s.right, s.bottom}, {s.left, s.bottom},
                          {s.left, s.top}, {s.right, s.top}};
  std::copy(plain, plain + 5, out);
  return 5;
}

// The shadow right of and below the paper as the screen shows it, in sheet units.
void PaperShadow(PreviewPainter* p, const POINT outline[6], POINT out[7]) {
  POINT d[4];
  DevLPtoDP(p->device, outline, d, 4);
  const bool m = Mirrored(p->job);
  const POINT a = m ? d[3] : d[0], b = m ? d[2] : d[1], c = m ? d[1] : d[2];
  const POINT shadow[7] = {{a.x + 1, a.y + 2}, {b.x + 1, b.y + 1}, {c.x + 2, c.y + 1},
                           {c.x + 2, c.y + 2}, {b.x + 2, b.y + 2}, {a.x + 2, a.y + 2},
                           {a.x + 1, a.y + 2}};
  DevDPtoLP(p->device, shadow, out, 7);
}

HRGN PolygonRegion(DevRecord* dev, const POINT* points, int count) {
  POINT d[7];
  DevLPtoDP(dev, points, d, count);
  return CreatePolygonRgn(d, count, ALTERNATE);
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
  PlatesLock(const PlatesLock&) = delete;
  PlatesLock& operator=(const PlatesLock&) = delete;
  const PlateRec* Plate(int32_t index) const {
    return data_ && index >= 0 && uint32_t(index) < data_->count ? &data_->entries[index] : nullptr;
  }

 private:
  MemBlock* block_;
  PlateListData* data_;
};

// One plate entry of the sheet slot: its marks in a paint, its colour bar's item in a layout.
void PaintPlateSlot(PreviewPainter* p, int pass, const CPreviewItem& entry) {
  PrintJob* job = p->job;
  if (pass == PREVIEW_PASS_PAINT) {
    if (!Tracking(p)) PrnOutSheetMarks(job, entry.ordinal);
  } else if ((job->markFlags & MARK_COLOR_BARS) && Edit(p)) {
    AddColourBarItem(Edit(p), job, p->device, entry.plateNumber);
  }
}

// The sheet slot: the marks around the sheet's pages, plate by plate when separating.
void SheetSlot(PreviewPainter* p, int pass, CellCursor* c) {
  PrintJob* job = p->job;
  if (PrnJobIsSinglePage(job)) c->rect = PrnSinglePageMarkRect(job, c->rect);
  if (pass == PREVIEW_PASS_LAYOUT) {
    PrnPlateBarsPlace(job, &c->rect);
    if (Edit(p)) Edit(p)->printedArea = c->rect;
  }
  if (job->outputFlags & OUT_SEPARATIONS) {
    const SheetLayout* L = job->sheetLayout;
    const CPreviewItemList* plates = p->plates;
    if (!plates || !L) return;
    job->plateCount = plates->PlateCount(L->currentSheet, L->side);
    if (PlateFilter(job) == PVI_COMPOSITE) {
      const PlatesLock lock(job);
      INT_PTR at = plates->FindSheetSide(L->currentSheet, L->side);
      while (at >= 0 && !job->cancelled) {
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
    if (!Tracking(p)) PrnOutSheetMarks(job, 0);
  } else if ((job->markFlags & MARK_COLOR_BARS) && Edit(p)) {
    for (int32_t plate = PLATE_CYAN; plate <= PLATE_BLACK; ++plate)
      AddColourBarItem(Edit(p), job, p->device, plate);
  }
}

// A page drawn as a light grey box with a cross.
void PagePlaceholder(DevRecord* dev, PrnRect d) {
  if (d.left > d.right) std::swap(d.left, d.right);
  if (d.bottom > d.top) std::swap(d.top, d.bottom);
  const HGDIOBJ brush = SelectObject(dev->dc, GetStockObject(LTGRAY_BRUSH));
  const HGDIOBJ pen = SelectObject(dev->dc, GetStockObject(BLACK_PEN));
  DevRectangle(dev, d.left, d.top, d.right, d.bottom);
  // The diagonals end on the box's last pixels.
  POINT corners[2] = {{d.left, d.top}, {d.right, d.bottom}};
  DevLPtoDP(dev, corners, corners, 2);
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
      r = {(pw - w) / 2, (ph - h) / 2, (w + pw) / 2, (h + ph) / 2};
    } else {
      r.left = pw / 2 + PR.left;
      r.top = ph / 2 - PR.top;
      r.right = r.left + w;
      r.bottom = r.top + h;
    }
    const int32_t w2 = int32_t(w * sx), h2 = int32_t(h * sy);
    if (PL->flags & PLACE_CENTRE) {
      D->left = (R.left + R.right) / 2 - w2 / 2;
      D->top = (R.top + R.bottom) / 2 + h2 / 2;
    } else {
      D->left = R.left + int32_t((PR.left - src.left) * sx);
      D->top = R.top + int32_t((PR.top - src.top) * sy);
    }
    D->right = D->left + w2;
    D->bottom = D->top - h2;
  } else if ((PL->flags & PLACE_KEEP_PROPORTIONS) && pixelWidth > 0 && D->right != D->left) {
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
    direct = std::abs(c[1].x - c[0].x) <= kDirectLimit && std::abs(c[1].y - c[0].y) <= kDirectLimit;
  }
  if (direct) {
    PreviewRenderPageDirect(p, dev, &PR, &D);
    return;
  }
  RECT size;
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
  const int32_t n = PrnPageOccurrence(job, c.page);
  const PrnRect& R = c.rect;
  if (std::abs(R.right - R.left) < 2 || std::abs(R.top - R.bottom) < 2) return;
  const int32_t index = PrnPageIndexOf(job, number);
  if (index < 0 || index >= job->pageRecCount) return;
  PrintPageRec& rec = job->pageRecs[index];
  if (!rec.placements || n < 0 || n >= rec.placementCount) return;
  PagePlacement& PL = rec.placements[n];
  const PrnRect PR = rec.rect;
  POINT px[2] = {{PR.left, PR.top}, {PR.right, PR.bottom}};
  DevLPtoDP(dev, px, px, 2);
  const int32_t pixelWidth = std::abs(px[1].x - px[0].x), pixelHeight = std::abs(px[1].y - px[0].y);

  PrnRect D;
  if (PrnJobIsSinglePage(job)) {
    D = PreviewPagePlacement(job, c.page);
    if (job->deviceFlags & DEV_CLIP_BLEED)
      IntersectClip(dev, GrownOutward(RectIsZero(&job->sheetRect) ? cell : job->sheetRect, job->bleed));
    if (pass == PREVIEW_PASS_LAYOUT) {
      if (Edit(p)) AddImageItem(Edit(p), D, dev, c.slot, c.page);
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
      if (Edit(p)) AddImageItem(Edit(p), R, dev, c.slot, c.page);
      return;
    }
  }
  if (!Tracking(p)) PaintPage(p, PR, D);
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
  GdiTargetData* target = Target(job);
  Borrowed b = {job->dpiX, job->dpiY, job->printerDevice, PrnOutputMode(job),
                job->outputState->flags, target->device};
  POINT inch[2] = {{0, 0}, {PRN_UNITS_PER_INCH, PRN_UNITS_PER_INCH}};
  DevLPtoDP(p->device, inch, inch, 2);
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
  job->outputState->flags = b.stateFlags;
  Target(job)->device = b.targetDevice;
}

// Draws on a device of the window at once, in the sheet's mapping.
void DrawNow(PreviewPainter* p, int noFit, void (*draw)(PreviewPainter*)) {
  DevRecord* dev = DevGetDC(p->window);
  if (!dev) return;
  DevRecord* before = p->device;
  p->device = dev;
  PreviewSetSheetMapping(p, noFit);
  draw(p);
  p->device = before;
  DevReleaseDC(p->window, dev);
}

}  // namespace

PrnRect PreviewSheetRect(const PrintJob* job) {
  ImposeSize size = {};
  PrnSheetSize(job, &size);
  const int32_t w = size.width, h = size.height;
  return {-(w / 2), h / 2, w - w / 2, h / 2 - h};
}

void PreviewUpdateLayout(PreviewPainter* p) {
  if (p->busy) return;
  p->busy = 1;
  p->sheetRect = PreviewSheetRect(p->job);
  if (HasArea(p->paperRect) && !p->blank) {
    if (DevRecord* dev = DevGetDC(p->window)) {
      p->device = dev;
      p->painted = 0;
      PreviewSetSheetMapping(p, 0);
      PreviewPaintSheetSlots(p, PREVIEW_PASS_LAYOUT);
      DevReleaseDC(p->window, dev);
      p->device = nullptr;
    }
    if (Edit(p)) UpdateReferenceRects(Edit(p), p->job);
  }
  p->busy = 0;
}

void PreviewPaintSheet(PreviewPainter* p) {
  if (p->busy) return;
  if (!HasArea(p->paperRect)) {
    ValidateRect(p->window, nullptr);
    return;
  }
  p->busy = 1;
  PreviewBeginSheetPaint(p);
  if (p->device) PreviewPaintSheetOn(p);
  PreviewEndSheetPaint(p);
  p->busy = 0;
}

void PreviewBeginSheetPaint(PreviewPainter* p) {
  p->paintDevice = DevBeginPaint(p->window, &p->paint);
  p->device = p->paintDevice;
  p->offscreenOn = 0;
  if (!p->device) return;
  if ((p->job->outputFlags & OUT_NEGATIVE) && !Tracking(p)) {
    RECT client = {};
    GetClientRect(p->window, &client);
    const int w = client.right + 1, h = client.bottom + 1;
    p->offscreen = CreateCompatibleBitmap(p->paintDevice->dc, w, h);
    DevRecord* memory = p->offscreen ? DevCreateCompatibleDC(p->paintDevice) : nullptr;
    if (memory) {
      p->device = memory;
      p->offscreenOn = 1;
      p->offscreenWidth = w;
      p->offscreenHeight = h;
    } else if (p->offscreen) {
      DeleteObject(p->offscreen);
      p->offscreen = 0;
    }
  }
  DevSaveDC(p->device);
  if (p->offscreenOn) {
    SelectObject(p->device->dc, p->offscreen);
    DevSaveDC(p->device);
  }
  p->painted = 1;
  p->job->lastCancelPoll = GetTickCount();
}

void PreviewEndSheetPaint(PreviewPainter* p) {
  if (!p->paintDevice) return;
  if (p->offscreenOn) {
    DevRestoreDC(p->device, -1);
    DevBitBlt(p->paintDevice, 0, 0, p->offscreenWidth, p->offscreenHeight, p->device, 0, 0,
              SRCCOPY);
  }
  DevRestoreDC(p->device, -1);
  if (p->offscreenOn) DevDeleteDC(p->device);
  if (p->offscreen) DeleteObject(p->offscreen);
  p->offscreen = 0;
  p->offscreenOn = 0;

  // An interrupted paint leaves its area to be painted again; a complete one clears it.
  const HRGN painted = CreateRectRgn(p->paint.rcPaint.left, p->paint.rcPaint.top,
                                     p->paint.rcPaint.right, p->paint.rcPaint.bottom);
  if (p->job->cancelled) {
    if (!p->pendingRegion) p->pendingRegion = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(p->pendingRegion, p->pendingRegion, painted, RGN_OR);
  } else if (p->pendingRegion &&
             CombineRgn(p->pendingRegion, p->pendingRegion, painted, RGN_DIFF) == NULLREGION) {
    DeleteObject(p->pendingRegion);
    p->pendingRegion = 0;
  }
  DeleteObject(painted);
  DevEndPaint(p->window, &p->paint, p->paintDevice);
  p->paintDevice = p->device = nullptr;
}

void PreviewPaintSheetOn(PreviewPainter* p) {
  PrintJob* job = p->job;
  DevRecord* dev = p->device;
  if (p->blank) {
    const HGDIOBJ font = SelectObject(dev->dc, GetStockObject(ANSI_VAR_FONT));
    SetBkMode(dev->dc, TRANSPARENT);
    const HGDIOBJ brush = SelectObject(dev->dc, GetStockObject(GRAY_BRUSH));
    const RECT& r = p->paperRect;
    DevPatBlt(dev, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
    SelectObject(dev->dc, brush);
    RECT text = r;
    const UINT id = (job->deviceFlags & DEV_ALL_PLATES) ? PRN_STR_PREVIEW_NO_PLATE
                                                        : PRN_STR_PREVIEW_NO_SHEET;
    DrawTextA(dev->dc, ResLoadString(id), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dev->dc, font);
    return;
  }
  const bool tracking = Tracking(p);
  PreviewSetSheetMapping(p, 1);
  if (job->colorContext) CmsSelectScreenPalette(job->colorContext, dev->dc);
  DevSaveDC(dev);
  if (!tracking) {
    PreviewPaintBackground(p);
    PreviewPaintPaper(p);
    if (!SeveralTiles(job)) PreviewPaintPrintableArea(p);
  }
  PreviewSetSheetMapping(p, 0);
  PreviewPaintSheetSlots(p, PREVIEW_PASS_PAINT);
  PreviewSetSheetMapping(p, 1);
  if (SeveralTiles(job) && (job->markFlags & MARK_TILE_LINES)) PreviewPaintTileLines(p);
  if (!tracking) PreviewPaintFrames(p);
  if ((job->outputFlags & OUT_NEGATIVE) && !tracking) {
    // The sheet inverted: white xor every pixel.
    const int rop = SetROP2(dev->dc, R2_XORPEN);
    const HGDIOBJ pen = SelectObject(dev->dc, GetStockObject(NULL_PEN));
    const HGDIOBJ brush = SelectObject(dev->dc, GetStockObject(WHITE_BRUSH));
    const PrnRect& s = p->sheetRect;
    DevRectangle(dev, s.left, s.top, s.right, s.bottom);
    SelectObject(dev->dc, brush);
    SelectObject(dev->dc, pen);
    SetROP2(dev->dc, rop);
  }
  DevRestoreDC(dev, -1);
  if (!tracking && (job->colorFlags & COLOR_CROP_RECT)) {
    PreviewSetSheetMapping(p, 0);
    PreviewPaintCropRect(p);
  }
}

void PreviewPaintSheetSlots(PreviewPainter* p, int pass) {
  PrintJob* job = p->job;
  SheetLayout* L = job->sheetLayout;
  if (!job->outputState || !L || !job->cellCursor) return;
  const Borrowed saved = Lend(p);
  if (pass == PREVIEW_PASS_LAYOUT && Edit(p)) ClearPlacedItems(Edit(p));

  CellCursor* c = job->cellCursor;
  L->cellIndex = 0;
  PrnRect cell = {};  // the current cell as the sheet and block slots set it
  while (PrnCellNext(L, c)) {
    if (job->cancelled) continue;
    DevSaveDC(p->device);
    if (c->page == IMPOSE_SHEET_MARKS) {
      SheetSlot(p, pass, c);
      cell = c->rect;
    } else if (c->page == IMPOSE_BLOCK_MARKS) {
      if (PrnJobIsSinglePage(job)) c->rect = PrnSinglePageMarkRect(job, c->rect);
      cell = c->rect;
      if (pass == PREVIEW_PASS_PAINT && !Tracking(p)) {
        PrnOutCropMarks(job);
        PrnOutPageNumber(job);
      }
    } else {
      if (!PrnJobIsSinglePage(job) || RectIsZero(&cell)) cell = c->rect;
      PageSlot(p, pass, *c, cell);
    }
    DevRestoreDC(p->device, -1);
  }
  if (pass == PREVIEW_PASS_PAINT && Tracking(p)) PreviewDrawTrackedFrames(p);
  GiveBack(job, saved);
}

void PreviewSetSheetMapping(PreviewPainter* p, int noFit) {
  DevRecord* dev = p->device;
  const RECT& paper = p->paperRect;
  RECT w = p->logicalRect;
  DevSetMapMode(dev, kMapAnisotropic);
  DevSetViewportExt(dev, paper.right - paper.left, paper.bottom - paper.top, nullptr);
  DevSetViewportOrg(dev, paper.left, paper.top, nullptr);
  if (!noFit && (p->job->markFlags & MARK_FIT_SHEET)) {
    double s = 1.0;
    int32_t offset[2] = {0, 0};
    PrnSheetFitScale(p->job, &s, offset);
    if (s > 0) {
      w = {int32_t(w.left / s) + offset[0], int32_t(w.top / s) + offset[1],
           int32_t(w.right / s) + offset[0], int32_t(w.bottom / s) + offset[1]};
    }
  }
  DevSetWindowExt(dev, w.right - w.left, w.bottom - w.top, nullptr);
  DevSetWindowOrg(dev, w.left, w.top, nullptr);
}

void PreviewPaintBackground(PreviewPainter* p) {
  DevRecord* dev = p->device;
  POINT outline[6], shadow[7];
  const int n = PaperOutline(p, outline);
  PaperShadow(p, outline, shadow);
  const RECT& r = p->paperRect;
  const HRGN around = CreateRectRgn(r.left, r.top, r.right, r.bottom);
  const HRGN paper = PolygonRegion(dev, outline, n);
  const HRGN shade = PolygonRegion(dev, shadow, 7);
  CombineRgn(around, around, paper, RGN_DIFF);
  CombineRgn(around, around, shade, RGN_DIFF);
  SelectClipRgn(dev->dc, around);
  DeleteObject(shade);
  DeleteObject(paper);
  DeleteObject(around);
  const HGDIOBJ brush = SelectObject(dev->dc, GetStockObject(GRAY_BRUSH));
  const RECT& w = p->logicalRect;
  DevPatBlt(dev, w.left, w.top, w.right - w.left, w.bottom - w.top, PATCOPY);
  SelectObject(dev->dc, brush);
}

void PreviewPaintPaper(PreviewPainter* p) {
  DevRecord* dev = p->device;
  const PrnRect& s = p->sheetRect;
  const bool folded = p->job->markFlags & MARK_FOLDED_CORNER;
  POINT outline[6], shadow[7];
  const int n = PaperOutline(p, outline);
  PaperShadow(p, outline, shadow);
  const RECT& r = p->paperRect;
  const HRGN clip = CreateRectRgn(r.left, r.top, r.right, r.bottom);
  SelectClipRgn(dev->dc, clip);
  DeleteObject(clip);

  const HGDIOBJ pen = SelectObject(dev->dc, GetStockObject(BLACK_PEN));
  const HGDIOBJ brush = SelectObject(dev->dc, GetStockObject(WHITE_BRUSH));
  DevPolygon(dev, outline, n);
  if (folded) {
    DevMoveTo(dev, s.right, s.top - PREVIEW_FOLD, nullptr);
    DevLineTo(dev, s.right - PREVIEW_FOLD, s.top - PREVIEW_FOLD);
    DevLineTo(dev, s.right - PREVIEW_FOLD, s.top);
  }
  SelectObject(dev->dc, GetStockObject(BLACK_BRUSH));
  DevPolygon(dev, shadow, 7);
  SelectObject(dev->dc, brush);
  SelectObject(dev->dc, pen);

  // Everything after draws on the paper only.
  POINT d[6];
  DevLPtoDP(dev, outline, d, n);
  if (folded) {
    d[0].y += 1;
    d[n - 1].y += 1;
  }
  const HRGN sheet = CreatePolygonRgn(d, n, ALTERNATE);
  SelectClipRgn(dev->dc, sheet);
  DeleteObject(sheet);
}

void PreviewPaintPrintableArea(PreviewPainter* p) {
  const PrintJob* job = p->job;
  DevRecord* dev = p->device;
  const PrnRect& s = p->sheetRect;
  const int32_t rightMargin = job->paperWidth - job->printableWidth - job->printableOffsetX;
  const int32_t bottomMargin = job->paperHeight - job->printableHeight - job->printableOffsetY;
  const bool mirror = Mirrored(job);
  const int32_t xl = mirror ? s.left + rightMargin : s.left + job->printableOffsetX;
  const int32_t xr = mirror ? s.right - job->printableOffsetX : s.right - rightMargin;
  const int32_t yt = s.top - job->printableOffsetY, yb = s.bottom + bottomMargin;
  if (job->markFlags & MARK_PRINTABLE_OUTLINE) {
    const ScopedPen pen(dev, PS_DOT, 1, kBlack);
    DevMoveTo(dev, xl, yt, nullptr);
    EdgeTo(dev, xl, yb, xl == s.left);
    EdgeTo(dev, xr, yb, yb == s.bottom);
    EdgeTo(dev, xr, yt, xr == s.right);
    EdgeTo(dev, xl, yt, yt == s.top);
  }
  // The clip starts a pixel inside the outline's top-left corner on the screen.
  POINT corner = {mirror ? xr : xl, yt};
  DevLPtoDP(dev, &corner, &corner, 1);
  corner.x += 1;
  corner.y += 1;
  DevDPtoLP(dev, &corner, &corner, 1);
  DevIntersectClipRect(dev, corner.x, corner.y, mirror ? xl : xr, yb);
}

void PreviewPaintTileLines(PreviewPainter* p) {
  const PrintJob* job = p->job;
  DevRecord* dev = p->device;
  const PrnRect& s = p->sheetRect;
  const int32_t across = job->tilesAcross;
  if (across < 1) return;
  const int32_t rows = job->tileCount / across;
  const int32_t overlap = job->tileOverlap;
  const ScopedPen pen(dev, PS_DOT, 1, kBlack);
  int32_t x = s.left + job->printableWidth;
  for (int32_t i = 1; i < across; ++i) {
    DevMoveTo(dev, x, s.top - PREVIEW_TILE_LINE_INSET, nullptr);
    DevLineTo(dev, x, s.bottom + PREVIEW_TILE_LINE_INSET);
    x += overlap ? job->paperWidth - overlap : job->printableWidth;
  }
  int32_t y = s.top - job->printableHeight;
  for (int32_t j = 1; j < rows; ++j) {
    DevMoveTo(dev, s.left + PREVIEW_TILE_LINE_INSET, y, nullptr);
    DevLineTo(dev, s.right - PREVIEW_TILE_LINE_INSET, y);
    y += overlap ? overlap - job->paperHeight : -job->printableHeight;
  }
}

void PreviewPaintCropRect(PreviewPainter* p) {
  PrintJob* job = p->job;
  DevRecord* dev = p->device;
  PrnRect c = {};
  PrnCropRect(job, &c);
  const PrnRect& s = p->sheetRect;
  // Edges on the sheet's own edges are the paper's outline already, unless the sheet is fitted.
  const bool keep = job->markFlags & MARK_FIT_SHEET;
  const ScopedPen pen(dev, PS_DOT, 0, kCropGrey);
  const int rop = SetROP2(dev->dc, R2_NOTXORPEN);
  DevMoveTo(dev, c.left, c.top, nullptr);
  EdgeTo(dev, c.right, c.top, !keep && c.top == s.top);
  EdgeTo(dev, c.right, c.bottom, !keep && c.right == s.right);
  EdgeTo(dev, c.left, c.bottom, !keep && c.bottom == s.bottom);
  EdgeTo(dev, c.left, c.top, !keep && c.left == s.left);
  SetROP2(dev->dc, rop);
}

void PreviewPaintFrames(PreviewPainter* p) {
  PreviewEditState* edit = Edit(p);
  if (!edit) return;
  UpdateHandleStates(edit, p->job);
  for (int32_t i = 0; i < edit->count; ++i)
    if (edit->items[i].selected) PreviewPaintFrame(p, i);
}

void PreviewPaintFrame(PreviewPainter* p, int index) {
  PrintJob* job = p->job;
  PreviewEditState* edit = Edit(p);
  if (!edit || index < 0 || index >= edit->count) return;
  if (!(job->markFlags & MARK_FRAMES_SHOWN) || !p->framesShown) return;
  const PlacedItemRec& item = edit->items[index];
  DevRecord* dev = p->device;
  DevSaveDC(dev);
  SelectClipRgn(dev->dc, 0);
  DevSetMapMode(dev, kMapText);
  DevSetWindowOrg(dev, 0, 0, nullptr);
  DevSetViewportOrg(dev, 0, 0, nullptr);
  SetROP2(dev->dc, R2_NOTXORPEN);
  if (!PrnJobIsSinglePage(job) && !OwnRects(job) && item.kind != ITEM_COLOUR_BAR) {
    const ScopedPen pen(dev, PS_DOT, 1, kFrameBlue);
    const HGDIOBJ brush = SelectObject(dev->dc, GetStockObject(NULL_BRUSH));
    SetBkMode(dev->dc, TRANSPARENT);
    const RECT& r = item.handles[0].rect;
    DevRectangle(dev, r.left, r.top, r.right, r.bottom);
    SelectObject(dev->dc, brush);
  }
  for (int k = 1; k < ITEM_HANDLES; ++k) {
    const ItemHandle& h = item.handles[k];
    if (h.enabled)
      DevPatBlt(dev, h.rect.left, h.rect.top, h.rect.right - h.rect.left,
                h.rect.bottom - h.rect.top, DSTINVERT);
  }
  DevRestoreDC(dev, -1);
}

void PreviewDrawTrackedFrames(PreviewPainter* p) {
  PreviewEditState* edit = Edit(p);
  if (!edit) return;
  for (int32_t i = 0; i < edit->count; ++i) {
    PlacedItemRec& item = edit->items[i];
    if (!item.selected) continue;
    const PrnRect& r = item.layoutRect;
    const PrnRect now = {std::min(r.left, r.right), std::max(r.top, r.bottom),
                         std::max(r.left, r.right), std::min(r.top, r.bottom)};
    const PrnRect& last = item.lastOutline;
    if (now.left == last.left && now.top == last.top && now.right == last.right &&
        now.bottom == last.bottom)
      continue;
    if (!RectIsZero(&last)) PreviewDrawFrameOutline(p, last);
    PreviewDrawFrameOutline(p, now);
    item.lastOutline = now;
  }
}

void PreviewDrawFrameOutline(PreviewPainter* p, const PrnRect& r) {
  DevRecord* dev = p->device;
  const ScopedPen pen(dev, PS_DOT, 1, kFrameBlue);
  const HGDIOBJ brush = SelectObject(dev->dc, GetStockObject(NULL_BRUSH));
  const int rop = SetROP2(dev->dc, R2_NOTXORPEN);
  const int mode = SetBkMode(dev->dc, TRANSPARENT);
  DevRectangle(dev, r.left, r.top, r.right, r.bottom);
  SetBkMode(dev->dc, mode);
  SetROP2(dev->dc, rop);
  SelectObject(dev->dc, brush);
}

void PreviewInvalidateFrames(PreviewPainter* p) {
  const PrintJob* job = p->job;
  const bool whole = job->layoutKind == 9 || p->zoomMode == 4 || p->zoomMode == 5 ||
                     OwnRects(job) || PrnGetIntSetting(PRN_SET_PLACE_BY_RECT, 0) || Tiling(job);
  if (whole) {
    InvalidateRect(p->window, nullptr, FALSE);
    return;
  }
  const PreviewEditState* edit = Edit(p);
  if (!edit) return;
  const int32_t g = ITEM_HANDLE_SIZE;
  for (int32_t i = 0; i < edit->count; ++i) {
    const PlacedItemRec& item = edit->items[i];
    if (!item.selected) continue;
    for (const RECT& r : {item.pixelRect, item.outlineRect}) {
      const RECT grown = {r.left - g, r.top - g, r.right + g, r.bottom + g};
      InvalidateRect(p->window, &grown, FALSE);
    }
  }
}

void PreviewFlushPendingRegion(PreviewPainter* p) {
  if (!p->pendingRegion) return;
  InvalidateRgn(p->window, p->pendingRegion, FALSE);
  DeleteObject(p->pendingRegion);
  p->pendingRegion = 0;
}

void PreviewDrawFramesNow(PreviewPainter* p) { DrawNow(p, 1, PreviewPaintFrames); }

void PreviewDrawCropRectNow(PreviewPainter* p) { DrawNow(p, 0, PreviewPaintCropRect); }
