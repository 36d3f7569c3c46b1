// The pane frame of a document window: the one-view frame with the document's parts, made by the
// child frame when it creates its client. Its corner box becomes a button (a raised square
// holding a sunken white one, under the cross cursor) at every layout; a press on it opens the
// view navigator pop-up. Its bottom bar's page navigator gets the document's panes (the tabs
// follow the current frame, the counter asks for a frame) and starts hidden; the view shows it
// while the document has a frame sequence. Its rulers start hidden too: a line dragged out of
// one asks the guide hook for a guide, a drop from their corner moves the view's ruler origin,
// and their double clicks and context menu reach the document's ruler host. Owned by the child
// frame; its window goes with the frame's.
#pragma once
#include "ui/shell/docframe/pane_frame.h"

class CDocViewPane;
class CFrameWnd;
class PageNavigator;

class CDocPaneFrame : public CPaneFrameWnd {
  DECLARE_DYNAMIC(CDocPaneFrame)
 public:
  // The pane frame as child 0xE900 of the child frame with the context's view; 1, or 0 when
  // a part failed (the frame then fails too).
  BOOL CreateInFrame(CFrameWnd* parent, CCreateContext* context);
  void RecalcLayout() override;
  CRulerHost* MakeRulerHost() override;
  // Hands the rulers' and the navigator's panes over and hides the rulers, the navigator and
  // the splitter box.
  void BuildPanes();
  // A guide of `kind` (0 vertical, 1 horizontal) at the view point, added to the document's
  // guide list by an undoable command; 1 when the document keeps guides (a point outside the
  // view is refused, and nothing is added), 0 when it has none.
  int AddGuideAtPoint(POINT point, int kind);
  // One tab a frame, labelled with the frame numbers from `first`, the current frame's tab
  // chosen; the tab pane notes the numbers.
  void UpdatePageTabs(int count, int currentNumber, int first);

  CView* view = nullptr;               // the drawing view, not owned
  PageNavigator* navigator = nullptr;  // the bottom bar's, not owned
  CDocViewPane* tabPane = nullptr;     // the navigator's once handed over
};

// The corner button's window procedure: paint, the cross cursor; a press opens the view
// navigator pop-up at the pointer.
LRESULT CornerButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
