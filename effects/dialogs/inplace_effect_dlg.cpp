/*
 * Builds an in-place effect's preview at screen resolution and runs the dialog's colour picking.
 * BuildPreview copies the visible part of sourceImage into workImage, runs the effect there and
 * lays the result into previewImage through mask copies; a paletted source is copied straight into
 * previewImage, whose palette RunEffectOnPreview then replaces. Both images are kept between
 * builds, while the masks live for one build and must be detached before they are freed. Picking
 * rests on the mouse capture: SetPicking takes it and gives it back, PickPoint gates the mouse
 * handlers, and these sort each screen point into source view, document or elsewhere.
 */
#include "effects/dialogs/inplace_effect_dlg.h"

#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "effects/effect_command.h"
#include "effects/effect_target.h"
#include "effects/engine/fx_helpers.h"
#include "foundation/res_module.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/msgbox.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/pixel.h"
#include "raster/view_map.h"
#include "tools/tool_view.h"
#include "ui/shell/image_view.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/status_readouts.h"

namespace {

constexpr UINT PICK_CURSOR = 23;
// Passed by the composites that have to honour a mask attached to their source with ImgSetMask;
// the plain scaled copies pass 0.
constexpr uint32_t THROUGH_MASKS = COMP_SOURCE_TRANSPARENCY | COMP_SOURCE_MASK;

// A null image counts as a different size, so the first build takes the same path as a resize.
bool SameSize(const ImageHeader* image, int32_t w, int32_t h) {
  return image && image->width == w && image->height == h;
}

// An 8-bit copy of the part of a mask (placed at `maskRect` of the document) under the visible
// rect, scaled to w x h; null when it cannot be made.
ImageHeader* MaskCopy(ImageHeader* mask, const RectL& maskRect, const RectL& visible, int32_t w,
                      int32_t h) {
  ImageHeader* copy = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  if (!copy) return nullptr;
  // The visible rect is in document coordinates and the mask begins at maskRect, so their
  // difference is where reading starts: with maskRect.x0 = 100 and visible.x0 = 130 it starts at
  // mask column 30. Rows are offset from the bottom edge, the low y of a RectL.
  if (!ImgComposite(nullptr, copy, 0, 0, w, h, nullptr, mask, visible.x0 - maskRect.x0,
                    visible.bottom - maskRect.bottom, RectWidth(visible), RectHeight(visible),
                    nullptr, 0)) {
    ImgFree(copy);
    return nullptr;
  }
  return copy;
}

}  // namespace

// Both view ids lead to the same two handlers, so a colour reported by either view reaches
// OnColorPicked or OnColorHover.
BEGIN_MESSAGE_MAP(CInPlaceEffectDlg, CEffectDlg)
  ON_WM_DESTROY()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_CANCELMODE()
  ON_NOTIFY(IVN_PICKED, FXD_SOURCE_VIEW, &CInPlaceEffectDlg::OnPickNotify)
  ON_NOTIFY(IVN_PICKED, FXD_SINGLE_VIEW, &CInPlaceEffectDlg::OnPickNotify)
  ON_NOTIFY(IVN_HOVER, FXD_SOURCE_VIEW, &CInPlaceEffectDlg::OnHoverNotify)
  ON_NOTIFY(IVN_HOVER, FXD_SINGLE_VIEW, &CInPlaceEffectDlg::OnHoverNotify)
END_MESSAGE_MAP()

