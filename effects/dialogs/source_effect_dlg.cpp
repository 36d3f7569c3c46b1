/*
 * Builds the preview of an effect dialog, from choosing the region to laying the result into
 * previewImage. With a result pane the effect runs on the document's composite at full size, or on
 * a copy reduced to the screen; without a pane it runs on a copy fitted to the source view.
 * BuildPreview leads: it prepares the images, runs the effect unless the kept result is still
 * current, and composes the work image through the selection and object masks. CMaskedEffectDlg
 * adds a mask of its own for work on objects. Masks are lent to images for one operation and then
 * taken off or put back.
 */
#include "effects/dialogs/source_effect_dlg.h"

#include <algorithm>
#include <cstdint>

#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "effects/effect_command.h"
#include "effects/effect_target.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/timer.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/kernels/merge_codes.h"
#include "raster/painting/paint_rect.h"
#include "ui/shell/image_view.h"

namespace {

// Widened before multiplying: 50000 x 50000 is 2,500,000,000, more than int32_t can hold.
int64_t Pixels(const RectL& r) { return int64_t(RectWidth(r)) * RectHeight(r); }

// Device rects keep their upper edge in `top` and lower in `bottom`.
RectL DeviceSize(const RectL& device) {
  // Turns a device rect into image form, starting at 0 with the larger number in `top` and both
  // ends included: x 10 to 109 and y 20 to 69 become {0, 49, 99, 0}, which is 100 x 50.
  return {0, device.bottom - device.top, device.x1 - device.x0, 0};
}

bool SameSize(const ImageHeader* image, int32_t w, int32_t h) {
  return image && image->width == w && image->height == h;
}

// A copy of a rect of one image over the whole of another, scaled.
int CopyScaled(DrawContext* ctx, ImageHeader* dst, ImageHeader* src, const RectL& rect,
               uint32_t flags = 0) {
  return ImgComposite(ctx, dst, 0, 0, dst->width, dst->height, nullptr, src, rect.x0, rect.bottom,
                      RectWidth(rect), RectHeight(rect), nullptr, flags);
}

RectL Moved(const RectL& r, int32_t dx, int32_t dy) {
  return {r.x0 + dx, r.top + dy, r.x1 + dx, r.bottom + dy};
}

}  // namespace

BEGIN_MESSAGE_MAP(CSourceEffectDlg, CEffectDlg)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

bool CSourceEffectDlg::PrepareSource() {
  return HasItem(FXD_RESULT_VIEW) ? CEffectDlg::PrepareSource() : PrepareFittedSource();
}

// Compares pixel counts to see whether a reduced run would save anything. An area of 1000 x 800
// shown on 500 x 400 screen pixels is not enough, so the run is reduced. A limited effect has only
// the visible part to compute, so a visible part of 400 x 300 on the same screen area is enough.
bool CSourceEffectDlg::IsVisibleAreaEnough(const RectL& area, const RectL& visible,
                                           const RectL& device) {
  const int64_t shown = Pixels(DeviceSize(device));
  return shown >= Pixels(area) || (effect->limited && shown >= Pixels(visible));
}

