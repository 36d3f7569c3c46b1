/*
 * Runs a main window whose client area is the system's MDI client, with document frames as the
 * client's children. The frame makes the client in OnCreateClient, and children are made,
 * activated and destroyed by messages to that client, which keeps the order and the active child.
 * Activation returns to the child as WM_MDIACTIVATE, where view, titles and menu are switched.
 * Commands and keys go to the active child first and then to the frame. The client handle must
 * exist before a child is created.
 */
#include "framework/doc/mdi.h"

#include "framework/doc/app.h"
#include "framework/doc/doc_template.h"
#include "framework/doc/document.h"
#include "framework/doc/resources.h"
#include "framework/doc/view.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/wm_entries.h"
#include "framework/wnd/wnd_state.h"
#include "platform/user/accel.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

// WM_MDIACTIVATE to a child: wParam the child deactivated, lParam the one activated.
#define ON_WM_MDIACTIVATE()                                                              \
  FW_WM_ENTRY(WM_MDIACTIVATE, FW_SELF->OnMDIActivate((HWND)FW_LPARAM == FW_SELF->m_hWnd, \
                                                     FW_WND(FW_LPARAM), FW_WND(FW_WPARAM)))

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_COMMAND(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, &CMDIFrameWnd::OnUpdateWindowNew)
  ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnWindowCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT,
                             &CMDIFrameWnd::OnUpdateWindowCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  // The base call chooses the window class and title style; clipping then keeps the frame from
  // painting over the client window.
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.style |= WS_CLIPCHILDREN;
  return TRUE;
}

// The client stands where a plain frame has its view, so the context is not used. The menu bar is
// already on the window during WM_CREATE, and its Window pop-up can be found there.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCTA cs, CCreateContext*) {
  return CreateClient(cs, GetWindowMenuPopup(::GetMenu(m_hWnd)));
}

// Finds the pop-up that is to receive the list of open windows by its command ids, not its
// caption, so a translated menu works too. The search runs from the right: with File, Edit, Window
// and Help it tries index 3, then finds index 2. A bar of 0 starts at -1 and gives 0.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU bar) {
  for (int i = bar ? ::GetMenuItemCount(bar) - 1 : -1; i >= 0; --i) {
    const HMENU popup = ::GetSubMenu(bar, i);
    for (int j = 0, n = popup ? ::GetMenuItemCount(popup) : 0; j < n; ++j) {
      const UINT id = ::GetMenuItemID(popup, j);
      if (id >= ID_WINDOW_NEW && id <= AFX_IDM_WINDOW_LAST) return popup;
    }
  }
  return 0;
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCTA, HMENU windowMenu) {
  if (!MdiClientRegisterClass()) return FALSE;
  // The client numbers its children from AFX_IDM_FIRST_MDICHILD and lists them in the given pop-up
  // under those ids, which OnCommand later sends back to it. The client is made with no size; its
  // id is that of the frame's pane, so RecalcLayout gives it the room the bars leave.
  CLIENTCREATESTRUCT ccs = {windowMenu, AFX_IDM_FIRST_MDICHILD};
  // Scroll bars reach the children moved partly out of the area.
  m_hWndMDIClient = CreateWindowExA(WS_EX_CLIENTEDGE, MDICLIENT_CLASS, nullptr,
                                    WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS |
                                        WS_HSCROLL | WS_VSCROLL | MDIS_ALLCHILDSTYLES,
                                    0, 0, 0, 0, m_hWnd, (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST,
                                    AfxGetInstanceHandle(), &ccs);
  // FALSE here makes OnCreateHelper answer -1, and the frame is not created.
  return m_hWndMDIClient != 0;
}

// An MDI frame's unhandled messages must go to DefFrameProc together with the client's handle, or
// the window list, the focus and a maximised child's menu buttons would not work.
LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

// Asks the client each time and keeps no copy that could go stale. Before the client exists the
// answer is null and `maximized` is FALSE. An active window that is not a CMDIChildWnd object also
// gives null, though its zoomed state is still reported.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
  BOOL zoomed = FALSE;
  const HWND active = m_hWndMDIClient
                          ? (HWND)SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)&zoomed)
                          : 0;
  if (maximized) *maximized = zoomed;
  CWnd* wnd = FromHandlePermanent(active);
  return wnd && wnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(wnd)
                                                           : nullptr;
}

