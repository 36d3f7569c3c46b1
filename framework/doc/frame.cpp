/*
 * Builds and runs a frame window from a resource id. LoadFrame loads title and keys, Create makes
 * the window, and WM_CREATE comes back through OnCreateHelper, which makes the view and the first
 * layout; InitialUpdateFrame then picks the active view and shows the frame. After that the active
 * view pointer steers focus, command routing, titles and closing. Layout and prompt changes may be
 * noted in the idle flags and the tracking id, which OnIdleUpdateCmdUI settles later. The object
 * lives on the heap and is deleted in PostNcDestroy, so code after a failed creation or a close
 * must not touch members.
 */
#include "framework/doc/frame.h"

#include <string>

#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "framework/doc/document.h"
#include "framework/doc/resources.h"
#include "framework/doc/view.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/menu.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/accel.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/window.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_DROPFILES()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ACTIVATE()
  ON_WM_ENABLE()
  ON_WM_ERASEBKGND()
  ON_WM_INITMENUPOPUP()
  ON_WM_MENUSELECT()
  ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
  ON_MESSAGE(WM_POPMESSAGESTRING, &CFrameWnd::OnPopMessageString)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// An MDI child keeps its template's table in the same member with m_bOwnsAccelTable false, so the
// flag decides whether the table is destroyed here.
CFrameWnd::~CFrameWnd() {
  if (m_bOwnsAccelTable && m_hAccelTable) DestroyAcceleratorTable(m_hAccelTable);
}

// Runs after the window's last message, and is also called directly by creation paths that fail
// before a window exists. The frame must therefore come from new, and a caller must return at once
// without using a member.
void CFrameWnd::PostNcDestroy() { delete this; }

// Fills in the shared frame class when the caller names none, registering it first because a
// window cannot be made from an unknown class. A frame that shows its document's name is also
// given FWS_PREFIXTITLE, so its caption reads document first.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  if (cs.lpszClass == nullptr) {
    FwRegisterStandardClasses();
    cs.lpszClass = FW_FRAME_CLASS;
  }
  if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
  return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent,
                       UINT menuId, DWORD exStyle, CCreateContext* context) {
  HMENU menu = 0;
  // The menu is loaded before the window, so a missing one ends here with no window to clean up;
  // the object then has to delete itself.
  if (menuId && (menu = FwLoadMenu(menuId)) == 0) {
    FwReportMissing(FW_MENU, menuId);
    PostNcDestroy();
    return FALSE;
  }
  m_strTitle = title;
  // The default rectangle leaves place and size to the window layer.
  const bool byDefault = CRect(rect) == rectDefault;
  const int x = byDefault ? CW_USEDEFAULT : rect.left, y = byDefault ? CW_USEDEFAULT : rect.top;
  // The default rectangle has CW_USEDEFAULT on the left and 0 on the right, so subtracting would
  // not give a usable width; the constant is passed on instead. A rectangle from 10 to 210 gives a
  // width of 200.
  const int cx = byDefault ? CW_USEDEFAULT : rect.right - rect.left;
  const int cy = byDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
  // The handle goes into a local because a failed creation has already deleted the object; the
  // failure branch below works with locals alone.
  const HWND hwnd = CreateEx(exStyle, className, title, style, x, y, cx, cy,
                             parent ? parent->m_hWnd : 0, (HMENU)menu, context)
                        ? m_hWnd
                        : 0;
  // A window that was made owns its menu; one that failed leaves it here.
  if (hwnd == 0) {
    if (menu && IsMenu(menu)) DestroyMenu(menu);
    return FALSE;
  }
  // Remembered so that OnDestroy, and an MDI frame whose last child goes, can put this menu back
  // after another was shown in its place.
  m_hMenuDefault = ::GetMenu(hwnd);
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  m_nIDHelp = resourceId;
  // A missing string also leaves the table at 0, so one test covers both failures; the report then
  // names the string if that is what is absent, else the accelerators.
  const HACCEL accel = FwHasString(resourceId) ? FwLoadAccelerators(resourceId) : 0;
  if (accel == 0) {
    FwReportMissing(FwHasString(resourceId) ? FW_ACCELERATORS : FW_STRING, resourceId);
    PostNcDestroy();
    return FALSE;
  }
  CString full;
  full.LoadString(resourceId);
  const int end = full.Find('\n');
  m_strTitle = end < 0 ? full : full.Left(end);
  FwRegisterStandardClasses();
  // A frame with an icon of its id gets a class of its own that carries the icon.
  LPCSTR cls = FW_FRAME_CLASS;
  if (const HICON icon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(resourceId)))
    cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(0, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1),
                              icon);
  // Create assigns m_strTitle from the pointer it receives, so it is given a separate string and
  // not the member's own buffer.
  const CString title = m_strTitle;
  if (!Create(cls, title, style, rectDefault, parent, resourceId, 0, context)) {
    // Until Create succeeds the table belongs to this function, and the frame is gone by now, so
    // its destructor cannot release it. Only the local handle is used.
    DestroyAcceleratorTable(accel);
    return FALSE;
  }
  m_hAccelTable = accel;
  m_bOwnsAccelTable = true;
  // Without a creation context the initial update is sent here, once the window and its children
  // exist. A frame made with a context is left to InitialUpdateFrame.
  if (context == nullptr) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA cs) {
  return OnCreateHelper(cs, static_cast<CCreateContext*>(cs->lpCreateParams));
}

