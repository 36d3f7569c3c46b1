// The cell list: a grid of equal cells (palette swatches, pattern or brush entries) that a
// derived class draws. The control keeps only the count, the cell size, the current, focus and
// hover cells; it frames the cells, marks the current one, scrolls by whole lines, takes the
// mouse and the keys, and tells its parent every change through WM_NOTIFY with a CellNotify.
// CCellListCtrlEx adds a fixed none cell (-1) in the top-left position. GUI thread only.
#pragma once
#include <cstdint>

#include "framework/wnd/wnd.h"

inline constexpr char CELL_LIST_CLASS[] = "LimnerCellList";

// Special cell indexes.
inline constexpr int CELL_NONE = -5, CELL_OUTSIDE = -4, CELL_NOWHERE = -3, CELL_SCROLLBAR = -2,
                     CELL_NONE_CELL = -1;

// Style bits.
inline constexpr uint32_t CELL_FRAME_NONE = 0x1, CELL_FRAME_GRID = 0x2, CELL_FRAME_3D = 0x4;
inline constexpr uint32_t CELL_DRAGSELECT = 0x20, CELL_DRAGOUT = 0x40, CELL_MAGNIFY = 0x100,
                          CELL_RIGHTSELECT = 0x200, CELL_ROWORDER = 0x400,
                          CELL_SCROLLBAR_ON = 0x800, CELL_ALLOWNONE = 0x1000,
                          CELL_SYSDRAGRECT = 0x2000, CELL_TAKEFOCUS = 0x4000;

// Notification codes and the how values.
inline constexpr int CELLN_SELECTING = 1, CELLN_HOVER = 2, CELLN_DBLCLK = 3, CELLN_DRAGOUT = 4,
                     CELLN_COMMIT = 5, CELLN_CANCEL = 6;
inline constexpr int CELL_HOW_LEFT = 1, CELL_HOW_RIGHT = 2, CELL_HOW_KEY = 4,
                     CELL_HOW_SHIFTKEY = 8;

inline constexpr UINT_PTR CELL_TIMER_AUTOSCROLL = 33025, CELL_TIMER_LONGPRESS = 33026;

// The record of every notification (lParam of WM_NOTIFY).
struct CellNotify {
  uint32_t window;
  int32_t id;
  int32_t code;
  int32_t current;
  int32_t hover;  // code 2
  int32_t x, y;   // code 4, screen
  int32_t how;    // codes 1, 3, 4, 5
};
static_assert(sizeof(CellNotify) == 32);

class CCellListMagnifier;

class CCellListCtrl : public CWnd {
  DECLARE_DYNAMIC(CCellListCtrl)
 public:
  CCellListCtrl() = default;
  ~CCellListCtrl() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // `columns` x `rows` cells with room for either scroll bar, at (x, y).
  BOOL CreateSized(DWORD style, int x, int y, int columns, int rows, CWnd* parent, UINT id);
  void SetStyle(uint32_t style);
  void SetItemCount(int count);
  void SetTopIndex(int index);
  void SetMode(int mode);
  int GetMode() const { return int(style & 7); }
  void SetScrollBar(BOOL on);
  void SetRowOrder(BOOL on);
  void SetRightSelect(BOOL on);
  void SetCellHeight(int h) { cellHeight = h < 1 ? 1 : h; }
  void SetCellWidth(int w) { cellWidth = w < 1 ? 1 : w; }
  void Redraw();
  // Lines needed to show every cell in `rect`: rows of cells across it (`across`) or columns
  // down it, less a scroll bar when asked; 0 when not one cell fits.
  int LinesNeeded(const RECT& rect, BOOL across, BOOL withScrollBar);
  // Lays the list out again in its client rectangle (or the stored one).
  void RecalcLayout();

  // Overridable, in this order.
  virtual void DrawCurrentMark(HDC dc);
  virtual void DrawCell(HDC dc, int index, int left, int top, int right, int bottom);
  virtual void DrawCells(HDC dc, const RECT& clip);
  // FALSE (and an empty rectangle) when the cell is not shown.
  virtual BOOL GetCellRect(int index, RECT* rect);
  virtual int ScreenHitTest(POINT screen);
  virtual void NotifySelecting(int how);
  virtual void NotifyHover();
  virtual void NotifyDoubleClick(int how);
  virtual void NotifyDragOut(int how, int x, int y);
  virtual void NotifyCommit(int how);
  virtual void NotifyCancel();
  virtual int GetCount() { return count; }
  virtual int GetCurrent() { return pendingActive ? pendingIndex : currentIndex; }
  virtual int GetHover() { return hoverIndex; }
  virtual void SetCurrent(int index);
  virtual int GetFirst() { return 0; }
  virtual int GetLast() { return GetFirst() + GetCount() - 1; }
  virtual void ScrollRows(int code, int position);
  virtual void ScrollColumns(int code, int position);
  // The visible position of `index` counted from the top-left cell (may lie outside the view).
  virtual int RelativeIndex(int index);
  virtual BOOL IsNoneAllowed() { return FALSE; }
  virtual void DrawNoneCell(HDC dc, const RECT& rect);
  virtual void SetDragStart(int x, int y);

