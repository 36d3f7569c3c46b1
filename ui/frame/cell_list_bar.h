// The cell-list bar: a band of equal cells along a side of its frame (the palette bar's base).
// It docks full width at the top or bottom, or full height at the left or right, `depth` cells
// thick; the cells run in rows (columns on the sides) from the first cell shown. When they do
// not all fit, two arrow buttons (placed by the low bits of the options: 2 both at the start, 4
// both at the end, else one at each end) scroll them a cell at a time, again after 150 ms held
// and then every 75 ms. A click on a cell notifies the derived bar. Its dock side, depth, floating shape, cell size and visibility
// are kept in the settings file under the bar's name. The bar does not float yet: a stored or
// asked floating side keeps the bar docked where it was.
#pragma once
#include "framework/bars/control_bar.h"

// Dock side codes.
inline constexpr int CELL_SIDE_FLOAT = 1, CELL_SIDE_TOP = 2, CELL_SIDE_BOTTOM = 3,
                     CELL_SIDE_LEFT = 4, CELL_SIDE_RIGHT = 5;
// Cell notification flags: the button pressed.
inline constexpr UINT CELL_LEFT_CLICK = 0x1, CELL_RIGHT_CLICK = 0x2;

class CCellListBar : public CControlBar {
  DECLARE_DYNAMIC(CCellListBar)
 public:
  // A visible bar in `parent` at `dockSide`, its settings under section `name`; `notifyId` goes
  // with its notifications. FALSE when the window cannot be made.
  BOOL Create(LPCSTR name, LPCSTR title, int options, CWnd* parent, int notifyId);
  void LoadBarSettings();
  void SaveBarSettings();
  // Docks the bar at side 2..5 and lays the frame out again.
  void SetDockSide(int side);
  // Shows or hides the bar at once.
  void ShowBar(BOOL show);
  void SetDepth(int cells);
  void SetCellCount(int count);
  int GetCellCount() const { return m_cellCount; }
  void Redraw();
  bool IsHorizontalLayout() const { return m_dockSide == CELL_SIDE_TOP || m_dockSide == CELL_SIDE_BOTTOM; }
  // Scrolls the cells shown one cell back (-1) or forward (1), within the cells there are.
  void ScrollCells(int step);
  // The arrow buttons' client rectangles; empty while every cell fits.
  CRect ArrowRect(int next) const { return next ? m_arrowNext : m_arrowPrev; }
  // The cell under a client point, or -1.
  int CellAt(CPoint point) const;
  // The client rectangle of a shown cell; FALSE when the cell is not shown.
  BOOL GetCellRect(int index, RECT* rect) const;
  // The bar's size at `side`: floating, its floating cells and the margins; docked, all the
  // length there is and `depth` lines of cells thick (fewer when fewer hold every cell in the
  // room the frame offered; at least one), with the margins.
  CSize CalcSize(int side) const;

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void DoPaint(CDC* dc) override;
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

  CString m_barName;
  int m_notifyId = 0;
  int m_dockSide = CELL_SIDE_BOTTOM;
  int m_prevDockSide = CELL_SIDE_FLOAT;
  int m_options = 0;
  int m_created = 0;
  int m_depth = 1;
  int m_cellWidth = 16, m_cellHeight = 16;
  int m_defaultCellWidth = 16, m_defaultCellHeight = 16;
  int m_floatRows = 0, m_floatColumns = 0;
  CPoint m_floatPos{0, 0};
  int m_anchor = 0;     // the first cell shown
  int m_gridStyle = 0;  // selection mode bits 0-2, 0x200, empty selection allowed 0x1000

 protected:
  // Draws cell `index` into `rect`; the base draws nothing.
  virtual void DrawCell(CDC* dc, int index, const RECT& rect);
  // A click on cell `index` with CELL_ flags; the base does nothing.
  virtual void OnCellNotify(int index, UINT flags);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnSize(UINT type, int cx, int cy);
  // Keeps the room the frame offers before it takes its side of it.
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Cells along the band in the cells' area.
  int CellsAlong() const;
  // The arrows and the cells' area for the client size and the cell count.
  void LayoutButtons();
  void ReleaseArrow();
  int m_cellCount = 0;
  CRect m_cells;  // where the cells stand: the client area less the margin and the arrows
  CRect m_arrowPrev, m_arrowNext;
  int m_pressedArrow = 0;  // 1 the previous, 2 the next arrow held down
  CRect m_availRect;  // the room the frame offered in its last layout
};
