#include "framework/doc/ole_app.h"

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
void DragAcceptFiles(CWnd*, BOOL) {}
