/*
 * Answers the OLE set-up calls with fixed results, so callers that check them carry on;
 * DragAcceptFiles alone does work.
 */
#include "framework/doc/ole_app.h"

#include "framework/wnd/wnd.h"
#include "platform/user/drop.h"

BOOL AfxOleInit() { return TRUE; }
void AfxEnableControlContainer() {}
BOOL Enable3dControls() { return TRUE; }
void OleFlushClipboard() {}

void COleTemplateServer::ConnectTemplate(const void*, CDocTemplate*, BOOL) {}
BOOL COleTemplateServer::RegisterAll() { return TRUE; }
void COleTemplateServer::UpdateRegistry() {}

BOOL AfxRunEmbedded() { return FALSE; }
BOOL AfxRunAutomated() { return FALSE; }
void EnableShellOpen() {}
void RegisterShellFileTypes(BOOL) {}
void DragAcceptFiles(CWnd* window, BOOL accept) {
  // The handle argument selects the platform's overload, so this is no recursion; a null window is
  // ignored.
  if (window) DragAcceptFiles(window->m_hWnd, accept);
}