void CInPlaceEffectDlg::BuildPreview() {
  ::KillTimer(m_hWnd, FXD_TIMER);
  // Drops a settled notice still waiting from a pan or zoom, since this build reads the view's
  // position as it is now.
  ImageViewStopTimer(m_hWnd, sourceViewId);
  DocRecord* r = Record();
  const bool palette = sourceImage && sourceImage->type == IMG_PALETTED;
  DrawContext* ctx = nullptr;
  ImageHeader* objectCopy = nullptr;
  ImageHeader* selectionCopy = nullptr;
  RectL visible = {}, device = {}, maskRect;
  // Each way out of the build goes through here. previewImage and workImage outlive the build, so
  // their masks are detached before the copies are freed; otherwise they would keep pointers to
  // freed images.
  auto show = [&] {
    ShowPreview();
    if (previewImage) ImgSetMask(nullptr, nullptr, previewImage, nullptr, nullptr);
    if (workImage) ImgSetMask(nullptr, nullptr, workImage, nullptr, nullptr);
    ImgFree(objectCopy);
    ImgFree(selectionCopy);
    CtxFree(ctx);
  };
  // Changing a palette entry alters that colour everywhere in the image, so a palette preview
  // cannot spare the area outside a selection or the objects that are not editable. In those cases
  // the existing preview is shown as it stands.
  if (!r || !sourceImage ||
      (palette && (r->mask || DocCountEditable(r) != DocCountObjects(r))))
    return show();
  ImageHeader* mask = GetEffectMask(&maskRect);
  ImageViewGetVisibleRect(m_hWnd, sourceViewId, &visible);
  ImageViewGetVisibleDeviceRect(m_hWnd, sourceViewId, &device);
  // The device rect is inclusive and its rows run downwards, so `top` is the smaller y: x0 = 3 and
  // x1 = 202 give a width of 200.
  const int32_t w = device.x1 - device.x0 + 1, h = device.bottom - device.top + 1;
  if (w < 1 || h < 1 || RectIsEmpty(&visible)) return show();
  if (!(ctx = CtxCreate())) {
    ReportNoMemory();
    return show();
  }
  if (!SameSize(previewImage, w, h)) {
    ImageHeader* made = CreateImageLike(sourceImage, w, h);
    if (!made) return show();
    // The old image goes only once the new one exists, so a failed creation leaves it in place.
    // The result view does not own the image it shows and has to be given the new one straight
    // after.
    ImgFree(previewImage);
    previewImage = made;
    if (twoPane) {
      ImageViewSetImage(m_hWnd, FXD_RESULT_VIEW, previewImage, ShellDisplay());
      MapResultView();
    }
  }
  const RectL whole = {0, h - 1, w - 1, 0};
  if (BaseLocked()) FillChecker(previewImage, whole, visible.x0, visible.bottom);
  auto copyVisible = [&](ImageHeader* into) {
    return ImgComposite(nullptr, into, 0, 0, w, h, nullptr, sourceImage, visible.x0,
                        visible.bottom, RectWidth(visible), RectHeight(visible), nullptr, 0);
  };
  if (!palette) {
    if (!SameSize(workImage, w, h)) {
      ImgFree(workImage);
      if (!(workImage = CreateImageLike(sourceImage, w, h))) return show();
    }
    if (!copyVisible(workImage)) {
      ReportNoMemory();
      return show();
    }
  } else {
    // The source's palette is only borrowed for the copy. Left in place, it would be shared by two
    // images, and RunEffectOnPreview could free it as the preview's own.
    PaletteRec* own = previewImage->palette;
    previewImage->palette = sourceImage->palette;
    copyVisible(previewImage);
    previewImage->palette = own;
  }
  if (mask && BaseLocked() && !(objectCopy = MaskCopy(mask, maskRect, visible, w, h))) {
    ReportNoMemory();
    return show();
  }
  if (r->mask) {
    const RectL docRect = {0, r->mask->height - 1, r->mask->width - 1, 0};
    if (!(selectionCopy = MaskCopy(r->mask, docRect, visible, w, h))) {
      ReportNoMemory();
      return show();
    }
    if (!palette) {
      // Outside the selection the preview shows the unprocessed image.
      ImgSetMask(nullptr, nullptr, workImage, objectCopy, nullptr);
      // Has to run before the effect, while workImage still holds unprocessed pixels. The
      // composite after the effect then covers this base only where the selection lets it through.
      ImgComposite(nullptr, previewImage, 0, 0, w, h, nullptr, workImage, 0, 0, w, h, nullptr,
                   THROUGH_MASKS);
      ImgSetMask(nullptr, nullptr, workImage, nullptr, nullptr);
    }
  }
  ImageHeader* target = palette ? previewImage : workImage;
  const RectL all = {0, h - 1, w - 1, 0};
  // For other than palette images the effect works in place, workImage being both source and
  // target. If it fails, the plain picture is put back into the preview and `pending` stays as it
  // was; only a successful run clears it.
  if (!RunEffectOnPreview(ctx, palette ? sourceImage : workImage, all, all, target)) {
    copyVisible(previewImage);
    return show();
  }
  pending = 0;
  if (!palette) {
    // With both masks present the selection goes on the source side and the object mask on the
    // destination side; with one, the source carries it. Both are taken off again in show().
    ImgSetMask(nullptr, nullptr, workImage, selectionCopy ? selectionCopy : objectCopy, nullptr);
    if (selectionCopy && objectCopy) ImgSetMask(nullptr, nullptr, previewImage, objectCopy, nullptr);
    if (!ImgComposite(nullptr, previewImage, 0, 0, w, h, nullptr, workImage, 0, 0, w, h, nullptr,
                      THROUGH_MASKS))
      ReportNoMemory();
  }
  show();
}

