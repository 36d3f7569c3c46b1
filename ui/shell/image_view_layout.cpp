// The view's drawing context, the frame placement and the scroll bars.
#include <algorithm>

#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "document/docclass/image_document.h"
#include "document/interaction/marquee.h"
#include "foundation/report.h"
#include "framework/doc/frame.h"
#include "framework/doc/mdi.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/scroll.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/screen/display_context.h"
#include "raster/view_map.h"
#include "tools/settings/fill_settings.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/preferences.h"
#include "tools/tool_base.h"
#include "ui/controls/rollup_access.h"
#include "ui/shell/docframe/doc_pane_frame.h"
#include "ui/shell/docframe/pane_frame.h"
#include "ui/shell/shell_classes.h"

namespace {

// The MDI client of the main frame, in its own coordinates; empty without one.
RECT MdiClientRect() {
  RECT r = {0, 0, 0, 0};
  CWnd* frame = g_app ? g_app->m_pMainWnd : nullptr;
  if (frame && frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) {
    HWND client = static_cast<CMDIFrameWnd*>(frame)->m_hWndMDIClient;
    if (client) ::GetClientRect(client, &r);
  }
  return r;
}

int FrameExtraWidth() {
  return 2 * GetSystemMetrics(SM_CXFRAME) + 2 * GetSystemMetrics(SM_CXEDGE);
}
int FrameExtraHeight() {
  return GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME) +
         2 * GetSystemMetrics(SM_CYEDGE);
}

int32_t Zoomed(int32_t extent, ZoomRatio r) {
  return (int32_t)(((int64_t)extent * r.device + r.image - 1) / r.image);
}

}  // namespace

int CImageView::SetupContext(int32_t* width, int32_t* height) {
  DocRecord* record = GetRecord();
  if (record == nullptr) return 0;
  if (m_ctx == nullptr) {
    m_ctx = CtxCreate();
    if (m_ctx == nullptr) {
      ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
      return 0;
    }
    // The view draws and its tools fill with the program's current fill.
    if (FillRec* current = GetCurrentFill()) {
      ImgFillFree(CtxSetFill(m_ctx, current));
      m_sharedFill = current;
    }
  }
  m_ready = 0;
  const RECT client = MdiClientRect();
  const int32_t availW = std::max<int32_t>(0, client.right - client.left - FrameExtraWidth());
  const int32_t availH = std::max<int32_t>(0, client.bottom - client.top - FrameExtraHeight());
  m_display = ShellDisplay();
  const ZoomRatio r = ZoomRatioOfSetting(GetZoomSetting(), availW, availH, record->width,
                                         record->height, ZoomActualOnScreen(record));
  CtxSetScale(m_ctx, r.device, r.device, r.image, -r.image);
  const POINT imageOrigin = {0, record->height - 1}, deviceOrigin = {0, 0};
  CtxSetImageOrigin(nullptr, m_ctx, &imageOrigin);
  CtxSetDeviceOrigin(nullptr, m_ctx, &deviceOrigin);
  if (width) *width = std::min(Zoomed(record->width, r), availW > 0 ? availW : INT32_MAX);
  if (height) *height = std::min(Zoomed(record->height, r), availH > 0 ? availH : INT32_MAX);
  ColorRec paint, paper;
  GetCurrentColor(1, &paint);
  GetCurrentColor(0, &paper);
  CtxSetForeColor(nullptr, m_ctx, &paint);
  CtxSetBackColor(nullptr, m_ctx, &paper);
  m_ready = 1;
  return 1;
}

void CImageView::ComputeFrameRect(RECT* rect) {
  DocRecord* record = GetRecord();
  const ZoomRatio r = GetRatio();
  const RECT client = MdiClientRect();
  CWnd* frame = GetParentFrame();
  RECT now = {0, 0, 0, 0};
  if (frame) {
    ::GetWindowRect(frame->m_hWnd, &now);
    ::MapWindowPoints(0, ::GetParent(frame->m_hWnd), (POINT*)&now, 2);
  }
  const int32_t imageW = record ? Zoomed(record->width, r) : 0;
  const int32_t imageH = record ? Zoomed(record->height, r) : 0;
  // Shown rulers take their thickness across and down.
  CPaneFrameWnd* pane = GetPaneWnd();
  const SIZE rulers = pane && pane->RulersShown() ? pane->GetRulerThickness() : SIZE{0, 0};
  int32_t w = imageW + FrameExtraWidth() + rulers.cx + 4;
  int32_t h = imageH + FrameExtraHeight() + rulers.cy + 4;
  // A frame sequence's bar with its page tabs is always there.
  if (record && record->frames) h += GetSystemMetrics(SM_CYHSCROLL);
  const int32_t roomW = client.right - now.left - 4, roomH = client.bottom - now.top - 4;
  const bool heldW = w > roomW, heldH = h > roomH;
  if (heldW) w = roomW;
  if (heldH) h = roomH;
  if (heldW && !heldH) h = std::min(h + GetSystemMetrics(SM_CYHSCROLL), roomH);
  if (heldH && !heldW) w = std::min(w + GetSystemMetrics(SM_CXVSCROLL), roomW);
  w = std::max(w, GetSystemMetrics(SM_CXMIN));
  int32_t x = now.left, y = now.top;
  if (x + w > client.right) x = y = 0;
  *rect = {x, y, x + w, y + h};
}

