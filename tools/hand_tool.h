// The hand tool (34513, a momentary tool): dragging scrolls the view so that the image follows
// the pointer; the arrow, Home, End and page keys scroll it too. No outline and no undo record.
// GUI thread only.
#pragma once
#include "tools/tool_base.h"

// Device pixels an arrow key scrolls.
inline constexpr int VIEW_KEY_SCROLL = 15;

class CHandTool : public CToolBase {
  DECLARE_DYNAMIC(CHandTool)
 public:
  CHandTool();
  void MoveToImagePoint(POINT point) override;
  int OnAction(int code) override;
  void OnActionFeedback(int code) override;
  void OnDetach() override;
  int WantsAutoScroll() override { return 0; }
};

// The scroll keys of the hand and zoom tools: 1 when the code was one of them and the view
// scrolled (or tried to).
int ViewScrollKey(CToolView* view, int code, int ctrl);
