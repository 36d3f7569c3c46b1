// Frame windows: the window around a document's view (or the program's main window). A frame
// is loaded from one resource id (title string, menu, accelerators, icon), makes its view from
// the creation context, lays its control bars out around the view (RecalcLayout), keeps its
// active view, offers commands to that view before itself (and, at the top level, to the
// application after itself), translates its accelerators, shows status prompts from the
// command ids' strings, and closes through its document's SaveModified. A frame deletes itself
// with its window. Docking of control bars is in framework/bars/frame_docking.cpp, their
// docking state in the settings in framework/bars/bar_state.cpp.
#pragma once
#include <vector>

#include "framework/core/fw_string.h"
#include "framework/core/list.h"
#include "framework/wnd/wnd.h"
#include "platform/user/drop_files.h"

class CControlBar;
class CDockBar;
class CDocTemplate;
class CDocument;
class CMiniDockFrameWnd;
class CView;

// Frame styles (in the low word of the window style).
#define FWS_ADDTOTITLE 0x00008000L   // the title shows the active document's name
#define FWS_PREFIXTITLE 0x00004000L  // the document's name first
#define FWS_SNAPTOBARS 0x00002000L

// What a frame needs to make its view: passed as the creation parameter.
struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// What the print-preview switch keeps of the frame: the bars it hid.
struct CPrintPreviewState {
  CPtrList hiddenBars;
};

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd() = default;
  ~CFrameWnd() override;

  // A top-level window at the window layer's default place and size.
  static const CRect rectDefault;

  // A frame with the menu `menuId` of the resource module as its bar (none for 0); FALSE,
  // after a report, when the menu cannot be had.
  BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CWnd* parent = nullptr, UINT menuId = 0,
              DWORD exStyle = 0, CCreateContext* context = nullptr);
  // Creates the frame with the title (the string's first field), menu, accelerators and
  // icon of `resourceId`; a missing string, menu or accelerator table is reported and the
  // frame fails without a window (and deletes itself, as after any failure).
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* parent = nullptr, CCreateContext* context = nullptr);
  // Makes the view the context names, as the pane AFX_IDW_PANE_FIRST.
  virtual BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context);
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);

  // Lays the bars out along the sides and gives the rest of the client area to the pane.
  virtual void RecalcLayout(BOOL notify = TRUE);
  // Shows the frame (cmdShow -1: as it is, or normally when hidden) and brings it to the top.
  virtual void ActivateFrame(int cmdShow = -1);
  // The frame's first update: the first view becomes active, every view gets its initial
  // update, and with `makeVisible` the frame shows.
  void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);

  virtual CView* GetActiveView() const { return m_pViewActive; }
  // Tells the old and new views (OnActivateView) when `notify`.
  void SetActiveView(CView* view, BOOL notify = TRUE);
  virtual CDocument* GetActiveDocument();
  // The frame that holds the active document: the frame itself here, the active child of an
  // MDI frame.
  virtual CFrameWnd* GetActiveFrame() { return this; }

  virtual void OnUpdateFrameTitle(BOOL addToTitle);
  // "Document - Application" (with FWS_PREFIXTITLE) or "Application - Document", the
  // document's name followed by the window number when there is one.
  void UpdateFrameTitleForDocument(LPCSTR docName);
  // The document's name followed by the frame's window number, when it has one.
  CString NumberedTitle(LPCSTR docName) const;

  // Entering print preview hides the frame's visible bars and remembers them in `state`;
  // leaving shows them again. TRUE when the switch happened.
  virtual BOOL OnSetPreviewMode(BOOL preview, CPrintPreviewState* state);

  // The prompt of a command: its string's text before the first '\n'.
  virtual void GetMessageString(UINT id, CString& message) const;
  // The window that shows status prompts: the descendant AFX_IDW_STATUS_BAR.
  virtual CWnd* GetMessageBar();
  void SetMessageText(LPCSTR text);
  void SetMessageText(UINT id);
  // The accelerators the frame translates.
  virtual HACCEL GetDefaultAccelerator() { return m_hAccelTable; }

  // Keys go through the frame's accelerators.
  BOOL PreTranslateMessage(MSG* msg) override;
  // The active view (with its document) first, then the frame; a frame at the top level
  // offers what is left to the application.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, FwCmdHandlerInfo* pHandlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

  // Control bars and docking (framework/bars/frame_docking.cpp).
  // Makes the dock bars of the sides in `dockStyle` (CBRS_ALIGN_TOP, ...; CBRS_ALIGN_ANY for
  // all four) that the frame does not have yet, and makes the mini dock frame the class of
  // floating frames.
  void EnableDocking(DWORD dockStyle);
  // A new dock bar object for EnableDocking (a CDockBar here).
  virtual CDockBar* NewDockBar();
  // Into dock bar `dockBarId` (0: the first side the bar allows), at `rect` (screen; null:
  // a new row).
  void DockControlBar(CControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);
  // Into a floating frame at `point` (screen), aligned as `style` says.
  void FloatControlBar(CControlBar* bar, CPoint point, DWORD style = 0x2000);
  // With `delay` the change is made at the next idle time.
  void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
  CControlBar* GetControlBar(UINT id);
  void AddControlBar(CControlBar* bar);
  void RemoveControlBar(CControlBar* bar);
  // A floating frame of m_pFloatingFrameClass owned by this frame.
  CMiniDockFrameWnd* CreateFloatingFrame(DWORD style);
  // RecalcLayout at the next idle time.
  void DelayRecalcLayout(BOOL notify = TRUE);
  // The docking state of the bars in the settings (framework/bars/bar_state.cpp), one section
  // "<profileName>-Bar<id>" a dockable bar: its side and place there, or its floating frame's
  // place and row or column, and whether it shows. Saving writes every docked or floating bar
  // of the frame; loading puts `bar` back as stored, and is FALSE (the bar left as it is) when
  // its state is missing or damaged: an unknown side or one the bar may not dock on, a place
  // off the screen, a value that is no whole number.
  void SaveBarState(LPCSTR profileName);
  BOOL LoadBarState(LPCSTR profileName, CControlBar* bar);

  const CRuntimeClass* m_pFloatingFrameClass = nullptr;
  CPtrList m_listControlBars;
  UINT m_nIDHelp = 0;
  CString m_strTitle;
  // The frame's number among the windows of its document, shown after its name (":2"); 0
  // while the document has one window.
  int m_nWindow = 0;
  HMENU m_hMenuDefault = 0;       // the frame's own menu bar
  BOOL m_bAutoMenuEnable = TRUE;  // menu items without a handler are disabled

 protected:
  void PostNcDestroy() override;
  // Shows or hides the bars whose display was delayed.
  void CommitDelayedBars();

  int OnCreate(LPCREATESTRUCTA cs);
  // The part of OnCreate that frames made through the MDI client share.
  int OnCreateHelper(LPCREATESTRUCTA cs, CCreateContext* context);
  void OnDestroy();
  void OnClose();
  // Files dropped from another program: the frame is activated and each file opens as a
  // document, in the order given.
  void OnDropFiles(HDROP drop);
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* oldWnd);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  // A top-level frame that a modal dialog or message box disables disables the shown, enabled
  // windows it owns (floating bars, roll-ups, modeless dialogs) as well, so that the dialog is
  // modal for them too; enabled again, it enables those it disabled.
  void OnEnable(BOOL enable);
  BOOL OnEraseBkgnd(CDC* dc);
  // The state of each item of a pop-up about to open, from the frame's command route.
  void OnInitMenuPopup(HMENU popup, UINT index, BOOL sysMenu);
  // The status prompt of the item highlighted, the idle prompt when the menu closes.
  void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
  LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

  enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
  CView* m_pViewActive = nullptr;
  HACCEL m_hAccelTable = 0;
  bool m_bOwnsAccelTable = false;  // loaded by LoadFrame: destroyed with the frame
  UINT m_nIdleFlags = 0;
  UINT m_nIDTracking = 0;
  UINT m_nIDLastMessage = 0;
  bool m_bInRecalcLayout = false;
  std::vector<HWND> m_modalDisabled;  // the owned windows OnEnable disabled

  DECLARE_MESSAGE_MAP()
};