void CImageView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  int32_t w, h;
  if (!SetupContext(&w, &h)) return;
  CWnd* frame = GetParentFrame();
  if (frame == nullptr) return;
  if (::IsZoomed(frame->m_hWnd)) ::ShowWindow(frame->m_hWnd, SW_RESTORE);
  RECT r;
  ComputeFrameRect(&r);
  if (::IsIconic(frame->m_hWnd) || ::IsZoomed(frame->m_hWnd)) {
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    ::GetWindowPlacement(frame->m_hWnd, &wp);
    wp.rcNormalPosition = r;
    ::SetWindowPlacement(frame->m_hWnd, &wp);
  } else {
    ::SetWindowPos(frame->m_hWnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_progressive = 1;
  m_fitPending = 1;
  UpdatePageBar();
  LayoutScrollBars(nullptr);
}

// With a frame sequence the tabs are relabelled for its frames, the current one chosen.
int CImageView::UpdatePageBar() {
  CPaneFrameWnd* pane = GetPaneWnd();
  const DocRecord* record = GetRecord();
  const int frames = record && record->frames ? 1 : 0;
  if (pane == nullptr) return frames;
  if (frames) {
    pane->ShowTabs();
    pane->ShowSplitterBox();
    if (pane->IsKindOf(RUNTIME_CLASS(CDocPaneFrame))) {
      const FrameSeq* seq = record->frames;
      static_cast<CDocPaneFrame*>(pane)->UpdatePageTabs(seq->frameCount, FrameSeqCurrentNumber(seq),
                                                        seq->firstNumber);
    }
  } else {
    pane->HideTabs();
    pane->HideSplitterBox();
  }
  return frames;
}

void CImageView::FitFrame(int enable, const POINT* origin) {
  // The image's top row stays at the top of the view whatever height the record now has.
  if (const DocRecord* record = GetRecord(); record && m_ctx) {
    const POINT imageOrigin = {0, record->height - 1};
    CtxSetImageOrigin(nullptr, m_ctx, &imageOrigin);
  }
  CWnd* frame = GetParentFrame();
  if (enable && frame && g_viewPrefs.flag23 &&
      !::IsZoomed(frame->m_hWnd) && !::IsIconic(frame->m_hWnd)) {
    RECT r;
    ComputeFrameRect(&r);
    ::SetWindowPos(frame->m_hWnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    m_progressive = 1;
  }
  UpdatePageBar();
  LayoutScrollBars(origin);
}

void CImageView::GetClientWithBars(RECT* rect) const {
  GetClientRect(rect);
  if (m_vScrollShown) rect->right += GetSystemMetrics(SM_CXVSCROLL);
  // The bar of a frame sequence stays: its page tabs live there.
  const DocRecord* record = GetRecord();
  if (m_hScrollShown && !(record && record->frames)) rect->bottom += GetSystemMetrics(SM_CYHSCROLL);
}

int CImageView::LayoutScrollBars(const POINT* origin) {
  DocRecord* record = GetRecord();
  if (!m_ready || record == nullptr || m_inLayout || m_hWnd == 0) return 0;
  m_inLayout = 1;
  // The outlines stop for the new layout: a drawing of them that lets messages through while
  // the layout changes under it goes no further with the old one.
  ViewHideMarquees(this);
  RECT client;
  GetClientWithBars(&client);
  const ZoomRatio r = GetRatio();
  const int32_t W = Zoomed(record->width, r), H = Zoomed(record->height, r);
  const int32_t w = client.right - client.left, h = client.bottom - client.top;
  const bool frames = record->frames != nullptr;
  // A frame sequence's horizontal bar is always there, outside the client counted.
  const int32_t barW = GetSystemMetrics(SM_CXVSCROLL),
                barH = frames ? 0 : GetSystemMetrics(SM_CYHSCROLL);
  POINT o = {0, 0};
  if (origin)
    o = *origin;
  else
    CtxGetDeviceOrigin(&o, m_ctx);
  bool horz, vert;
  if ((w + 4 < W && h + 4 < H + barH) || (h + 4 < H && w + 4 < W + barW)) {
    horz = vert = true;
  } else {
    horz = w + 4 < W;
    vert = !horz && h + 4 < H;
  }
  const int32_t pageW = w - (vert ? barW : 0), pageH = h - (horz ? barH : 0);
  // An axis with a bar keeps the image over the whole client; one without centres it.
  if (horz)
    o.x = std::clamp<int32_t>(o.x, pageW - W, 0);
  else
    o.x = (pageW - W) / 2;
  if (vert)
    o.y = std::clamp<int32_t>(o.y, pageH - H, 0);
  else
    o.y = (pageH - H) / 2;
  m_hScrollShown = horz || frames;
  m_vScrollShown = vert;
  if (CPaneFrameWnd* pane = GetPaneWnd()) {
    pane->SetScrollStyle((m_hScrollShown ? WS_HSCROLL : 0) | (vert ? WS_VSCROLL : 0));
    pane->RecalcLayout();
  }
  // Positions are the image's device columns and rows at the client's corner, from 0 to the
  // extent less a page.
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  info.nMin = 0;
  info.nMax = W - 1;
  info.nPage = (UINT)std::max(0, pageW);
  info.nPos = -o.x;
  if (horz) {
    ::SetScrollInfo(BarWindow(SB_HORZ), SB_CTL, &info, TRUE);
  } else if (frames) {
    const SCROLLINFO empty = {sizeof empty, SIF_ALL, 0, 0, 0, 0, 0};
    ::SetScrollInfo(BarWindow(SB_HORZ), SB_CTL, &empty, TRUE);
  }
  info.nMax = H - 1;
  info.nPage = (UINT)std::max(0, pageH);
  info.nPos = -o.y;
  if (vert) ::SetScrollInfo(BarWindow(SB_VERT), SB_CTL, &info, TRUE);
  CtxSetDeviceOrigin(nullptr, m_ctx, &o);
  SyncDisplay();
  UpdateRulers();
  Invalidate(FALSE);
  ViewRebuildMarquees(this);
  ViewShowMarquees(this);
  m_inLayout = 0;
  return 1;
}

int CImageView::ScrollBy(int x, int y, int doX, int doY) {
  if (m_ctx == nullptr) return 0;
  POINT o;
  CtxGetDeviceOrigin(&o, m_ctx);
  int dx = 0, dy = 0;
  for (int bar : {SB_HORZ, SB_VERT}) {
    if (bar == SB_HORZ ? !doX : !doY) continue;
    SCROLLINFO info = {};
    if (!GetBarInfo(bar, &info)) continue;
    const int want = bar == SB_HORZ ? x : y;
    const int pos = std::clamp(want, info.nMin, std::max(info.nMin, info.nMax - (int)info.nPage + 1));
    if (pos == info.nPos) continue;
    info.fMask = SIF_POS;
    info.nPos = pos;
    ::SetScrollInfo(BarWindow(bar), SB_CTL, &info, TRUE);
    (bar == SB_HORZ ? dx : dy) = -pos - (bar == SB_HORZ ? o.x : o.y);
    (bar == SB_HORZ ? o.x : o.y) = -pos;
  }
  if (dx == 0 && dy == 0) return 0;
  CtxSetDeviceOrigin(nullptr, m_ctx, &o);
  SyncDisplay();
  UpdateRulers();
  ::ScrollWindow(m_hWnd, dx, dy, nullptr, nullptr);
  // The outlines follow the image.
  ViewHideMarquees(this);
  ViewRebuildMarquees(this);
  ViewShowMarquees(this);
  return 1;
}

int CImageView::LineStep(int bar) const {
  SCROLLINFO info = {};
  GetBarInfo(bar, &info);
  const int page = std::max(1, (int)info.nPage);
  // The bar's maximum over its page grows with the image, but stays a pixel or two on an image
  // of a few screens; a line is never less than a tenth of the page.
  return std::max({1, info.nMax / page, page / VIEW_LINES_A_PAGE});
}

void CImageView::ScrollLines(int bar, int lines) {
  SCROLLINFO info = {};
  if (lines == 0 || !GetBarInfo(bar, &info)) return;
  ScrollWithTool(bar, info.nPos + lines * LineStep(bar), SB_THUMBPOSITION, 0);
}

int CImageView::ScrollTarget(int bar, UINT code, int thumb) {
  SCROLLINFO info = {};
  GetBarInfo(bar, &info);
  RECT client;
  GetClientRect(&client);
  const int extent = bar == SB_HORZ ? client.right - client.left : client.bottom - client.top;
  const int page = std::max(1, (int)info.nPage);
  const int line = LineStep(bar);
  switch (code) {
    case SB_LINEUP:
      if (info.nPos <= info.nMin) break;
      return info.nPos - line;
    case SB_LINEDOWN:
      if (info.nPos + page > info.nMax) break;
      return info.nPos + line;
    case SB_PAGEUP:
      if (info.nPos <= info.nMin) break;
      return std::max(info.nMin, info.nPos - extent);
    case SB_PAGEDOWN:
      if (info.nPos + page > info.nMax) break;
      return std::min(info.nPos + extent, info.nMax + 1 - extent);
    case SB_TOP:
      return info.nMin;
    case SB_BOTTOM:
      return info.nMax;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      return thumb;
    default:
      return info.nPos;
  }
  ::MessageBeep(0);
  return info.nPos;
}

bool CImageView::Busy() const {
  CImageDocument* doc = GetImageDocument();
  return doc && doc->IsBusy();
}

void CImageView::OnHScroll(UINT code, UINT pos, CWnd* bar) {
  if (!Busy()) ScrollWithTool(SB_HORZ, ScrollTarget(SB_HORZ, code, (int)pos), code, bar ? bar->m_hWnd : 0);
}

void CImageView::OnVScroll(UINT code, UINT pos, CWnd* bar) {
  if (!Busy()) ScrollWithTool(SB_VERT, ScrollTarget(SB_VERT, code, (int)pos), code, bar ? bar->m_hWnd : 0);
}

// The tool's feedback is hidden around the scroll, and the tool and the panels hear of it (the
// rulers follow the scroll itself).
void CImageView::ScrollWithTool(int bar, int to, UINT code, HWND barWindow) {
  CToolBase* tool = GetCurrentTool();
  if (tool) tool->HideFeedback(this, 0);
  ScrollBy(to, to, bar == SB_HORZ, bar == SB_VERT);
  if (tool) {
    if (bar == SB_HORZ)
      tool->OnViewHScroll(code, (UINT)to, barWindow);
    else
      tool->OnViewVScroll(code, (UINT)to, barWindow);
    tool->ShowFeedback(this, 0);
  }
  RollupPostMessage(g_rollupHost, PANEL_ALL, PANEL_VIEW_SCROLLED, 0, 0);
}

CPaneFrameWnd* CImageView::GetPaneWnd() const {
  CWnd* parent = GetParent();
  return parent && parent->IsKindOf(RUNTIME_CLASS(CPaneFrameWnd))
             ? static_cast<CPaneFrameWnd*>(parent)
             : nullptr;
}

HWND CImageView::BarWindow(int bar) const {
  CPaneFrameWnd* pane = GetPaneWnd();
  return pane ? pane->GetScrollBarCtrl(bar) : 0;
}

BOOL CImageView::GetBarInfo(int bar, SCROLLINFO* info) const {
  const bool shown = bar == SB_HORZ ? m_hScrollShown : m_vScrollShown;
  HWND window = shown ? BarWindow(bar) : 0;
  if (window == 0) return FALSE;
  info->cbSize = sizeof *info;
  info->fMask = SIF_ALL;
  return ::GetScrollInfo(window, SB_CTL, info);
}

int CImageView::GetBarPos(int bar) const {
  SCROLLINFO info = {};
  return GetBarInfo(bar, &info) ? info.nPos : 0;
}

// The rulers get the device-per-image scale (y negated), the document's resolutions and units,
// and the ruler origin: the view keeps it as an image column and a row counted from the top,
// the rulers take the device position of that pixel's corner.
void CImageView::UpdateRulers() {
  CPaneFrameWnd* pane = GetPaneWnd();
  DocRecord* record = GetRecord();
  if (pane == nullptr || record == nullptr || m_ctx == nullptr) return;
  int32_t dx, dy, ix, iy;
  CtxGetScale(m_ctx, &dx, &dy, &ix, &iy);
  pane->SetRulerScaleX(ix ? (double)dx / ix : 1.0);
  pane->SetRulerScaleY(iy ? -(double)dy / iy : 1.0);
  pane->SetRulerResolutionX(record->xResolution);
  pane->SetRulerResolutionY(record->yResolution);
  if (CImageDocument* doc = GetImageDocument()) {
    pane->SetRulerUnitX(doc->GetUnitX());
    pane->SetRulerUnitY(doc->GetUnitY());
  }
  const int32_t row = record->height - 1 - m_rulerOrigin.y;
  const RectL pixel = {m_rulerOrigin.x, row, m_rulerOrigin.x, row};
  RectL device;
  CtxImageRectToDeviceCover(&device, m_ctx, &pixel);
  pane->SetRulerOrigin(POINT{std::min(device.x0, device.x1), std::min(device.top, device.bottom)});
  pane->RefreshRulers();
}
