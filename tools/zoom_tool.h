// The zoom tool (34511, a momentary tool): a click zooms in one step about the point, a click
// with Shift or the right button zooms out, a dragged rectangle is zoomed to fill the view, Esc
// cancels the drag, and the arrow and page keys scroll. GUI thread only.
#pragma once
#include "tools/tool_base.h"

// The zoom tool's cursors: zooming in, and out while Shift is held.
inline constexpr UINT ZOOM_CURSOR_IN = 20;
inline constexpr UINT ZOOM_CURSOR_OUT = 24;

class CZoomTool : public CToolBase {
  DECLARE_DYNAMIC(CZoomTool)
 public:
  CZoomTool();
  void OnRefresh(ToolState* state) override;
  int OnApplyState(ToolState* state) override;
  void OnDetach() override;
  int OnContextMenu(HWND window, LPARAM point) override;
  int OnAction(int code) override;
  void EndImagePoints() override;
  void HideToolFeedback() override;
  void ShowToolFeedback() override;
  // Prompt 403 with the point; while dragging, the drag from where it began.
  void OnActionFeedback(int code) override;
  void OnTrack(POINT*, POINT*, POINT*) override {}

  int m_cancelled = 0;
  int m_zoomOutMode = 0;
  UINT m_cursorId = ZOOM_CURSOR_IN;  // the cursor shown last

 private:
  // The drag rectangle, drawn or drawn away (XOR).
  void DrawRect();
  bool Tracking() const;
  void ShowCursor(UINT id);
  void FollowRightButtonOption();
};
