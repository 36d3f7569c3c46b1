// The window of one document inside the main frame: an MDI child whose client is the pane
// frame (0xE900) that holds the drawing view and its scroll bars. It keeps the main frame's count of
// document windows, offers the document's information in its system menu (item 33115), lets the
// click that activates one of several windows go, and on activation hands the current tool,
// the status bar and the frame's colours over to its document.
#pragma once
#include "framework/doc/mdi.h"

class CImageDocument;
class CDocPaneFrame;

class CDocChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CDocChildFrame)
 public:
  CDocChildFrame();
  ~CDocChildFrame() override;
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
  // A key goes to the key translator before the document's accelerator table.
  BOOL PreTranslateMessage(MSG* msg) override;

  CImageDocument* m_document = nullptr;  // the creation context's, not owned
  CDocPaneFrame* m_paneFrame;            // owned, made with the frame

 protected:
  BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) override;
  void OnDestroy();
  void OnPaint();
  void OnSysCommand(UINT id, LPARAM param);
  void OnParentNotify(UINT message, LPARAM point);
  int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
  LRESULT OnMdiActivate(WPARAM, LPARAM activated);
  DECLARE_MESSAGE_MAP()
};

inline constexpr UINT ID_DOCUMENT_INFO = 33115;

// The document windows open in the main frame; never below 0.
extern int g_docWindowCount;
// The program is the active application (the main frame's activation keeps it).
extern int g_appActive;
// The press being handled activated a document window: the press is discarded when several
// are open.
extern int g_activationClickPending;
