#include "tools/tool_view.h"

#include "document/docclass/image_document.h"
#include "platform/user/input.h"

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

bool ToolViewCaptured(const CView* view) { return view && ::GetCapture() == view->m_hWnd; }
