#include "ui/shell/main_frame.h"

#include "document/doc_record.h"
#include "foundation/ui/placement.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/position.h"
#include "tools/tool_state.h"
#include "ui/frame/rollups/app_rollup_manager.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/message_boxes.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_COMMAND_RANGE(TOOL_FIRST, TOOL_LAST, &CMainFrame::OnToolCommand)
  ON_MESSAGE(WM_APP_WARNING, &CMainFrame::OnWarning)
  ON_MESSAGE(WM_APP_ERROR, &CMainFrame::OnError)
  ON_MESSAGE(WM_APP_OPEN_DOC_WINDOW, &CMainFrame::OnOpenDocWindow)
END_MESSAGE_MAP()

int CMainFrame::OnCreate(LPCREATESTRUCTA cs) {
  if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
  SendMessage(WM_COMMAND, MAKEWPARAM(FIRST_TOOL, 1), 0);
  return 0;
}

// The restored rectangle and the two flags go to the settings file for the next start.
void CMainFrame::OnDestroy() {
  WINDOWPLACEMENT wp = {};
  wp.length = sizeof wp;
  if (::GetWindowPlacement(m_hWnd, &wp)) {
    const RECT& r = wp.rcNormalPosition;
    MainPlacement placement = {r.left,
                               r.top,
                               r.right - r.left,
                               r.bottom - r.top,
                               ::IsZoomed(m_hWnd) ? 1 : 0,
                               g_app ? g_app->m_fullScreen : 0};
    IniSaveMainPlacement(&placement);
  }
  // The roll-up manager goes with the frame it was made over.
  delete static_cast<CAppRollupManager*>(g_rollupHost);
  g_rollupHost = nullptr;
  CMDIFrameWnd::OnDestroy();
}

void CMainFrame::OnToolCommand(UINT id) {
  if (g_app) g_app->SelectTool((int)id);
}

LRESULT CMainFrame::OnWarning(WPARAM, LPARAM text) {
  MsgWarning(reinterpret_cast<const char*>(text));
  return 0;
}

LRESULT CMainFrame::OnError(WPARAM, LPARAM text) {
  MsgError(reinterpret_cast<const char*>(text));
  return 0;
}

LRESULT CMainFrame::OnOpenDocWindow(WPARAM posted, LPARAM param) {
  auto* record = reinterpret_cast<DocRecord*>(param);
  CDocument* doc = g_app ? g_app->OpenDocRecord(record) : nullptr;
  if (doc) return 1;
  if (posted && !PendingRecordTaken(record)) DocFree(&record);
  return 0;
}
