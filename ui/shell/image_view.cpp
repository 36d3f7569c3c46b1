/*
 * Implements the window that shows an image document: painting, scrolling, zooming, and the View
 * menu's switches for rulers, grid, guides and outlines. The draw context m_ctx holds scale,
 * colours and fill; most handlers give up or fall back when it is missing, and ReleaseContext
 * clears m_ready along with it. Painting derives m_geometry from the context each time, may split
 * a large area into bands, and brackets the image with the current tool's feedback. Commands
 * change a flag or the zoom and then invalidate or rebuild what depends on it, while the update
 * handlers grey them out during record-only macros.
 */
#include "ui/shell/image_view.h"

#include <algorithm>

#include "automation/macro_script.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/frame_seq.h"
#include "document/docclass/image_document.h"
#include "document/docclass/marker_view.h"
#include "document/interaction/marquee.h"
#include "document/outlines.h"
#include "foundation/report.h"
#include "framework/doc/mdi.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/wm_entries.h"
#include "platform/backend/keys.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "platform/user/scroll.h"
#include "raster/draw_context.h"
#include "raster/view_map.h"
#include "ui/shell/accessors.h"
#include "ui/shell/docframe/pane_frame.h"
#include "ui/shell/guide_sheet.h"
#include "ui/shell/image_app.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/tools.h"
#include "ui/shell/view_paint.h"
#include "document/commands/undo_commands.h"
#include "tools/tool_base.h"
#include "ui/controls/rollup_access.h"

IMPLEMENT_DYNCREATE(CImageView, CToolView)

BEGIN_MESSAGE_MAP(CImageView, CToolView)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_MESSAGE(WM_SYSKEYDOWN, &CImageView::OnSysKeyDown)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(WM_RBUTTONDBLCLK, &CImageView::OnRButtonDblClk)
  ON_MESSAGE(WM_MBUTTONDOWN, &CImageView::OnOtherMouse)
  ON_MESSAGE(WM_MBUTTONUP, &CImageView::OnOtherMouse)
  ON_MESSAGE(WM_MBUTTONDBLCLK, &CImageView::OnOtherMouse)
  ON_WM_TIMER()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_MOVE()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(WM_MOUSEWHEEL, &CImageView::OnMouseWheel)
  ON_MESSAGE(WM_MOUSEHWHEEL, &CImageView::OnMouseHWheel)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_APP_COLOR_CHANGED, &CImageView::OnColorChanged)
  ON_COMMAND_RANGE(ID_DROP_MOVE, ID_DROP_CANCEL, &CImageView::OnDropChoice)
  ON_COMMAND_RANGE(ID_VIEW_ZOOM_25, ID_VIEW_ZOOM_1600, &CImageView::OnZoomStep)
  ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_ZOOM_25, ID_VIEW_ZOOM_1600, &CImageView::OnUpdateZoomStep)
  ON_COMMAND(ID_VIEW_ZOOM_FIT, &CImageView::OnZoomFit)
  ON_COMMAND(ID_VIEW_ZOOM_ACTUAL, &CImageView::OnZoomActual)
  ON_COMMAND(ID_VIEW_ZOOM_IN, &CImageView::OnZoomIn)
  ON_COMMAND(ID_VIEW_ZOOM_OUT, &CImageView::OnZoomOut)
  ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_FIT, &CImageView::OnUpdateZoom)
  ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_ACTUAL, &CImageView::OnUpdateZoom)
  ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_IN, &CImageView::OnUpdateZoom)
  ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_OUT, &CImageView::OnUpdateZoom)
  ON_COMMAND(ID_VIEW_RULERS, &CImageView::OnToggleRulers)
  ON_UPDATE_COMMAND_UI(ID_VIEW_RULERS, &CImageView::OnUpdateRulers)
  ON_COMMAND(ID_VIEW_GRID, &CImageView::OnToggleGrid)
  ON_UPDATE_COMMAND_UI(ID_VIEW_GRID, &CImageView::OnUpdateGrid)
  ON_COMMAND(ID_VIEW_SNAP_GRID, &CImageView::OnToggleSnapGrid)
  ON_UPDATE_COMMAND_UI(ID_VIEW_SNAP_GRID, &CImageView::OnUpdateSnapGrid)
  ON_COMMAND(ID_VIEW_GUIDES, &CImageView::OnToggleGuides)
  ON_UPDATE_COMMAND_UI(ID_VIEW_GUIDES, &CImageView::OnUpdateGuides)
  ON_COMMAND(ID_VIEW_SNAP_GUIDES, &CImageView::OnToggleSnapGuides)
  ON_UPDATE_COMMAND_UI(ID_VIEW_SNAP_GUIDES, &CImageView::OnUpdateSnapGuides)
  ON_COMMAND(ID_VIEW_GUIDE_DIALOG, &CImageView::OnGuideDialog)
  ON_UPDATE_COMMAND_UI(ID_VIEW_GUIDE_DIALOG, &CImageView::OnUpdateGuideDialog)
  ON_COMMAND_RANGE(ID_VIEW_MASK_OUTLINE, ID_VIEW_OBJECT_OUTLINES, &CImageView::OnToggleOutline)
  ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_MASK_OUTLINE, ID_VIEW_OBJECT_OUTLINES,
                             &CImageView::OnUpdateOutline)