// Gives the work area in the source's own pixels. With a result pane these are document pixels;
// without one, the work rect is moved to the area's corner and scaled to the fitted copy. An empty
// area stands for the whole copy.
RectL* CSourceEffectDlg::GetPreviewRect(RectL* out) {
  if (HasItem(FXD_RESULT_VIEW)) {
    *out = effect->workRect;
    return out;
  }
  RectL area;
  // The base's version is named on purpose: this area and the cut with the selection have to match
  // PrepareFittedSource, or the scale would not fit the copy made there.
  CEffectDlg::GetEffectMask(&area);
  const DocRecord* r = Record();
  if (r && r->mask) RectIntersect(&area, &area, &r->maskBounds);
  if (RectIsEmpty(&area)) {
    *out = sourceRect;
    return out;
  }
  // A one-pixel axis scales by 1.
  const int32_t aw = RectWidth(area) - 1, ah = RectHeight(area) - 1;
  // Sizes less one map the first pixel to the first and the last to the last. With an area 401
  // wide and a copy 101 wide, offset 200 gives 200 * 100 / 400 = 50, and offset 400 gives 100.
  const int32_t sw = RectWidth(sourceRect) - 1, sh = RectHeight(sourceRect) - 1;
  const RectL moved = Moved(effect->workRect, -area.x0, -area.bottom);
  auto sx = [&](int32_t v) { return aw > 0 ? int32_t(int64_t(v) * sw / aw) : v; };
  auto sy = [&](int32_t v) { return ah > 0 ? int32_t(int64_t(v) * sh / ah) : v; };
  *out = {sx(moved.x0), sy(moved.top), sx(moved.x1), sy(moved.bottom)};
  return out;
}

// Replaces sourceImage with a copy of the effect area, shrunk to fit inside the source view but
// not enlarged. The new copy is completed before the old one is freed, so a failure leaves the
// dialog with what it had.
bool CSourceEffectDlg::PrepareFittedSource() {
  DocRecord* r = Record();
  ImageHeader* composite = r ? r->composite : nullptr;
  if (!composite) return false;
  RectL area;
  ImageHeader* mask = CEffectDlg::GetEffectMask(&area);
  if (r->mask) RectIntersect(&area, &area, &r->maskBounds);
  if (RectIsEmpty(&area)) return false;
  RECT inner = {};
  ImageViewGetInnerRect(m_hWnd, FXD_SOURCE_VIEW, &inner);
  const int64_t W = inner.right - inner.left + 1, H = inner.bottom - inner.top + 1;
  const int64_t w = RectWidth(area), h = RectHeight(area);
  int64_t fw = w, fh = h;
  // Cross-multiplying finds the tighter side without fractions. An area of 800 x 200 in a view of
  // 200 x 100 compares 80000 with 40000, so the width rules and the copy is 200 x 50. The lower
  // bound of 1 keeps a very thin area from vanishing.
  if (w > W || h > H) {
    if (H * w >= W * h) fw = W, fh = std::max<int64_t>(1, W * h / w);
    else fw = std::max<int64_t>(1, H * w / h), fh = H;
  }
  sourceRect = {0, int32_t(fh - 1), int32_t(fw - 1), 0};
  ImageHeader* copy = CreateImageLike(composite, int32_t(fw), int32_t(fh));
  if (!copy) return false;
  // The checker goes in before the copy, so that it stays where the masked composite adds nothing.
  if (mask) FillChecker(copy, sourceRect, 0, 0);
  // The composite belongs to the document record, so its own mask is remembered and put back
  // before the outcome of the copy is looked at; a failed copy then leaves it unchanged as well.
  ImageHeader* previousMask = composite->mask;
  RectL previousRect = composite->maskRect;
  if (mask) ImgSetMask(nullptr, nullptr, composite, mask, &area);
  const int copied = CopyScaled(nullptr, copy, composite, area, 0xE0000);
  ImgSetMask(nullptr, nullptr, composite, previousMask, &previousRect);
  if (!copied) {
    ImgFree(copy);
    return ReportNoMemory();
  }
  ImgFree(sourceImage);
  sourceImage = copy;
  ImageViewSetImageRect(m_hWnd, FXD_SOURCE_VIEW, sourceImage, ShellDisplay(), &sourceRect);
  return true;
}

