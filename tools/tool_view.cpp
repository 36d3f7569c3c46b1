/*
 * Finds the image document and record behind a drawing view, passing null on when there is none,
 * and the window under a screen point.
 */
#include "tools/tool_view.h"

#include "document/docclass/image_document.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

IMPLEMENT_DYNAMIC(CToolView, CView)

CImageDocument* CToolView::GetImageDocument() const {
  CDocument* doc = GetDocument();
  return doc && doc->IsKindOf(RUNTIME_CLASS(CImageDocument)) ? static_cast<CImageDocument*>(doc)
                                                            : nullptr;
}

DocRecord* CToolView::GetRecord() const {
  CImageDocument* doc = GetImageDocument();
  return doc ? doc->record : nullptr;
}

BOOL CToolView::GetBarInfo(int, SCROLLINFO*) const { return FALSE; }

bool ToolViewCaptured(const CView* view) { return view && ::GetCapture() == view->m_hWnd; }

HWND DeepestWindowAt(POINT screen) {
  const HWND desktop = ::GetDesktopWindow();
  HWND window = desktop;
  for (;;) {
    // Client coordinates differ from window to window, so the point starts again from the screen.
    POINT p = screen;
    ::ScreenToClient(window, &p);
    const HWND child = ChildWindowFromPointEx(window, p, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    // The window itself comes back when the point lies in none of its children, which ends the
    // descent.
    if (!child || child == window) return window == desktop ? 0 : window;
    window = child;
  }
}
