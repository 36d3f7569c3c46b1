// Zooming views and the ways to the active view.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "document/doc_record.h"
#include "foundation/res_string.h"
#include "raster/draw_context.h"
#include "raster/screen/display_context.h"
#include "raster/view_map.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_view.h"
#include "ui/shell/preferences.h"
#include "ui/shell/tools.h"
#include "ui/shell/shell_classes.h"
#include "ui/shell/zoom_box.h"

namespace {

DisplayContext* g_shellDisplay = nullptr;

// ZoomFromText tells the fit and actual-size choices by their text, so these ids must stay those
// from which FillZoomCombo adds its first two entries.
constexpr UINT STR_ZOOM_FIT = 5051;
constexpr UINT STR_ZOOM_ACTUAL = 5053;

// The active view may be of another class, so its runtime class is checked before the cast; null
// stands for both no view and another kind.
CImageView* ActiveImageView() {
  CView* view = GetActiveView();
  return view && view->IsKindOf(RUNTIME_CLASS(CImageView)) ? static_cast<CImageView*>(view)
                                                           : nullptr;
}

}  // namespace

int GetZoomSetting() { return g_viewPrefs.zoomPercent; }
void SetZoomSetting(int value) { g_viewPrefs.zoomPercent = value; }

// Made at the first call and shared from then on. While creation yields null, each later call
// tries again.
DisplayContext* ShellDisplay() {
  if (g_shellDisplay == nullptr) g_shellDisplay = ImgDisplayCreate();
  return g_shellDisplay;
}

void ShellDisplayFree() {
  ImgDisplayFree(g_shellDisplay);
  // With the pointer cleared, a later ShellDisplay makes a new context instead of handing out the
  // freed one.
  g_shellDisplay = nullptr;
}

// Brings the image point under `centre` (client coordinates, the middle when null) to the middle
// of the client at the limited ratio. Returns 1 even when the limits leave the ratio as it was.
int SetZoom(CImageView* view, int32_t device, int32_t image, const POINT* centre) {
  if (view == nullptr || view->m_ctx == nullptr) return 0;
  RECT client;
  view->GetClientRect(&client);
  const POINT middle = {(client.right - client.left) / 2, (client.bottom - client.top) / 2};
  const POINT deviceCentre = centre ? *centre : middle;
  POINT imageCentre;
  // Must run before the scale changes: the old mapping alone tells which image point lies there.
  CtxDeviceToImage(&imageCentre, view->m_ctx, &deviceCentre);
  const ZoomRatio r = ZoomLimit({device, image});
  CtxSetScale(view->m_ctx, r.device, r.device, r.image, -r.image);
  // With the origin at zero, `mapped` is the point's scaled position alone, so middle minus mapped
  // is the origin wanted. It stays valid after FitFrame, as the scale no longer changes.
  const POINT zero = {0, 0};
  CtxSetDeviceOrigin(nullptr, view->m_ctx, &zero);
  POINT mapped;
  CtxImageToDevice(&mapped, view->m_ctx, &imageCentre);
  POINT origin = {middle.x - mapped.x, middle.y - mapped.y};
  // The frame's new size lays the bars out again: at the new origin already.
  CtxSetDeviceOrigin(nullptr, view->m_ctx, &origin);
  view->FitFrame(1, &origin);
  // A frame that grew or shrank with the zoom has its middle elsewhere: the centre point goes
  // to the middle of the client the view has now.
  view->GetClientRect(&client);
  const POINT now = {(client.right - client.left) / 2, (client.bottom - client.top) / 2};
  if (now.x != middle.x || now.y != middle.y) {
    origin = {now.x - mapped.x, now.y - mapped.y};
    view->LayoutScrollBars(&origin);
  }
  // The brush outline and every mapping of the tool follow the zoom.
  RefreshCurrentTool();
  return 1;
}

int ZoomIn(CImageView* view, const POINT* centre) {
  if (view == nullptr || view->m_ctx == nullptr) return 0;
  const ZoomRatio r = ZoomStepIn(view->GetRatio());
  const int zoomed = SetZoom(view, r.device, r.image, centre);
  RefreshZoomBox();
  return zoomed;
}

int ZoomOut(CImageView* view, const POINT* centre) {
  if (view == nullptr || view->m_ctx == nullptr) return 0;
  ZoomRatio r = view->GetRatio();
  // At 1:10 there is no further step: 0 is returned with the view and the zoom box untouched.
  if (!ZoomStepOut(&r)) return 0;
  const int zoomed = SetZoom(view, r.device, r.image, centre);
  RefreshZoomBox();
  return zoomed;
}

