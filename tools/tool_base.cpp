/*
 * Supplies what the mouse tools share around an attached view: its window, a drawing context of
 * their own, the pointer positions and the undo record. Attaching creates the context with the
 * view's fill and colours and shows the outline; detaching gives all of that up again and clears
 * the view last. Positions exist as device and image twins, and the getters use the device ones
 * while those are live, mapping the image ones otherwise. A stroke given in image points goes
 * through StartAtImagePoint, MoveToImagePoint and EndImagePoints, while painted areas reach the
 * undo record and the document through AddChangedArea.
 */
#include "tools/tool_base.h"

#include <cstdio>
#include <new>

#include "document/commands/image_undo.h"
#include "document/commands/undo_settings.h"
#include "document/composite.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "platform/user/input.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/view_map.h"
#include "tools/constraints.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"
#include "framework/wnd/menu.h"
#include "platform/user/menu.h"
#include "ui/menus/ui_manager.h"

IMPLEMENT_DYNAMIC(CToolBase, CCommandTool)

POINT g_lastMoveImagePoint = {INT32_MIN, INT32_MIN};

namespace {

constexpr UINT STR_POINT_STATUS = 404;
constexpr UINT STR_MERGE_FLOATING = 1307;
constexpr UINT STR_PREFS_SECTION = 2604;
constexpr UINT STR_KEY_MERGE_FLOATING = 2637;
constexpr UINT TOOL_MASK_RECT = 34502;

}  // namespace

CToolBase::CToolBase(int undoTextId) : CCommandTool(undoTextId) {}

// The fill is borrowed from the view, so it is taken out of the context before the context is
// freed, just as in OnDetach.
CToolBase::~CToolBase() {
  if (m_outlineBitmap) ::DeleteObject(m_outlineBitmap);
  delete m_undo;
  if (m_ctx) {
    CtxSetFill(m_ctx, nullptr);
    CtxFree(m_ctx);
  }
}

CToolView* CToolBase::ToolView() const { return static_cast<CToolView*>(m_view); }

const DrawContext* CToolBase::PointContext() const {
  return m_view ? ToolView()->m_ctx : nullptr;
}

// Without a view or its context the point comes back unchanged, so callers need no check of their
// own.
POINT CToolBase::ToImage(POINT device) const {
  POINT image = device;
  if (const DrawContext* ctx = PointContext()) CtxDeviceToImage(&image, ctx, &device);
  return image;
}

POINT CToolBase::ToDevice(POINT image) const {
  POINT device = image;
  if (const DrawContext* ctx = PointContext()) CtxImageToDevice(&device, ctx, &image);
  return device;
}

void CToolBase::Notify(int code) {
  if (m_view) OnAction(code);
}

int CToolBase::OnContextMenu(HWND, LPARAM point) {
  if (m_contextMenu) TrackToolMenu(m_contextMenu, point);
  return 0;
}

// TPM_RETURNCMD makes the menu return the choice instead of sending it, so the command is posted
// to the frame here, after the menu has been released. A result of 0 means that nothing was chosen
// or no menu was found, and nothing is posted.
UINT CToolBase::TrackToolMenu(int number, LPARAM point) {
  CUIManager* ui = GetUIManager();
  if (ui == nullptr) return 0;
  UINT command = 0;
  const HWND frame = ToolShell().activeFrame();
  if (CMenu* menu = ui->UiGetContextMenu(number)) {
    command = (UINT)menu->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, GET_X_LPARAM(point),
                                         GET_Y_LPARAM(point), CWnd::FromHandle(frame));
    ui->UiReleaseContextMenu();
  }
  if (command) ::PostMessageA(frame, WM_COMMAND, command, 0);
  return command;
}

void CToolBase::OnViewSize(UINT, int, int) { Notify(TOOL_VIEW_SIZED); }
void CToolBase::OnViewVScroll(UINT, UINT, HWND) { OnAction(TOOL_VIEW_SCROLLED); }
void CToolBase::OnViewHScroll(UINT, UINT, HWND) { OnAction(TOOL_VIEW_SCROLLED); }

