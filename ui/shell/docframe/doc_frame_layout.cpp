#include "ui/shell/docframe/doc_frame_layout.h"

#include "framework/wnd/fw_ids.h"
#include "ui/shell/startup_steps.h"

int DocFrameLayoutCreate(CDocFrameLayout* layout, CFrameWnd* frame, CCreateContext* context) {
  if (layout == nullptr || frame == nullptr || !ShellStep("document frame layout")) return 0;
  if (context && context->m_pNewViewClass) {
    layout->m_view = frame->CreateView(context, AFX_IDW_PANE_FIRST);
    if (layout->m_view == nullptr) return 0;
  }
  return 1;
}