END_MESSAGE_MAP()

namespace {

// The fixed zoom steps of the View menu, in command order.
constexpr ZoomRatio kZoomSteps[] = {{1, 4}, {1, 3}, {1, 2}, {1, 1}, {2, 1},
                                    {3, 1}, {4, 1}, {6, 1}, {16, 1}};

// No view command runs while commands are only recorded; zooming also waits while the
// record's frames play.
bool ZoomAllowed(const DocRecord* record) {
  // A record without a frame sequence passes; the frames pointer is tested before its playing flag
  // is read.
  return record && !MacroRecordOnly() && !(record->frames && record->frames->playing);
}

// A display switch, checked while it is on.
void UpdateSwitch(CCmdUI* ui, int on) {
  // The check mark is set even while the item is disabled, so the current state stays visible.
  ui->Enable(!MacroRecordOnly());
  ui->SetCheck(on);
}

// The outline an outline command shows or hides.
int OutlineKind(UINT id) { return id == ID_VIEW_MASK_OUTLINE ? MARQUEE_MASK : MARQUEE_OBJECTS; }

}  // namespace

// Nonzero while a banded paint still has rows to come. Each paint reads the value left by the
// previous one and then sets its own; it is shared by all image views.
int g_bandPending = 0;

CImageView::CImageView() = default;

// Covers a view whose window was never destroyed in the usual way; after OnDestroy the context is
// already null and the call does nothing.
CImageView::~CImageView() { ReleaseContext(); }

// Device pixels over image pixels: {2, 1} shows each image pixel as two on screen, {1, 4} shows
// four as one. Without a context the answer is 1:1, so callers need no test of their own.
ZoomRatio CImageView::GetRatio() const {
  if (m_ctx == nullptr) return {1, 1};
  int32_t dx, dy, ix, iy;
  CtxGetScale(m_ctx, &dx, &dy, &ix, &iy);
  return {dx, ix};
}

void CImageView::ReleaseContext() {
  if (m_ctx == nullptr) return;
  // The tool is told, and aborted if it works in this view, while the context still exists,
  // because ending its work may need it. Only then are the fill detached and the context freed.
  CurrentToolViewReleased();
  if (CToolBase* tool = GetCurrentTool(); tool && tool->m_view == this) CurrentToolAbort();
  // The fill shared with the settings is theirs, not the context's.
  if (m_sharedFill && CtxGetFill(m_ctx) == m_sharedFill) CtxSetFill(m_ctx, nullptr);
  m_sharedFill = nullptr;
  CtxFree(m_ctx);
  m_ctx = nullptr;
  m_ready = 0;
}

