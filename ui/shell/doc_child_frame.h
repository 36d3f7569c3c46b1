// The window of one document inside the main frame: an MDI child whose client is the drawing
// view (pane 0xE900, with the view's own scroll bars). It keeps the main frame's count of
// document windows.
#pragma once
#include "framework/doc/mdi.h"

class CImageDocument;

class CDocChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CDocChildFrame)
 public:
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* parent = nullptr, CCreateContext* context = nullptr) override;

  CImageDocument* m_document = nullptr;  // the creation context's, not owned

 protected:
  BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) override;
  void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// The document windows open in the main frame; never below 0.
extern int g_docWindowCount;
