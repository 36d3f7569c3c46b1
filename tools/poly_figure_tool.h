// The click-driven figures of the line and polygon tools: vertices placed by clicks (the view
// keeps the capture from the first press until a double click), shown with XOR lines while
// under way (kept in image points, so that they stay on the figure when the view scrolls), and
// drawn with the pen width, the joins and, for a closed figure, the fill, into
// the image or as a new object as the settings say, then recorded as one stroke of all the
// vertices, which replays the same figure.
// At most 400 vertices are kept. GUI thread only.
#pragma once
#include <vector>

#include "tools/shape_tool_base.h"

class CPolyFigureTool : public CShapeToolBase {
  DECLARE_DYNAMIC(CPolyFigureTool)
 public:
  // A closed figure is a polygon, filled as the settings say; an open one a polyline.
  CPolyFigureTool(int undoTextId, bool closed);

  void OnRefresh(ToolState* state) override;
  int OnApplyState(ToolState* state) override;
  void OnAttachView(CView* view) override;
  void OnDetach() override;
  void OnFinish() override;
  int OnAction(int code) override;
  void OnAfterAction(int code) override;
  // The pointer is held in the client area; Ctrl makes the new edge horizontal, vertical or
  // diagonal.
  void OnTrack(POINT* start, POINT* previous, POINT* current) override;
  void StartAtImagePoint(POINT point) override;
  void MoveToImagePoint(POINT point) override;
  void EndImagePoints() override;
  void HideToolFeedback() override;
  void ShowToolFeedback() override;
  void OnActionFeedback(int code) override;
  int WantsAutoScroll() override;
  int IdleAfterLeave() override;
  // The lines go before the view's pixels move and come back at the figure's new place.
  void BeforeAutoScroll() override;
  void AfterAutoScroll() override;

  // Draws the figure of the vertices over the image rect; 1 when done.
  int RenderFigure(const RectL& rect);

  static constexpr int CAPACITY = 400;
  std::vector<POINT> m_placedPoints;  // the vertices as placed on the view, 1/256 image pixel
  std::vector<POINT> m_subVertices;   // the vertices in 1/256 image pixel
  int m_pending = 0;    // the next step adds a vertex
  int m_finishing = 0;  // the figure is being ended or abandoned
  int m_firstSegment = 0;  // the first press of an open figure, until it is released
  int m_dragMode = 0;      // the open figure's first segment was dragged: it ends at the release
  POINT m_current = {0, 0};  // the pointer, 1/256 image pixel
  int m_penWidth = 1;
  int m_joinFlags = 0;

 protected:
  void ReadSettings();
  // Where the last placed vertex lies on the view now.
  POINT LastPlacedOnView() const;
  // The XOR lines, each drawn again to take it off: the band from the last vertex (and,
  // closed, back to the first) to the pointer, which follows every move, and the figure so
  // far, which changes only with the vertices; the feedback is both.
  void ShowBand();
  void HideBand();
  void ShowPreview();
  void HidePreview();
  void ShowFeedbackLines();
  void HideFeedbackLines();
  // The lines shown while the view holds the capture for a figure under way.
  void ShowLinesWhileDrawing();
  // Every vertex and line dropped, nothing drawn.
  void Abandon();
  static void Append(std::vector<POINT>* points, POINT p);

  bool m_closed;
  // What the XOR lines last drew, in device points, so that drawing them again takes them off.
  bool m_bandShown = false;
  POINT m_bandFrom = {0, 0}, m_bandTo = {0, 0}, m_bandBack = {0, 0};
  bool m_bandHasBack = false;
  std::vector<POINT> m_previewShown;  // the polyline as it is on the view; empty: none
};