void CImageView::SyncDisplay() {
  DocRecord* record = GetRecord();
  if (m_ctx == nullptr || record == nullptr) return;
  // Both corners are inclusive and rows count upwards from the bottom: an image of 640 x 480 gives
  // columns 0 to 639 and rows 479 down to 0.
  const RectL whole = {0, record->height - 1, record->width - 1, 0};
  ImgBlitSetup(m_ctx, &m_geometry, &whole, 0, 0);
}

void CImageView::OnDraw(CDC* dc) {
  if (!m_ready) return;
  // Held for the whole paint, so other threads that take this lock wait until the band is
  // finished. It is recursive, so code called from here on the same thread may take it again.
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  DocRecord* record = GetRecord();
  if (record == nullptr || record->objects == nullptr) return;
  RECT clip;
  if (dc->GetClipBox(&clip) == 0 || clip.right <= clip.left || clip.bottom <= clip.top) return;
  // Must come before the band is worked out, since the snapping below and the painting both read
  // m_geometry.
  SyncDisplay();
  // The tool's feedback goes before the image is drawn over it: during a banded paint only the
  // brush outline, and only in the active view.
  CToolBase* tool = GetCurrentTool();
  // g_bandPending still holds the previous paint's result here. The first band finds 0 and hides
  // all the feedback; later bands find it set and touch just the brush outline. The matching show
  // at the end tests the new value, so the full feedback returns only with the last band.
  const bool active = GetActiveView() == this;
  if (tool && !g_bandPending)
    tool->HideFeedback(this, dc->m_hDC);
  else if (tool && active)
    tool->HideNibOutline(0);
  RECT band = clip;
  // A large repaint goes in bands of at most 100 device rows, each paint message one band,
  // so that input and background work come between them.
  if (m_progressive && GetCapture() != m_hWnd) {
    const ZoomRatio r = GetRatio();
    // The band's minimum height shrinks with the zoom: at 1:1 it is 100 rows, at 1:4 it is 100 / 4
    // = 25, and at 4:1 the 400 is clamped to 100. The lower limit of 1 keeps a band from becoming
    // empty at tiny scales, where the division gives 0. While this view holds the mouse capture no
    // bands are used, and the whole clip is painted at once.
    const int32_t rows = std::clamp<int32_t>(r.device * 100 / std::max(1, r.image), 1, 100);
    int32_t x = clip.left, y = clip.top, w = clip.right - clip.left, h = clip.bottom - clip.top;
    ImgBlitSnapRectMin(&m_geometry, &x, &y, &w, &h, 0, rows);
    // Snapping to whole image pixels can push the edge past the clip, so the band is cut back to
    // it.
    band.bottom = std::min<LONG>(clip.bottom, y + h);
  }
  PaintDocumentView(this, dc->m_hDC, &band, &m_geometry, m_showOverlays);
  // A paint brings the document's picture up to date, and a read-out of the last tool or
  // command (a selection's corners, a size) no longer holds for it: the status text goes, as
  // it does once the composite is built, and the tool of this view tells its prompt again, as
  // at a move. A document at work in the background keeps it.
  if (DocIsIdle(record) && GetStatusText()[0]) {
    SetStatusText(nullptr);
    if (tool && tool->m_view == this) TellPromptAgain(tool);
  }
  if (tool && tool->m_view == this) tool->DrawFeedback(dc->m_hDC);
  if (CImageDocument* doc = GetImageDocument(); doc && m_showOverlays)
    MarkerListDrawAll(doc->markers, dc->m_hDC, this);
  // With a clip 250 rows high at 1:1, bands of about 100 rows leave this set after the first and
  // second paint and clear after the third.
  g_bandPending = band.bottom < clip.bottom;
  if (g_bandPending) {
    // The rows below the band become the next paint's clip, which is what carries the sequence on.
    // Without this the rest of the area would stay stale.
    const RECT rest = {clip.left, band.bottom, clip.right, clip.bottom};
    InvalidateRect(&rest, FALSE);
  }
  if (tool && !g_bandPending)
    tool->ShowFeedback(this, dc->m_hDC);
  else if (tool && active)
    tool->ShowNibOutline(0);
}