// Returning -1 from WM_CREATE makes the window layer abandon the window, so a failed view or MDI
// client fails the whole frame. The layout comes last because it needs the pane to exist.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCTA cs, CCreateContext* context) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (!OnCreateClient(cs, context)) return -1;
  // Posted, not sent: it is handled when messages are next fetched, so a status bar made later in
  // the creation still receives the idle prompt.
  PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) {
  // A context without a view class, or no context, counts as success and leaves the frame without
  // a view.
  if (context && context->m_pNewViewClass) return CreateView(context) != nullptr;
  return TRUE;
}

// Makes the view from its runtime class and creates its window as a child of the frame with an
// empty rectangle; RecalcLayout sizes it later. An object that is no window is deleted here, since
// it has no window whose end would delete it.
CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  CFwObject* object = context->m_pNewViewClass->CreateObject();
  if (object == nullptr || !object->IsKindOf(RUNTIME_CLASS(CWnd))) {
    delete object;
    return nullptr;
  }
  auto* view = static_cast<CWnd*>(object);
  // A view that fails deletes itself.
  if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, id, context))
    return nullptr;
  return view;
}

void CFrameWnd::OnDestroy() {
  // WM_DESTROY reaches a parent before its children are destroyed, so focus, commands and painting
  // stop using the view while it still exists.
  m_pViewActive = nullptr;
  // The frame's own menu goes with the window; a menu shown in its place stays its owner's.
  if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault) ::SetMenu(m_hWnd, m_hMenuDefault);
  Default();
}

void CFrameWnd::OnDropFiles(HDROP drop) {
  SetActiveWindow();
  CWinApp* app = AfxGetApp();
  // Index 0xFFFFFFFF asks for the number of files instead of a name.
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count && app; ++i) {
    // The whole path, however long: a cut one would name another file.
    std::string path(DragQueryFileA(drop, i, nullptr, 0), '\0');
    if (path.empty()) continue;
    // The first query returned the length without the terminator, so one is added: a path of 12
    // characters is fetched with a size of 13, and the zero lands on the string's own terminator.
    DragQueryFileA(drop, i, path.data(), UINT(path.size() + 1));
    app->OpenDocumentFile(path.c_str());
  }
  // Frees the drop's memory, so it must follow the last query and run once, whatever was opened.
  DragFinish(drop);
}

