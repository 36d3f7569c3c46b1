// The small action objects through which the parts of a window with panes (a document window,
// the print preview) ask the frame, the view or the document to act. A pane is made by dynamic
// creation and deleted by whoever holds it last: the part it is handed to takes it.
#pragma once
#include "framework/wnd/cmd_target.h"

class CFramePane : public CCmdTarget {
  DECLARE_DYNCREATE(CFramePane)
 public:
  // Performs the pane's action; nonzero when it was done. The base does nothing and answers 1.
  virtual int Invoke() { return 1; }
};