  int recalcBusy = 0;
  int useStoredRect = 0;
  int scrollBarWanted = 0;
  int initialised = 0;
  uint32_t style = 1;
  int cellWidth = 16, cellHeight = 16;
  int count = 0;
  int topIndex = 0;
  int hoverIndex = CELL_NONE;
  int magnifyPercent = 125;
  int gridColor = 18;
  int rows = 0, cols = 0;
  HWND parentWnd = 0;
  int leftTracking = 0, rightTracking = 0;
  int captured = 0;
  int autoScrollOn = 0;
  POINT autoScrollPoint = {0, 0};
  int autoScrollDelay = 1;
  int dragSelecting = 0;
  int pendingActive = 0;
  int selectingSent = 0;
  int focusIndex = 0;
  int currentIndex = CELL_NONE;
  int pendingIndex = CELL_NONE;
  int longPress = 0;
  int showCurrent = 1;
  RECT clientRect = {0, 0, 0, 0};
  RECT lastRect = {0, 0, 0, 0};
  RECT prevClientRect = {0, 0, 0, 0};
  RECT dragStartRect = {0, 0, 0, 0};
  int scrollPos = 0;
  CCellListMagnifier* magnifier = nullptr;

  // Cells in a line (a row in row order) and lines in view.
  int LineLength() const;
  int VisibleLines() const;
  int LineCount();
  // The highest scroll position: the last cell shown in the last visible line.
  int LastTopLine();
  // The cell shown at visible position `p`, or CELL_NONE past the last cell.
  int IndexAtPosition(int p);
  // The rectangle of visible position `p`.
  RECT PositionRect(int p) const;
  // The cell under a client point: an index, -3 beyond the cells, -4 outside the client area.
  int ClientHitTest(POINT client);
  BOOL IsValid(int index) { return index >= GetFirst() && index <= GetLast(); }

 protected:
  BOOL IsRowOrder() const { return (style & CELL_ROWORDER) != 0; }
  // The start of the line holding `index`.
  int LineStart(int index);
  // 1 while a scrolled list's none cell pushes the others one position on.
  int NoneShift();
  void InvalidateCell(int index);
  void ScrollIntoView(int index);
  // Moves the view by `lines` lines within its range.
  void ScrollLinesBy(int lines);
  void ScrollTo(int code, int position);
  void UpdateScrollArrows();
  void Send(int code, int how, int x = 0, int y = 0);
  // Shows `index` as the provisional choice and the focus cell.
  void ChooseProvisional(int index);
  void CommitProvisional();
  void CancelProvisional();
  void BeginPress(POINT client);
  void EndPress();
  void ShowMagnifier();
  void CloseMagnifier();
  // The cell nearest a client point while drag-selecting.
  int NearestCell(POINT client);
  void DragSelectTo(POINT client);
  void SetHover(int index);
  void MoveByKey(UINT key, int how);

  int OnCreate(LPCREATESTRUCTA cs);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT pos, CWnd* bar);
  void OnVScroll(UINT code, UINT pos, CWnd* bar);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnSetFocus(CWnd* old);
  void OnKillFocus(CWnd* next);
  LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcMouseMove(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcLButtonDown(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// The list with the optional none cell in the first position.
class CCellListCtrlEx : public CCellListCtrl {
  DECLARE_DYNAMIC(CCellListCtrlEx)
 public:
  void SetAllowNone(BOOL on);

  int GetCount() override { return count + (IsNoneAllowed() ? 1 : 0); }
  int GetFirst() override { return IsNoneAllowed() ? -1 : 0; }
  BOOL IsNoneAllowed() override { return (style & CELL_ALLOWNONE) != 0; }
};

// The pop-up over the chosen cell during a press that shows it enlarged; never activated.
class CCellListMagnifier : public CWnd {
 public:
  explicit CCellListMagnifier(CCellListCtrl* list) : m_list(list) {}
  CCellListCtrl* m_list;

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()
};

// The none cell's look: a white cell crossed by two diagonals in the button text colour.
void CellDrawNoneCell(HDC dc, const RECT& rect);

// The class for dialog templates, for the resource module and the program: 1 when registered.
BOOL CellListRegisterClass();