// Asks first and destroys afterwards, so a refusal from CanCloseFrame or SaveAllModified leaves
// everything open. A frame that is not the main window then closes its document if no view of it
// sits elsewhere, or just itself if one does.
void CFrameWnd::OnClose() {
  // The main window asks about every modified document, another frame about its own.
  CDocument* doc = GetActiveDocument();
  CWinApp* app = AfxGetApp();
  const bool mainWindow = app && app->m_pMainWnd == this;
  if (!mainWindow && doc && !doc->CanCloseFrame(this)) return;
  if (mainWindow) {
    if (!app->SaveAllModified()) return;
    app->CloseAllDocuments(FALSE);
    // Closing the documents may have taken the main window along.
    if (app->m_pMainWnd == nullptr) {
      // The frame object may be deleted by now, so the test above goes through the application
      // pointer and the function leaves without using a member.
      PostQuitMessage(0);
      return;
    }
  }
  // The last frame of a document closes the document, which takes the frame along.
  if (doc && doc->m_bAutoDelete) {
    bool otherFrame = false;
    // Stops at the first view whose parent frame is a different one. Two views in this frame, as
    // in a splitter, still count as a single frame.
    for (POSITION pos = doc->GetFirstViewPosition(); pos && !otherFrame;)
      otherFrame = doc->GetNextView(pos)->GetParentFrame() != this;
    if (!otherFrame) {
      // Closing the document destroys this frame too, so the return keeps DestroyWindow from
      // running on a deleted object.
      doc->OnCloseDocument();
      return;
    }
    doc->PreCloseFrame(this);
  }
  DestroyWindow();
}

void CFrameWnd::OnSize(UINT type, int, int) {
  // A minimised frame has no client area worth dividing; the size message on restoring lays it out
  // again.
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

// The frame hands the keyboard on to its view, so typing works after the frame itself is given the
// focus.
void CFrameWnd::OnSetFocus(CWnd* oldWnd) {
  if (m_pViewActive)
    m_pViewActive->SetFocus();
  else
    CWnd::OnSetFocus(oldWnd);
}

// Passes activation on to the view. An MDI frame usually has no view of its own, so the active
// child's is looked up through GetActiveFrame, which returns this for a plain frame.
// OnActivateView is called just when a frame that is not minimised gains activation;
// OnActivateFrame is called for gain and loss.
void CFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CWnd::OnActivate(state, other, minimized);
  CView* view = GetActiveView();
  if (view == nullptr) {
    if (CFrameWnd* active = GetActiveFrame(); active && active != this)
      view = active->GetActiveView();
  }
  if (view == nullptr) return;
  if (state != WA_INACTIVE && !minimized) view->OnActivateView(TRUE, view, view);
  view->OnActivateFrame(state, this);
}

namespace {

// Follows the whole chain of owners, so a dialog owned by a floating bar that the frame owns
// counts as the frame's.
bool OwnedBy(HWND window, HWND frame) {
  for (HWND owner = GetWindow(window, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER))
    if (owner == frame) return true;
  return false;
}

}  // namespace

