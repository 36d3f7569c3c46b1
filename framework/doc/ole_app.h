// The application's OLE side: embedding, in-place editing, automation servers and the shell's
// file types. None of them exists on this platform: the calls succeed without effect, and the
// program is never started embedded or for automation. Files dropped from other programs reach
// a window that accepts them (DragAcceptFiles) as WM_DROPFILES.
#pragma once
#include "platform/base/types.h"

class CDocTemplate;
class CWnd;

BOOL AfxOleInit();
void AfxEnableControlContainer();
BOOL Enable3dControls();
void OleFlushClipboard();

class COleTemplateServer {
 public:
  void ConnectTemplate(const void* classId, CDocTemplate* tmpl, BOOL multiInstance);
  static BOOL RegisterAll();
  void UpdateRegistry();
};

// Whether the program was started embedded or for automation: never.
BOOL AfxRunEmbedded();
BOOL AfxRunAutomated();
void EnableShellOpen();
void RegisterShellFileTypes(BOOL compatibility);
void DragAcceptFiles(CWnd* window, BOOL accept);
