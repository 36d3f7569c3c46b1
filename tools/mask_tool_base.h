// The base of the tools that draw the document's mask: the mask mode that combines a new area
// with the mask, moving the selection by a drag in replace mode (with XOR feedback, an Alt copy
// and a right-button drop menu), nudging it with the arrow keys, and the shared start and end of
// a mask edit (its undo record, the mask readied by the mode, the marquee redrawn). The tool owns
// its drag feedback and its mask undo record until a command takes it. GUI thread only.
#pragma once
#include <functional>

#include "color/color_rec.h"
#include "tools/tool_base.h"

class CImageDocument;
class CXorFeedback;
struct DocRecord;

// A selection drag counts as moved beyond this many device pixels on an axis.
inline constexpr int MASK_DRAG_SLOP = 3;
// A drag held this long before it moves shows the selection's pixels, a quicker one its outline.
inline constexpr DWORD MASK_DRAG_IMAGE_MS = 500;
// The pop-up of the mask tools, and the drop menu of a right-button selection drag.
inline constexpr int MASK_TOOL_MENU = 5;
inline constexpr int MASK_DROP_MENU = 19;

class CMaskToolBase : public CToolBase {
  DECLARE_DYNAMIC(CMaskToolBase)
 public:
  explicit CMaskToolBase(int undoTextId);
  ~CMaskToolBase() override;

  // Ends a gesture that drew an area (left button, not a selection drag): each tool makes its
  // mask change. Nothing in the base.
  virtual void FinishMask() {}
  // An arrow key (active 1, with its repeat count and action code) adds to the nudge; active 0
  // commits the nudge so far as one move.
  virtual void NudgeSelection(int active, int repeat, int code);

  int OnAction(int code) override;
  void StartAtImagePoint(POINT point) override;
  void EndImagePoints() override;
  void OnHover(int x, int y) override;
  void OnActionFeedback(int code) override;
  // No constraint while a mask tool tracks.
  void OnTrack(POINT*, POINT*, POINT*) override {}
  void OnDropCopy() override;
  void OnDropMove() override;
  int OnDropCancel() override;
  void OnAltLeft() override;
  void OnAltUp() override;
  void OnAltRight() override;
  void OnAltDown() override;
  int OnContextMenu(HWND window, LPARAM point) override;
  void HideToolFeedback() override;
  void ShowToolFeedback() override;
  int OnApplyState(ToolState* state) override;
  void OnRefresh(ToolState* state) override;
  void OnAttachView(CView* view) override;

  // Floats the selection (or moves the pending paste) by an image offset, as a copy or cut out;
  // 1, or 0 after an out-of-memory report.
  int CommitSelectionMove(int dx, int dy, int copy);
  // Starts a mask edit: the undo record of the present mask (when undo is kept), then the mask
  // readied by the mask mode; the combine colour, merge mode and the mask's old bounds go out.
  // 0 without a document or when the mask cannot be made.
  int BeginMaskEdit(ColorRec* color, int* mergeMode, RectL* oldRect);
  // Ends it: the marquee redrawn over both rects, an emptied mask removed.
  void EndMaskEdit(const RectL& newRect, const RectL& oldRect);
  // The selection drag's feedback at the current point.
  void TrackSelectionDrag();

  CImageDocument* Document() const;
  DocRecord* Record() const;
  // Drops the mask through a committed remove command (a click without a drag in replace mode).
  void RemoveMask();
  // Whether an image rect is too small on the screen to count as drawn.
  bool IsTinyOnScreen(const RectL& imageRect) const;
  // Fills the polygon of image points into the mask by the mask mode, feathered by key 7137
  // and anti-aliased by key 7110; fewer than 3 points or a polygon too small on the screen
  // fill nothing and set `*tooSmall`. 1 when the mask was filled; 0 otherwise (a failure
  // reported).
  int FillPolygonMask(const POINT* points, int count, int* tooSmall);
  // Ends an outline drawn point by point: a floating object merged, the fill run under the
  // wait cursor, the outline recorded as a stroke whose one undo entry also gives back the
  // merged object, the mask dropped in replace mode when the outline was too small, the
  // outline's area redrawn. The fill answers 1 when it changed the mask and sets its flag when
  // the outline was too small.
  void FinishOutline(const POINT* points, int count, const std::function<int(int*)>& fill);

  int m_dragSelection = 0;
  int m_overSelection = 0;
  DWORD m_pressTick = 0;
  int m_cancelled = 0;
  int m_feedbackIsOutline = 0;
  int m_pressRight = 0;  // the press was made with the right button
  int m_moved = 0;
  int m_overPaste = 0;
  POINT m_dragOffset = {0, 0};
  CXorFeedback* m_feedback = nullptr;
  POINT m_pressPoint = {0, 0};
  POINT m_currentPoint = {0, 0};
  POINT m_nudgeOffset = {0, 0};

 protected:
  void CloseFeedback();
  // What the outline tools share: the capture kept from the first press to the double click
  // (the base's handling over the selection), and the points held inside the view's client
  // area.
  void KeepOutlineCapture(int code);
  void HoldInClient(POINT* previous, POINT* current);
  // XOR lines between image points, drawn in the view.
  void XorImageLine(POINT from, POINT to);
  void XorImagePolyline(const POINT* points, int count);
  // The rect a selection drag or nudge moves: the pending paste's, the floating object's or
  // the mask's; false without any.
  bool DraggedRect(RectL* rect) const;
  // Whether the image point lies on a set pixel of the pending paste or of the mask.
  bool OverPaste(POINT image) const;
  bool OverMask(POINT image) const;
};