int ZoomToFit(CImageView* view) {
  DocRecord* record = view ? view->GetRecord() : nullptr;
  if (record == nullptr) return 1;
  RECT client;
  view->GetClientWithBars(&client);
  const int percent = ZoomFitPercent(client.right - client.left, client.bottom - client.top,
                                     record->width, record->height);
  // A client or image of no size leaves the zoom as it is.
  if (percent == 0) return 1;
  // SetZoom still applies its limits, so a very large image that would need 3 percent is shown at
  // 1:10 and does not fit whole.
  return SetZoom(view, percent, 100, nullptr);
}

void ZoomActualSize(CImageView* view) {
  DocRecord* record = view ? view->GetRecord() : nullptr;
  if (record == nullptr) return;
  const ZoomRatio r = ZoomActualOnScreen(record);
  SetZoom(view, r.device, r.image, nullptr);
}

// Both in dots per metre: the calibration is kept so, image resolutions per 1000 metres.
ZoomRatio ZoomActualOnScreen(const DocRecord* record) {
  // An image 1000 wide at 11811 dots per metre on a screen of 3780 gives 320:1000, which SetZoom
  // brings to 200:625.
  return ZoomActualRatio(record->width, GetPreferences()->m_screenResolutionX,
                         record->xResolution / 1000.0);
}

// The corners may come in either order and both belong to the box: 10 to 109 is 100 wide. The box
// is measured in image pixels, so the percentage found does not depend on the present zoom. An 800
// x 600 client and a 100 x 50 box give min(800, 1200), 800 percent.
int ZoomToRect(CImageView* view, const RECT* rect) {
  if (view == nullptr || view->m_ctx == nullptr || rect == nullptr) return 0;
  const int32_t w = std::abs(rect->right - rect->left) + 1;
  const int32_t h = std::abs(rect->bottom - rect->top) + 1;
  RectL box;
  CtxDeviceBoxToImage(&box, view->m_ctx, std::min(rect->left, rect->right),
                      std::min(rect->top, rect->bottom), w, h);
  RECT client;
  view->GetClientRect(&client);
  const int percent = ZoomFitPercent(client.right - client.left, client.bottom - client.top,
                                     RectWidth(box), RectHeight(box));
  if (percent == 0) return 1;
  // Halving the signed difference gives the middle whichever corner comes first. It stays in
  // device coordinates, which SetZoom maps with the old scale.
  const POINT centre = {rect->left + (rect->right - rect->left) / 2,
                        rect->top + (rect->bottom - rect->top) / 2};
  const int zoomed = SetZoom(view, percent, 100, &centre);
  RefreshZoomBox();
  return zoomed;
}

void ZoomFromText(CImageView* view, const char* text) {
  if (view == nullptr || view->m_ctx == nullptr || text == nullptr) return;
  if (strcmp(text, ResLoadString(STR_ZOOM_FIT)) == 0) {
    ZoomToFit(view);
  } else if (strcmp(text, ResLoadString(STR_ZOOM_ACTUAL)) == 0) {
    ZoomActualSize(view);
  } else {
    // atoi stops at the first character that is no digit, so a percent sign after the number does
    // no harm; text without a leading number reads as 0 and is held to 10. An empty text takes the
    // present zoom: 1:3 reads as 33 and becomes 1:3 again.
    const int percent = *text ? atoi(text) : ZoomPercent(view->GetRatio());
    const ZoomRatio r = ZoomRatioOfTypedPercent(percent);
    SetZoom(view, r.device, r.image, nullptr);
  }
  // Replaces the typed text with the zoom reached: 155 typed shows as 150.
  ShowZoomInCombo(nullptr);
  view->Invalidate(FALSE);
}

void InvalidateViewRectL(CView* view, const RectL* rect, int erase) {
  if (view == nullptr || view->m_hWnd == 0) return;
  if (rect == nullptr) {
    view->Invalidate(erase);
    return;
  }
  // The RectL holds its last column and row and its `bottom` is the smaller y, while a RECT ends
  // one past them: rows 20 to 29 become top 20, bottom 30.
  const RECT r = {rect->x0, rect->bottom, rect->x1 + 1, rect->top + 1};
  view->InvalidateRect(&r, erase);
}

int HasActiveView() { return GetActiveView() != nullptr; }

// Does nothing unless the active view is an image view, whereas HasActiveView counts a view of any
// class.
void ActiveViewColorChanged(int which) {
  if (CImageView* view = ActiveImageView()) view->OnColorChanged((WPARAM)which, 0);
}