bool CSourceEffectDlg::SizePreviewImage(const RectL& device, const RectL& visible) {
  if (!HasItem(FXD_RESULT_VIEW)) return true;
  const RectL size = DeviceSize(device);
  // An image of the right size is used again; otherwise the old one is freed only once the new one
  // exists.
  if (!SameSize(previewImage, RectWidth(size), RectHeight(size))) {
    ImageHeader* made = CreateImageLike(sourceImage, RectWidth(size), RectHeight(size));
    if (!made) return false;
    ImgFree(previewImage);
    previewImage = made;
  }
  if (twoPane) {
    ImageViewSetImage(m_hWnd, FXD_RESULT_VIEW, previewImage, ShellDisplay());
    MapResultView();
  }
  // Done on each build, since a reused image still holds the earlier result.
  if (BaseLocked()) {
    RectL whole;
    RectOfImage(&whole, previewImage);
    FillChecker(previewImage, whole, visible.x0, visible.bottom);
  }
  return true;
}

// The effect's result may be this same image. Its pointer is cleared first, so that the effect is
// not left pointing at freed memory.
void CSourceEffectDlg::DropWorkImage() {
  if (effect->resultImage == workImage) effect->resultImage = nullptr;
  ImgFree(workImage);
  workImage = nullptr;
}

// Sizes the work image to the region about to be run: the screen size when reduced, the visible
// part for a limited effect, the whole input otherwise. An image that already fits is kept with
// its content, which is what lets BuildPreview compose a current result again without running the
// effect.
bool CSourceEffectDlg::PrepareWorkImages(bool reduced, const RectL& input, const RectL& visible,
                                         const RectL& device) {
  if (reduced) {
    const RectL size = DeviceSize(device);
    const int32_t w = RectWidth(size), h = RectHeight(size);
    if (workImage && !SameSize(workImage, w, h)) DropWorkImage();
    if (!workImage || !SameSize(reducedSource, w, h)) {
      ImgFree(reducedSource);
      reducedSource = nullptr;
    }
    if (!workImage && !(workImage = CreateImageLike(sourceImage, w, h))) return false;
    if (!reducedSource && !(reducedSource = CreateImageLike(sourceImage, w, h))) return false;
  } else {
    const RectL& size = effect->limited ? visible : input;
    const int32_t w = RectWidth(size), h = RectHeight(size);
    if (workImage && !SameSize(workImage, w, h)) DropWorkImage();
    if (!workImage && !(workImage = CreateImageLike(sourceImage, w, h))) return false;
  }
  // The effect is offered the work image as its result only when that image covers the whole input
  // at full size. A reduced, limited or fitted run serves for display alone.
  effect->resultImage =
      !reduced && !effect->limited && HasItem(FXD_RESULT_VIEW) ? workImage : nullptr;
  return true;
}

// Keeps a copy of the selection scaled to the preview and makes it anew only when the size or the
// document rect changes. False can mean no selection, a mask that could not be created, which goes
// unreported and leaves selectionMask null, or a failed copy, which has been reported.
bool CSourceEffectDlg::CopySelectionMask(const RectL& docRect, const RectL& destRect) {
  DocRecord* r = Record();
  if (!r || !r->mask) return false;
  const int32_t w = RectWidth(destRect), h = RectHeight(destRect);
  bool made = false;
  if (!SameSize(selectionMask, w, h)) {
    ImgFree(selectionMask);
    selectionMask = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    if (!selectionMask) return false;
    made = true;
  }
  // A newly created mask has no content yet, so it is filled even if the rect matches the last
  // one.
  const RectL& s = selectionMaskRect;
  if (made || s.x0 != docRect.x0 || s.top != docRect.top || s.x1 != docRect.x1 ||
      s.bottom != docRect.bottom) {
    if (!CopyScaled(nullptr, selectionMask, r->mask, docRect)) return ReportNoMemory();
    selectionMaskRect = docRect;
  }
  return true;
}