void CFrameWnd::OnEnable(BOOL enable) {
  Default();
  // Child frames and frames with an owner leave this work to the unowned top-level frame, whose
  // walk finds owned windows at any depth.
  if ((GetStyle() & WS_CHILD) || ::GetWindow(m_hWnd, GW_OWNER)) return;
  if (!enable) {
    // The callback is a plain function pointer and cannot capture, so the frame and the result
    // list travel through its LPARAM. EnableWindow returns nonzero for a window that was already
    // disabled; such a window is not remembered and so stays disabled when the frame is enabled
    // again.
    struct Walk {
      HWND frame;
      std::vector<HWND> owned;
    } walk{m_hWnd, {}};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto* w = reinterpret_cast<Walk*>(data);
          // A dialog being made is still hidden: only what the user sees is held off.
          if (::IsWindowVisible(window) && ::IsWindowEnabled(window) && OwnedBy(window, w->frame))
            w->owned.push_back(window);
          return TRUE;
        },
        LPARAM(&walk));
    // Listed before any is disabled: disabling one may make or end others.
    for (HWND window : walk.owned)
      if (::IsWindow(window) && !::EnableWindow(window, FALSE)) m_modalDisabled.push_back(window);
  } else {
    std::vector<HWND> disabled;
    // The member is emptied before any window is enabled, so a nested OnEnable starts from a clean
    // list and cannot disturb this loop.
    disabled.swap(m_modalDisabled);
    for (HWND window : disabled)
      if (::IsWindow(window)) ::EnableWindow(window, TRUE);
  }
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* dc) {
  // An active view paints the client area itself.
  if (m_pViewActive) return TRUE;
  return CWnd::OnEraseBkgnd(dc);
}

void CFrameWnd::RecalcLayout(BOOL) {
  // Resizing the frame below sends WM_SIZE, and OnSize calls back into this method; the flag ends
  // that recursion.
  if (m_bInRecalcLayout) return;
  m_bInRecalcLayout = true;
  // Delayed showing and hiding is settled first, so that the layout counts the bars as they will
  // stand.
  CommitDelayedBars();
  if (GetStyle() & FWS_SNAPTOBARS) {
    // A frame that fits its bars: their size, with the frame around it.
    CRect fit(0, 0, 32767, 32767);
    // reposQuery moves nothing; it reduces the large rectangle to the size that the bars need.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, fit, fit, FALSE);
    CRect window = fit;
    AdjustWindowRectEx(window, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(),
                 SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER);
  }
  RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
  m_bInRecalcLayout = false;
}

void CFrameWnd::DelayRecalcLayout(BOOL notify) {
  // With notify the added flags are 8 | 4 = 12, without it 8. They are combined with those already
  // pending, so several requests before the next idle time cost one layout.
  m_nIdleFlags |= idleLayout | (notify ? idleNotify : 0);
}

void CFrameWnd::ActivateFrame(int cmdShow) {
  if (cmdShow == -1) {
    if (!IsWindowVisible())
      cmdShow = SW_SHOWNORMAL;
    else if (IsIconic())
      cmdShow = SW_RESTORE;
  }
  // Still -1 here means the frame is visible and not minimised, so its show state, maximised
  // included, stays as it is.
  if (cmdShow != -1) ShowWindow(cmdShow);
  if (!(GetStyle() & WS_CHILD) && cmdShow != SW_HIDE && !IsIconic()) BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
  CView* view = nullptr;
  if (GetActiveView() == nullptr) {
    CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
      view = static_cast<CView*>(pane);
      // Set without notification because the view has not had its initial update; it is told at
      // the end, once the frame is shown.
      SetActiveView(view, FALSE);
    }
  }
  if (makeVisible) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  if (doc) doc->UpdateFrameCounts();
  OnUpdateFrameTitle(TRUE);
  if (!makeVisible) return;
  // The main window shows as the program was started; every later frame shows normally.
  int cmdShow = -1;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    // The start-up show command is used once: it is replaced by -1, which later calls read as the
    // default behaviour.
    cmdShow = app->m_nCmdShow;
    app->m_nCmdShow = -1;
  }
  ActivateFrame(cmdShow);
  if (view) view->OnActivateView(TRUE, view, view);
}

// Telling a view can run code that calls this method again, so the pointer is cleared and
// rechecked around the first call. Without notify just the pointer changes.
void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  CView* old = m_pViewActive;
  if (view == old) return;
  m_pViewActive = nullptr;  // none while the old one is told
  if (notify && old) old->OnActivateView(FALSE, view, old);
  if (m_pViewActive) return;  // the old view made another one active
  m_pViewActive = view;
  if (notify && view) view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* view = GetActiveView();
  return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  if (!(GetStyle() & FWS_ADDTOTITLE)) return;
  CDocument* doc = GetActiveDocument();
  UpdateFrameTitleForDocument(addToTitle && doc ? doc->GetTitle().GetString() : nullptr);
}

