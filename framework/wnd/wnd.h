// Window objects. A CWnd stands for one window: attached (its permanent map entry) when it made
// the window or subclassed it, or a temporary stand-in from FromHandle that the thread's idle
// time deletes. An object that makes a window of a framework class is found by the window's
// first message and sees every message from then on; one that makes a window of another class
// (a standard control) subclasses it as creation returns. After WM_NCDESTROY the object lets
// go of its window and PostNcDestroy runs, which frames, views and other objects that own
// themselves answer by deleting themselves. Messages reach the class's message map first,
// then the window's previous procedure (DefWindowProc).
#pragma once
#include "framework/core/fw_string.h"
#include "framework/wnd/cmd_target.h"
#include "framework/wnd/fw_types.h"
#include "platform/base/msgbox_codes.h"
#include "platform/user/dialog.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

class CDC;
class CFrameWnd;
class CMenu;

// The layout request a frame sends its bars with WM_SIZEPARENT: each bar takes its side of
// `rect` and leaves the rest.
struct FwSizeParentParams {
  RECT rect;       // the part of the client area not taken yet
  SIZE sizeTotal;  // what the bars took in each direction
  BOOL bStretch;   // bars stretch along their side
  BOOL bQuery;     // only measure: the bars do not move
};

// The window procedure of every window of a framework class.
LRESULT FwWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The menu keys (WM_SYSCOMMAND SC_KEYMENU: Alt, F10, Alt and a letter) that reach a window of
// its own without a menu bar (a floating palette, a roll-up) open the menu bar of the window
// that owns it, while that one takes input; TRUE when they went there. Alt and Space keep the
// window's own system menu.
BOOL FwPassMenuKeyToOwner(HWND window, WPARAM command, LPARAM key);

