/*
 * Edits the band filter's two sizes and three gains in place and shows the spectrum of the latest
 * preview with the sizes drawn over it. Slider commands write the effect and ask for a preview;
 * RunEffectOnPreview then collects the spectrum image the effect leaves and hands it to the view.
 * The view is a subclassed image control that reads the sizes from the same effect, so a repaint
 * is enough to move its circles. The dialog must keep the pattern alive for as long as the view
 * shows it.
 */
#include "effects/dialogs/band_filter_dlg.h"

#include <algorithm>

#include "effects/engine/band_filter.h"
#include "effects/engine_source_effects.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/wm_entries.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "raster/image.h"
#include "ui/shell/image_view.h"

namespace {

constexpr int32_t SIDE_MIN = 1, SIDE_MAX = 256, GAIN_MIN = 0, GAIN_MAX = 100;
constexpr int32_t INNER_MOST = 68, OUTER_MOST = 69;

}  // namespace

BandCircles BandViewCircles(int32_t workWidth, int32_t workHeight, int32_t inner, int32_t outer,
                            int32_t viewWidth, int32_t viewHeight) {
  const int64_t pw = FxBandFilterSide(workWidth), ph = FxBandFilterSide(workHeight);
  // Fits the whole filter area into the view by the tighter side. Sides of 512 x 256 in a view of
  // 140 x 140 compare 71680 with 35840, so the width decides and s is 140/512; sizes 100 and 200
  // become radii 27 and 54. The 64-bit sides keep the products from overflowing.
  const double s = pw * viewHeight > ph * viewWidth ? double(viewWidth) / double(pw)
                                                    : double(viewHeight) / double(ph);
  BandCircles c;
  c.inner = std::min(INNER_MOST, int32_t(inner * s));
  // The outer radius stays at least one pixel beyond the inner, even for equal sizes; as the inner
  // stops at 68, the limit of 69 still leaves room for that.
  c.outer = std::min(OUTER_MOST, std::max(c.inner + 1, int32_t(outer * s)));
  return c;
}