bool CSourceEffectDlg::PrepareEffectSource(DrawContext* ctx, ImageHeader* composite,
                                           ImageHeader* mask, const RectL& maskRect,
                                           const RectL&, const RectL& visible, bool reduced) {
  DocRecord* r = Record();
  const bool pane = HasItem(FXD_RESULT_VIEW);
  // The result will later be laid only over the selected pixels, so the unprocessed image has to
  // be in previewImage beforehand to show round them.
  if (r->mask && !r->floating) {
    ImageHeader* previous = composite->mask;
    RectL previousRect = composite->maskRect;
    if (mask) ImgSetMask(nullptr, nullptr, composite, mask, &maskRect);
    const int done = pane ? CopyScaled(nullptr, previewImage, composite, visible,
                                       COMP_SOURCE_TRANSPARENCY | COMP_SOURCE_MASK)
                          : CopyScaled(nullptr, previewImage, sourceImage, sourceRect,
                                       COMP_SOURCE_TRANSPARENCY | COMP_SOURCE_MASK);
    ImgSetMask(nullptr, nullptr, composite, previous, &previousRect);
    if (!done) return ReportNoMemory();
  }
  if (!pane) {
    ColorRec paper = {};
    DocHooksOf().getCurrentColor(0, &paper);
    RectL whole;
    RectOfImage(&whole, workImage);
    ImgPaintRect(ctx, workImage, &whole, &paper);
  }
  if (reduced && !CopyScaled(ctx, reducedSource, sourceImage, visible)) {
    // A cancelled copy also ends with zero; only other failures are reported as lack of memory.
    if (!DocCheckCancel(r)) ReportNoMemory();
    return false;
  }
  return true;
}

// Lays the work image over previewImage through the selection and the object's mask. At reduced
// size the masks go on previewImage, scaled to it; at full size a single mask goes on workImage,
// moved into its coordinates.
void CSourceEffectDlg::ComposeResult(bool reduced) {
  if (!HasItem(FXD_RESULT_VIEW)) {
    ComposeResultSingle();
    return;
  }
  if (!workImage || !previewImage) return;
  DocRecord* r = Record();
  RectL visible, mRect;
  ImageViewGetVisibleRect(m_hWnd, sourceViewId, &visible);
  ImageHeader* m = GetEffectMask(&mRect);
  ImageHeader* selection = r ? r->mask : nullptr;
  const bool objectMasked = m && BaseLocked();
  RectL previewBounds;
  RectOfImage(&previewBounds, previewImage);
  // An image carries one mask at a time. When both masks apply at full size, the object's goes on
  // workImage and the selection needs this scaled copy for previewImage.
  if ((selection && objectMasked) || (reduced && (selection || objectMasked))) {
    if (!CopySelectionMask(visible, previewBounds)) return;
  }
  // The step from document to work image coordinates. If the visible part starts at x 300 and the
  // input at 100, viewRect starts at 200 and dx is -100, so document x 150 is work image x 50.
  const int32_t dx = viewRect.x0 - visible.x0, dy = viewRect.bottom - visible.bottom;
  bool combined = false;
  if (selection) {
    if (reduced || objectMasked) {
      ImgSetMask(nullptr, nullptr, previewImage, selectionMask, nullptr);
    } else {
      const RectL at = Moved(RectL{0, selection->height - 1, selection->width - 1, 0}, dx, dy);
      ImgSetMask(nullptr, nullptr, workImage, selection, &at);
    }
  }
  if (objectMasked) {
    if (reduced) {
      if (!selectionMask && !CopySelectionMask(visible, previewBounds)) return;
      const RectL part = {visible.x0 - mRect.x0, visible.top - mRect.bottom,
                          visible.x1 - mRect.x0, visible.bottom - mRect.bottom};
      ImgComposite(nullptr, selectionMask, 0, 0, selectionMask->width, selectionMask->height,
                   nullptr, m, part.x0, part.bottom, RectWidth(part), RectHeight(part), nullptr,
                   selection ? 9 : 0);
      ImgSetMask(nullptr, nullptr, previewImage, selectionMask, nullptr);
      combined = true;
    } else {
      const RectL at = Moved(mRect, dx, dy);
      ImgSetMask(nullptr, nullptr, workImage, m, &at);
    }
  }
  CopyScaled(nullptr, previewImage, workImage, viewRect,
             COMP_SOURCE_TRANSPARENCY | COMP_SOURCE_MASK);
  // The masks were only lent for the copy. Left in place, previewImage would point at a mask that
  // is freed just below.
  ImgSetMask(nullptr, nullptr, previewImage, nullptr, nullptr);
  ImgSetMask(nullptr, nullptr, workImage, nullptr, nullptr);
  // The selection copy now has the object's mask merged in and can no longer serve as the
  // selection. Freeing it and emptying its rect makes the next build copy it afresh.
  if (combined) {
    ImgFree(selectionMask);
    selectionMask = nullptr;
    selectionMaskRect = {0, -1, -1, 0};
  }
}

