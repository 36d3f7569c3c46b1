// The curve tool (34519): a freehand curve drawn with the mouse is fitted into a path of lines
// and cubic curves whose nodes can then be edited (a click selects, a drag moves nodes and
// handles, a drag on empty space selects the nodes inside, the keys and the node-editing
// panel's commands change them); a plain click commits the path, stroked with the paint colour
// and the tool's nib, into the image or as a new object, as one undoable command, and the tool
// draws again. Esc drops the curve.
// The tool owns its track, path and images. GUI thread only.
#pragma once
#include "geometry/paths/edit_state.h"
#include "tools/path_marks.h"
#include "tools/shape_tool_base.h"

class CPathPoints;
struct FreehandTrack;
struct ImageHeader;

// The node command that means none.
inline constexpr int CURVE_NODE_COMMAND_NONE = 350;

class CCurveTool : public CShapeToolBase {
  DECLARE_DYNAMIC(CCurveTool)
 public:
  explicit CCurveTool(int undoTextId);
  ~CCurveTool() override;
  CCurveTool(const CCurveTool&) = delete;
  CCurveTool& operator=(const CCurveTool&) = delete;

  int OnApplyState(ToolState* state) override;
  // The settings again, and with a path the node command the tool state holds.
  void OnRefresh(ToolState* state) override;
  void OnAttachView(CView* view) override;
  // A path being edited is committed first.
  void OnDetach() override;
  void OnFinish() override;
  void StartAtImagePoint(POINT point) override;
  void MoveToImagePoint(POINT point) override;
  // The track is fitted, or the edit ends: a plain click commits.
  void EndImagePoints() override;
  // The point is held in the client area, constrained and put on its pixel's centre.
  void OnTrack(POINT* start, POINT* previous, POINT* current) override;
  int OnAction(int code) override;
  void HideToolFeedback() override;
  void ShowToolFeedback() override;
  // Paints the curve with the paint colour through the nib into the document; 1 when done.
  int StrokeCurve(const CPathPoints& curve) override;

  enum Phase { DRAWING = 0, EDITING = 1 };
  int m_phase = DRAWING;
  FreehandTrack* m_track = nullptr;
  CPathPoints* m_path = nullptr;  // image points
  int m_rememberedCommand = CURVE_NODE_COMMAND_NONE;
  ImageHeader* m_stampNib = nullptr;  // 8-bit nib of the tool state
  ImageHeader* m_rendered = nullptr;  // 1-bit image of the document's size: the stroked path
  int m_spacing = 1;                  // percent of the nib size between stamps
  int m_stamp = 0;  // stamped with the nib; a 1 x 1 nib draws a polyline
  int m_ready = 1;  // a plain click in editing commits at its release

 private:
  void Init();
  void FreeAll();
  void ReadSettings();
  // A path of the track's fit; editing when it has two nodes or more.
  void FitTrack();
  // Strokes the path into the cleared 1-bit image: 1, or 0 when memory runs out (reported).
  int Rasterize(const CPathPoints& path, ImageHeader* bits);
  // The stroked curve (1-bit, the document's size) as a new object of the paint colour at the
  // state's opacity; `changed` becomes what the views show anew. 1, or 0 on failure (reported).
  int MakeCurveObject(ImageHeader* bits, RectL* changed);
  void Commit();
  void ReturnToDrawing();
  void RunNodeCommand();
  void AddNodes();

  void Press();
  void Move();
  void Release();
  void Reset();

  // XOR feedback: the track or the path's marks (m_shown), the rendered curve inverted
  // (m_feedbackShown); each drawing toggles it.
  void ToggleMarks();
  void ToggleRendered();
  void HideCurve();
  void ShowCurve();
  // The rendered curve made again after the path changed.
  void RenderFeedback();

  PathMarkDrawer m_marks = {this, 0};
  PathEditCallbacks m_drawer;
  int m_shown = 0;
  int m_feedbackShown = 0;
  POINT m_pressDevice = {0, 0};
  int m_insertPending = 0;
  int m_insertIndex = -1;
  double m_insertParam = -1.0;
  int m_moved = 0;
  int m_rubberBand = 0;
};
