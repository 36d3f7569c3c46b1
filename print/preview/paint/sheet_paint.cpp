/*
 * Paints the preview sheet in its window and keeps the rectangles the painter works from. A paint
 * runs as begin, draw and end, with `device` pointing to whatever the drawing goes to: the window,
 * or an offscreen bitmap for a negative sheet. The `busy` flag keeps layout and painting from
 * running inside each other. Drawing alternates between the plain mapping, used for paper and
 * frames, and the fitted one, used for the sheet's contents. Areas left by a cancelled paint
 * gather in `pendingRegion` until they are flushed back to the window as invalid.
 */
#include "print/preview/paint/sheet_paint.h"

#include "color/ui/context_palette.h"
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
#include "print/preview/paint/sheet_common.h"
#include "print/preview/paint/sheet_parts.h"
#include "print/preview/paint/sheet_slots.h"
#include "print/print_settings.h"
#include "print/sheet_layout.h"

namespace {

bool HasArea(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

// Draws on a device of the window at once, in the sheet's mapping.
void DrawNow(PreviewPainter* p, int noFit, void (*draw)(PreviewPainter*)) {
  DevRecord* dev = DevGetDC(p->window);
  if (!dev) return;
  // The painter's device is put back afterwards, so a call from outside a paint leaves it as it
  // was.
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
  // Centred on the origin with y up; an odd unit goes to the right and the bottom, so 2001 by 1001
  // gives -1000, 500, 1001, -501 and the full size is kept.
  return {-(w / 2), h / 2, w - w / 2, h / 2 - h};
}

void PreviewUpdateLayout(PreviewPainter* p) {
  // A call that arrives during a paint or another layout is dropped, not queued.
  if (p->busy) return;
  p->busy = 1;
  p->sheetRect = PreviewSheetRect(p->job);
  if (HasArea(p->paperRect) && !p->blank) {
    if (DevRecord* dev = DevGetDC(p->window)) {
      p->device = dev;
      p->painted = 0;
      PreviewSetSheetMapping(p, 0);
      // The same slot loop as painting, run in its layout pass, under the fitted mapping that
      // painting will use for the slots.
      PreviewPaintSheetSlots(p, PREVIEW_PASS_LAYOUT);
      DevReleaseDC(p->window, dev);
      p->device = nullptr;
    }
    if (PreviewEdit(p)) UpdateReferenceRects(PreviewEdit(p), p->job);
  }
  p->busy = 0;
}

void PreviewPaintSheet(PreviewPainter* p) {
  if (p->busy) return;
  if (!HasArea(p->paperRect)) {
    // Without this the area would stay invalid and the window would keep receiving paint messages.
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
  // Inverting works on pixels already drawn, so it is done offscreen and the window gets the
  // finished picture in one copy. If the bitmap or its context can't be made, painting goes
  // straight to the window.
  if ((p->job->outputFlags & OUT_NEGATIVE) && !PreviewTracking(p)) {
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
    // A second save on the same context: the first holds the state before the bitmap was selected,
    // this one the state with it selected and no mapping set.
    DevSaveDC(p->device);
  }
  p->painted = 1;
  p->job->lastCancelPoll = GetTickCount();
}

void PreviewEndSheetPaint(PreviewPainter* p) {
  if (!p->paintDevice) return;
  if (p->offscreenOn) {
    // Drops the sheet's mapping but keeps the bitmap selected, so the copy below counts in pixels.
    // The second restore then deselects the bitmap, which must happen before it can be deleted.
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
    // CombineRgn needs an existing region as its destination, so an empty one is made first.
    if (!p->pendingRegion) p->pendingRegion = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(p->pendingRegion, p->pendingRegion, painted, RGN_OR);
  } else if (p->pendingRegion &&
             CombineRgn(p->pendingRegion, p->pendingRegion, painted, RGN_DIFF) == NULLREGION) {
    // The region goes once nothing is left owing; a complete paint that covers just part of it
    // leaves the rest pending.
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
  const bool tracking = PreviewTracking(p);
  PreviewSetSheetMapping(p, 1);
  if (job->colorContext) CmsSelectScreenPalette(job->colorContext, dev->dc);
  DevSaveDC(dev);
  // During a drag the background, paper and frames are left out, and mainly the slots are redrawn.
  if (!tracking) {
    PreviewPaintBackground(p);
    PreviewPaintPaper(p);
    if (!PreviewSeveralTiles(job)) PreviewPaintPrintableArea(p);
  }
  PreviewSetSheetMapping(p, 0);
  PreviewPaintSheetSlots(p, PREVIEW_PASS_PAINT);
  PreviewSetSheetMapping(p, 1);
  if (PreviewSeveralTiles(job) && (job->markFlags & MARK_TILE_LINES)) PreviewPaintTileLines(p);
  if (!tracking) PreviewPaintFrames(p);
  if ((job->outputFlags & OUT_NEGATIVE) && !tracking) {
    // The sheet inverted: white xor every pixel.
    const int rop = SetROP2(dev->dc, R2_XORPEN);
    // The null pen keeps a border from being drawn. The inversion comes after the frames, so they
    // are inverted as well, while the crop rectangle further down is not.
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

void PreviewSetSheetMapping(PreviewPainter* p, int noFit) {
  DevRecord* dev = p->device;
  const RECT& paper = p->paperRect;
  RECT w = p->logicalRect;
  // Must come first, since the extents set below are ignored in the fixed mapping modes.
  DevSetMapMode(dev, PREVIEW_MAP_ANISOTROPIC);
  DevSetViewportExt(dev, paper.right - paper.left, paper.bottom - paper.top, nullptr);
  DevSetViewportOrg(dev, paper.left, paper.top, nullptr);
  if (!noFit && (p->job->markFlags & MARK_FIT_SHEET)) {
    double s = 1.0;
    int32_t offset[2] = {0, 0};
    PrnSheetFitScale(p->job, &s, offset);
    if (s > 0) {
      // Dividing widens the window, which shrinks the contents: at scale 0.5, edges at -1000 and
      // 1000 become -2000 and 2000 before the offset. A scale of 0 or less leaves the plain
      // mapping.
      w = {int32_t(w.left / s) + offset[0], int32_t(w.top / s) + offset[1],
           int32_t(w.right / s) + offset[0], int32_t(w.bottom / s) + offset[1]};
    }
  }
  DevSetWindowExt(dev, w.right - w.left, w.bottom - w.top, nullptr);
  DevSetWindowOrg(dev, w.left, w.top, nullptr);
}

void PreviewInvalidateFrames(PreviewPainter* p) {
  const PrintJob* job = p->job;
  const bool whole = job->layoutKind == 9 || p->zoomMode == 4 || p->zoomMode == 5 ||
                     PreviewOwnRects(job) || PrnGetIntSetting(PRN_SET_PLACE_BY_RECT, 0) ||
                     PreviewTiling(job);
  // In these modes the whole window is repainted; otherwise just the surroundings of the selected
  // items are.
  if (whole) {
    InvalidateRect(p->window, nullptr, FALSE);
    return;
  }
  const PreviewEditState* edit = PreviewEdit(p);
  if (!edit) return;
  const int32_t g = ITEM_HANDLE_SIZE;
  for (int32_t i = 0; i < edit->count; ++i) {
    const PlacedItemRec& item = edit->items[i];
    if (!item.selected) continue;
    for (const RECT& r : {item.pixelRect, item.outlineRect}) {
      // Widened by a handle's size on each side, so that handles reaching past the rectangle are
      // repainted too.
      const RECT grown = {r.left - g, r.top - g, r.right + g, r.bottom + g};
      InvalidateRect(p->window, &grown, FALSE);
    }
  }
}

void PreviewFlushPendingRegion(PreviewPainter* p) {
  if (!p->pendingRegion) return;
  InvalidateRgn(p->window, p->pendingRegion, FALSE);
  // The window keeps its own copy of the area, so the region is still the painter's to delete.
  DeleteObject(p->pendingRegion);
  p->pendingRegion = 0;
}

void PreviewDrawFramesNow(PreviewPainter* p) { DrawNow(p, 1, PreviewPaintFrames); }

void PreviewDrawCropRectNow(PreviewPainter* p) { DrawNow(p, 0, PreviewPaintCropRect); }
