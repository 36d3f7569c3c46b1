/*
 * Lets the user set the glow's point by clicking in the preview, next to controls for intensity,
 * kind and colour. The preview control is subclassed: PreviewProc turns a click into percent of
 * the work area through the stored layout, and after each paint draws a cross at the point turned
 * back into client pixels. Both directions depend on the layout, so it is worked out before the
 * first click and again on a reset. Changes go straight into the effect and then request a
 * preview.
 */
#include "effects/dialogs/glow_dlg.h"

#include <algorithm>

#include "color/cms_context.h"
#include "color/ui/color_combo.h"
#include "effects/lighting_effects.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/wm_entries.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"

namespace {

constexpr int32_t INTENSITY_MIN = 1, INTENSITY_MAX = 200;
constexpr int KINDS = 3;
constexpr int CROSS_ARM = 10;

}  // namespace

// The larger of the two ratios wins, so the whole area fits, and the spare room is split evenly on
// both sides. An area of 400 x 200 in a control of 100 x 100 gives scale 4, a shown size of 100 x
// 50, left 0 and top 25. The comparison is made in 64 bits, as the products could overflow 32.
GlowLayout GlowLayoutOf(int32_t w, int32_t h, int32_t cw, int32_t ch, const RectL& work) {
  GlowLayout l;
  l.scale = int64_t{h} * cw >= int64_t{w} * ch ? double(h) / ch : double(w) / cw;
  const auto sw = int32_t(w / l.scale), sh = int32_t(h / l.scale);
  l.left = (cw - sw) / 2;
  l.top = (ch - sh) / 2;
  l.height = h;
  l.work = work;
  return l;
}

// Client y runs down and the work area's y runs up, so y is taken from the height. With the 400 x
// 200 area at scale 4 and top 25, client y 50 is 100 pixels below the top, which leaves 200 - 100
// = 100 above the bottom. An empty work area counts as one pixel wide and high, to keep the
// division defined.
POINT GlowPercentOf(const GlowLayout& l, POINT client) {
  const auto x = int32_t((client.x - l.left) * l.scale);
  const int32_t y = l.height - int32_t((client.y - l.top) * l.scale);
  const int32_t w = std::max(1, RectWidth(l.work)), h = std::max(1, RectHeight(l.work));
  return {std::clamp((x - l.work.x0) * 100 / w, 0, 100),
          std::clamp((y - l.work.bottom) * 100 / h, 0, 100)};
}

// The inverse of GlowPercentOf except for what integer division drops, so a point can come back
// slightly off the clicked pixel.
POINT GlowClientOf(const GlowLayout& l, POINT percent) {
  const int32_t w = RectWidth(l.work), h = RectHeight(l.work);
  return {int32_t((l.work.x0 + percent.x * w / 100) / l.scale) + l.left,
          int32_t((l.height - (l.work.bottom + percent.y * h / 100)) / l.scale) + l.top};
}

BEGIN_MESSAGE_MAP(CEffectDlg12117, CSourceEffectDlg)
  ON_MESSAGE(WM_DRAWITEM, &CEffectDlg12117::OnDrawItem)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CEffectDlg12117::CEffectDlg12117(CEffect12117* e, CWnd* parent)
    : CSourceEffectDlg(e, 12117, parent), glow(e) {
  autoPreview = 1;
  // Clicks in the preview place the point, so the view starts without a zoom mode.
  zoomMode = IV_NONE;
}

// The view's own rectangles are used when they show exactly the previewed size; otherwise the fit
// is computed from the client size. The device rectangle includes its last pixel, hence the + 1 in
// the scale.
void CEffectDlg12117::Layout() {
  RectL work;
  GetPreviewRect(&work);
  const int32_t w = RectWidth(sourceRect), h = RectHeight(sourceRect);
  // Where the view shows the whole previewed area; a view that fills its client otherwise.
  RectL visible, device;
  if (ImageViewGetVisibleRect(m_hWnd, FXD_SOURCE_VIEW, &visible) &&
      ImageViewGetVisibleDeviceRect(m_hWnd, FXD_SOURCE_VIEW, &device) &&
      RectWidth(visible) == w && RectHeight(visible) == h && device.x1 > device.x0) {
    layout = {double(w) / (device.x1 - device.x0 + 1), device.x0, device.top, h, work};
    return;
  }
  RECT client = {};
  ::GetClientRect(::GetDlgItem(m_hWnd, FXD_SOURCE_VIEW), &client);
  layout = GlowLayoutOf(w, h, std::max<int32_t>(1, client.right - client.left),
                        std::max<int32_t>(1, client.bottom - client.top), work);
}

void CEffectDlg12117::ShowValues() {
  SliderSetValue(m_hWnd, FXD_GLOW_INTENSITY, glow->glow.amount);
  // Clamped for the radio buttons alone; the effect keeps its own value.
  const int kind = std::clamp(glow->glow.style, 0, KINDS - 1);
  ::CheckRadioButton(m_hWnd, FXD_GLOW_KINDS, FXD_GLOW_KINDS + KINDS - 1, FXD_GLOW_KINDS + kind);
  ColorComboSetColor(m_hWnd, FXD_GLOW_COLOUR, &glow->glow.colour);
}

