/*
 * Passes a relayout request to its frame; a null target still answers 1.
 */
#include "ui/shell/docframe/frame_pane.h"

#include "ui/shell/docframe/pane_frame.h"

IMPLEMENT_DYNCREATE(CFramePane, CCmdTarget)
IMPLEMENT_DYNAMIC(CRelayoutPane, CFramePane)

int CRelayoutPane::Invoke() {
  if (m_target) m_target->RecalcLayout();
  return 1;
}