// Window number 2 turns "Report" into "Report:2"; number 0 leaves the name alone.
CString CFrameWnd::NumberedTitle(LPCSTR docName) const {
  CString name = docName;
  if (m_nWindow > 0) name += (":" + std::to_string(m_nWindow)).c_str();
  return name;
}

// For a frame titled "Editor" and a document "Report" the caption is "Report - Editor" with the
// prefix style and "Editor - Report" without. A null or empty name gives "Editor", and an empty
// frame title gives the document's name alone.
void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR docName) {
  CString text = m_strTitle;
  if (docName && *docName) {
    const CString name = NumberedTitle(docName);
    if (m_strTitle.IsEmpty())
      text = name;
    else if (GetStyle() & FWS_PREFIXTITLE)
      text = name + " - " + m_strTitle;
    else
      text = m_strTitle + " - " + name;
  }
  CString now;
  GetWindowText(now);
  // Set only when it differs, so repeated updates do not redraw the caption.
  if (now.Compare(text) != 0) SetWindowText(text);
}

BOOL CFrameWnd::OnSetPreviewMode(BOOL preview, CPrintPreviewState* state) {
  if (preview) {
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
      auto* bar = static_cast<CWnd*>(m_listControlBars.GetNext(pos));
      if (!bar->IsWindowVisible()) continue;
      // Bars that were already hidden are not recorded, so leaving preview does not bring them up.
      state->hiddenBars.AddTail(bar);
      bar->ShowWindow(SW_HIDE);
    }
  } else {
    while (!state->hiddenBars.IsEmpty()) {
      auto* bar = static_cast<CWnd*>(state->hiddenBars.RemoveHead());
      // A bar may have left the frame during preview; its pointer is looked up in the frame's list
      // before it is used.
      if (m_listControlBars.Find(bar)) bar->ShowWindow(SW_SHOWNA);
    }
  }
  RecalcLayout();
  return TRUE;
}

// A string "Open a file\nOpen" gives "Open a file"; the text after the line break is not for the
// status bar.
void CFrameWnd::GetMessageString(UINT id, CString& message) const {
  CString text;
  text.LoadString(id);
  const int end = text.Find('\n');
  message = end < 0 ? text : text.Left(end);
}

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

// The text goes with id 0, so both prompt ids become 0 and the next menu or idle prompt with
// another id replaces it.
void CFrameWnd::SetMessageText(LPCSTR text) { SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)text); }

void CFrameWnd::SetMessageText(UINT id) { SendMessage(WM_SETMESSAGESTRING, id); }

// Text in lParam wins over the id in wParam, and with both 0 the bar is blanked. The answer is the
// id shown before, so that a sender can restore it.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  const UINT last = m_nIDLastMessage;
  if (CWnd* bar = GetMessageBar()) {
    CString text;
    if (lParam)
      text = reinterpret_cast<LPCSTR>(lParam);
    else if (wParam)
      GetMessageString((UINT)wParam, text);
    bar->SetWindowText(text);
    // The frame that owns the bar tracks the prompt as well.
    if (CFrameWnd* owner = bar->GetParentFrame(); owner && owner != this) {
      // The bar of an MDI child belongs to the MDI frame. Without this the owner's next idle pass
      // could see its own ids differ and overwrite the prompt.
      owner->m_nIDLastMessage = (UINT)wParam;
      owner->m_nIDTracking = (UINT)wParam;
    }
  }
  m_nIDLastMessage = (UINT)wParam;
  m_nIDTracking = (UINT)wParam;
  return last;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
  return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
  if (m_nIdleFlags & idleLayout) RecalcLayout(m_nIdleFlags & idleNotify);
  // OnMenuSelect and others set the tracking id; sending the prompt makes both ids equal again, so
  // nothing more is sent until it changes.
  if (m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
  m_nIdleFlags = 0;
  return 0;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  const HACCEL accel = GetDefaultAccelerator();
  // A matching key becomes a command message to this window, which then takes the OnCmdMsg route.
  return accel && TranslateAcceleratorA(m_hWnd, accel, msg);
}