BEGIN_MESSAGE_MAP(CEffectCtrl12138, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CEffectCtrl12138::OnPaint() {
  // The image control paints first and thereby validates the update region, which is why the
  // circles are drawn through GetDC: a BeginPaint after it would be clipped to nothing.
  Default();
  if (!band) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  const RectL& work = band->workRect;
  const BandCircles c = BandViewCircles(RectWidth(work), RectHeight(work), band->inner,
                                        band->outer, client.right, client.bottom);
  const int cx = (client.right + 1) / 2, cy = (client.bottom + 1) / 2;
  const HDC dc = ::GetDC(m_hWnd);
  const HPEN red = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
  const HGDIOBJ oldPen = SelectObject(dc, red);
  // The hollow brush leaves the spectrum visible inside the circles.
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  for (const int32_t r : {c.inner, c.outer})
    if (r) Ellipse(dc, cx - r, cy - r, cx + r, cy + r - 1);
  // The old objects go back before the pen is deleted, as GDI does not delete a pen that is still
  // selected.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(red);
  ::ReleaseDC(m_hWnd, dc);
}

BEGIN_MESSAGE_MAP(CEffectDlg12138, CSourceEffectDlg)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CEffectDlg12138::CEffectDlg12138(CEffect12138* e, CWnd* parent)
    : CSourceEffectDlg(e, 12138, parent), band(e) {
  autoPreview = 1;
  view.band = e;
}

CEffectDlg12138::~CEffectDlg12138() {
  // The view is detached here if its window is still attached; pattern is null when OnDestroy has
  // already freed it.
  if (view.m_hWnd) view.UnsubclassWindow();
  ImgFree(pattern);
}

BOOL CEffectDlg12138::OnInitDialog() {
  CSourceEffectDlg::OnInitDialog();
  SliderSetRange(m_hWnd, FXD_BAND_INNER, SIDE_MIN, SIDE_MAX, 1, band->inner);
  SliderSetRange(m_hWnd, FXD_BAND_OUTER, SIDE_MIN, SIDE_MAX, 1, band->outer);
  SliderSetRange(m_hWnd, FXD_BAND_GAIN_A, GAIN_MIN, GAIN_MAX, 1, band->gainA);
  SliderSetRange(m_hWnd, FXD_BAND_GAIN_A + 1, GAIN_MIN, GAIN_MAX, 1, band->gainB);
  SliderSetRange(m_hWnd, FXD_BAND_GAIN_A + 2, GAIN_MIN, GAIN_MAX, 1, band->gainC);
  view.SubclassDlgItem(UINT(FXD_BAND_VIEW), this);
  ImageViewSetZoomMode(m_hWnd, FXD_BAND_VIEW, IV_NONE);
  // Black until the first preview's spectrum comes; without it the view stays empty.
  RECT client = {};
  ::GetClientRect(::GetDlgItem(m_hWnd, FXD_BAND_VIEW), &client);
  const ColorRec black = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  // A view without any area gets no starting image, and pattern stays null until a spectrum
  // arrives.
  pattern = client.right > 0 && client.bottom > 0
                ? ImgCreate(IMG_GRAY8, client.right, client.bottom, 0, 0, IMG_STORE_STRIP,
                            &black, nullptr)
                : nullptr;
  if (pattern) ImageViewSetImage(m_hWnd, FXD_BAND_VIEW, pattern, ShellDisplay());
  return TRUE;
}

void CEffectDlg12138::OnDestroy() {
  // The view has to drop the image before it is freed, and the null afterwards keeps the
  // destructor from freeing it a second time.
  ImageViewClearImage(m_hWnd, FXD_BAND_VIEW);
  ImgFree(pattern);
  pattern = nullptr;
  CSourceEffectDlg::OnDestroy();
}

void CEffectDlg12138::ReadSliders() {
  band->inner = SliderGetValue(m_hWnd, FXD_BAND_INNER);
  band->outer = SliderGetValue(m_hWnd, FXD_BAND_OUTER);
  band->gainA = SliderGetValue(m_hWnd, FXD_BAND_GAIN_A);
  band->gainB = SliderGetValue(m_hWnd, FXD_BAND_GAIN_A + 1);
  band->gainC = SliderGetValue(m_hWnd, FXD_BAND_GAIN_A + 2);
}

void CEffectDlg12138::MoveSliders() {
  SliderSetValue(m_hWnd, FXD_BAND_INNER, band->inner);
  SliderSetValue(m_hWnd, FXD_BAND_OUTER, band->outer);
  SliderSetValue(m_hWnd, FXD_BAND_GAIN_A, band->gainA);
  SliderSetValue(m_hWnd, FXD_BAND_GAIN_A + 1, band->gainB);
  SliderSetValue(m_hWnd, FXD_BAND_GAIN_A + 2, band->gainC);
}

void CEffectDlg12138::RepaintView() {
  // The background is not erased: the image control's own painting covers the old circles.
  if (view.m_hWnd) ::InvalidateRect(view.m_hWnd, nullptr, FALSE);
}

void CEffectDlg12138::OnSize(int id) {
  if (id == FXD_BAND_INNER) {
    band->inner = SliderGetValue(m_hWnd, id);
    // Equal sizes are allowed. With sizes 40 and 60, moving the inner to 75 takes the outer to 75
    // as well, and its slider follows.
    if (band->outer < band->inner) {
      band->outer = band->inner;
      SliderSetValue(m_hWnd, FXD_BAND_OUTER, band->outer);
    }
  } else {
    band->outer = SliderGetValue(m_hWnd, id);
    if (band->inner > band->outer) {
      band->inner = band->outer;
      SliderSetValue(m_hWnd, FXD_BAND_INNER, band->inner);
    }
  }
  RepaintView();
  RequestPreview();
}

BOOL CEffectDlg12138::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == FXD_BAND_INNER || id == FXD_BAND_OUTER) {
    OnSize(id);
    return TRUE;
  }
  // The circles do not depend on the gains, so the view is not repainted here.
  if (id >= FXD_BAND_GAIN_A && id <= FXD_BAND_GAIN_A + 2) {
    band->gainA = SliderGetValue(m_hWnd, FXD_BAND_GAIN_A);
    band->gainB = SliderGetValue(m_hWnd, FXD_BAND_GAIN_A + 1);
    band->gainC = SliderGetValue(m_hWnd, FXD_BAND_GAIN_A + 2);
    RequestPreview();
    return TRUE;
  }
  return CSourceEffectDlg::OnCommand(wParam, lParam);
}

void CEffectDlg12138::OnReset() {
  UpdatePreview();
  ReadSliders();
  if (!band->ResetDefaults()) return;
  MoveSliders();
  RepaintView();
  RequestPreview();
}

bool CEffectDlg12138::RunEffectOnPreview(DrawContext* ctx, ImageHeader* source,
                                         const RectL& srcRect, const RectL& destRect,
                                         ImageHeader* dest) {
  // An image left from before is freed and the pointer cleared, so that whatever stands there
  // after the run was made by it.
  ImgFree(band->previewImage);
  band->previewImage = nullptr;
  band->previewFlag = 1;
  const bool done = CSourceEffectDlg::RunEffectOnPreview(ctx, source, srcRect, destRect, dest);
  ImageHeader* spectrum = band->previewImage;
  // Ownership passes from the effect to the dialog here; clearing the pointer keeps the next run
  // from freeing an image the view is showing.
  band->previewImage = nullptr;
  band->previewFlag = 0;
  // The view lets go of the old pattern only for a new one.
  if (spectrum) {
    ImageViewSetImage(m_hWnd, FXD_BAND_VIEW, spectrum, ShellDisplay());
    ImageViewZoomToFit(m_hWnd, FXD_BAND_VIEW);
    ImgFree(pattern);
    pattern = spectrum;
    RepaintView();
  }
  // The answer is that of the effect's run alone; a run without a spectrum leaves the previous one
  // on show.
  return done;
}

bool BandFilterDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  return templateId == 12138 && EffectDialogModalAs<CEffectDlg12138, CEffect12138>(command, answer);
}