// The client does the switch and tells both children with WM_MDIACTIVATE, so OnMDIActivate runs
// before this returns.
void CMDIFrameWnd::MDIActivate(CWnd* child) {
  SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)child->m_hWnd, 0);
}

// A child of 0 means starting from the active one; the last argument picks the direction, 0 for
// the next child and nonzero for the previous.
void CMDIFrameWnd::MDINext() { SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 0); }

void CMDIFrameWnd::MDIPrev() { SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 1); }

void CMDIFrameWnd::MDIMaximize(CWnd* child) {
  SendMessageA(m_hWndMDIClient, WM_MDIMAXIMIZE, (WPARAM)child->m_hWnd, 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* child) {
  SendMessageA(m_hWndMDIClient, WM_MDIRESTORE, (WPARAM)child->m_hWnd, 0);
}

void CMDIFrameWnd::MDITile(int how) { SendMessageA(m_hWndMDIClient, WM_MDITILE, (WPARAM)how, 0); }

void CMDIFrameWnd::MDICascade(int how) {
  SendMessageA(m_hWndMDIClient, WM_MDICASCADE, (WPARAM)how, 0);
}

void CMDIFrameWnd::MDIIconArrange() { SendMessageA(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

// With no child open the frame answers for itself, so callers need no null test;
// CFrameWnd::OnActivate compares the result with this to avoid asking the same frame again.
CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? static_cast<CFrameWnd*>(child) : this;
}

// Uses the child's number, not the frame's own: window 2 of "Report" in "Editor" shows "Report:2 -
// Editor". Without a child or document the frame's plain title returns. The style test is also
// what lets CMDIChildWnd::DestroyWindow hold title changes back.
void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  if (!(GetStyle() & FWS_ADDTOTITLE)) return;
  CMDIChildWnd* child = addToTitle ? MDIGetActive() : nullptr;
  CDocument* doc = child ? child->GetActiveDocument() : nullptr;
  // The active window's title, numbered when its document has several.
  UpdateFrameTitleForDocument(doc ? child->NumberedTitle(doc->GetTitle()).GetString() : nullptr);
}

// The child's route covers its view and its own handlers but stops short of the application,
// because it has a parent frame. The base call then tries this frame and the application last.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, FwCmdHandlerInfo* pHandlerInfo) {
  if (CMDIChildWnd* child = MDIGetActive();
      child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CFrameWnd::OnCommand(wParam, lParam)) return TRUE;
  // The window list and the system commands of a maximised child are the client's.
  if (lParam == 0 && (LOWORD(wParam) & 0xF000) == 0xF000) {
    DefWindowProc(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg) {
  // The child's keys come first so that a document's own shortcuts win over the frame's. The MDI
  // system keys come last, and are left out while the frame has an active view of its own.
  if (CMDIChildWnd* child = MDIGetActive(); child && child->PreTranslateMessage(msg)) return TRUE;
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
    if (CFrameWnd::PreTranslateMessage(msg)) return TRUE;
    if (GetActiveView() == nullptr && TranslateMDISysAccel(m_hWndMDIClient, msg)) return TRUE;
  }
  return FALSE;
}

void CMDIFrameWnd::OnWindowCommand(UINT id) {
  switch (id) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); break;
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); break;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); break;
    default: break;
  }
}

// Arranging, cascading and tiling are offered while at least one child is active.
void CMDIFrameWnd::OnUpdateWindowCommand(CCmdUI* ui) { ui->Enable(MDIGetActive() != nullptr); }

// A document without a template is treated as none, because OnWindowNew needs the template to make
// another frame.
CDocument* CMDIFrameWnd::ActiveChildDocument() const {
  CMDIChildWnd* child = MDIGetActive();
  CDocument* doc = child ? child->GetActiveDocument() : nullptr;
  return doc && doc->GetDocTemplate() ? doc : nullptr;
}

void CMDIFrameWnd::OnWindowNew() {
  CDocument* doc = ActiveChildDocument();
  if (doc == nullptr) {
    MessageBeep(0);
    return;
  }
  CDocTemplate* tmpl = doc->GetDocTemplate();
  // The second frame shows the same document, with the current child passed along as its model.
  // The template's initial update follows only if a frame was made.
  if (CFrameWnd* frame = tmpl->CreateNewFrame(doc, MDIGetActive()))
    tmpl->InitialUpdateFrame(frame, doc);
}

