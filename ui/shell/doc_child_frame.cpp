#include "ui/shell/doc_child_frame.h"

#include "document/docclass/image_document.h"
#include <new>

#include "automation/macro_script.h"
#include "document/commands/command.h"
#include "document/commands/history_commands.h"
#include "document/dialogs/doc_info_dialog.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "tools/settings/panel_notify.h"
#include "tools/tool_base.h"
#include "ui/menus/ui_manager.h"
#include "ui/shell/accessors.h"
#include "ui/shell/docframe/doc_pane_frame.h"
#include "ui/shell/image_view.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/message_boxes.h"
#include "ui/shell/palette_bar.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/tools.h"

IMPLEMENT_DYNCREATE(CDocChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CDocChildFrame, CMDIChildWnd)
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_SYSCOMMAND()
  ON_WM_MOUSEACTIVATE()
  ON_WM_PARENTNOTIFY()
  ON_MESSAGE(WM_MDIACTIVATE, &CDocChildFrame::OnMdiActivate)
END_MESSAGE_MAP()

int g_docWindowCount = 0;
int g_appActive = 1;
int g_activationClickPending = 0;

namespace {

constexpr UINT STR_DOCUMENT_INFO = 261;

}  // namespace

CDocChildFrame::CDocChildFrame() : m_paneFrame(new CDocPaneFrame) {}

CDocChildFrame::~CDocChildFrame() { delete m_paneFrame; }

BOOL CDocChildFrame::LoadFrame(UINT resourceId, DWORD style, CWnd* parent,
                               CCreateContext* context) {
  if (context && context->m_pCurrentDoc &&
      context->m_pCurrentDoc->IsKindOf(RUNTIME_CLASS(CImageDocument)))
    m_document = static_cast<CImageDocument*>(context->m_pCurrentDoc);
  return CMDIChildWnd::LoadFrame(resourceId, style, parent, context);
}

BOOL CDocChildFrame::PreTranslateMessage(MSG* msg) {
  if (CUIManager* ui = GetUIManager(); ui && ui->UiPreTranslateMessage(msg)) return TRUE;
  return CMDIChildWnd::PreTranslateMessage(msg);
}

BOOL CDocChildFrame::OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) {
  (void)cs;
  // The sunken edge inside the frame is part of the size the view fits the frame to: without
  // it the view would hold more than the zoomed image, and every Zoom to Fit would zoom in.
  ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
  if (!m_paneFrame->CreateInFrame(this, context)) return FALSE;
  ++g_docWindowCount;
  if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) {
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, ID_DOCUMENT_INFO, ResLoadString(STR_DOCUMENT_INFO));
  }
  return TRUE;
}

void CDocChildFrame::OnDestroy() {
  if (g_docWindowCount > 0) --g_docWindowCount;
  CMDIChildWnd::OnDestroy();
}

// A minimised frame draws no icon of its own.
void CDocChildFrame::OnPaint() {
  PAINTSTRUCT ps;
  ::BeginPaint(m_hWnd, &ps);
  ::EndPaint(m_hWnd, &ps);
}

void CDocChildFrame::OnSysCommand(UINT id, LPARAM param) {
  if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) {
    const bool editable = m_document && CCommand::CanEditDocument(m_document);
    ::EnableMenuItem(menu, ID_DOCUMENT_INFO, MF_BYCOMMAND | (editable ? MF_ENABLED : MF_GRAYED));
  }
  if ((id & 0xFFF0) == ID_DOCUMENT_INFO || id == ID_DOCUMENT_INFO) {
    if (m_document) RunDocumentInfoDialog(m_document->record);
    return;
  }
  CMDIChildWnd::OnSysCommand(id, param);
}

// A press in the window activates it when it is not the active one (the default handling of
// the notice); only an activation by that press is pending when the press asks to activate.
void CDocChildFrame::OnParentNotify(UINT message, LPARAM) {
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)
    g_activationClickPending = 0;
  Default();
}

int CDocChildFrame::OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message) {
  const int answer = CMDIChildWnd::OnMouseActivate(desktop, hitTest, message);
  if (answer == MA_NOACTIVATE || answer == MA_NOACTIVATEANDEAT) return answer;
  if (!g_appActive) {
    UpdateViewCursor(0);
    return MA_ACTIVATEANDEAT;
  }
  if (!g_activationClickPending) return MA_ACTIVATE;
  g_activationClickPending = 0;
  UpdateViewCursor(0);
  return hitTest == HTCLIENT && g_docWindowCount > 1 ? MA_ACTIVATEANDEAT : MA_ACTIVATE;
}

namespace {

// While a script is recorded, the switch to another image goes into it: the calls that follow
// scale the positions they give from that image's size.
void RecordWindowSwitch(CImageDocument* document) {
  if (g_macroScript == nullptr || !g_macroScript->recording || document == nullptr ||
      document->record == nullptr)
    return;
  auto* command = new (std::nothrow) CChildFrameCommand(document);
  if (command == nullptr) {
    ReportError(1000, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND);
}

// Only the active view hears of colour changes: a view that becomes active again takes the
// current paper and paint colours, which the tool then takes from it; a view that gives the
// activation up lets the mouse go. The selection outlines follow the view's own activation.
void ViewSetActive(CView* view, bool activate) {
  if (!activate) {
    if (::GetCapture() == view->m_hWnd) ::ReleaseCapture();
    return;
  }
  if (!view->IsKindOf(RUNTIME_CLASS(CImageView))) return;
  CImageView* image = static_cast<CImageView*>(view);
  image->OnColorChanged(CURRENT_PAPER, 0);
  image->OnColorChanged(CURRENT_PAINT, 0);
}

}  // namespace

// After the framework's part: the tool, the panels, the status bar and the frame's colours
// follow the document that became active; a busy document shows the application-starting
// cursor. The panels also hear when the last document window gives the activation up.
LRESULT CDocChildFrame::OnMdiActivate(WPARAM deactivated, LPARAM activated) {
  const bool activate = (HWND)activated == m_hWnd;
  CMDIChildWnd::OnMDIActivate(activate, CWnd::FromHandle((HWND)activated),
                              CWnd::FromHandle((HWND)deactivated));
  const LRESULT result = 0;
  CView* view = GetActiveView();
  if (view == nullptr) return result;
  ViewSetActive(view, activate);
  if (!activate) {
    CToolBase* tool = GetCurrentTool();
    if (tool && tool->m_view == view) CurrentToolAbort();
    if (activated == 0) NotifyPanelsDocumentChanged();
  } else {
    g_appActive = 1;
    RecordWindowSwitch(m_document);
    RefreshZoomBox();
    CurrentToolAttachView();
    g_activationClickPending = 1;
    NotifyPanelsDocumentChanged();
    if (m_document && DocIsIdle(m_document->record)) StatusProgressEnd();
    StatusBarInvalidate(7);
    if (CWnd* main = GetMDIFrame()) {
      main->PostMessage(WM_APP_COLORS_CHANGED);
      ReapplyViewMode();
      main->PostMessage(WM_APP_PALETTE_CHANGED);
    }
  }
  if (m_document && m_document->IsBusy())
    ::SetCursor(::LoadCursorA(0, IDC_APPSTARTING));
  else
    UpdateViewCursor(0);
  StatusBarUpdateIndicators();
  return result;
}