void CSourceEffectDlg::ComposeResultSingle() { ComposeSingleThrough(sourceImage->mask); }

void CSourceEffectDlg::ComposeSingleThrough(ImageHeader* shape) {
  if (!workImage || !previewImage) return;
  DocRecord* r = Record();
  RectL previewBounds;
  RectOfImage(&previewBounds, previewImage);
  if (r && r->mask) {
    RectL area;
    // The selected part of the edit bounds, in document pixels, is what the fitted preview shows,
    // so this part of the selection is scaled to the preview's size.
    RectIntersect(&area, &effect->editBounds, &r->maskBounds);
    if (CopySelectionMask(area, previewBounds))
      ImgSetMask(nullptr, nullptr, previewImage, selectionMask, nullptr);
  }
  ImgSetMask(nullptr, nullptr, workImage, shape, &viewRect);
  // The same rect on both sides: without a result pane nothing is shifted or scaled here.
  ImgComposite(nullptr, previewImage, viewRect.x0, viewRect.bottom, RectWidth(viewRect),
               RectHeight(viewRect), nullptr, workImage, viewRect.x0, viewRect.bottom,
               RectWidth(viewRect), RectHeight(viewRect), nullptr,
               COMP_SOURCE_TRANSPARENCY | COMP_SOURCE_MASK);
  ImgSetMask(nullptr, nullptr, previewImage, nullptr, nullptr);
  ImgSetMask(nullptr, nullptr, workImage, nullptr, nullptr);
}

void CSourceEffectDlg::OnSourceReplaced() {
  if (!HasItem(FXD_RESULT_VIEW)) return;
  RectL visible, device;
  // Both rects are read before the views get the new image, so that the same part can be fitted
  // back into the same place afterwards.
  const bool known = ImageViewGetVisibleRect(m_hWnd, sourceViewId, &visible) &&
                     ImageViewGetVisibleDeviceRect(m_hWnd, sourceViewId, &device);
  if (HasItem(FXD_SINGLE_VIEW))
    ImageViewSetImageRect(m_hWnd, FXD_SINGLE_VIEW, sourceImage, ShellDisplay(), &sourceRect);
  ImageViewSetImageRect(m_hWnd, FXD_SOURCE_VIEW, sourceImage, ShellDisplay(), &sourceRect);
  if (known) {
    const RectL box = {device.x0, device.top, device.x1, device.bottom};
    ImageViewFitRectToDevice(m_hWnd, sourceViewId, &visible, &box);
  }
}

void CSourceEffectDlg::ShowUnprocessed(const RectL& visible) {
  if (previewImage && sourceImage) CopyScaled(nullptr, previewImage, sourceImage, visible);
}

void CSourceEffectDlg::ShowBuild() {
  if (HasItem(FXD_RESULT_VIEW)) PaintTransparentAreas();
  ShowPreview();
}

