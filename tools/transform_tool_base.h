// The base of the two pick tools: a press sorted into a drag mode (a handle, something selected
// or not, empty space), moving the content by a drag with XOR feedback, scaling it by the eight
// handles, rotating it by the corners about a centre that can be dragged and skewing it by the
// edges, click and Shift-click selection, the marquee, arrow-key nudging, and the pending
// transform: a reshaping step is shown applied without undo, further steps compose onto it, and
// it is committed later as one undoable command (Enter, the end of the tool, a command asking the
// tool to end) or cancelled (Esc). What is transformed is left to the derived tools' operations.
// GUI thread only.
#pragma once
#include <cstdint>

#include "framework/core/list.h"
#include "geometry/geo_types.h"
#include "geometry/matrix.h"
#include "raster/rect.h"
#include "tools/tool_base.h"

class CImageDocument;
struct DocRecord;
struct ObjectNode;

// The drag modes a press is sorted into.
enum PickDragMode {
  PICK_MOVE = 1,
  PICK_SCALE = 2,
  PICK_ROTATE = 3,
  PICK_CENTRE = 4,
  PICK_SKEW = 5,
  PICK_CORNER = 6,
  PICK_PERSPECTIVE = 7,
  PICK_ON_SELECTED = 8,
  PICK_SELECT_ONE = 9,
  PICK_ADD = 10,
  PICK_REMOVE = 11,
  PICK_ON_NOTHING = 12,
  PICK_MARQUEE = 13,
  PICK_RIGHT_ON_OBJECT = 14,
  PICK_GUIDE = 15,
  PICK_IDLE = 16,
};

// The handles shown: 0 the eight scale handles, 1 rotate and skew, 2 free corners, 3
// perspective corners, 255 none.
inline constexpr int PICK_HANDLES_NONE = 255;
// A press on the content becomes a move beyond this many device pixels on an axis.
inline constexpr int PICK_DRAG_SLOP = 5;

// What a preview step does to the content: moves it by the drag, distorts it into the corners,
// applies the pending matrix, or nothing.
enum PickPreview {
  PICK_PREVIEW_NONE,
  PICK_PREVIEW_MOVE,
  PICK_PREVIEW_DISTORT,
  PICK_PREVIEW_TRANSFORM,
};

// The handle kind of a tool-state transform mode, and the transform mode of a kind.
int PickHandleKindOfMode(int pickMode);
int PickModeOfHandleKind(int kind);

class CTransformToolBase : public CToolBase {
  DECLARE_DYNAMIC(CTransformToolBase)
 public:
  CTransformToolBase();
  ~CTransformToolBase() override;
  CTransformToolBase(const CTransformToolBase&) = delete;
  CTransformToolBase& operator=(const CTransformToolBase&) = delete;

  // Tab; nothing in the base.
  virtual void OnTabKey() {}
  // Esc: a pending transform cancelled (1), a marquee dropped (0); else 1.
  virtual int OnEscapeKey();
  // An arrow key (active 1, with its repeat count and code) adds to the nudge; active 0 runs it.
  virtual void NudgeTransform(int active, int repeat, int code);
  // The bounds of the content, image pixels; false when there is none.
  virtual bool GetTransformBounds(RectL* bounds) = 0;
  // The image point lies on the content.
  virtual bool HitInside(POINT image) = 0;
  virtual bool HasNoBackup() = 0;
  // Keeps the content as it is, for the preview steps and for cancelling.
  virtual bool BeginTransform() = 0;
  virtual bool EndTransform() = 0;
  // The content back as it was before the pending transform, redrawn.
  virtual bool CancelTransform();
  virtual bool RestoreOriginals() = 0;
  // The undoable move of m_moveOffset, as a copy when asked.
  virtual bool RunMoveCommand(int copy) = 0;
  // The current step applied to the content in the document, without undo.
  virtual bool ApplyPreview() = 0;
  // The undoable transform of m_totalMatrix placed at m_target, or of the corners once they were
  // dragged, on the content m_maskTarget names.
  virtual bool RunTransformCommand();
  virtual void OnDeleteKey() {}
  // The drag mode of a press, and the object under it (null when none or not asked).
  // The base: PICK_GUIDE when a guide of the document lies under the press (noted in
  // m_hitMarker), else PICK_IDLE; the pick tools test it first.
  virtual int ClassifyPress(ObjectNode** node);

  int OnAction(int code) override;
  // The pointer is held inside the client area while a marquee is drawn.
  void OnTrack(POINT* start, POINT* previous, POINT* current) override;
  void OnHover(int x, int y) override;
  void OnActionFeedback(int code) override;
  void HideToolFeedback() override;
  void ShowToolFeedback() override;
  void OnRefresh(ToolState* state) override;
  void OnAttachView(CView* view) override;
  // A pending transform is committed first.
  void OnDetach() override;
  // The drag feedback hidden, then FinishStep.
  void EndImagePoints() override;
  void DrawFeedback(HDC dc) override;
  void ScrollPoints(int dx, int dy) override;
  // A command changed the document: without a backup the drag state is dropped.
  void OnCommandDone() override;
  // A pending transform is committed first; 1.
  int MayEnd(int flag) override;

  // The pending transform as one undoable command: its result; 0 when nothing is pending.
  int CommitTransform();
  // A transform typed on the settings pages composed onto the pending transform and shown:
  // drag mode PICK_MOVE (a translation), PICK_SCALE, PICK_ROTATE or PICK_SKEW, with the matrix
  // in the corners' pixel edges. 1 when shown; 0 when nothing is pending or the step failed,
  // which leaves the pending transform as it was.
  int ApplyNumericTransform(int dragMode, const Matrix2D& matrix);
  // Whether the device point is on one of the handles shown, and which.
  bool HitHandle(POINT device, int* handle);
  // Whether the image point is on a handle or on the content.
  bool HitTransform(POINT image);
  // After the steps of a press: a double click on the shape commits.
  void FinishStep();