void CMDIFrameWnd::OnUpdateWindowNew(CCmdUI* ui) { ui->Enable(ActiveChildDocument() != nullptr); }

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  // The client can hold only child windows, so the style is forced whatever the caller asked for.
  cs.style |= WS_CHILD;
  return TRUE;
}

// Goes through the client instead of CreateEx, so the steps that CreateEx would do, such as
// PreCreateWindow and tying the object to its window, are done by hand. Any failure deletes the
// object, and the caller must drop its pointer.
BOOL CMDIChildWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect,
                          CMDIFrameWnd* parent, CCreateContext* context) {
  if (parent == nullptr) {
    CWnd* main = AfxGetMainWnd();
    // Without a parent the main window is used, provided it is an MDI frame; nothing has been
    // created yet, so the object deletes itself directly.
    if (main == nullptr || !main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) {
      PostNcDestroy();
      return FALSE;
    }
    parent = static_cast<CMDIFrameWnd*>(main);
  }
  parent->RecalcLayout();  // the client has its size before the child is placed in it

  CREATESTRUCTA cs = {};
  cs.lpszClass = className;
  cs.lpszName = title;
  cs.style = (LONG)style;
  const bool byDefault = CRect(rect) == rectDefault;
  cs.x = byDefault ? CW_USEDEFAULT : rect.left;
  cs.y = byDefault ? CW_USEDEFAULT : rect.top;
  cs.cx = byDefault ? CW_USEDEFAULT : rect.right - rect.left;
  cs.cy = byDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
  cs.hwndParent = parent->m_hWnd;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = context;
  // Overrides may change any field, style included, so the record for the client is filled in only
  // after this call.
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  m_strTitle = title ? title : "";

  // Made by the client; the child is shown once it is made, so that it is active then.
  MDICREATESTRUCTA mcs = {cs.lpszClass,
                          cs.lpszName,
                          cs.hInstance,
                          cs.x,
                          cs.y,
                          cs.cx,
                          cs.cy,
                          (DWORD)cs.style & ~(DWORD)(WS_MAXIMIZE | WS_VISIBLE),
                          (LPARAM)cs.lpCreateParams};
  // The window is made inside the client's handling of the message below. The hook ties it to this
  // object as it appears, so that WM_CREATE already reaches OnCreate; it must be in place before
  // the message is sent.
  FwCreationHook hook(this, cs.lpszClass);
  const HWND hwnd = (HWND)SendMessageA(parent->m_hWndMDIClient, WM_MDICREATE, 0, (LPARAM)&mcs);
  const bool attached = hook.Attached();
  // If the object was attached, the end of its window has already deleted it and a second delete
  // would be fatal; if not, it is deleted here. The flag was copied from the hook, so no member is
  // read.
  if (hwnd == 0) {
    if (!attached) PostNcDestroy();
    return FALSE;
  }
  // cs.style still holds the visible and maximise bits that were taken out of the client's record,
  // so the wish is carried out now that the window is complete.
  if ((DWORD)cs.style & WS_VISIBLE) {
    ShowWindow(((DWORD)cs.style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    parent->MDIActivate(this);
  }
  return TRUE;
}

// Unlike a plain frame, a child needs just the string of its id; menu and keys come from the
// template. A parent that is no MDI frame is passed on as null, which makes Create fall back to
// the main window.
BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  m_nIDHelp = resourceId;
  if (!FwHasString(resourceId)) {
    FwReportMissing(FW_STRING, resourceId);
    PostNcDestroy();
    return FALSE;
  }
  CString full;
  full.LoadString(resourceId);
  const int end = full.Find('\n');
  const CString title = end < 0 ? full : full.Left(end);
  FwRegisterStandardClasses();
  LPCSTR cls = FW_FRAME_CLASS;
  if (const HICON icon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(resourceId)))
    cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(0, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1),
                              icon);
  CMDIFrameWnd* frame = parent && parent->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))
                            ? static_cast<CMDIFrameWnd*>(parent)
                            : nullptr;
  // The child shows its template's menu and keys, which the template owns.
  if (CDocTemplate* tmpl = context ? context->m_pNewDocTemplate : nullptr;
      tmpl && tmpl->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate))) {
    // Both handles are borrowed. m_bOwnsAccelTable stays false, so closing one child does not
    // destroy the table that others from the same template use.
    m_hMenuShared = static_cast<CMultiDocTemplate*>(tmpl)->m_hMenuShared;
    m_hAccelTable = static_cast<CMultiDocTemplate*>(tmpl)->m_hAccelTable;
  }
  // Created hidden on purpose: InitialUpdateFrame shows the child later, after its view is filled,
  // so no half-made window appears.
  return Create(cls, title, (style | WS_CHILD) & ~WS_VISIBLE, rectDefault, frame, context);
}