// Settles two rects before running: `input`, the part the effect works on, and viewRect, the part
// of the work image that is shown. The rest depends on resultCurrent: while it is set the effect
// is not run, and the kept work image is only composed again. The preview is shown at the end even
// if a step failed.
void CSourceEffectDlg::BuildPreview() {
  DocRecord* r = Record();
  if (!r) return;
  const bool noPane = !HasItem(FXD_RESULT_VIEW);
  ImageHeader* before = r->composite;
  // Must precede the run, because an override may create the mask that the run and the composing
  // look for.
  BeforeBuild();
  ::KillTimer(m_hWnd, FXD_TIMER);
  ImageViewStopTimer(m_hWnd, sourceViewId);
  // A waiting change makes the kept result out of date.
  if (pending) resultCurrent = 0;
  RectL maskRect, visible = {}, device = {}, area;
  // Calling the base by name bypasses the override in CMaskedEffectDlg, so this is not the mask
  // made for the preview.
  ImageHeader* mask = CEffectDlg::GetEffectMask(&maskRect);
  ImageViewGetVisibleRect(m_hWnd, sourceViewId, &visible);
  ImageViewGetVisibleDeviceRect(m_hWnd, sourceViewId, &device);
  GetPreviewRect(&area);
  const bool reduced = !noPane && allowReduced && !IsVisibleAreaEnough(area, visible, device);
  RectL input;
  if (noPane) {
    input = viewRect = sourceRect;
    resultCurrent = 0;
  } else if (reduced) {
    input = viewRect = DeviceSize(device);
  } else if (effect->limited) {
    input = visible;
    viewRect = Moved(visible, -visible.x0, -visible.bottom);
    // The work image holds just the visible part, which changes with scrolling, so the effect runs
    // again on each build.
    resultCurrent = 0;
  } else {
    // With the input starting at x 100 and x 300 to 499 visible, viewRect spans x 200 to 399 of
    // the work image. Scrolling changes only viewRect and can use the kept result.
    RectIntersect(&input, &area, &effect->editBounds);
    viewRect = Moved(visible, -input.x0, -input.bottom);
  }
  DrawContext* ctx = CtxCreate();
  if (!ctx) {
    ReportNoMemory();
  } else {
    DocAddDirtyRect(r, &area);
    DocBuildComposite(r, 1);
    // Building the composite may have replaced its image. A source that pointed at the old one has
    // to follow, and the views with it.
    if (sourceImage == before && r->composite != before) {
      sourceImage = r->composite;
      OnSourceReplaced();
    }
    if (SizePreviewImage(device, visible) && PrepareWorkImages(reduced, input, visible, device) &&
        PrepareEffectSource(ctx, r->composite, mask, maskRect, area, visible, reduced)) {
      if (resultCurrent) {
        ComposeResult(reduced);
      } else {
        RectL whole;
        bool done;
        if (reduced) {
          RectOfImage(&whole, reducedSource);
          done = RunEffectOnPreview(ctx, reducedSource, input, whole, workImage);
        } else {
          RectOfImage(&whole, workImage);
          // The work area in the source's own pixels: the fitted copy's without a result pane.
          runBounds = &area;
          done = RunEffectOnPreview(ctx, sourceImage, input, whole, workImage);
          // runBounds points at a local variable and must not outlive the call.
          runBounds = nullptr;
        }
        // A failed or cancelled run leaves an incomplete work image. It is dropped, the
        // unprocessed picture is shown, and the next build runs the effect again.
        if (!done) {
          ShowUnprocessed(visible);
          DropWorkImage();
          resultCurrent = 0;
        } else {
          pending = 0;
          // Only a full-size run over the whole input can be composed again later, so only that
          // one is marked current.
          if (!reduced && !noPane && !effect->limited) resultCurrent = 1;
          ComposeResult(reduced);
        }
      }
    }
  }
  ShowBuild();
  AfterBuild();
  CtxFree(ctx);
}

