/*
 * Ties a child window to a document and to the frame around it. Creation joins the document named
 * in the creation context, painting runs OnPrepareDC before OnDraw, and a mouse click makes the
 * view its frame's active one. Commands try the view's own handlers, then the document's. On
 * destruction the view first withdraws from its frame; the object is then deleted and its
 * destructor leaves the document.
 */
#include "framework/doc/view.h"

#include "framework/doc/document.h"
#include "framework/doc/frame.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/input.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

// The object must come from new, and nothing may touch it once its window is gone.
void CView::PostNcDestroy() { delete this; }

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs) {
  if (cs.lpszClass == nullptr) {
    FwRegisterStandardClasses();
    cs.lpszClass = FW_FRAME_CLASS;
  }
  cs.style |= WS_CLIPSIBLINGS;
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCTA cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The creation parameter is cast unchecked: pass a CCreateContext or null. Without a document in
  // it the view stays unattached.
  auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
    frame->SetActiveView(nullptr, FALSE);
  CWnd::OnDestroy();
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message) {
  const int result = CWnd::OnMouseActivate(topParent, hitTest, message);
  // A refusal from the base class stands: the click then changes neither the active view nor the
  // focus.
  if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
  CFrameWnd* frame = GetParentFrame();
  if (frame == nullptr) return result;
  if (frame->GetActiveView() != this) {
    frame->SetActiveView(this);
  } else if (const HWND focus = ::GetFocus(); focus != m_hWnd && !::IsChild(m_hWnd, focus)) {
    // The active view without the keyboard (a bar's field had it) takes it back.
    OnActivateView(TRUE, this, this);
  }
  return result;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CFwObject*) { Invalidate(TRUE); }

void CView::OnPrepareDC(CDC*) {}

void CView::OnActivateView(BOOL activate, CView*, CView*) {
  // Deactivation leaves the focus alone; the view activated next takes it.
  if (!activate) return;
  // The focus follows the active view while its top-level window is the active one.
  if (CWnd* top = GetTopLevelParent(); top && top->m_hWnd == ::GetActiveWindow()) SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, FwCmdHandlerInfo* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
