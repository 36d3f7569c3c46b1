// Views: the child window of a frame that shows a document. A view made by its frame from a
// creation context joins the context's document; it draws through OnDraw, is told of changes
// through OnUpdate (which repaints it), and of becoming the frame's active view through
// OnActivateView. Commands reach the view first, then its document. A view deletes itself
// with its window and leaves its document, which closes when its last view goes.
#pragma once
#include "framework/wnd/gdi.h"
#include "framework/wnd/wnd.h"

class CDocument;
class CFrameWnd;

#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }

  // The first update after the frame is made: OnUpdate(null, 0, null).
  virtual void OnInitialUpdate();
  // The document changed: the view is repainted whole.
  virtual void OnUpdate(CView* sender, LPARAM hint, CFwObject* hintObject);
  virtual void OnDraw(CDC* dc) = 0;
  // Before drawing: the context's mapping and origin.
  virtual void OnPrepareDC(CDC* dc);
  // The view became (or stopped being) its frame's active one: an active view in an active
  // top-level window takes the focus.
  virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
  // Its frame was activated or deactivated.
  virtual void OnActivateFrame(UINT state, CFrameWnd* frame);

  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, FwCmdHandlerInfo* pHandlerInfo) override;

 protected:
  CView() = default;
  void PostNcDestroy() override;

  int OnCreate(LPCREATESTRUCTA cs);
  void OnDestroy();
  void OnPaint();
  int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
  LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

  CDocument* m_pDocument = nullptr;

  friend class CDocument;
  DECLARE_MESSAGE_MAP()
};