void CSourceEffectDlg::OnDestroy() {
  if (DocRecord* r = Record()) {
    RectL area;
    GetPreviewRect(&area);
    DocAddDirtyRect(r, &area);
  }
  ImgFree(reducedSource);
  reducedSource = nullptr;
  // Decides who owns the work image. A current result with no change waiting is left to the effect
  // by forgetting our pointer; in the other case the effect's pointer is cleared, so that it
  // cannot take up an unfinished or outdated image. This has to happen before the base's
  // OnDestroy.
  if (effect->resultImage == workImage && workImage && resultCurrent && !pending) {
    workImage = nullptr;  // the command's now
  } else {
    if (effect->resultImage == workImage) effect->resultImage = nullptr;
  }
  ImgFree(selectionMask);
  selectionMask = nullptr;
  CEffectDlg::OnDestroy();
}

BEGIN_MESSAGE_MAP(CMaskedEffectDlg, CSourceEffectDlg)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

bool CMaskedEffectDlg::ObjectsOwnTheWork() const {
  const DocRecord* r = Record();
  return effect->document && (effect->document->objectModeFlags & 2) && r && !r->floating;
}

bool CMaskedEffectDlg::ObjectMaskMode() const {
  return ObjectsOwnTheWork() && BaseLocked();
}

// Provides an empty mask as large as the work rect, or as the fitted copy without a result pane.
// One that already fits is kept, as it belongs to the result that may still be current. If
// creation fails, objectMask is null and the other methods fall back to the base's way.
void CMaskedEffectDlg::BeforeBuild() {
  if (!ObjectMaskMode()) return;
  const RectL rect = HasItem(FXD_RESULT_VIEW) ? effect->workRect : sourceRect;
  if (SameSize(objectMask, RectWidth(rect), RectHeight(rect))) return;
  ImgFree(objectMask);
  const ColorRec none = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  objectMask = ImgCreate(IMG_MASK8, RectWidth(rect), RectHeight(rect), 0, 0, IMG_STORE_STRIP,
                         &none, nullptr);
  if (!objectMask) ReportNoMemory();
}

// The mask is needed as long as its result can be composed again, so it is freed only when no
// current result remains.
void CMaskedEffectDlg::AfterBuild() {
  if (resultCurrent) return;
  ImgFree(objectMask);
  objectMask = nullptr;
}

bool CMaskedEffectDlg::IsVisibleAreaEnough(const RectL& area, const RectL& visible,
                                           const RectL& device) {
  // Work on objects is not reduced: objectMask has the size of the full work rect and would not
  // fit a reduced image.
  if (ObjectsOwnTheWork() || !HasItem(FXD_RESULT_VIEW)) return true;
  return CSourceEffectDlg::IsVisibleAreaEnough(area, visible, device);
}

// While objectMask exists it takes the place of the base's mask. Code that needs the object's own
// shape therefore calls CEffectDlg::GetEffectMask by name.
ImageHeader* CMaskedEffectDlg::GetEffectMask(RectL* rect) {
  if (effect->document && (effect->document->objectModeFlags & 2) && objectMask) {
    *rect = effect->workRect;
    return objectMask;
  }
  return CEffectDlg::GetEffectMask(rect);
}

