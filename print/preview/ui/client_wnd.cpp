/*
 * Runs the preview's client window: the page view, the rulers over it, and the scroll bar, split
 * strip and grip around it. Sizing, scrolling and ruler notifications change the geometry or the
 * layout and then invalidate the window. Painting does the catching up: it takes sheet, content
 * and selection from the job into the layout, then brings the rulers, painter, scroll bars, zoom
 * list and status bar into step before anything is drawn. The layout converts between pixels and
 * layout units, and the mouse and keyboard handlers use the same one.
 */
#include "print/preview/ui/client_wnd.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/app_handles.h"
#include "foundation/ui/context_help.h"
#include "foundation/units.h"
#include "framework/wnd/wm_entries.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/help/help.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/scroll.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "print/preview/preview_layout.h"
#include "print/preview/placed_items.h"
#include "print/preview/preview_items.h"
#include "print/preview/ui/client_geometry.h"
#include "print/preview/ui/preview_bars.h"
#include "print/preview/ui/preview_status_bar.h"
#include "print/preview/ui/print_preview.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"
#include "ui/controls/deferred_moves.h"

IMPLEMENT_DYNAMIC(CPreviewClientWnd, CWnd)

BEGIN_MESSAGE_MAP(CPreviewClientWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_SETFOCUS()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_CONTEXTMENU()
  ON_WM_SETCURSOR()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(WM_SYSKEYDOWN, &CPreviewClientWnd::OnSysKey)
  ON_MESSAGE(WM_SYSKEYUP, &CPreviewClientWnd::OnSysKey)
  ON_MESSAGE(RULER_NOTIFY_MSG, &CPreviewClientWnd::OnRulerMessage)
END_MESSAGE_MAP()

namespace {

// The grid of the job's cells: the gap of the first cell becomes the job's gap on that axis.
constexpr int GRID_COLUMNS_MAX = RULER_MAX_COLUMNS;

int ScrollWidth() { return ::GetSystemMetrics(SM_CXVSCROLL); }
int ScrollHeight() { return ::GetSystemMetrics(SM_CYHSCROLL); }

SIZE CornerSize(const RulerState* state) {
  RECT r = {0, 0, 0, 0};
  RulerGetWindowRect(state, 2, &r);
  return {r.right - r.left, r.bottom - r.top};
}

POINT Crossing(const RulerState* state) {
  POINT p = {0, 0};
  RulerGetCrossing(state, &p, RULER_FLAG_BOTH);
  return p;
}

// The rulers' origin on the zero point's parts: the horizontal ruler shows x, the vertical y.
void SetRulerOrigin(RulerState* state, POINT at, int parts) {
  // The pairing is the reverse of PreviewZeroParts: there a line from the vertical ruler sets x,
  // here the x part moves the origin of the horizontal ruler, which shows it.
  const int flags = ((parts & PREVIEW_ZERO_X) ? RULER_FLAG_HORZ : 0) |
                    ((parts & PREVIEW_ZERO_Y) ? RULER_FLAG_VERT : 0);
  RulerSetOrigin(state, at.x, at.y, flags);
  RulerInvalidate(state, RULER_FLAG_BOTH);
}

bool SameRect(const PrnRect& a, const PrnRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT AsRect(const PrnRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// What is placed on the current sheet, inside the paper (its printable part unless the job
// tiles), y up; empty when nothing is placed.
PrnRect ContentRect(const PrintJob* job) {
  PrnRect placed = {};
  PrnSheetBounds(job, &placed);
  if (RectIsZero(&placed)) return placed;
  PrnRect paper = PreviewSheetRect(job);
  // With the paper's left at -100, a printable offset of 5 and a width of 190, the part kept runs
  // from -95 to 95; top and bottom are counted down from the paper's top, as y is up.
  if (!(job->outputFlags & OUT_TILING)) {
    paper.left += job->printableOffsetX;
    paper.top -= job->printableOffsetY;
    paper.right = paper.left + job->printableWidth;
    paper.bottom = paper.top - job->printableHeight;
  }
  const PrnRect r = {std::max(std::min(placed.left, placed.right), paper.left),
                     std::min(std::max(placed.top, placed.bottom), paper.top),
                     std::min(std::max(placed.left, placed.right), paper.right),
                     std::max(std::min(placed.top, placed.bottom), paper.bottom)};
  return r.left < r.right && r.bottom < r.top ? r : PrnRect{};
}

// The union of the selected placed items, y up; empty without a selection.
PrnRect SelectionRect(const PreviewEditState* edit) {
  PrnRect u = {};
  bool any = false;
  // Starts at -1 without edit state, so the loop does not run and the result is empty.
  for (int i = edit ? edit->count - 1 : -1; i >= 0; --i) {
    const PlacedItemRec& item = edit->items[i];
    if (!item.selected) continue;
    const PrnRect& r = item.layoutRect;
    const PrnRect n = {std::min(r.left, r.right), std::max(r.top, r.bottom),
                       std::max(r.left, r.right), std::min(r.top, r.bottom)};
    // The first selected item starts the union, so the zero rectangle that u begins with takes no
    // part in it.
    if (!any) u = n;
    else PrnRectUnion(&u, n);
    any = true;
  }
  return u;
}

}  // namespace

CPreviewClientWnd::CPreviewClientWnd() = default;

CPreviewClientWnd::~CPreviewClientWnd() {
  // Destroyed here, while the object is still of this class, so that OnDestroy runs and frees the
  // rulers, timer and region.
  if (m_hWnd) DestroyWindow();
}

BOOL CPreviewClientWnd::Create(CPrintPreview* owner) {
  // CreateEx sends WM_CREATE before it returns, and OnCreate already reads preview, so the owner
  // and job have to be set first.
  preview = owner;
  job = owner ? owner->job : nullptr;
  if (job == nullptr) return FALSE;
  painter.job = job;
  const LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS);
  if (!CreateEx(WS_EX_CLIENTEDGE, className, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0,
                0, owner->FrameWindow(), (HMENU)(UINT_PTR)PREVIEW_CLIENT_ID, nullptr))
    return FALSE;
  job->previewWindow = m_hWnd;
  return TRUE;
}

int CPreviewClientWnd::OnCreate(CREATESTRUCTA* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  painter.window = m_hWnd;
  // The scroll bar, the split strip and the grip, with empty rectangles until the first size.
  const RECT none = {0, 0, 0, 0};
  if (!vScroll.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, none, this, 0)) return -1;
  if (!split.Create(WS_CHILD | WS_VISIBLE, none, this, 0)) return -1;
  SetupPreviewPanes(&split, preview);
  if (!grip.Create(WS_CHILD | WS_VISIBLE | SBS_SIZEBOX | SBS_SIZEGRIP, none, this, 0)) return -1;

  // The rulers: their record in the view record, then the horizontal ruler, the vertical ruler
  // and the corner box.
  RulerRegisterClass(AppGetInstance(), AppGetResourceModule());
  view.rulerState = RulerCreate();
  if (view.rulerState == nullptr) return -1;
  RulerSetOwnerWnd(view.rulerState, m_hWnd);
  RulerSetReferenceWnd(view.rulerState, m_hWnd);
  RulerSetNotify(view.rulerState, m_hWnd, PREVIEW_RULER_ID);
  for (int32_t kind : {RULER_HORZ, RULER_VERT, RULER_CORNER}) {
    view.rulerKind = kind;
    RulerCreateParam param = {view.rulerState, kind};
    ::CreateWindowExA(0, RULER_CLASS, nullptr, WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 1, 1, m_hWnd, 0,
                      AppGetInstance(), &param);
  }
  RulerSetScale(view.rulerState, 1.0, 1.0);
  RulerLayout(view.rulerState, POINT{0, 0}, RULER_FLAG_BOTH);
  RulerResize(view.rulerState, RULER_FLAG_BOTH);
  // Scale, crossing and size are set while the rulers are still hidden, so they appear only in
  // their starting place.
  RulerShow(view.rulerState, RULER_FLAG_BOTH, preview->rulersVisible ? TRUE : FALSE);

  ::SetTimer(m_hWnd, PREVIEW_CLIENT_TIMER, PREVIEW_CLIENT_TIMER_MS, nullptr);
  view.layoutNeeded = 1;
  view.drawing = 0;
  ::SetFocus(m_hWnd);
  return 0;
}

void CPreviewClientWnd::OnDestroy() {
  ::KillTimer(m_hWnd, PREVIEW_CLIENT_TIMER);
  // The ruler windows go first because they were created with this record, and the class last
  // because it cannot be unregistered while windows of it exist. The pointer is null if creation
  // stopped before the rulers.
  if (view.rulerState) {
    RulerDestroyWindows(view.rulerState, RULER_FLAG_BOTH);
    RulerFree(view.rulerState);
    view.rulerState = nullptr;
    RulerUnregisterClass(AppGetInstance(), AppGetResourceModule());
  }
  if (painter.pendingRegion) ::DeleteObject(painter.pendingRegion);
  painter.pendingRegion = 0;
  if (job && job->previewWindow == m_hWnd) job->previewWindow = 0;
  CWnd::OnDestroy();
}

void CPreviewClientWnd::OnTimer(UINT_PTR id) {
  if (id != PREVIEW_CLIENT_TIMER) return;
  // Nothing tells the window that the pointer has left it, so the timer lets UpdateCursor notice
  // and hand the cursor over.
  UpdateCursor();
  preview->UpdateCommand(53624);
  preview->UpdateCommand(53658);
}

void CPreviewClientWnd::OnSetFocus(CWnd* old) {
  CWnd::OnSetFocus(old);
  if (preview->layout && preview->layout->valid) UpdateCursor();
}

// Geometry of the children.

void CPreviewClientWnd::GetViewRect(RECT* rect) const {
  ::GetClientRect(m_hWnd, rect);
  PreviewViewMetrics m = {preview->rulersVisible, preview->fullScreen, Crossing(view.rulerState),
                          CornerSize(view.rulerState), ScrollWidth(), ScrollHeight()};
  *rect = PreviewViewRect(*rect, m);
}

void CPreviewClientWnd::LayoutChildren() {
  RECT v;
  GetViewRect(&v);
  const PreviewChildRects r = PreviewLayoutChildren(v, ScrollWidth(), ScrollHeight());
  CDeferredMoves moves;
  for (const auto& [child, at] : {std::pair{vScroll.m_hWnd, r.vScroll}, std::pair{split.m_hWnd, r.split},
                                  std::pair{grip.m_hWnd, r.grip}})
    moves.Move(child, at.left, at.top, at.right - at.left, at.bottom - at.top, false);
  moves.Apply();
  // The grip sizes the frame only while no status bar lies under it and the frame is not
  // maximized; otherwise it is a plain box.
  const HWND frame = preview->FrameWindow();
  const bool sizes = !preview->statusBarVisible && !(frame && ::IsZoomed(frame));
  const LONG_PTR style = ::GetWindowLongPtrA(grip.m_hWnd, GWL_STYLE);
  const LONG_PTR want = sizes ? style | SBS_SIZEGRIP : style & ~(LONG_PTR)SBS_SIZEGRIP;
  if (want != style) {
    ::SetWindowLongPtrA(grip.m_hWnd, GWL_STYLE, want);
    ::InvalidateRect(grip.m_hWnd, nullptr, TRUE);
  }
  ::EnableWindow(grip.m_hWnd, sizes);
}

void CPreviewClientWnd::ClampRulerOrigin() {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  // PreviewClampRulerPos does not read rulerPos, so zeros will do here.
  PreviewViewMetrics m = {preview->rulersVisible, preview->fullScreen, {0, 0},
                          CornerSize(view.rulerState), ScrollWidth(), ScrollHeight()};
  const POINT held =
      PreviewClampRulerPos(Crossing(view.rulerState), {client.right, client.bottom}, m);
  RulerLayout(view.rulerState, held, RULER_FLAG_BOTH);
}

void CPreviewClientWnd::ShowRulers(BOOL show) {
  RulerShow(view.rulerState, RULER_FLAG_BOTH, show);
  // Showing or hiding the rulers changes the room of the view, so the children are placed again
  // and the layout gets the new rectangle. The view is not invalidated here.
  LayoutChildren();
  if (preview->layout && preview->layout->valid) {
    RECT v;
    GetViewRect(&v);
    preview->layout->SetClientRect(v);
  }
}

POINT CPreviewClientWnd::RulerCorner() const {
  if (!preview->rulersVisible) return {0, 0};
  const POINT at = Crossing(view.rulerState);
  const SIZE corner = CornerSize(view.rulerState);
  return {at.x + corner.cx, at.y + corner.cy};
}

// The window itself moves into the popup and later back, so its layout, selection and rulers carry
// on through the switch. SetWindowPos brings a WM_SIZE when the size changes, and OnSize takes the
// view rectangle from preview->fullScreen as it stands at that moment.
void CPreviewClientWnd::EnterFullScreen(HWND popup) {
  RECT device;
  ::GetClientRect(popup, &device);
  for (HWND child : {vScroll.m_hWnd, split.m_hWnd, grip.m_hWnd}) ::ShowWindow(child, SW_HIDE);
  ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  RulerShow(view.rulerState, RULER_FLAG_BOTH, FALSE);
  ::SetParent(m_hWnd, popup);
  ::SetWindowPos(m_hWnd, 0, 0, 0, device.right, device.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetFocus(m_hWnd);
}

// Undoes EnterFullScreen except for the size, which is not restored here. The rulers come back
// only if they are switched on.
void CPreviewClientWnd::LeaveFullScreen(HWND frame) {
  ::SetParent(m_hWnd, frame);
  if (preview->rulersVisible) RulerShow(view.rulerState, RULER_FLAG_BOTH, TRUE);
  for (HWND child : {vScroll.m_hWnd, split.m_hWnd, grip.m_hWnd}) ::ShowWindow(child, SW_SHOW);
  ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
}

void CPreviewClientWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A window without size would clamp the crossing to 0, and the rulers would lose their place.
  if (cx == 0 && cy == 0) return;
  // The order matters: the crossing must be inside the new window before the children and the view
  // rectangle are worked out from it.
  RulerResize(view.rulerState, RULER_FLAG_BOTH);
  ClampRulerOrigin();
  LayoutChildren();
  if (preview->layout && preview->layout->valid) {
    RECT v;
    GetViewRect(&v);
    preview->layout->SetClientRect(v);
    preview->InvalidateView();
  }
}

// The rulers.

BOOL CPreviewClientWnd::OnRulerNotify(int code) {
  if (code < 1131 || code > 1150) return FALSE;
  RulerState* state = view.rulerState;
  const int set = RulerGetNotifyValue(state);
  const int parts = PreviewZeroParts(set);
  CPreviewLayout* layout = preview->layout;
  // Rulers that moved between the edge and the inside change the view's room.
  auto edgeCheck = [this](POINT before) {
    if (!PreviewRulerCrossedEdge(before, Crossing(view.rulerState))) return;
    LayoutChildren();
    if (preview->layout) {
      RECT v;
      GetViewRect(&v);
      preview->layout->SetClientRect(v);
    }
    preview->InvalidateView();
    ::UpdateWindow(m_hWnd);
  };
  auto zeroUpdate = [this, layout, state] {
    // zeroOffset is kept in layout units from the page's origin, so the zero point stays on the
    // same spot of the page when the view scrolls or zooms; only zeroPoint is in pixels.
    zeroPoint = layout ? layout->LayoutToWindow(pageOrigin.x + zeroOffset.x,
                                                pageOrigin.y + zeroOffset.y)
                       : POINT{0, 0};
    SetRulerOrigin(state, zeroPoint, PREVIEW_ZERO_X | PREVIEW_ZERO_Y);
  };
  POINT d = {0, 0};
  switch (code) {
    case 1131: RulerBeginDrag(state, RULER_DRAG_MOVE, set, nullptr); break;
    case 1132: RulerBeginDrag(state, RULER_DRAG_LINE, set, nullptr); break;
    case 1133: {
      // Remembers where the rulers were, which lets code 1140 put them back. The clamp comes
      // before the edge check, so the check sees the place where the rulers really end up.
      rulerPos = Crossing(state);
      RulerGetDropPoint(state, &d);
      RulerLayout(state, d, set);
      ClampRulerOrigin();
      edgeCheck(rulerPos);
      break;
    }
    case 1134: {
      RulerGetDropPoint(state, &d);
      // The ruler's origin moves at once in pixels; the offset is stored in layout units for later
      // repaints. With the page's origin at 500 and a drop at 800, the x offset is 300.
      SetRulerOrigin(state, d, parts);
      if (layout) {
        const POINT at = layout->WindowToLayout(d.x, d.y);
        zeroOffset = PreviewZeroOffsetAt(zeroOffset, at, pageOrigin, parts);
      }
      break;
    }
    case 1135:
      zeroOffset = PreviewZeroOffsetReset(zeroOffset, parts);
      zeroUpdate();
      break;
    case 1138:
      zeroOffset = PreviewZeroOffsetReset(zeroOffset, PREVIEW_ZERO_X | PREVIEW_ZERO_Y);
      zeroUpdate();
      break;
    case 1140: {
      const POINT before = Crossing(state);
      // Swaps the present crossing with the remembered one, so the same code twice returns to the
      // start. From 0, 0 with 40, 30 remembered, the rulers move inside, which changes the view's
      // room.
      const POINT back = rulerPos;
      rulerPos = before;
      RulerLayout(state, back, RULER_FLAG_BOTH);
      edgeCheck(before);
      break;
    }
    case 1145: {
      const RulerColumnsCopy horz = RulerCopyHorzColumns(state);
      const RulerColumnsCopy vert = RulerCopyVertColumns(state);
      // One gap serves the whole axis, so only the first cell's pair is read; its second number is
      // the gap, as SetRulerGrid writes it.
      if (horz.count > 0) job->gapX = horz.pairs[0][1];
      if (vert.count > 0) job->gapY = vert.pairs[0][1];
      PrnLayoutRebuild(job);
      view.layoutNeeded = 1;
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      break;
    }
    case 1150: {
      char help[260] = "";
      AppGetHelpPath(help, sizeof help);
      ::WinHelpA(m_hWnd, help, HELP_CONTEXT, PREVIEW_RULER_HELP_CONTEXT);
      break;
    }
    default: break;
  }
  return TRUE;
}

LRESULT CPreviewClientWnd::OnRulerMessage(WPARAM wParam, LPARAM) {
  if (LOWORD(wParam) != PREVIEW_RULER_ID) return 0;
  return OnRulerNotify(HIWORD(wParam));
}

void CPreviewClientWnd::UpdateRulers() {
  CPreviewLayout* layout = preview->layout;
  if (layout == nullptr || view.rulerState == nullptr) return;
  RulerState* state = view.rulerState;
  zeroPoint = layout->LayoutToWindow(pageOrigin.x + zeroOffset.x, pageOrigin.y + zeroOffset.y);
  const double viewWidth = layout->view.right - layout->view.left;
  // A view without width would divide by zero. 500 pixels showing 1270000 units, at 254000 an
  // inch, make 100 pixels an inch; fabs keeps this positive whichever way the view's x runs.
  if (!view.rulerGrid && viewWidth != 0) {
    // The view's pixels per inch at its zoom, as the rulers count them (per kilometre), on
    // both axes.
    const double ppi = std::fabs((layout->client.right - layout->client.left) / viewWidth) *
                       PRN_UNITS_PER_INCH;
    const double resolution = UnitConvertInverse(UNIT_KILOMETRE, UNIT_INCH, ppi);
    RulerSetResolution(state, resolution, resolution);
    RulerSetOrigin(state, zeroPoint.x, zeroPoint.y, RULER_FLAG_BOTH);
  }
  if (view.rulerGrid) {
    // With one cell there is no gap to show, so both rulers get an empty set of columns; layout
    // kind 9 is treated the same way.
    if ((job->columns == 1 && job->rows == 1) || job->layoutKind == 9) {
      const RulerColumnsIn none = {0, 0, nullptr};
      RulerSetHorzColumns(state, none);
      RulerSetVertColumns(state, none);
    } else {
      SetRulerGrid();
    }
  }
  RulerInvalidate(state, RULER_FLAG_BOTH);
  view.layoutNeeded = 0;
}

void CPreviewClientWnd::SetRulerGrid() {
  ImposeSize cell = {0, 0};
  PrnLayoutCellSize(job, &cell);
  // Shrunk with the sheet when the job fits its sheet into the printable area.
  if (job->markFlags & MARK_FIT_SHEET) {
    double scale = 1.0;
    int32_t offset[2] = {0, 0};
    PrnSheetFitScale(job, &scale, offset);
    cell.width = int32_t(cell.width * scale);
    cell.height = int32_t(cell.height * scale);
  }
  int32_t pairs[GRID_COLUMNS_MAX][2];
  auto fill = [&pairs](int count, int32_t cell, int32_t gap) {
    // One place is kept for the closing pair of zeros, so 3 columns give 4 pairs. Both axes fill
    // the same array, and the horizontal pairs are gone once the vertical ones are written.
    count = std::min(count, GRID_COLUMNS_MAX - 1);
    for (int i = 0; i < count; ++i) pairs[i][0] = cell, pairs[i][1] = gap;
    pairs[count][0] = 0;
    pairs[count][1] = 0;
    return RulerColumnsIn{count + 1, 1, pairs};
  };
  RulerSetHorzColumns(view.rulerState, fill(job->columns, cell.width, job->gapX));
  RulerSetVertColumns(view.rulerState, fill(job->rows, cell.height, job->gapY));
}

// Scrolling.

void CPreviewClientWnd::Scroll(int axis, UINT code, int position) {
  CPreviewLayout* layout = preview->layout;
  if (layout == nullptr) return;
  const PrnRect before = layout->view;
  const int step = PreviewScrollStepCode(code);
  // SB_THUMBPOSITION comes when the thumb is let go, so dragging it moves the view only at the
  // end; SB_THUMBTRACK and the remaining codes are ignored.
  if (step >= 0)
    layout->ScrollStep(axis, step);
  else if (code == SB_THUMBPOSITION)
    layout->ScrollTo(axis, position);
  else
    return;
  if (SameRect(before, layout->view)) return;
  SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  layout->GetScrollInfo(axis, &info);
  HWND bar = axis == PVL_AXIS_HORZ ? split.GetScrollBarCtrl(SB_HORZ) : vScroll.m_hWnd;
  if (bar) ::SendMessageA(bar, SBM_SETSCROLLINFO, TRUE, (LPARAM)&info);
  view.layoutNeeded = 1;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CPreviewClientWnd::OnHScroll(UINT code, int position, CWnd*) {
  Scroll(PVL_AXIS_HORZ, code, position);
}
void CPreviewClientWnd::OnVScroll(UINT code, int position, CWnd*) {
  Scroll(PVL_AXIS_VERT, code, position);
}

// Painting.

bool CPreviewClientWnd::SyncLayout() {
  CPreviewLayout* layout = preview->layout;
  if (layout == nullptr) return false;
  RECT v;
  GetViewRect(&v);
  // A very small window leaves no room for a view; nothing is synchronized then, and a layout not
  // yet valid stays so.
  if (v.right <= v.left || v.bottom <= v.top) return false;
  PrnRect sheet = PreviewSheetRect(job);
  pageOrigin = {sheet.left, sheet.top};
  const int mirrored = (job->outputFlags & OUT_MIRROR) ? 1 : 0;
  const bool tracking = job->previewEdit && job->previewEdit->tracking;
  const PrnRect content = ContentRect(job);
  const PrnRect selection = SelectionRect(job->previewEdit);
  if (!layout->valid) {
    // The first run has no zoom to keep, so all three rectangles are set and the sheet is fitted.
    // Mirroring comes last in both branches, after the rectangles are in place.
    HDC dc = ::GetDC(m_hWnd);
    layout->Init(v, dc, CPreviewLayout::SheetLimit(sheet), PVL_MAX_ZOOM);
    ::ReleaseDC(m_hWnd, dc);
    layout->sheetRect = sheet;
    layout->contentRect = content;
    layout->selectionRect = selection;
    layout->FitSheet();
    layout->SetMirrored(mirrored);
  } else {
    // The swap follows the state of the last run, and SetMirrored applies the new one afterwards.
    // A sheet from -100 to 100 is stored as running from 100 to -100.
    if (layout->mirrored) std::swap(sheet.left, sheet.right);
    layout->sheetRect = sheet;
    // Of these two, only the rectangle the zoom mode fits is refreshed, and not during an item
    // drag, since Refit could then move the page under the pointer.
    if (!tracking && layout->zoomMode == PVZ_SELECTION) layout->selectionRect = selection;
    if (!tracking && layout->zoomMode == PVZ_CONTENT) layout->contentRect = content;
    layout->Refit();
    layout->SetMirrored(mirrored);
  }
  painter.plates = preview->auxList;
  painter.blank = preview->noItems;
  painter.framesShown = (job->markFlags & (1u << 31)) ? 1 : 0;
  painter.zoomMode = layout->zoomMode;
  painter.paperRect = layout->client;
  painter.logicalRect = AsRect(layout->view);
  return true;
}

void CPreviewClientWnd::UpdateLayout() {
  // UpdateRulers needs the pageOrigin and view that SyncLayout has just set, and the scroll bars
  // need the zoom after Refit, so this order has to stay.
  if (!SyncLayout()) return;
  UpdateRulers();
  PreviewUpdateLayout(&painter);
  // The scroll bars follow the zoom state when their numbers changed.
  for (int axis : {PVL_AXIS_HORZ, PVL_AXIS_VERT}) {
    HWND bar = axis == PVL_AXIS_HORZ ? split.GetScrollBarCtrl(SB_HORZ) : vScroll.m_hWnd;
    if (bar == 0) continue;
    SCROLLINFO now = {sizeof now, SIF_ALL, 0, 0, 0, 0, 0};
    ::SendMessageA(bar, SBM_GETSCROLLINFO, 0, (LPARAM)&now);
    SCROLLINFO want = {sizeof want, SIF_ALL, 0, 0, 0, 0, 0};
    preview->layout->GetScrollInfo(axis, &want);
    // The bar is written only when a number differs, so an ordinary repaint does not redraw it.
    if (now.nMin != want.nMin || now.nMax != want.nMax || now.nPage != want.nPage ||
        now.nPos != want.nPos) {
      ::SendMessageA(bar, SBM_SETSCROLLINFO, TRUE, (LPARAM)&want);
      ::UpdateWindow(bar);
    }
  }
  // The zoom list and the status bar follow.
  if (preview->toolBar && preview->toolBar->ZoomBox()) preview->toolBar->ShowZoom(preview->layout);
  UpdateJobStatusBar(job);
  view.layoutNeeded = 0;
}

// Tells Windows that the background needs no erasing, which avoids a flash before OnPaint draws.
BOOL CPreviewClientWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CPreviewClientWnd::OnPaint() {
  view.drawing = 1;
  UpdateLayout();
  if (preview->layout && preview->layout->valid) {
    PreviewPaintSheet(&painter);
  } else {
    // Until there is a valid layout the plain workspace colour is shown; BeginPaint also validates
    // the window, without which WM_PAINT would keep coming.
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    ::FillRect(dc, &ps.rcPaint, ::GetSysColorBrush(COLOR_APPWORKSPACE));
    ::EndPaint(m_hWnd, &ps);
  }
  view.drawing = 0;
}
