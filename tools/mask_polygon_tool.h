// The polygon and lasso mask tools: vertices placed by clicks, or a freehand run while the
// button is held, shown with XOR lines and closed by a double click. The polygon tool fills the
// outline into the mask; the lasso fills the pixels like the first vertex in colour that lie
// inside it. Each finished outline is recorded as a stroke that replays the same mask. The tool
// owns its point list. GUI thread only.
#pragma once
#include <vector>

#include "tools/mask_tool_base.h"

class CMaskPolygonTool : public CMaskToolBase {
  DECLARE_DYNAMIC(CMaskPolygonTool)
 public:
  using CMaskToolBase::CMaskToolBase;

  int OnAction(int code) override;
  void StartAtImagePoint(POINT point) override;
  void MoveToImagePoint(POINT point) override;
  // The capture stays from the first press to the double click.
  void OnAfterAction(int code) override;
  // The points are held inside the view's client area.
  void OnTrack(POINT* start, POINT* previous, POINT* current) override;
  void HideToolFeedback() override;
  void ShowToolFeedback() override;
  void OnFinish() override;
  int WantsAutoScroll() override;
  int IdleAfterLeave() override;
  void FinishMask() override;

  // Delete: the last point goes with its lines; nothing with one point or none.
  void RemoveLastPoint();
  // The outline's area into the mask; 1 when the mask changed. Sets the flag when the outline
  // is too small to fill.
  virtual int FillPoints(int* tooSmall);

  std::vector<POINT> m_points;  // image points of the outline under way
  int m_listOpen = 0;           // an outline is under way
  int m_buttonDown = 0;

 protected:
  // Esc: the outline dropped, its lines erased.
  virtual void CancelOutline();
  // The lines of the outline off the view, and the list freed.
  void DropOutline();
  void AppendPoint(POINT point);
  void ShowPointerLines(POINT at);
  void ErasePointerLines();
  void DrawPointerLines(POINT at);
  void DrawAll();

  int m_shown = 0;         // the outline's lines are on the view
  int m_pointerShown = 0;  // the closing line and rubber band to m_pointerAt are on it
  POINT m_pointerAt = {0, 0};
};

class CMaskLassoTool : public CMaskPolygonTool {
  DECLARE_DYNAMIC(CMaskLassoTool)
 public:
  using CMaskPolygonTool::CMaskPolygonTool;

  int OnAction(int code) override;
  void FinishMask() override;
  // The region like the first vertex in colour, limited to the outline, into the mask; outside
  // the image the outline alone. An empty result shows warning 2001 and leaves the mask.
  int FillPoints(int* tooSmall) override;

  int m_finished = 0;  // Esc ended the outline: its end fills nothing

 protected:
  void CancelOutline() override;
};
