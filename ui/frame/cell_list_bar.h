// The cell-list bar: a band of equal cells along a side of its frame (the palette bar's base).
// The cells are a cell list child (id 0x8000) that the bar lays out: docked at the top or bottom
// it runs full width, at the left or right full height, `depth` cells thick. One line of cells
// that does not hold them all gets two arrow buttons by the placement in the low bits of the
// options (2 both at the start, 4 both at the end, 8 one at each end with the menu button at the
// end); they scroll a line at a time, again after 150 ms held and then every 75 ms. Several
// lines scroll in the list itself. A hidden anchor bar (id 0xE805) keeps the bar's place in the
// frame's layout order. The list's choices reach the derived bar through OnCellNotify. Its dock
// side, depth, floating shape, cell size, first cell, list style, arrows and visibility are kept
// in the settings file under the bar's name. A press on the bar's background drags it to a side
// (a 10-pixel band inside the frame's dock bar there) or to float in a CCellListFloatFrame,
// whose border resizes it in whole cells.
#pragma once
#include <memory>

#include "framework/bars/control_bar.h"
#include "ui/controls/cell_list.h"
#include "ui/frame/cell_list_float.h"

// Dock side codes.
inline constexpr int CELL_SIDE_FLOAT = 1, CELL_SIDE_TOP = 2, CELL_SIDE_BOTTOM = 3,
                     CELL_SIDE_LEFT = 4, CELL_SIDE_RIGHT = 5;
// The settings keys of the rows while docked, of large cells and of the list's style word.
inline constexpr char CELL_BAR_KEY_ROWS[] = "Depth", CELL_BAR_KEY_LARGE[] = "LargeCells",
                      CELL_BAR_KEY_STYLE[] = "GridStyle";
// The list child's id, and the anchor bar's.
inline constexpr UINT CELL_BAR_LIST_ID = 0x8000, CELL_BAR_ANCHOR_ID = 0xE805;
// What the mouse is over besides a cell: the bar, outside a floating bar's cells, an arrow.
inline constexpr int CELL_HOVER_BAR = -5, CELL_HOVER_OUTSIDE = -6, CELL_HOVER_ARROW = -4;