// The base handler would take the creation parameter for the context itself, so the child needs
// its own. The context is read while WM_MDICREATE is still being sent, when the caller's object is
// alive.
int CMDIChildWnd::OnCreate(LPCREATESTRUCTA cs) {
  // The creation parameter is the client's record; the context is in it.
  auto* mcs = static_cast<MDICREATESTRUCTA*>(cs->lpCreateParams);
  return OnCreateHelper(cs, mcs ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr);
}

// Default handling must be DefMDIChildProc, which works with the client on maximising, activation
// and the system menu.
LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}

// The child's direct parent is the client window, so the frame is two steps up. The answer is null
// when that window is not a CMDIFrameWnd object, and callers test for it.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  const HWND client = ::GetParent(m_hWnd);
  CWnd* frame = client ? FromHandlePermanent(::GetParent(client)) : nullptr;
  return frame && frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(frame)
                                                               : nullptr;
}

// An MDI child must be ended through its client, which activates another child and updates the
// window list; a plain window destroy would skip that.
void CMDIChildWnd::MDIDestroy() {
  SendMessageA(::GetParent(m_hWnd), WM_MDIDESTROY, (WPARAM)m_hWnd, 0);
}

void CMDIChildWnd::MDIActivate() {
  SendMessageA(::GetParent(m_hWnd), WM_MDIACTIVATE, (WPARAM)m_hWnd, 0);
}

void CMDIChildWnd::MDIMaximize() {
  SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, (WPARAM)m_hWnd, 0);
}

void CMDIChildWnd::MDIRestore() {
  SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, (WPARAM)m_hWnd, 0);
}

void CMDIChildWnd::ActivateFrame(int cmdShow) {
  CMDIFrameWnd* frame = GetMDIFrame();
  if (cmdShow == -1) {
    // A new child follows the present state of the area: if the active child is maximised, this
    // one shows maximised as well. Otherwise its own style decides, and -1 goes on to the base for
    // the ordinary case.
    BOOL maximized = FALSE;
    if (frame) frame->MDIGetActive(&maximized);
    if (maximized || (GetStyle() & WS_MAXIMIZE))
      cmdShow = SW_SHOWMAXIMIZED;
    else if (GetStyle() & WS_MINIMIZE)
      cmdShow = SW_SHOWMINIMIZED;
  }
  CFrameWnd::ActivateFrame(cmdShow);
  // A child that shows becomes the active one, whether it has just been shown or stood behind
  // another (a file opened again brings its window forward); the show commands that keep the
  // activation where it is leave it.
  const bool keepsActivation = cmdShow == SW_HIDE || cmdShow == SW_MINIMIZE ||
                               cmdShow == SW_SHOWMINNOACTIVE || cmdShow == SW_SHOWNA ||
                               cmdShow == SW_SHOWNOACTIVATE;
  // The base does not raise child windows, so activation is asked of the client here; a child that
  // is already active is not activated again.
  if ((GetStyle() & WS_VISIBLE) && !keepsActivation &&
      (frame == nullptr || frame->MDIGetActive() != this))
    MDIActivate();
}

BOOL CMDIChildWnd::DestroyWindow() {
  if (m_hWnd == 0) return FALSE;
  // The frame's title does not follow each step of the child going.
  CMDIFrameWnd* frame = GetMDIFrame();
  // Destroying the window deletes this object, so what is needed afterwards is kept in locals.
  const HWND frameWnd = frame ? frame->m_hWnd : 0;
  const DWORD style = frameWnd ? (DWORD)GetWindowLongA(frameWnd, GWL_STYLE) : 0;
  // With the bit off, the frame's OnUpdateFrameTitle returns at once, so the activations caused by
  // the destroy do not make the caption flicker.
  if (frameWnd) SetWindowLongA(frameWnd, GWL_STYLE, (LONG)(style & ~FWS_ADDTOTITLE));
  MDIDestroy();
  // The handle is tested because the frame itself may have gone in the meantime; only then is the
  // style put back and the title brought up to date once.
  if (frameWnd && IsWindow(frameWnd)) {
    SetWindowLongA(frameWnd, GWL_STYLE, (LONG)style);
    frame->OnUpdateFrameTitle(TRUE);
  }
  return TRUE;
}