// Runs the base with objectMask attached to the destination and, with a result pane, the object's
// shape attached to the source. Both are undone after the run, whether it succeeded or not.
bool CMaskedEffectDlg::RunEffectOnPreview(DrawContext* ctx, ImageHeader* source,
                                          const RectL& srcRect, const RectL& destRect,
                                          ImageHeader* dest) {
  if (!(effect->document && (effect->document->objectModeFlags & 2) && objectMask))
    return CEffectDlg::RunEffectOnPreview(ctx, source, srcRect, destRect, dest);
  const bool pane = HasItem(FXD_RESULT_VIEW);
  // Pixel 0 of the destination is the corner of srcRect, so the mask is moved by that corner: a
  // work rect starting at x 100 with srcRect at 120 puts it at -20.
  const RectL maskAt = Moved(effect->workRect, -srcRect.x0, -srcRect.bottom);
  ImgSetMask(nullptr, nullptr, dest, objectMask, pane ? &maskAt : nullptr);
  RectL objectRect;
  ImageHeader* objectShape = CEffectDlg::GetEffectMask(&objectRect);
  ImageHeader* previous = source->mask;
  RectL previousRect = source->maskRect;
  // The source is the composite: the shape lies where the object does.
  if (pane && objectShape) ImgSetMask(nullptr, nullptr, source, objectShape, &objectRect);
  // These two are set only for the length of the base's run and cleared straight after it.
  previewMask_ = objectMask;
  objectShape_ = pane ? objectShape : nullptr;
  const bool done = CEffectDlg::RunEffectOnPreview(ctx, source, srcRect, destRect, dest);
  previewMask_ = objectShape_ = nullptr;
  if (pane && objectShape) ImgSetMask(nullptr, nullptr, source, previous, &previousRect);
  ImgSetMask(nullptr, nullptr, dest, nullptr, nullptr);
  return done;
}

bool CMaskedEffectDlg::PrepareEffectSource(DrawContext* ctx, ImageHeader* composite,
                                           ImageHeader* mask, const RectL& maskRect,
                                           const RectL& area, const RectL& visible,
                                           bool reduced) {
  if (!ObjectsOwnTheWork())
    return CSourceEffectDlg::PrepareEffectSource(ctx, composite, mask, maskRect, area, visible,
                                                 reduced);
  DocRecord* r = Record();
  if (!r->mask) return true;
  const bool pane = HasItem(FXD_RESULT_VIEW);
  RectL docRect = visible, previewBounds;
  // Without a result pane the preview shows the selected part of the edit bounds, as in
  // ComposeSingleThrough, so the selection is copied from the same rect.
  if (!pane) RectIntersect(&docRect, &effect->editBounds, &r->maskBounds);
  RectOfImage(&previewBounds, previewImage);
  if (!CopySelectionMask(docRect, previewBounds)) {
    // A copy that failed has been reported; a mask that could not be made has not.
    return selectionMask ? false : ReportNoMemory();
  }
  // The unprocessed image goes where the selection does not reach.
  const int32_t w = previewImage->width, h = previewImage->height;
  // The selection inverted, so that the copy below fills only what lies outside it and leaves the
  // selected pixels of previewImage for the result. It is needed for this one copy and freed on
  // each way out.
  ImageHeader* outside = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  if (!outside || !ImgComposite(nullptr, outside, 0, 0, w, h, nullptr, selectionMask, 0, 0,
                                selectionMask->width, selectionMask->height, nullptr,
                                MERGE_INVERTED_SOURCE)) {
    ImgFree(outside);
    return ReportNoMemory();
  }
  ImageHeader* previous = composite->mask;
  RectL previousRect = composite->maskRect;
  if (mask) ImgSetMask(nullptr, nullptr, composite, mask, &maskRect);
  ImgSetMask(nullptr, nullptr, previewImage, outside, nullptr);
  const uint32_t through = COMP_SOURCE_TRANSPARENCY | COMP_SOURCE_MASK;
  const int done = pane ? CopyScaled(nullptr, previewImage, composite, visible, through)
                        : CopyScaled(nullptr, previewImage, sourceImage, sourceRect, through);
  ImgSetMask(nullptr, nullptr, previewImage, nullptr, nullptr);
  ImgSetMask(nullptr, nullptr, composite, previous, &previousRect);
  ImgFree(outside);
  return done ? true : ReportNoMemory();
}

// The mask made for this preview comes first; without one, the shape that the source image carries
// is used.
void CMaskedEffectDlg::ComposeResultSingle() {
  ComposeSingleThrough(objectMask ? objectMask : sourceImage->mask);
}

void CMaskedEffectDlg::OnDestroy() {
  ImgFree(objectMask);
  objectMask = nullptr;
  CSourceEffectDlg::OnDestroy();
}
