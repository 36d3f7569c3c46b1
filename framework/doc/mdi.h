// Multiple-document frames: the MDI frame, whose pane is the MDI client window that holds the
// document child frames, and the MDI child frame of one document. The frame offers commands
// to its active child first (and so to the child's view and document), keys to the active
// child's accelerators (its template's), then to its own and to Ctrl+F6 and Ctrl+F4. While a
// child is active the frame shows the child's template menu, its window menu listing the
// children; with no child it shows its own menu again. A child frame is made, activated and
// destroyed through the client. New Window opens one more child on the active child's document.
#pragma once
#include "framework/doc/frame.h"
#include "platform/user/mdi.h"

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)
 public:
  HWND m_hWndMDIClient = 0;

  // The MDI client as the frame's pane, its window list in `windowMenu`.
  BOOL CreateClient(LPCREATESTRUCTA cs, HMENU windowMenu);
  // The pop-up of a menu bar that holds the window commands (ID_WINDOW_NEW to
  // ID_WINDOW_TILE_VERT and their neighbours), where the window list goes; 0 when none does.
  static HMENU GetWindowMenuPopup(HMENU bar);
  BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) override;

  // The active child frame (null when none is active or it has no object).
  CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
  void MDIActivate(CWnd* child);
  void MDINext();
  void MDIPrev();
  void MDIMaximize(CWnd* child);
  void MDIRestore(CWnd* child);
  void MDITile(int how = MDITILE_VERTICAL);
  void MDICascade(int how = 0);
  void MDIIconArrange();

  CFrameWnd* GetActiveFrame() override;
  void OnUpdateFrameTitle(BOOL addToTitle) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, FwCmdHandlerInfo* pHandlerInfo) override;
  // Window-list commands the route leaves go to the default frame procedure.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  void OnWindowCommand(UINT id);
  void OnUpdateWindowCommand(CCmdUI* ui);
  // New Window: another frame with a view of the active child's document.
  void OnWindowNew();
  void OnUpdateWindowNew(CCmdUI* ui);
  // The document of the active child when it has a template to make frames; else null.
  CDocument* ActiveChildDocument() const;

  DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 public:
  // Through the MDI client of `parent` (null: the main window); hidden unless `style` holds
  // WS_VISIBLE.
  BOOL Create(LPCSTR className, LPCSTR title,
              DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CMDIFrameWnd* parent = nullptr,
              CCreateContext* context = nullptr);
  // The title and icon of `resourceId` (the template's document string); the menu and the
  // accelerators are the template's.
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* parent = nullptr, CCreateContext* context = nullptr) override;

  CMDIFrameWnd* GetMDIFrame() const;
  void MDIDestroy();
  void MDIActivate();
  void MDIMaximize();
  void MDIRestore();

  // Shown as the active child was (maximised when it was), and made active.
  void ActivateFrame(int cmdShow = -1) override;
  BOOL DestroyWindow() override;
  void OnUpdateFrameTitle(BOOL addToTitle) override;
  CWnd* GetMessageBar() override;
  // The active document's template's accelerators, else the frame's.
  HACCEL GetDefaultAccelerator() override;
  // Keys go through the child's accelerators, their commands to the MDI frame.
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The MDI frame's menu as the child is activated (its template's menu, or `menuAlt`) or the
  // last child goes (the frame's own menu).
  virtual void OnUpdateFrameMenu(BOOL activate, CWnd* activateWnd, HMENU menuAlt);

  HMENU m_hMenuShared = 0;  // the template's menu, shown while the child is active

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  int OnCreate(LPCREATESTRUCTA cs);
  // The view of a child being activated is told, and the frame's title follows.
  void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);

  DECLARE_MESSAGE_MAP()
};