void CImageView::OnPaint() { CView::OnPaint(); }

// Painting covers every pixel; erasing first would only flicker.
BOOL CImageView::OnEraseBkgnd(CDC*) { return TRUE; }

void CImageView::OnSize(UINT type, int cx, int cy) {
  // Before the view is ready, or while it is busy, only the base class handles the new size;
  // scroll bars, tool and panels are left alone.
  if (!m_ready || Busy()) {
    CToolView::OnSize(type, cx, cy);
    return;
  }
  CToolView::OnSize(type, cx, cy);
  LayoutScrollBars(nullptr);
  if (CToolBase* tool = GetCurrentTool()) tool->OnViewSize(type, cx, cy);
  RollupPostMessage(g_rollupHost, PANEL_ALL, PANEL_VIEW_SCROLLED, 0, 0);
}

void CImageView::OnDestroy() {
  // The outlines let go of the view first, while its context and window still exist; the base
  // class comes last.
  MarqueeDetachView(this);
  ReleaseContext();
  CToolView::OnDestroy();
}

void CImageView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) {
  CToolView::OnActivateView(activate, activateView, deactiveView);
  // The active view owns the selection outlines.
  if (activate && activateView == this) {
    // The outlines are rebuilt only when attaching reports success and there is a record to take
    // them from.
    if (MarqueeAttachView(this) && GetRecord()) ViewRebuildMarquees(this);
  } else if (!activate && deactiveView == this) {
    MarqueeDetachView(this);
  }
  if (activate && m_fitPending) {
    // A fit put off until activation happens once. The flag is cleared before the call, so an
    // activation nested inside it would not fit again.
    m_fitPending = 0;
    FitFrame(1, nullptr);
  }
}

LRESULT CImageView::OnColorChanged(WPARAM which, LPARAM data) {
  if (m_ctx == nullptr) return 0;
  ColorRec color;
  // The message carries only which colour changed; its value is fetched here. Index 0 is the
  // background, any other index sets the foreground.
  GetCurrentColor((int)which, &color);
  if (which == 0)
    CtxSetBackColor(nullptr, m_ctx, &color);
  else
    CtxSetForeColor(nullptr, m_ctx, &color);
  if (CToolBase* tool = GetCurrentTool()) tool->OnColorChanged((int)which, data);
  return 0;
}

int CImageView::InvalidateDocRect(const RectL* rect, int erase) {
  if (m_hWnd == 0) return 1;
  if (rect == nullptr || m_ctx == nullptr) {
    Invalidate(erase);
    return 1;
  }
  RectL device;
  // The mapping can swap top and bottom, because image rows run upwards, hence the min and max
  // below. The device corners are inclusive while a RECT excludes its right and bottom edges,
  // hence the + 1: columns 10 to 19 become left 10, right 20.
  CtxImageRectToDeviceCover(&device, m_ctx, rect);
  const RECT r = {std::min(device.x0, device.x1), std::min(device.top, device.bottom),
                  std::max(device.x0, device.x1) + 1, std::max(device.top, device.bottom) + 1};
  InvalidateRect(&r, erase);
  return 1;
}

// Turns a navigation key into a scroll bar code. False means that the key was not used and the
// caller may handle it otherwise.
bool CImageView::ScrollKey(UINT key, bool ctrl) {
  UINT code;
  switch (key) {
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return false;
  }
  // With Ctrl, Home and End go to the image's corners, the other keys are not the view's.
  if (ctrl && code != SB_TOP && code != SB_BOTTOM) return false;
  // SB_TOP and SB_BOTTOM have the same values as SB_LEFT and SB_RIGHT, so one code serves both
  // bars and Ctrl+Home reaches the left edge as well as the top.
  if (ctrl) OnHScroll(code, 0, nullptr);
  OnVScroll(code, 0, nullptr);
  return true;
}

