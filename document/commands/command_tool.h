// What the commands know of a mouse tool: the fields a command reads or sets while it records
// or replays a tool's work, and the operations it calls. The tools derive from it; the
// application holds the one current tool, and a command never owns one.
#pragma once
#include <cstdint>

#include "framework/core/object.h"
#include "platform/base/types.h"
#include "raster/rect.h"

class CCommand;
class CImageUndo;
class CPathPoints;
class CStrokeCommand;
class CUndoRecord;
class CView;
struct DrawContext;
struct ToolState;

class CCommandTool : public CFwObject {
  DECLARE_DYNAMIC(CCommandTool)
 public:
  explicit CCommandTool(int undoTextId = 0) : m_undoTextId(undoTextId) {}

  // Re-reads the settings of the state.
  virtual void OnRefresh(ToolState* state) { m_toolState = state; }
  // Takes the state; 0.
  virtual int OnApplyState(ToolState* state) {
    m_toolState = state;
    return 0;
  }
  virtual void OnAttachView(CView* view) { m_view = view; }
  // Aborts the interaction and lets go of the view.
  virtual void OnDetach() { m_view = nullptr; }
  // Lets the tool finish pending work.
  virtual void OnFinish() {}
  // A stroke begins at, continues to and ends after image points.
  virtual void StartAtImagePoint(POINT) {}
  virtual void MoveToImagePoint(POINT) {}
  virtual void EndImagePoints() {}
  // The brush families take a point with its two brush values; other tools the point alone.
  virtual void StartBrushPoint(POINT point, int32_t value1, int32_t value2) {
    (void)value1, (void)value2;
    StartAtImagePoint(point);
  }
  virtual void MoveBrushPoint(POINT point, int32_t value1, int32_t value2) {
    (void)value1, (void)value2;
    MoveToImagePoint(point);
  }
  // The fill tool fills at an image point: 1 when it filled; 0 for the other tools.
  virtual int FillAtPoint(POINT point, int antiAlias) {
    (void)point, (void)antiAlias;
    return 0;
  }
  // The mask tools paint a shape into the mask over an image rect, or grow a region from the
  // rect's left, bottom corner: 1 when they changed the mask; 0 for the other tools.
  virtual int PaintMaskShape(const RectL& rect) {
    (void)rect;
    return 0;
  }
  virtual int PaintWandMask(const RectL& rect) {
    (void)rect;
    return 0;
  }
  // The shape tools draw their rectangle or ellipse over an image rect: 1 when done; 0 for the
  // other tools.
  virtual int RenderShape(const RectL& rect) {
    (void)rect;
    return 0;
  }
  // The curve tool strokes a path of image points with its nib: 1 when done; 0 for the other
  // tools.
  virtual int StrokeCurve(const CPathPoints& curve) {
    (void)curve;
    return 0;
  }
  // The gradient tools draw a graded fill of the kind between three handles (image pixels):
  // 1 when done; 0 for the other tools.
  virtual int DrawGradient(int kind, const POINT* points) {
    (void)kind;
    (void)points;
    return 0;
  }
  // The text tool renders a text (UTF-8, carriage returns break lines) as a new object anchored
  // at an image point: 1 when done, with the object's rect; 0 for the other tools.
  virtual int RenderText(const char* text, POINT anchor, RectL* rect) {
    (void)text, (void)anchor, (void)rect;
    return 0;
  }
  // The text tool takes codes into its open text at the caret: 1 when it has an open text; 0
  // for the other tools.
  virtual int InsertText(const uint16_t* codes, int count) {
    (void)codes, (void)count;
    return 0;
  }
  // The path stamp tool's figure: the stroke of its inner tool it stamps copies of; null for
  // the other tools and while it has none.
  virtual CStrokeCommand* GetFigure() { return nullptr; }
  // The path stamp tool places copies of a figure at random inside an image rect, or along
  // the document's paths: 1 when done; 0 for the other tools.
  virtual int PlaceFigure(CStrokeCommand* figure, const RectL& rect, int alongPaths) {
    (void)figure, (void)rect, (void)alongPaths;
    return 0;
  }
  // Where the dabs of the tool's last stroke read from, in image pixels from each dab (the clone
  // tool's source offset): 1 with the offset, 0 for a tool that reads under its dabs.
  virtual int GetSourceOffset(POINT* offset) {
    (void)offset;
    return 0;
  }
  // The next replayed stroke reads from the offset, not from a source picked with the mouse.
  virtual void ReplayFromOffset(POINT offset) { (void)offset; }
  // The nib size a replayed brush-family stroke paints with; 0 for a tool without a nib.
  virtual int GetSize() { return 0; }
  // Whether a command may run now: with 0 the tool finishes a pending interaction when it can;
  // with 1 it ends any and agrees.
  virtual int MayEnd(int flag) {
    (void)flag;
    return 1;
  }
  // A command or an undo changed the document.
  virtual void OnCommandDone() {}
  // The pick tools drag a selection.
  virtual int IsDragging() { return 0; }

  void SetRecording(int on) { m_recordStrokes = on; }
  int IsRecording() const { return m_recordStrokes; }
  void SetReplaying(int on) { m_replaying = on; }
  int IsReplaying() const { return m_replaying; }

  CView* m_view = nullptr;  // attached view, not owned
  ToolState* m_toolState = nullptr;
  int m_undoTextId = 0;
  DrawContext* m_ctx = nullptr;  // owned
  int m_nibCursor = 1;           // the brush-outline cursor is shown
  int m_makesUndo = 1;           // a stroke makes an image undo record
  int m_devicePointsLive = 0;    // the points came from the mouse
  int m_recordStrokes = 1;
  int m_replaying = 0;
  CCommand* m_strokeCommand = nullptr;  // the stroke command being recorded, not owned
  uint32_t m_randomSeed = 0;
  CImageUndo* m_undo = nullptr;  // the stroke's record, owned until a command takes it
  CUndoRecord* m_maskUndo = nullptr;  // a mask edit's record, owned until a command takes it
  int m_undoable = 1;
};