// Both colours are copied whichever one changed, which also lets OnAttachView use this call to
// initialise a new context.
int CToolBase::OnColorChanged(int, LPARAM) {
  const DrawContext* viewCtx = m_view ? ToolView()->m_ctx : nullptr;
  if (m_ctx && viewCtx) {
    ColorRec colour;
    CtxGetBackColor(&colour, viewCtx);
    CtxSetBackColor(nullptr, m_ctx, &colour);
    CtxGetForeColor(&colour, viewCtx);
    CtxSetForeColor(nullptr, m_ctx, &colour);
  }
  return 0;
}

// The old outline has to leave the screen before BuildNibOutline replaces its shape, because an
// XOR drawing is only erased by drawing the same shape again.
void CToolBase::OnRefresh(ToolState* state) {
  HideToolFeedback();
  if (m_view) ::KillTimer(m_view->m_hWnd, TOOL_TIMER_OUTLINE);
  BuildNibOutline();
  ShowToolFeedback();
  m_toolState = state;
  m_devicePointsLive = 0;
  if (m_view && ::GetCapture() == m_view->m_hWnd) ::ReleaseCapture();
  m_imagePointsLive = 0;
}

int CToolBase::OnApplyState(ToolState* state) {
  m_buttonState = 2;
  m_toolState = state;
  m_devicePointsLive = m_imagePointsLive = 0;
  return 0;
}

void CToolBase::OnAttachView(CView* view) {
  if (view == nullptr) return;
  CToolView* toolView = static_cast<CToolView*>(view);
  DocRecord* record = toolView->GetRecord();
  if (view != m_view) {
    m_view = view;
    m_docDisplay = record ? record->displayState : nullptr;
    if (m_ctx == nullptr) {
      m_ctx = CtxCreate();
      if (m_ctx == nullptr) {
        ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
        return;
      }
      // The tool paints with the view's fill and colours.
      if (toolView->m_ctx) {
        // The new context's own fill comes back from the exchange and is freed here; from then on
        // the context shares the view's fill.
        ImgFillFree(CtxSetFill(m_ctx, CtxGetFill(toolView->m_ctx)));
        OnColorChanged(0, 0);
      }
    }
  }
  m_imagePointsLive = 0;
  CImageDocument* doc = toolView->GetImageDocument();
  const bool idle = doc && !doc->IsBusy();
  if (IsUndoEnabled() && m_makesUndo && idle && record) DocBuildComposite(record, 1);
  // A tool that cannot work over a floating object merges it first, or gives way.
  if (m_needsNoFloating && record) {
    // Starting from yes means that a replay, a record that is not idle or one without a floating
    // object raises no question and the tool stays.
    int answer = IDYES;
    if (!m_replaying && DocIsIdle(record) && record->floating) {
      char section[64], key[64];
      std::snprintf(section, sizeof section, "%s", ResLoadString(STR_PREFS_SECTION));
      std::snprintf(key, sizeof key, "%s", ResLoadString(STR_KEY_MERGE_FLOATING));
      answer = ToolShell().askAgainYesNo(nullptr, STR_MERGE_FLOATING, section, key);
    }
    if (answer != IDYES) ToolShell().postFrameCommand(TOOL_MASK_RECT);
  }
  BuildNibOutline();
  ShowToolFeedback();
}

// The view pointer is cleared last, since releasing the capture, hiding the feedback and killing
// the timer all need its window.
void CToolBase::OnDetach() {
  if (m_ctx) {
    CtxSetFill(m_ctx, nullptr);  // the fill is the view's
    CtxFree(m_ctx);
    m_ctx = nullptr;
  }
  if (m_view) {
    if (::GetCapture() == m_view->m_hWnd) ::ReleaseCapture();
    HideToolFeedback();
    ::KillTimer(m_view->m_hWnd, TOOL_TIMER_OUTLINE);
  }
  m_view = nullptr;
}

void CToolBase::OnActionFeedback(int) {
  if (m_view == nullptr) return;
  POINT device = GetCurrentDevicePoint(), image = device;
  if (const DrawContext* ctx = ToolView()->m_ctx) CtxDeviceToImage(&image, ctx, &device);
  ToolShell().statusPointPrompt(image, STR_POINT_STATUS);
}

// Capture keeps the moves of a drag coming when the pointer leaves the view. It is released only
// if this view holds it, so another window's capture survives.
void CToolBase::OnAfterAction(int code) {
  if (m_view == nullptr) return;
  if (code == TOOL_PRESSED) ::SetCapture(m_view->m_hWnd);
  if ((code == TOOL_RELEASED || code == TOOL_DOUBLE_CLICK) && ::GetCapture() == m_view->m_hWnd)
    ::ReleaseCapture();
}