// Walks the items by position and lets DoUpdate ask the command route about each one, so the
// states are right before the menu is seen.
void CFrameWnd::OnInitMenuPopup(HMENU popup, UINT, BOOL sysMenu) {
  // A system menu is the window layer's; the default procedure may follow it.
  if (sysMenu) {
    Default();
    return;
  }
  CMenu* menu = CMenu::FromHandle(popup);
  CCmdUI state;
  state.m_pMenu = menu;
  // A pop-up of the top-level window's menu bar drops from it.
  if (CWnd* top = GetTopLevelParent()) {
    if (const HMENU bar = ::GetMenu(top->m_hWnd)) {
      for (int i = 0, n = ::GetMenuItemCount(bar); i < n; ++i)
        if (::GetSubMenu(bar, i) == popup) state.m_pParentMenu = CMenu::FromHandle(bar);
    }
  }
  state.m_nIndexMax = (UINT)menu->GetMenuItemCount();
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = menu->GetMenuItemID((int)state.m_nIndex);
    if (state.m_nID == 0) continue;  // a separator
    if (state.m_nID == (UINT)-1) {
      // A pop-up: its state follows its first item's, and it is never disabled for want of
      // a handler.
      state.m_pSubMenu = menu->GetSubMenu((int)state.m_nIndex);
      if (state.m_pSubMenu == nullptr) continue;
      state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
      if (state.m_nID == 0 || state.m_nID == (UINT)-1) continue;
      state.DoUpdate(this, FALSE);
    } else {
      state.m_pSubMenu = nullptr;
      // Ids from 0xF000 up are system commands and MDI window entries, which have no handler on
      // this route and would otherwise be greyed.
      state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
    }
    // An update handler that added or removed items moves the walk with them.
    const UINT count = (UINT)menu->GetMenuItemCount();
    if (count < state.m_nIndexMax) {
      // Steps back by the number removed, and the loop's own increment then lands on the item that
      // moved up. With 5 items, removing the one at index 2 leaves 4: the index becomes 1, then 2.
      // Items with the id just handled are skipped.
      state.m_nIndex -= state.m_nIndexMax - count;
      while (state.m_nIndex < count && menu->GetMenuItemID((int)state.m_nIndex) == state.m_nID)
        ++state.m_nIndex;
    }
    state.m_nIndexMax = count;
  }
}

void CFrameWnd::OnMenuSelect(UINT itemId, UINT flags, HMENU menu) {
  if (flags == 0xFFFF && menu == 0) {
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;  // the menu closed
  } else if (itemId == 0 || (flags & (MF_SEPARATOR | MF_POPUP))) {
    m_nIDTracking = 0;
  } else if (itemId >= 0xF000 && itemId < 0xF1F0) {
    // The low four bits are dropped: 0xF060 gives 0x60 >> 4 = 6, so the prompt is AFX_IDS_SCFIRST
    // + 6, and 0xF063 gives the same.
    m_nIDTracking = AFX_IDS_SCFIRST + ((itemId - 0xF000) >> 4);  // a system command
  } else if (itemId >= AFX_IDM_FIRST_MDICHILD) {
    m_nIDTracking = AFX_IDS_MDICHILD;  // the MDI window list
  } else {
    m_nIDTracking = itemId;
  }
  if (m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, FwCmdHandlerInfo* pHandlerInfo) {
  if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // A frame inside another frame stops here; the outer one asks the application after its own
  // turn, so the application is not asked twice.
  if (GetParentFrame() != nullptr) return FALSE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
