// The pane frame of a document window: the one-view frame with the document's parts, made by the
// child frame when it creates its client. Its corner box becomes a button (a raised square
// holding a sunken white one, under the cross cursor) at every layout. The navigator, the
// rulers and the page tabs come with their parts. Owned by the child frame; its window goes
// with the frame's.
#pragma once
#include "ui/shell/docframe/pane_frame.h"

class CFrameWnd;

class CDocPaneFrame : public CPaneFrameWnd {
  DECLARE_DYNAMIC(CDocPaneFrame)
 public:
  // The pane frame as child 0xE900 of the child frame with the context's view; 1, or 0 when
  // a part failed (the frame then fails too).
  BOOL CreateInFrame(CFrameWnd* parent, CCreateContext* context);
  void RecalcLayout() override;

  CView* view = nullptr;  // the drawing view, not owned
};

// The corner button's window procedure: paint, the cross cursor; a press does nothing yet.
LRESULT CornerButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
