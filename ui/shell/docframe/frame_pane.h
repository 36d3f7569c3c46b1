// The small action objects through which the parts of a document window ask the frame, the view
// or the document to act. A pane is made by dynamic creation and deleted by whoever holds it
// last: the part it is handed to takes it.
#pragma once
#include "framework/wnd/cmd_target.h"

class CPaneFrameWnd;

class CFramePane : public CCmdTarget {
  DECLARE_DYNCREATE(CFramePane)
 public:
  // Performs the pane's action; nonzero when it was done. The base does nothing and answers 1.
  virtual int Invoke() { return 1; }
};

// Lays its frame out again (the rulers moved).
class CRelayoutPane : public CFramePane {
  DECLARE_DYNAMIC(CRelayoutPane)
 public:
  explicit CRelayoutPane(CPaneFrameWnd* target) : m_target(target) {}
  int Invoke() override;

  CPaneFrameWnd* m_target;  // not owned
};
