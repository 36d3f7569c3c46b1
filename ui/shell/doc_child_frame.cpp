#include "ui/shell/doc_child_frame.h"

#include "document/docclass/image_document.h"
#include "framework/wnd/wm_entries.h"

IMPLEMENT_DYNCREATE(CDocChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CDocChildFrame, CMDIChildWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

int g_docWindowCount = 0;

BOOL CDocChildFrame::LoadFrame(UINT resourceId, DWORD style, CWnd* parent,
                               CCreateContext* context) {
  if (context && context->m_pCurrentDoc &&
      context->m_pCurrentDoc->IsKindOf(RUNTIME_CLASS(CImageDocument)))
    m_document = static_cast<CImageDocument*>(context->m_pCurrentDoc);
  return CMDIChildWnd::LoadFrame(resourceId, style, parent, context);
}

BOOL CDocChildFrame::OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) {
  if (!CMDIChildWnd::OnCreateClient(cs, context)) return FALSE;
  ++g_docWindowCount;
  return TRUE;
}

void CDocChildFrame::OnDestroy() {
  if (g_docWindowCount > 0) --g_docWindowCount;
  CMDIChildWnd::OnDestroy();
}