// The framework's classes, registered for the instance on first use: FW_WND_CLASS for plain
// windows, FW_FRAME_CLASS for frames and views (double clicks, redrawn on resizing),
// FW_BAR_CLASS for control bars (the face colour).
#define FW_WND_CLASS "FwWnd"
#define FW_FRAME_CLASS "FwFrameOrView"
#define FW_BAR_CLASS "FwControlBar"
BOOL FwRegisterStandardClasses();
// A class of the framework with these looks, registered once; its name.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = 0, HBRUSH background = 0,
                           HICON icon = 0);

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  CWnd() = default;
  // An object still attached to a live window destroys the window.
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = 0;
  operator HWND() const { return m_hWnd; }

  // Handle maps (this thread's).
  static CWnd* FromHandle(HWND h);
  static CWnd* FromHandlePermanent(HWND h);
  static void DeleteTempMap();
  // Temporary objects not yet deleted (the thread's count).
  static size_t TemporaryCount();
  BOOL Attach(HWND h);
  HWND Detach();
  // Attaches and routes the window's messages through this object; the window's procedure
  // until then takes what the map leaves.
  BOOL SubclassWindow(HWND h);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // Creation. `nID` is a child's control id; PreCreateWindow may change the request.
  BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT nID, void* context = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                int cx, int cy, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT nID, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();

  virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
  virtual void PreSubclassWindow();
  // After WM_NCDESTROY, the object detached; the objects that own themselves delete here.
  virtual void PostNcDestroy();

  // Message handling: the map, then DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // The window's procedure before the framework's (the class's default procedure).
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Menu, accelerator and control commands: reflected to a control that handles its own
  // notification, else routed through OnCmdMsg. A command without a control runs only when
  // its update handler leaves it enabled.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A notification of this control that its parent reflects to it first.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // Offers the message being handled to the control `child` as its own notification.
  static BOOL ReflectLastMsg(HWND child, LRESULT* pResult = nullptr);
  // A message before it is dispatched; TRUE when it was handled here.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Offers `msg` to the window it is for and to each parent up to `stop`, first to last.
  static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);
  // The message being handled, given to DefWindowProc.
  LRESULT Default();
  static const MSG* GetCurrentMessage();

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // To every child (with `deep` every descendant), with `permanentOnly` only to those
  // attached to an object, whose WindowProc then takes it.
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                BOOL deep = TRUE, BOOL permanentOnly = FALSE) const;

  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);

  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* parent);
  // The owner the framework keeps (bars and frames set it), else the parent.
  CWnd* GetOwner() const;
  void SetOwner(CWnd* owner) { m_hWndOwner = owner ? owner->m_hWnd : 0; }
  CWnd* GetTopLevelParent() const;
  // The nearest frame among the ancestors (not this window).
  CFrameWnd* GetParentFrame() const;
  // The outermost frame around this window (itself when it is one).
  CFrameWnd* GetTopLevelFrame() const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  // A descendant with that control id, breadth first; with `permanentOnly` only attached ones.
  CWnd* GetDescendantWindow(int id, BOOL permanentOnly = FALSE) const;
  CWnd* GetWindow(UINT relation) const;

  void SetWindowText(LPCSTR text);
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  BOOL IsChild(const CWnd* wnd) const;
  void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void UpdateWindow();
  CWnd* SetFocus();
  static CWnd* GetFocus();
  static CWnd* GetActiveWindow();
  CWnd* SetActiveWindow();
  void BringWindowToTop();
  UINT_PTR SetTimer(UINT_PTR id, UINT ms, TIMERPROC proc = nullptr);
  BOOL KillTimer(UINT_PTR id);
  // Centres over the owner (or `alternateOwner`), kept inside the work area.
  void CenterWindow(CWnd* alternateOwner = nullptr);
  int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);

  // The menu bar and the system menu (objects of the menu map).
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* menu);
  CMenu* GetSystemMenu(BOOL revert) const;
  void DrawMenuBar();

  // Layout of a frame's bars: WM_SIZEPARENT to each child with an id from `first` to `last`
  // in Z order; the child `leftOver` gets what they leave. reposQuery only measures into
  // `rectParam`, reposExtra keeps `rectParam`'s margins free.
  enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2 };
  void RepositionBars(UINT first, UINT last, UINT leftOver, UINT flags = reposDefault,
                      LPRECT rectParam = nullptr, LPCRECT rectClient = nullptr,
                      BOOL stretch = TRUE);
  // The command state of each child control with an id from `target`'s update handlers.
  void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);

 protected:
  // The window's previous procedure; null for a window of a framework class, whose default
  // procedure is DefWindowProcA.
  WNDPROC m_pfnSuper = nullptr;
  HWND m_hWndOwner = 0;

  friend LRESULT FwCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The last steps of a window: the main window's end, the old procedure back, the object
  // detached, then PostNcDestroy.
  void OnFinalNcDestroy();

  // Handlers of the window messages that classes take over; each gives the message to
  // Default unless said otherwise.
  int OnCreate(LPCREATESTRUCTA cs);
  void OnDestroy();
  void OnClose();
  void OnSize(UINT type, int cx, int cy);
  void OnMove(int x, int y);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnActivateApp(BOOL active, DWORD threadId);
  BOOL OnNcActivate(BOOL active);
  void OnShowWindow(BOOL show, UINT status);
  int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnTimer(UINT_PTR id);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnContextMenu(CWnd* wnd, CPoint point);
  void OnInitMenu(HMENU menu);
  void OnInitMenuPopup(HMENU popup, UINT index, BOOL sysMenu);
  void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnWindowPosChanging(WINDOWPOS* pos);
  void OnWindowPosChanged(WINDOWPOS* pos);
  void OnHScroll(UINT code, UINT pos, CWnd* scrollBar);
  void OnVScroll(UINT code, UINT pos, CWnd* scrollBar);
  void OnEnable(BOOL enable);
  void OnCancelMode();
  void OnSysColorChange();
  void OnParentNotify(UINT message, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