// For a paletted source the effect never sees the pixels: the palette is turned into a small RGB
// image, processed as an ordinary block and read back into a copy that becomes dest's palette. The
// rects play no part then, and dest must already hold the pixel indexes. On failure dest keeps its
// palette.
bool CInPlaceEffectDlg::RunEffectOnPreview(DrawContext* ctx, ImageHeader* source,
                                           const RectL& srcRect, const RectL& destRect,
                                           ImageHeader* dest) {
  if (source->type != IMG_PALETTED)
    return CEffectDlg::RunEffectOnPreview(ctx, source, srcRect, destRect, dest);
  effect->workType = IMG_RGB24;
  if (effect->BeginApply() != EFFECT_DONE) return false;
  PaletteRec* copy = PalCopy(source->palette);
  ImageHeader* row = copy ? FxPaletteToImage(copy) : nullptr;
  bool done = false;
  if (row) {
    RectL all;
    RectOfImage(&all, row);
    EffectTarget block = {row, all, all, all, row, all, {}, 0, {}, 0};
    done = effect->ApplyToTarget(ctx, &block) == EFFECT_DONE;
    if (done) FxImageToPalette(copy, row);
  }
  // Pairs with the successful BeginApply, so it also runs when the palette copy or the row image
  // could not be made.
  effect->EndApply();
  ImgFree(row);
  if (done) {
    // A palette flagged as not owned belongs to someone else and is only let go. Clearing the flag
    // makes dest the owner of the copy, so that a later run frees it.
    if (!(dest->flags & IMG_FLAG_PALETTE_NOT_OWNED)) PalFree(dest->palette);
    dest->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
    dest->palette = copy;
  } else {
    PalFree(copy);
  }
  return done;
}

void CInPlaceEffectDlg::StartPicking() {
  SetPicking(true);
  OnPickButton();
}

// Does nothing when the state already matches, so the handlers and OnDestroy may call it freely
// and OnPickEnd runs once for each picking. The capture is what brings the dialog mouse messages
// while the pointer is over the document window.
void CInPlaceEffectDlg::SetPicking(bool on) {
  if (bool(picking) == on) return;
  if (on) {
    ::SetCapture(m_hWnd);
    pickCursor = LoadCursorA(g_resModule, MAKEINTRESOURCEA(PICK_CURSOR));
    previousCursor = ::SetCursor(pickCursor);
    picking = 1;
    return;
  }
  ::SetCursor(previousCursor);
  if (pickCursor) DestroyCursor(pickCursor);
  pickCursor = previousCursor = 0;
  ::ReleaseCapture();
  // Cleared before OnPickEnd, so an override that calls SetPicking(false) again returns at the
  // first test.
  picking = 0;
  OnPickEnd();
}

void CInPlaceEffectDlg::OnDestroy() {
  // Comes before the base handler, while the window still exists, so that the cursor and the
  // capture are given back.
  SetPicking(false);
  CEffectDlg::OnDestroy();
}

// The cast holds because the NMHDR is the first member of ImageViewNotify; the view fills `color`
// for the two codes mapped here.
void CInPlaceEffectDlg::OnPickNotify(NMHDR* header, LRESULT* result) {
  OnColorPicked(&reinterpret_cast<ImageViewNotify*>(header)->color);
  *result = 0;
}

void CInPlaceEffectDlg::OnHoverNotify(NMHDR* header, LRESULT* result) {
  OnColorHover(&reinterpret_cast<ImageViewNotify*>(header)->color);
  *result = 0;
}

bool CInPlaceEffectDlg::IsOverSourceView(POINT screen) const {
  const HWND view = ::GetDlgItem(m_hWnd, sourceViewId);
  RECT r;
  return view && ::IsWindowVisible(view) && ::GetWindowRect(view, &r) && PtInRect(&r, screen);
}

// The message is sent, not posted, so the view has finished handling it, including any capture
// change of its own, before the dialog takes the capture again.
void CInPlaceEffectDlg::ForwardToView(UINT message, UINT flags, POINT screen) {
  const HWND view = ::GetDlgItem(m_hWnd, sourceViewId);
  ::ScreenToClient(view, &screen);
  ::SendMessageA(view, message, flags, MAKELPARAM(screen.x, screen.y));
  ::SetCapture(m_hWnd);
}