void CToolBase::OnTrack(POINT* start, POINT*, POINT* current) { ConstrainPoint(current, start, 7); }

// Only device points shift; the image twins stay, because scrolling does not move anything within
// the image.
void CToolBase::ScrollPoints(int dx, int dy) {
  for (POINT* p : {&m_startDevice, &m_prevDevice, &m_curDevice}) {
    p->x += dx;
    p->y += dy;
  }
}

// Points: the device ones while they are live, else the image ones mapped.
POINT CToolBase::GetPrevImagePoint() const {
  return m_devicePointsLive ? ToImage(m_prevDevice) : m_prevImage;
}
POINT CToolBase::GetStartImagePoint() const {
  return m_devicePointsLive ? ToImage(m_startDevice) : m_startImage;
}
POINT CToolBase::GetCurrentImagePoint() const {
  return m_devicePointsLive ? ToImage(m_curDevice) : m_curImage;
}
POINT CToolBase::GetPrevDevicePoint() const {
  return m_devicePointsLive ? m_prevDevice : ToDevice(m_prevImage);
}
POINT CToolBase::GetStartDevicePoint() const {
  return m_devicePointsLive ? m_startDevice : ToDevice(m_startImage);
}
POINT CToolBase::GetCurrentDevicePoint() const {
  return m_devicePointsLive ? m_curDevice : ToDevice(m_curImage);
}

// Device and image twins are set together, so the getters give the same place whichever of them is
// live.
void CToolBase::SetStartPoint(int x, int y, int alsoCurrent) {
  m_startDevice = {x, y};
  m_startImage = ToImage(m_startDevice);
  if (alsoCurrent) {
    m_curDevice = m_startDevice;
    m_curImage = m_startImage;
  }
}

void CToolBase::SetModifiers(UINT flags) {
  // In mouse message flags bit 0x20 stands for the first X button, so it is cleared before it is
  // reused for Alt: flags 0x21 with Alt up store 1.
  m_modifiers = (int)(flags & ~(UINT)TOOL_MOD_ALT);
  if (::GetKeyState(VK_MENU) < 0) m_modifiers |= TOOL_MOD_ALT;
}

int CToolBase::IsUndoEnabled() const {
  const int mode = GetUndoMode();
  return m_undoable && (mode == 1 || mode == 3);
}

void CToolBase::StartAtImagePoint(POINT point) {
  if (m_makesUndo && IsUndoEnabled() && m_view) {
    // The new record must start empty, otherwise areas of an abandoned stroke would end up in this
    // one's undo. If the allocation fails the pointer is null and AddChangedArea tries again.
    delete m_undo;  // one no command took
    m_undo = new (std::nothrow)
        CImageUndo(ToolView()->GetImageDocument(), nullptr, (UINT)m_undoTextId, 3);
  }
  m_startImage = m_curImage = point;
  m_imagePointsLive = 1;
  m_scrolled = 0;
}

void CToolBase::MoveToImagePoint(POINT point) {
  // The old current point is saved before it is overwritten, so each step joins on to the last:
  // after a start at (10, 10) and moves to (14, 10) and (20, 12), previous is (14, 10).
  m_prevImage = m_curImage;
  m_curImage = point;
  m_imagePointsLive = 1;
}

void CToolBase::EndImagePoints() { m_imagePointsLive = 0; }

// The undo record is made on the first painted area if the stroke has none yet. Should that fail,
// the area still becomes dirty in the document but is missing from the undo data.
void CToolBase::AddChangedArea(const RectL& rect) {
  if (m_view == nullptr) return;
  if (m_makesUndo) {
    if (m_undo == nullptr && IsUndoEnabled())
      m_undo = new (std::nothrow)
          CImageUndo(ToolView()->GetImageDocument(), nullptr, (UINT)m_undoTextId, 3);
    if (m_undo) m_undo->AddRect(rect);
  }
  // A replayed stroke's command keeps the record's dirty area as its undo area.
  if (DocRecord* record = ToolView()->GetRecord()) DocAddDirtyRect(record, &rect);
}