// A notch of the wheel scrolls three lines down the image (with Shift across it); with Ctrl it
// zooms by the view's steps about the pointer. Parts of a notch add up.
LRESULT CImageView::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
  if (Busy()) return 0;
  const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  const WORD keys = LOWORD(wParam);
  if (keys & MK_CONTROL) {
    // Wheel messages give the pointer in screen coordinates, unlike other mouse messages, so it is
    // converted before the zoom is centred on it.
    POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(&at);
    if (delta > 0) ZoomIn(this, &at);
    if (delta < 0) ZoomOut(this, &at);
    RefreshZoomBox();
    return 0;
  }
  // The wheel turned away from the user shows what lies above.
  WheelScroll((keys & MK_SHIFT) ? SB_HORZ : SB_VERT, -delta);
  return 0;
}

LRESULT CImageView::OnMouseHWheel(WPARAM wParam, LPARAM) {
  // A positive horizontal delta already means to the right, so it is not negated as the vertical
  // wheel's is.
  if (!Busy()) WheelScroll(SB_HORZ, GET_WHEEL_DELTA_WPARAM(wParam));
  return 0;
}

void CImageView::WheelScroll(int bar, int delta) {
  // Slot 0 collects the horizontal remainder and slot 1 the vertical one, so the two directions do
  // not mix.
  int& rest = m_wheelRest[bar == SB_VERT];
  rest += delta;
  // With a WHEEL_DELTA of 120, three deltas of 50 add up to 50, 100 and 150: the third scrolls one
  // notch and leaves 30. Division truncates towards zero, so -150 likewise gives -1 notch and
  // leaves -30.
  const int notches = rest / WHEEL_DELTA;
  rest -= notches * WHEEL_DELTA;
  ScrollLines(bar, notches * VIEW_WHEEL_LINES);
}

void CImageView::OnZoomStep(UINT id) {
  // The message map limits the id to the zoom range, so the index stays inside the table as long
  // as the command ids are consecutive and the table keeps their order.
  const ZoomRatio r = kZoomSteps[id - ID_VIEW_ZOOM_25];
  SetZoom(this, r.device, r.image, nullptr);
  RefreshZoomBox();
}

void CImageView::OnUpdateZoomStep(CCmdUI* ui) {
  const ZoomRatio r = GetRatio(), step = kZoomSteps[ui->m_nID - ID_VIEW_ZOOM_25];
  ui->Enable(ZoomAllowed(GetRecord()));
  // The two terms are compared, not their quotient: a ratio held as {2, 8} would not check the {1,
  // 4} step.
  ui->SetCheck(r.device == step.device && r.image == step.image);
}

void CImageView::OnZoomFit() {
  ZoomToFit(this);
  RefreshZoomBox();
}
void CImageView::OnZoomActual() {
  ZoomActualSize(this);
  RefreshZoomBox();
}
void CImageView::OnDropChoice(UINT id) {
  CToolBase* tool = GetCurrentTool();
  // The choice is dropped if the tool has changed or now works in another view since it was
  // offered.
  if (tool == nullptr || tool->m_view != this) return;
  if (id == ID_DROP_MOVE)
    tool->OnDropMove();
  else if (id == ID_DROP_COPY)
    tool->OnDropCopy();
  else
    tool->OnDropCancel();
}

// A null point means that there is no pointer position to zoom about, unlike the wheel.
void CImageView::OnZoomIn() { ZoomIn(this, nullptr); }
void CImageView::OnZoomOut() { ZoomOut(this, nullptr); }
void CImageView::OnUpdateZoom(CCmdUI* ui) { ui->Enable(ZoomAllowed(GetRecord())); }