bool CInPlaceEffectDlg::DocumentColorAt(POINT screen, ColorRec* out) {
  DocRecord* r = Record();
  CImageView* view = r ? DocGetActiveView(r) : nullptr;
  // Only the active view's own window counts: a point on another window lying over the document
  // yields no colour.
  if (!view || DeepestWindowAt(screen) != view->m_hWnd || !view->m_ctx) return false;
  POINT device = screen, image;
  ::ScreenToClient(view->m_hWnd, &device);
  CtxDeviceToImage(&image, view->m_ctx, &device);
  ObjectNode* node = DocPickObject(r, &image, 1);
  if (!node || !node->bitmap) return false;
  // Object bitmaps have their own origin at the lower left of node->rect: an image x of 150 in an
  // object with x0 = 120 is bitmap column 30. CtxGetPixelAt is given device coordinates, hence the
  // way back through the context, while the status bar gets the document point.
  const POINT local = {image.x - node->rect.x0, image.y - node->rect.bottom};
  POINT at;
  CtxImageToDevice(&at, view->m_ctx, &local);
  if (!CtxGetPixelAt(out, view->m_ctx, node->bitmap, at.x, at.y)) return false;
  StatusShowPointColor(r, image, out);
  return true;
}

// Accepts a window with the same root owner as the dialog, or one lying inside that root owner
// itself, such as a child of the main window. A null window gives false.
bool CInPlaceEffectDlg::IsSameTopLevel(HWND window) const {
  const HWND root = GetAncestor(m_hWnd, GA_ROOTOWNER);
  return window && (GetAncestor(window, GA_ROOTOWNER) == root || GetAncestor(window, GA_ROOT) == root);
}

bool CInPlaceEffectDlg::PickPoint(POINT point, POINT* screen) {
  if (!picking) {
    Default();
    return false;
  }
  *screen = point;
  ::ClientToScreen(m_hWnd, screen);
  return true;
}

void CInPlaceEffectDlg::OnMouseMove(UINT flags, CPoint point) {
  POINT screen;
  if (!PickPoint(point, &screen)) return;
  ColorRec colour;
  if (IsOverSourceView(screen)) {
    ForwardToView(WM_MOUSEMOVE, flags, screen);
  } else if (DocumentColorAt(screen, &colour)) {
    OnColorHover(&colour);
    ::SetCursor(pickCursor);
    // Returns here so that the SetStatusText call below is made only for points that gave no
    // document colour.
    return;
  } else {
    ::SetCursor(previousCursor);
  }
  SetStatusText("");
}

void CInPlaceEffectDlg::OnLButtonDown(UINT flags, CPoint point) {
  POINT screen;
  if (!PickPoint(point, &screen)) return;
  ColorRec colour;
  if (IsOverSourceView(screen)) {
    ForwardToView(WM_LBUTTONDOWN, flags, screen);
    return;
  }
  // Nothing happens on the press over a document colour; OnLButtonUp picks it on release.
  if (DocumentColorAt(screen, &colour)) return;
  POINT local = point;
  const HWND child = ChildWindowFromPointEx(m_hWnd, local, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
  if (child && child != m_hWnd && ::IsWindowEnabled(child)) {
    // Picking ends first, which releases the capture, and the click is then posted to the control
    // in its own client coordinates. One click thus both leaves picking and presses the control.
    SetPicking(false);
    ::ScreenToClient(child, &screen);
    ::PostMessageA(child, WM_LBUTTONDOWN, flags, MAKELPARAM(screen.x, screen.y));
  } else if (WindowFromPoint(screen) == m_hWnd) {
    SetPicking(false);
    // The capture turned a press on the dialog's frame into a client message. Asking for the hit
    // code and sending the non-client press, in screen coordinates, lets the title bar and its
    // buttons work.
    const LRESULT hit = ::SendMessageA(m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    ::SendMessageA(m_hWnd, WM_NCLBUTTONDOWN, WPARAM(hit), MAKELPARAM(screen.x, screen.y));
  }
}

void CInPlaceEffectDlg::OnLButtonUp(UINT flags, CPoint point) {
  POINT screen;
  if (!PickPoint(point, &screen)) return;
  ColorRec colour;
  if (IsOverSourceView(screen)) {
    ForwardToView(WM_LBUTTONUP, flags, screen);
  } else if (DocumentColorAt(screen, &colour)) {
    // Picking stays on after a pick, so further colours can be taken until something calls
    // SetPicking(false).
    OnColorPicked(&colour);
  } else if (IsSameTopLevel(WindowFromPoint(screen))) {
    MessageBeep(0);
  } else {
    SetPicking(false);
  }
}

void CInPlaceEffectDlg::OnRButtonDown(UINT flags, CPoint point) {
  POINT screen;
  if (!PickPoint(point, &screen)) return;
  if (const HWND window = WindowFromPoint(screen)) {
    // The window was looked up beforehand; it gets the right click in its own coordinates once the
    // capture is released.
    SetPicking(false);
    ::ScreenToClient(window, &screen);
    ::PostMessageA(window, WM_RBUTTONDOWN, flags, MAKELPARAM(screen.x, screen.y));
  }
}

void CInPlaceEffectDlg::OnCancelMode() {
  if (picking) SetPicking(false);
}