// The hidden bar whose place in the frame's children fixes where the cell-list bar goes.
class CCellListBarAnchor : public CControlBar {
  DECLARE_DYNAMIC(CCellListBarAnchor)
 public:
  explicit CCellListBarAnchor(bool horizontal) : m_horizontal(horizontal) {}
  CSize CalcFixedLayout(BOOL, BOOL) override {
    return m_horizontal ? CSize(32767, 0) : CSize(0, 32767);
  }
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
  bool m_horizontal;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CCellListBar : public CControlBar {
  DECLARE_DYNAMIC(CCellListBar)
 public:
  ~CCellListBar() override;
  // A visible bar in `parent` at `dockSide` with its list, its settings under section `name`;
  // `notifyId` goes with its notifications. FALSE when the window cannot be made.
  BOOL Create(LPCSTR name, LPCSTR title, int options, CWnd* parent, int notifyId);
  void LoadBarSettings();
  void SaveBarSettings();
  // Docks the bar at side 2..5, keeping its place in the frame's order, or floats it (1) in a
  // floating frame at `m_floatPos` with its floating cells (at first those of its docked shape);
  // lays the frame out. A bar that floated hidden stays hidden.
  void SetDockSide(int side);
  // The side to start at (floating is taken as the bottom); docks at once once created.
  void SetInitialSide(int side);
  // Floating: back to the side before; docked: floating.
  void ToggleDocking();
  // Shows or hides the bar at once, a floating one with its floating frame.
  void ShowBar(BOOL show);
  // Drags the bar from a screen point to the end of the drag: 1 dropped, 0 cancelled.
  int StartDrag(POINT screen);
  // Resizes the floating frame by its border `edge` (10..17) from a screen point: 1 done, 0
  // cancelled. The edges resize in whole cells; the corners change nothing.
  int StartResize(int edge, POINT screen);
  // A nonzero placement (2, 4 or 8) replaces the arrows' placement.
  void SetArrowPlacement(int placement);
  int GetArrowPlacement() const { return m_options & 0xF; }
  void SetDepth(int cells);
  // The list's cells at the size they had when the bar was made, or twice it; the frame laid
  // out again once the bar exists.
  void SetLargeCells(bool large);
  void SetCellCount(int count);
  int GetCellCount() const { return m_cellList ? m_cellList->count : 0; }
  int CellWidth() const { return m_cellList ? m_cellList->cellWidth : 16; }
  int CellHeight() const { return m_cellList ? m_cellList->cellHeight : 16; }
  void Redraw();
  bool IsFloating() const { return m_dockSide == CELL_SIDE_FLOAT; }
  bool IsHorizontalLayout() const {
    return IsFloating() ? m_floatColumns != 1
                        : m_dockSide == CELL_SIDE_TOP || m_dockSide == CELL_SIDE_BOTTOM;
  }
  // Scrolls the cells one line back (-1) or forward (1), within the cells there are.
  void ScrollCells(int step);
  void ScrollToStart();
  void ScrollToEnd();
  // WM_NOTIFY to the owner: the id in the low word, 1 in the high word, code 1 and `value`.
  void NotifyOwner(int value);
  // The arrow buttons' and the menu button's client rectangles; empty when not shown.
  CRect ArrowRect(int next) const { return next ? m_arrowNext : m_arrowPrev; }
  CRect MenuRect() const { return m_menuButton; }
  // The bar-client rectangle of a shown cell; FALSE when the cell is not shown.
  BOOL GetCellRect(int index, RECT* rect) const;
  // The bar's size at `side`: floating, its floating cells and the margins; docked, all the
  // length there is and `depth` lines of cells thick (fewer when fewer hold every cell in the
  // room the frame offered; at least one), with the margins.
  CSize CalcSize(int side) const;

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void DoPaint(CDC* dc) override;
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

  std::unique_ptr<CCellListCtrl> m_cellList;
  CString m_barName;
  int m_notifyId = 0;
  HWND m_ownerWindow = 0;
  int m_dockSide = CELL_SIDE_BOTTOM;
  int m_prevDockSide = CELL_SIDE_FLOAT;
  int m_options = 0;
  int m_created = 0;
  int m_depth = 1;
  int m_defaultCellWidth = 16, m_defaultCellHeight = 16;
  int m_floatRows = 0, m_floatColumns = 0;
  CPoint m_floatPos{0, 0};
  int m_hoverCode = CELL_HOVER_BAR;
  std::unique_ptr<CCellListBarAnchor> m_anchorBar;
  CCellListFloatFrame* m_floatFrame = nullptr;  // while floating; deletes itself with its window
  CWnd* m_ownerWnd = nullptr;
  // The drag and the resize.
  HDC m_desktopDC = 0;
  int m_hitSide = CELL_SIDE_BOTTOM;
  int m_dragging = 0, m_nearStart = 0, m_lastDrawnDithered = 0;
  POINT m_startPoint = {0, 0}, m_curPoint = {0, 0};
  RECT m_lastDrawnRect = {0, 0, 0, 0};
  RECT m_horzDragRect = {0, 0, 0, 0}, m_vertDragRect = {0, 0, 0, 0}, m_floatDragRect = {0, 0, 0, 0};
  RECT m_savedCursorClip = {0, 0, 0, 0};
  SIZE m_lastDrawnSize = {0, 0};
  int m_resizing = 0, m_resizeEdge = 0;
  RECT m_resizeClient = {0, 0, 0, 0}, m_startClient = {0, 0, 0, 0}, m_startWindow = {0, 0, 0, 0};

 protected:
  // Makes the list child filling the client area; the base makes a CCellListCtrlEx with style
  // 0x3044. FALSE when it cannot be made.
  virtual BOOL CreateCellList();
  // The list's choice committed: cell `index` with the list's how (1 left, 2 right, 4 Enter,
  // 8 Shift+Enter); the base does nothing.
  virtual void OnCellNotify(int index, int how);
  // What the mouse is over changed: a cell, or a CELL_HOVER_ or list code; the base does
  // nothing.
  virtual void OnHoverNotice(int code);
  // The menu button released over it; the base does nothing.
  virtual void OnMenuButton();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
  // The floating frame's caption follows the text.
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  // Keeps the room the frame offers before it takes its side of it.
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The arrows, the menu button and the list's place for the client size and the cell count.
  void LayoutButtons();
  // Puts the bar at its place in the frame's children for the side, making the anchor first.
  void PlaceInFrame(int side, bool wasHorizontal);
  // Leaves the floating frame for the frame; whether the bar was shown there.
  bool LeaveFloatFrame();
  void EnterFloatFrame(bool wasHorizontal);
  // The floating frame's window rectangle for cells at `m_floatPos`.
  CRect FloatWindowRect() const;
  CFrameWnd* DockFrame() const;
  void ComputeDragShapes();
  void MoveDrag(POINT screen);
  int HitTestDockSites();
  void DrawDragRect(BOOL remove);
  void CancelDrag();
  void EndDrag();
  void MoveResize(POINT screen);
  void CancelResize();
  void EndResize();
  // The top-level frame activated and given the focus after a drag or a resize.
  void FocusTopFrame();
  void ReleaseButtons();
  void SetHover(int code);
  // Whether the point is on a button, and pressing it.
  bool PressButton(CPoint point);
  CRect m_availRect;  // the room the frame offered in its last layout
  int m_menuPressed = 0;
  int m_pressedArrow = 0;  // 1 previous, 2 next (horizontal); 3 previous, 4 next (vertical)
  CRect m_arrowPrev, m_arrowNext, m_menuButton;
};
