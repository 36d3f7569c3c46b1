// The path edit tool: draws the paths of the document's current path collection node by node
// (a click adds a line node, a press and drag pulls out a curve node's handles, a click on the
// first node closes the subpath) and edits their nodes (clicks select, drags move, a drag on
// empty space selects by marquee). The mode and the one-shot actions of the property bar come
// through the record's path tool mode. Every change is a path command; the node marks are drawn
// with XOR through the path kernel's callbacks. The collection belongs to the record. GUI
// thread only.
#pragma once
#include <cstdint>

#include "geometry/paths/edit_state.h"
#include "raster/rect.h"
#include "tools/path_marks.h"
#include "tools/tool_base.h"

class CImageDocument;
class CPathCollection;
class CPathPoints;

class CPathEditTool : public CToolBase {
  DECLARE_DYNAMIC(CPathEditTool)
 public:
  explicit CPathEditTool(int undoTextId = 0);
  ~CPathEditTool() override;
  CPathEditTool(const CPathEditTool&) = delete;
  CPathEditTool& operator=(const CPathEditTool&) = delete;

  // The record's current collection; a new empty one at the head of the list when there is
  // none. Null without a record, or when memory runs out (reported).
  CPathCollection* CurrentPathCollection();

  int OnAction(int code) override;
  // The points are held in the client area; the marquee follows the pointer.
  void OnTrack(POINT* start, POINT* previous, POINT* current) override;
  void OnActionFeedback(int code) override;
  // The base's refresh, then the action of the record's mode.
  void OnRefresh(ToolState* state) override;
  // The collection's paths come onto a view the tool is attached to, and go with the tool.
  void OnAttachView(CView* view) override;
  void OnDetach() override;
  void HideToolFeedback() override;
  void ShowToolFeedback() override;
  // The collection's segments and marks over a repainted view.
  void DrawFeedback(HDC dc) override;

  RectL m_marqueeNew = {0, 0, 0, 0};
  RectL m_marqueeOld = {0, 0, 0, 0};
  RectL m_marqueeImage = {0, 0, 0, 0};
  int32_t m_subpathClosed = 0;
  int32_t m_draggingNodes = 0;
  int32_t m_state = 10;  // 10 idle, 11 marquee being drawn
  POINT m_lastPoint = {0, 0};
  POINT m_hitTolerance = {3, 3};
  POINT m_nudge = {0, 0};
  int32_t m_nextMode = 0;
  int32_t m_newNodeKind = -1;
  int32_t m_editingNodes = 0;
  int32_t m_refitTolerance = 4;
  void* m_nodeParams = nullptr;

  // The kernel's drawer: XOR marks and segments on the view.
  PathMarkDrawer m_marks = {this, 0};
  PathEditCallbacks m_drawer;

 private:
  CImageDocument* Document() const;
  int RunMode(int code);
  void RunAction(int mode);
  // Runs a command interactively, committed, background allowed; false when it did not run.
  bool Run(class CCommand* command);
  void ResetEditState(CPathCollection* paths);
  void RemoveHalfCurve(CPathCollection* paths);

  void DrawPress();
  void DrawMove();
  void DrawRelease();
  void AddNode(CPathCollection* paths);
  void CloseSubpath(CPathCollection* paths, CPathPoints* path);

  void NodePress();
  void NodeMove();
  void NodeRelease();
  // The pointer snapped to the view's guides or grid (else to whole pixels), on the image; the
  // dragged node's own point while the pointer is on the pressed pixel.
  POINT SnappedImagePoint() const;
  // An arrow key's step on its axis, image pixels: the grid spacing when the view snaps to the
  // grid, else the nudge distance (times the super-nudge factor with Shift).
  int NudgeStep(bool across) const;
  void Nudge(int code);
  void DeleteNodes();

  void DrawMarquee(const RectL& r);
  // Every path of the collection once more with XOR on the view: on or off it.
  void TogglePaths();
  // Image rect of half-size hitTolerance around a device point (top the larger y).
  void HitRect(POINT device, struct GeoRect* out) const;

  int m_shown = 0;          // the collection's paths are on the view
  int m_handleDragged = 0;  // the drawing drag pulled a handle out
  POINT m_pressImage = {0, 0};
  // The path as it was before a drawing drag pulled out handles.
  CPathPoints* m_beforeDrag = nullptr;
};