  // The record of the view the tool is on, asked each time: opening a file into its window,
  // commands on the whole image and their undo give the document another record.
  DocRecord* Record() const;

  int m_handleKind = 0;
  int m_hitHandle = -1;
  POSITION m_hitMarker = nullptr;  // the guide under the press (drag mode PICK_GUIDE)
  int m_handlesShown = 0;
  int m_pending = 0;
  int m_commitOnRelease = 0;
  uint32_t m_usedFlags = 0;
  int m_dragMode = PICK_IDLE;
  int m_scrolled = 0;
  int m_feedbackShown = 0;  // the XOR rectangle of the drag is on the view
  POINT m_feedbackQuad[4] = {};
  RectL m_marqueeOld = {0, 0, 0, 0};
  RectL m_marqueeNew = {0, 0, 0, 0};
  RectL m_bounds = {0, 0, -1, 0};
  RectL m_startBounds = {0, 0, -1, 0};
  POINT m_pressDevice = {0, 0};
  POINT m_pressImage = {0, 0};
  POINT m_currentDevice = {0, 0};
  POINT m_currentImage = {0, 0};
  POINT m_releaseImage = {0, 0};
  Matrix2D m_totalMatrix = {1, 0, 0, 0, 1, 0};
  // The outer corners of the transformed content (lower-left, lower-right, upper-right,
  // upper-left pixel edges), and where the lower-left corner of their box goes.
  GeoPoint m_corners[4] = {};
  POINT m_target = {0, 0};
  POINT m_moveOffset = {0, 0};
  POINT m_centre = {0, 0};  // the rotation centre, image pixels
  // The current step: the mapping about its fixed point, what it adds to m_totalMatrix, and the
  // corners it leads to.
  Matrix2D m_stepAbout = {1, 0, 0, 0, 1, 0};
  Matrix2D m_stepLinear = {1, 0, 0, 0, 1, 0};
  int m_stepValid = 0;
  int m_angle = 0;  // tenths of a degree: the rotation or skew of the step
  RectL m_stepBox = {0, 0, -1, 0};  // the bounds a scaling step leads to
  // A corner drag: the corner (of m_corners) being dragged, the corners it leads to, and
  // whether the last one moved corners freely (the envelope) rather than in perspective.
  int m_distortCorner = -1;
  GeoPoint m_stepCorners[4] = {};
  int m_envelope = 0;
  int m_rightClickOnObject = 0;
  // The content is the document's mask (1) rather than its selected objects (0), as the
  // transform commands take it.
  int m_maskTarget = 0;
  POINT m_dropOffset = {0, 0};  // the move a right-button drag leaves to the drop menu

 protected:
  CImageDocument* Document() const;
  // The view's device rect (y down, right and bottom exclusive) of an image rect.
  RECT DeviceRect(const RectL& image) const;
  // The eight handle points of the bounds on the view, and the rotation centre after them.
  void HandlePoints(POINT* points) const;
  // The point the handles turn round, in image pixel edges: the middle of the centre pixel, or
  // on a side of even length the pixel's edge before it, the middle of the bounds.
  void TurnPivot(double* x, double* y) const;
  void ToggleHandles();
  void EraseHandles();
  void ShowHandles();
  // The XOR outline of a drag: drawn through four device points, erased again.
  void ShowDragQuad(const POINT* quad);
  void ShowDragRect(const RECT& rect);
  void HideDragRect();
  void DrawQuad();
  // The corners and the target follow m_moveOffset.
  void MoveCorners();
  // The content's bounds read again; false when there is none.
  bool ReadBounds();
  void TellObjectsChanged();
  // The drag mode is a scale, a rotation or a skew: a step of m_totalMatrix.
  bool IsAffineStep() const;
  // What ApplyPreview does for the drag mode.
  PickPreview PreviewKind() const;
  // Corners were dragged since the last commit: the content follows m_corners alone.
  bool IsDistorted() const { return (m_usedFlags & 0x1000) != 0; }
  // The pixels the corners of the content go to: upper-left, upper-right, lower-right,
  // lower-left.
  void DistortPoints(POINT* out) const;
  // The drag mode of a press on one of the shown handles (its number into m_hitHandle); 0 when
  // the press misses them.
  int HandleModeAt(POINT device);

 private:
  void Press();
  void Move();
  int Release();
  void SelectOne(ObjectNode* node);
  void ScaleMove();
  void RotateMove();
  void SkewMove();
  void CentreMove();
  void CornerMove();
  // The step of the drag composed onto the pending transform; its result.
  int StepRelease();
  // The target goes to the lower-left corner of the corners' bounds.
  void TargetFromCorners();
  // The corners of the step shown with XOR.
  void ShowStep();
  void ResetCentre();
  void MoveRelease();
  void MarqueeRelease();
  // A step of the pending transform applied; its result.
  int ApplyStep();
  // A reshaping step of a drag applied and the handles, which the caller took off before the
  // corners moved, shown on the result; a step that changed the content leaves the transform
  // pending. Its result.
  int ApplyStepShown();
  // ApplyPreview, with the progress it showed taken off the status bar; its result.
  bool ShowPreview();
  void DrawMarquee(const RectL& r);
  void CycleHandleKind();
};