// Updates two captions: the MDI frame's, then the child's own, which is the document's name
// without the program's. When addToTitle is FALSE the child's caption is left as it is. Without a
// document it shows m_strTitle.
void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(addToTitle);
  if (!(GetStyle() & FWS_ADDTOTITLE) || !addToTitle) return;
  CDocument* doc = GetActiveDocument();
  const CString text = doc ? NumberedTitle(doc->GetTitle()) : m_strTitle;
  CString now;
  GetWindowText(now);
  if (now.Compare(text) != 0) SetWindowText(text);
}

// The status bar belongs to the MDI frame, so prompts set through a child land there, and
// OnSetMessageString records them in the frame too.
CWnd* CMDIChildWnd::GetMessageBar() {
  CMDIFrameWnd* frame = GetMDIFrame();
  return frame ? frame->GetMessageBar() : nullptr;
}

// The table of the current document's template comes first; the one stored by LoadFrame serves
// when there is no document or its template has no keys.
HACCEL CMDIChildWnd::GetDefaultAccelerator() {
  CDocument* doc = GetActiveDocument();
  CDocTemplate* tmpl = doc ? doc->GetDocTemplate() : nullptr;
  if (tmpl && tmpl->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate)))
    if (const HACCEL accel = static_cast<CMultiDocTemplate*>(tmpl)->m_hAccelTable) return accel;
  return m_hAccelTable;
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* msg) {
  // A child has no menu bar: its commands are the MDI frame's.
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  const HACCEL accel = GetDefaultAccelerator();
  CMDIFrameWnd* frame = GetMDIFrame();
  // The command goes to the MDI frame's window, whose OnCmdMsg offers it to the active child
  // first, so it still reaches this child's view.
  return accel && frame && TranslateAcceleratorA(frame->m_hWnd, accel, msg);
}

// Runs for the child that loses activation and for the one that gains it. The old view is told
// before titles and menu change.
void CMDIChildWnd::OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd*) {
  CView* view = GetActiveView();
  if (!activate && view) view->OnActivateView(FALSE, view, view);
  // FALSE results just when this child goes inactive with no successor, and the frame then returns
  // to its plain title.
  OnUpdateFrameTitle(activate || activateWnd != nullptr);
  CMDIFrameWnd* frame = GetMDIFrame();
  // While another window is active the view is not told yet; CFrameWnd::OnActivate does so when
  // the MDI frame becomes active.
  if (activate && view && frame && frame->m_hWnd == ::GetActiveWindow())
    view->OnActivateView(TRUE, view, view);
  OnUpdateFrameMenu(activate, activateWnd, 0);
  // Exchanging the menu does not repaint the bar, so the redraw has to follow.
  if (frame) frame->DrawMenuBar();
}

// Changing from child A to child B, A falls to the last branch and merely refreshes the window
// list, while B sets its own menu, so the frame's menu does not flash up between them. A child
// without a shared menu also just refreshes. Whichever menu is set, its Window pop-up goes along
// so the client can move its list there.
void CMDIChildWnd::OnUpdateFrameMenu(BOOL activate, CWnd* activateWnd, HMENU menuAlt) {
  CMDIFrameWnd* frame = GetMDIFrame();
  if (frame == nullptr) return;
  if (menuAlt == 0) menuAlt = m_hMenuShared;
  if (menuAlt && activate) {
    SendMessageA(frame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)menuAlt,
                 (LPARAM)CMDIFrameWnd::GetWindowMenuPopup(menuAlt));
  } else if (menuAlt && !activate && activateWnd == nullptr) {
    // The last child goes: the frame's own menu comes back.
    SendMessageA(frame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)frame->m_hMenuDefault,
                 (LPARAM)CMDIFrameWnd::GetWindowMenuPopup(frame->m_hMenuDefault));
  } else {
    SendMessageA(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
  }
}