void CImageView::OnToggleRulers() {
  CPaneFrameWnd* pane = GetPaneWnd();
  if (pane == nullptr) return;
  if (pane->RulersShown())
    pane->HideRulers();
  else
    pane->ShowRulers();
  // Showing or hiding the rulers changes the room left for the image, so the frame is fitted again
  // in both cases.
  FitFrame(1, nullptr);
}

void CImageView::OnUpdateRulers(CCmdUI* ui) {
  CPaneFrameWnd* pane = GetPaneWnd();
  ui->Enable(pane != nullptr && !MacroRecordOnly());
  ui->SetCheck(pane && pane->RulersShown());
}

void CImageView::OnToggleGrid() {
  m_showGrid = !m_showGrid;
  // The flag belongs to this view, but every view of the document is invalidated.
  if (CImageDocument* doc = GetImageDocument()) doc->InvalidateViews(nullptr, 0);
}

void CImageView::OnUpdateGrid(CCmdUI* ui) { UpdateSwitch(ui, m_showGrid); }

// Maps a command to its flag in this view; these two snap settings are the ones that go through a
// recorded command. Any other id gives null.
int* CImageView::RecordedSetting(UINT command) {
  switch (command) {
    case ID_VIEW_SNAP_GRID: return &m_snapGrid;
    case ID_VIEW_SNAP_GUIDES: return &m_snapGuides;
    default: return nullptr;
  }
}

// The new value is recorded with the switch, so that a script sets it as the user did.
void CImageView::ToggleRecorded(UINT command) {
  // Not tested for null, so callers must pass an id that RecordedSetting knows.
  int* flag = RecordedSetting(command);
  *flag = !*flag;
  if (CImageDocument* doc = GetImageDocument()) {
    // The flag is already flipped here, so the command carries the new value, not the old one.
    // Without a document the flag still changes but nothing is recorded.
    CToggleSettingCommand toggle(doc, *flag, int(command));
    toggle.Commit();
    toggle.Do();
  }
}

void CImageView::SetRecordedSetting(UINT command, int value) {
  // Stores the given value rather than toggling, so repeating the call is harmless; an unknown
  // command is ignored.
  if (int* flag = RecordedSetting(command)) *flag = value;
}

void CImageView::OnToggleSnapGrid() { ToggleRecorded(ID_VIEW_SNAP_GRID); }

void CImageView::OnUpdateSnapGrid(CCmdUI* ui) { UpdateSwitch(ui, m_snapGrid); }

void CImageView::OnToggleGuides() {
  m_showGuides = !m_showGuides;
  if (CImageDocument* doc = GetImageDocument()) MarkerListInvalidateAll(doc->markers, this);
}

void CImageView::OnUpdateGuides(CCmdUI* ui) { UpdateSwitch(ui, m_showGuides); }

void CImageView::OnToggleSnapGuides() { ToggleRecorded(ID_VIEW_SNAP_GUIDES); }

void CImageView::OnUpdateSnapGuides(CCmdUI* ui) { UpdateSwitch(ui, m_snapGuides); }

void CImageView::OnGuideDialog() { RunGuideSheet(this); }

void CImageView::OnUpdateGuideDialog(CCmdUI* ui) {
  const CImageDocument* doc = GetImageDocument();
  // The dialog needs a record and a marker list, and waits while the document is busy.
  ui->Enable(doc && doc->record && doc->markers && !doc->IsBusy() && !MacroRecordOnly());
}

void CImageView::OnToggleOutline(UINT id) {
  const int kind = OutlineKind(id);
  // The shown state is kept per outline kind, not in this view. It is switched first, so that the
  // refresh below already works with the new state.
  MarqueeSetShown(kind, !MarqueeIsShown(kind));
  if (kind == MARQUEE_OBJECTS)
    DocRefreshOutlines(this, nullptr, nullptr);
  else
    ViewRebuildMarquee(this, MARQUEE_MASK, nullptr);
}

void CImageView::OnUpdateOutline(CCmdUI* ui) {
  UpdateSwitch(ui, MarqueeIsShown(OutlineKind(ui->m_nID)));
}
