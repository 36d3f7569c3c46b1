#include "framework/doc/frame.h"

#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "framework/doc/document.h"
#include "framework/doc/resources.h"
#include "framework/doc/view.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ACTIVATE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
  ON_MESSAGE(WM_POPMESSAGESTRING, &CFrameWnd::OnPopMessageString)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::~CFrameWnd() = default;

void CFrameWnd::PostNcDestroy() { delete this; }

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
  (void)menuId;
  m_strTitle = title;
  // The default rectangle leaves place and size to the window layer.
  const bool byDefault = CRect(rect) == rectDefault;
  const int x = byDefault ? CW_USEDEFAULT : rect.left, y = byDefault ? CW_USEDEFAULT : rect.top;
  const int cx = byDefault ? CW_USEDEFAULT : rect.right - rect.left;
  const int cy = byDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
  return CreateEx(exStyle, className, title, style, x, y, cx, cy, parent ? parent->m_hWnd : 0, 0,
                  context);
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  m_nIDHelp = resourceId;
  if (!FwCheckResources(resourceId, FW_NEED_STRING | FW_NEED_MENU | FW_NEED_ACCELERATORS)) {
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
  const CString title = m_strTitle;
  if (!Create(cls, title, style, rectDefault, parent, resourceId, 0, context)) return FALSE;
  if (context == nullptr) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA cs) {
  return OnCreateHelper(cs, static_cast<CCreateContext*>(cs->lpCreateParams));
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCTA cs, CCreateContext* context) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (!OnCreateClient(cs, context)) return -1;
  PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) {
  if (context && context->m_pNewViewClass) return CreateView(context) != nullptr;
  return TRUE;
}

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
  m_pViewActive = nullptr;
  Default();
}

void CFrameWnd::OnClose() {
  // Only the active document is asked here.
  CDocument* doc = GetActiveDocument();
  if (doc && !doc->CanCloseFrame(this)) return;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    if (doc == nullptr && !app->SaveAllModified()) return;
    app->CloseAllDocuments(FALSE);
    // Closing the documents may have taken the main window along.
    if (app->m_pMainWnd == nullptr) {
      PostQuitMessage(0);
      return;
    }
  }
  // The last frame of a document closes the document, which takes the frame along.
  if (doc && doc->m_bAutoDelete) {
    bool otherFrame = false;
    for (POSITION pos = doc->GetFirstViewPosition(); pos && !otherFrame;)
      otherFrame = doc->GetNextView(pos)->GetParentFrame() != this;
    if (!otherFrame) {
      doc->OnCloseDocument();
      return;
    }
    doc->PreCloseFrame(this);
  }
  DestroyWindow();
}

void CFrameWnd::OnSize(UINT type, int, int) {
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd) {
  if (m_pViewActive)
    m_pViewActive->SetFocus();
  else
    CWnd::OnSetFocus(oldWnd);
}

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

BOOL CFrameWnd::OnEraseBkgnd(CDC* dc) {
  // An active view paints the client area itself.
  if (m_pViewActive) return TRUE;
  return CWnd::OnEraseBkgnd(dc);
}

void CFrameWnd::RecalcLayout(BOOL) {
  if (m_bInRecalcLayout) return;
  m_bInRecalcLayout = true;
  CommitDelayedBars();
  if (GetStyle() & FWS_SNAPTOBARS) {
    // A frame that fits its bars: their size, with the frame around it.
    CRect fit(0, 0, 32767, 32767);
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
  m_nIdleFlags |= idleLayout | (notify ? idleNotify : 0);
}

void CFrameWnd::ActivateFrame(int cmdShow) {
  if (cmdShow == -1) {
    if (!IsWindowVisible())
      cmdShow = SW_SHOWNORMAL;
    else if (IsIconic())
      cmdShow = SW_RESTORE;
  }
  if (cmdShow != -1) ShowWindow(cmdShow);
  if (!(GetStyle() & WS_CHILD) && cmdShow != SW_HIDE && !IsIconic()) BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
  CView* view = nullptr;
  if (GetActiveView() == nullptr) {
    CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
      view = static_cast<CView*>(pane);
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
    cmdShow = app->m_nCmdShow;
    app->m_nCmdShow = -1;
  }
  ActivateFrame(cmdShow);
  if (view) view->OnActivateView(TRUE, view, view);
}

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

void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR docName) {
  CString text = m_strTitle;
  if (docName && *docName) {
    if (m_strTitle.IsEmpty())
      text = docName;
    else if (GetStyle() & FWS_PREFIXTITLE)
      text = CString(docName) + " - " + m_strTitle;
    else
      text = m_strTitle + " - " + docName;
  }
  CString now;
  GetWindowText(now);
  if (now.Compare(text) != 0) SetWindowText(text);
}

BOOL CFrameWnd::OnSetPreviewMode(BOOL preview, CPrintPreviewState* state) {
  if (preview) {
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
      auto* bar = static_cast<CWnd*>(m_listControlBars.GetNext(pos));
      if (!bar->IsWindowVisible()) continue;
      state->hiddenBars.AddTail(bar);
      bar->ShowWindow(SW_HIDE);
    }
  } else {
    while (!state->hiddenBars.IsEmpty()) {
      auto* bar = static_cast<CWnd*>(state->hiddenBars.RemoveHead());
      if (m_listControlBars.Find(bar)) bar->ShowWindow(SW_SHOWNA);
    }
  }
  RecalcLayout();
  return TRUE;
}

void CFrameWnd::GetMessageString(UINT id, CString& message) const {
  CString text;
  text.LoadString(id);
  const int end = text.Find('\n');
  message = end < 0 ? text : text.Left(end);
}

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

void CFrameWnd::SetMessageText(LPCSTR text) { SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)text); }

void CFrameWnd::SetMessageText(UINT id) { SendMessage(WM_SETMESSAGESTRING, id); }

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
  if (m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
  m_nIdleFlags = 0;
  return 0;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) { return CWnd::PreTranslateMessage(msg); }

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, FwCmdHandlerInfo* pHandlerInfo) {
  if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (GetParentFrame() != nullptr) return FALSE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
