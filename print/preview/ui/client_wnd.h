// The print preview's client window: the page view between the preview frame's bars, with a
// vertical scroll bar, the bottom strip's split window (sheet navigator and horizontal scroll
// bar), a size grip and the ruler pair with its corner box. It lays its children out, keeps the
// rulers in step with the zoom and scroll of the preview's layout, scrolls the view, turns the
// rulers' notifications into changes of the zero point, and takes the keyboard and mouse input
// on the sheet (selection and dragging of the placed items, margin lines, zoom band). Owned by
// the preview; the window exists from the preview's opening to its closing.
#pragma once
#include <cstdint>

#include "framework/wnd/controls.h"
#include "framework/wnd/wnd.h"
#include "print/preview/paint/sheet_paint.h"
#include "print/preview/ui/preview_split.h"
#include "ui/controls/ruler.h"

class CPrintPreview;
struct PrintJob;

inline constexpr UINT PREVIEW_CLIENT_ID = 5020;
inline constexpr UINT_PTR PREVIEW_CLIENT_TIMER = 1000;
inline constexpr UINT PREVIEW_CLIENT_TIMER_MS = 100;
// The rulers report to the client window with this id.
inline constexpr int PREVIEW_RULER_ID = 1074;
inline constexpr DWORD PREVIEW_HELP_CONTEXT = 805307534;  // the context menu's help
inline constexpr DWORD PREVIEW_RULER_HELP_CONTEXT = 805307540;

// The view record: what the painting of the sheet and the client window share about the rulers
// and the need for a new layout.
struct PreviewViewRec {
  RulerState* rulerState;
  int32_t layoutNeeded;  // the next paint lays the sheet out again
  int32_t drawing;       // set while the sheet is drawn
  int32_t rulerGrid;     // the rulers show the cells of the job's layout
  int32_t rulerKind;     // kind of the ruler window under creation
};

// The input state: mouse modes, bands, margin drags (the item drags keep theirs in the job's
// edit state).
struct PreviewInputState {
  int32_t dragHandle;  // handle code of the item drag under way (15 the body), 0 when none
  int32_t bandActive;
  POINT bandAnchor;
  RECT bandRect;  // all zero when none is drawn
  POINT lastPoint;
  int32_t marginDrag;  // 1 left, 2 right, 3 top, 4 bottom; 0 when none
  RECT marginStart;    // layout units, y up
  int32_t cursorOwned;
  int32_t skipRightUp;
  int32_t selectionChanged;
  int32_t drawingFeedback;
};

class CPreviewClientWnd : public CWnd {
  DECLARE_DYNAMIC(CPreviewClientWnd)
 public:
  CPreviewClientWnd();
  ~CPreviewClientWnd() override;

  // The window and its children as the preview's frame child 5020; FALSE when the window, the
  // scroll bar, the split window, the grip or the rulers' record cannot be made.
  BOOL Create(CPrintPreview* owner);

  // The page view's rectangle in client coordinates.
  void GetViewRect(RECT* rect) const;
  void LayoutChildren();
  void ClampRulerOrigin();
  // Zero point, unit scale and ruler grid up to date; called before the sheet is drawn.
  void UpdateRulers();
  void SetRulerGrid();
  // axis 1 horizontal, 0 vertical; `code` a scroll-bar code.
  void Scroll(int axis, UINT code, int position);
  // A ruler notification (codes 1131 to 1150); FALSE for other codes.
  BOOL OnRulerNotify(int code);
  void UpdateCursor();
  // Shows or hides the rulers; the children and the zoom state follow the view's new room.
  void ShowRulers(BOOL show);
  // The view's corner right of and below the rulers (the client's corner without rulers).
  POINT RulerCorner() const;
  // Full-screen mode: the window moves into the screen-sized `popup` without its scroll bars,
  // strip, rulers and client edge, and back into `frame` with them.
  void EnterFullScreen(HWND popup);
  void LeaveFullScreen(HWND frame);
  // The zoom state and the painter brought up to date with the job before a layout or paint
  // pass (the zoom state set up on the first); false while there is no view to draw in.
  bool SyncLayout();
  // The layout pass with what follows it: the scroll bars, the zoom list and the status bar.
  void UpdateLayout();
  // The selection changed: the layout page reloaded, the items repainted.
  void SelectionChanged();

  CPrintPreview* preview = nullptr;
  PrintJob* job = nullptr;
  PreviewViewRec view = {};
  PreviewInputState input = {};
  CScrollBar vScroll;
  CPreviewSplitWnd split;
  CScrollBar grip;
  POINT zeroPoint = {0, 0};   // pixels
  POINT zeroOffset = {0, 0};  // layout units from the page origin
  POINT rulerPos = {0, 0};
  POINT pageOrigin = {0, 0};  // layout units
  PreviewPainter painter = {};

 private:
  // The input's steps (print/preview/ui/client_input.cpp).
  bool HandleKey(UINT key, UINT repeat, bool pressed);
  void RecomputeDrag();
  void ToggleOutlines();
  void StartBand(POINT point);
  void DrawBand();
  void DragItemAt(POINT point);
  void DragMargin(POINT point);
  void InvalidateMargins(const RECT& a, const RECT& b);
  // The margin line under the point while the job shows its margins (PreviewHitMargin's code).
  int MarginUnder(POINT point) const;
  void ShowContextMenu(POINT point);

 protected:
  int OnCreate(CREATESTRUCTA* cs);
  void OnDestroy();
  void OnTimer(UINT_PTR id);
  void OnSetFocus(CWnd* old);
  void OnSize(UINT type, int cx, int cy);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnHScroll(UINT code, int position, CWnd* bar);
  void OnVScroll(UINT code, int position, CWnd* bar);
  void OnContextMenu(CWnd* window, CPoint point);
  BOOL OnSetCursor(CWnd* window, UINT hit, UINT message);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  LRESULT OnSysKey(WPARAM wParam, LPARAM lParam);
  LRESULT OnRulerMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