BOOL CEffectDlg12117::OnInitDialog() {
  CSourceEffectDlg::OnInitDialog();
  const HWND preview = ::GetDlgItem(m_hWnd, FXD_SOURCE_VIEW);
  ::SetWindowLongPtrA(preview, GWLP_USERDATA, LONG_PTR(this));
  // The dialog pointer is stored first, because PreviewProc uses it without a test from its first
  // message on.
  oldPreviewProc_ = WNDPROC(::SetWindowLongPtrA(preview, GWLP_WNDPROC, LONG_PTR(PreviewProc)));
  SliderSetRange(m_hWnd, FXD_GLOW_INTENSITY, INTENSITY_MIN, INTENSITY_MAX, 1, glow->glow.amount);
  ColorComboAttach(CmsCurrentContext(), m_hWnd, FXD_GLOW_COLOUR, &glow->glow.colour);
  ShowValues();
  ImageViewZoomToFit(m_hWnd, FXD_SOURCE_VIEW);
  Layout();
  ::EnableWindow(::GetDlgItem(m_hWnd, FXD_PREVIEW_1), !autoPreview);
  ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
  // FALSE tells Windows to leave the focus on OK, where it was just set.
  return FALSE;
}

void CEffectDlg12117::OnDestroy() {
  ColorComboDetach(m_hWnd, FXD_GLOW_COLOUR);
  const HWND preview = ::GetDlgItem(m_hWnd, FXD_SOURCE_VIEW);
  // The old procedure goes back while the dialog object still exists, so later messages to the
  // preview no longer reach it.
  if (oldPreviewProc_) ::SetWindowLongPtrA(preview, GWLP_WNDPROC, LONG_PTR(oldPreviewProc_));
  CSourceEffectDlg::OnDestroy();
}

void CEffectDlg12117::DrawCross(HWND control) const {
  const POINT at = GlowClientOf(layout, {glow->glow.centreX, glow->glow.centreY});
  const HDC dc = ::GetDC(control);
  // R2_NOT inverts what lies below, so the cross shows on light and dark images. The two strokes
  // share the centre pixel, which is inverted twice and keeps its image colour.
  const int old = SetROP2(dc, R2_NOT);
  MoveToEx(dc, at.x - CROSS_ARM, at.y, nullptr);
  // LineTo leaves out its end point; the extra pixel makes both arms 10 long.
  LineTo(dc, at.x + CROSS_ARM + 1, at.y);
  MoveToEx(dc, at.x, at.y - CROSS_ARM, nullptr);
  LineTo(dc, at.x, at.y + CROSS_ARM + 1);
  SetROP2(dc, old);
  ::ReleaseDC(control, dc);
}

LRESULT CALLBACK CEffectDlg12117::PreviewProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  auto* dlg = reinterpret_cast<CEffectDlg12117*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_PAINT) {
    // The image is painted first, as it would otherwise cover the cross.
    const LRESULT painted = ::CallWindowProcA(dlg->oldPreviewProc_, window, message, wParam,
                                              lParam);
    dlg->DrawCross(window);
    return painted;
  }
  if (message == WM_LBUTTONDOWN) {
    // The point follows clicks on the control, not drags.
    dlg->pressed = 1;
    // The signed macros matter here, since client coordinates can be negative; the result is
    // clamped to 0..100 in any case. The repaint asked for below puts the image over the old cross
    // before the new one is drawn.
    const POINT p = GlowPercentOf(dlg->layout, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    dlg->glow->glow.centreX = p.x;
    dlg->glow->glow.centreY = p.y;
    ::InvalidateRect(window, nullptr, FALSE);
    dlg->RequestPreview();
  } else if (message == WM_LBUTTONUP) {
    dlg->pressed = 0;
  }
  return ::CallWindowProcA(dlg->oldPreviewProc_, window, message, wParam, lParam);
}

void CEffectDlg12117::OnReset() {
  UpdatePreview();
  glow->ResetDefaults();
  // The layout is renewed before the repaint, because the cross is placed through it.
  Layout();
  ShowValues();
  ::InvalidateRect(::GetDlgItem(m_hWnd, FXD_SOURCE_VIEW), nullptr, FALSE);
  RequestPreview();
}

BOOL CEffectDlg12117::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == FXD_GLOW_INTENSITY) {
    glow->glow.amount = SliderGetValue(m_hWnd, FXD_GLOW_INTENSITY);
  } else if (id >= FXD_GLOW_KINDS && id < FXD_GLOW_KINDS + KINDS) {
    if (HIWORD(wParam) != BN_CLICKED) return CSourceEffectDlg::OnCommand(wParam, lParam);
    glow->glow.style = id - FXD_GLOW_KINDS;
  } else if (id == FXD_GLOW_COLOUR) {
    // The combo works on a copy, so the effect's colour changes only when the call reports a
    // choice.
    ColorRec chosen = glow->glow.colour;
    if (!ColorComboOnCommand(CmsCurrentContext(), m_hWnd, wParam, lParam, &chosen)) return TRUE;
    glow->glow.colour = chosen;
  } else if (id == FXD_SOURCE_VIEW) {
    return TRUE;
  } else {
    return CSourceEffectDlg::OnCommand(wParam, lParam);
  }
  RequestPreview();
  return TRUE;
}

LRESULT CEffectDlg12117::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item && item->CtlID == UINT(FXD_GLOW_COLOUR)) return ColorComboDrawItem(item);
  return CEffectDlg::OnDrawItem(wParam, lParam);
}

bool GlowDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  return templateId == 12117 && EffectDialogModalAs<CEffectDlg12117, CEffect12117>(command, answer);
}
