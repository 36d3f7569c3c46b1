// The button panel: a scroll panel that fills a dockable palette window and adapts to its dock
// side, cells in rows at the top and bottom, in columns at the left and right. When one row
// (or column) fits it is a strip with paging arrows at its ends and an expand button that drops
// down a grid of all its cells; when more fit, a grid with a scroll bar. Its parent palette
// draws the cells (ButtonPanelHost), starts its own drag on a press beside the cells and its
// owner gets the right-button press that asks for a context menu. GUI thread only.
#pragma once
#include <cstdint>

#include "foundation/ui/ui_kit.h"
#include "framework/wnd/bitmap_button.h"
#include "ui/controls/scroll_panel.h"

class CPlainScrollPanel;

// What the parent palette of a button panel gives it and its drop-down.
class ButtonPanelHost {
 public:
  virtual ~ButtonPanelHost() = default;
  virtual void DrawPanelCell(HDC dc, int index, const RECT* content) = 0;
  // Whether the host drew the pinned cell.
  virtual BOOL DrawPanelPinnedCell(HDC dc, const RECT* rect) = 0;
  // A press beside the cells (screen point): the palette's drag.
  virtual void StartPanelDrag(POINT screen) = 0;
};

// Posted by an arrow button to its parent: wParam 0 left (a step), 1 right (a page); lParam
// the direction.
inline constexpr UINT BPM_ARROW_DOWN = 1524;
inline constexpr UINT BPM_ARROW_UP = 1525;

// Directions, which are also the arrows' control ids.
inline constexpr UINT BP_BACK_ROWS = 1024;
inline constexpr UINT BP_FORWARD_ROWS = 256;
inline constexpr UINT BP_BACK_COLUMNS = 2048;
inline constexpr UINT BP_FORWARD_COLUMNS = 512;

inline constexpr UINT BUTTON_PANEL_ID = 150;
inline constexpr UINT BUTTON_PANEL_EXPAND_ID = 5;
inline constexpr UINT_PTR BUTTON_PANEL_HOLD_TIMER = 509;  // the right press held 750 ms
inline constexpr UINT BUTTON_PANEL_PINNED_BITMAP = 21765;  // 17 x 17
inline constexpr UINT BUTTON_PANEL_EXPAND_BITMAP = 21766;  // 11 x 9 glyphs, 5 to 8 used

inline constexpr UINT DOCK_SIDE_TOP = 0xE81B, DOCK_SIDE_LEFT = 0xE81C, DOCK_SIDE_RIGHT = 0xE81D,
                      DOCK_SIDE_BOTTOM = 0xE81E;

struct ButtonPanelSetup {
  uint32_t style;
  int32_t arrowH, arrowW;
  int32_t cellH, cellW;
  int32_t rows, cols;
  int32_t count;
  int32_t origin;
  int32_t orient;  // 1 rows, 2 columns
  ScrollPanelDrawProc draw;
  void* data;
};

// A paging arrow: steps at once, after 150 ms and then every 75 ms while the pointer is on it.
class CArrowButton : public CBitmapButton {
  DECLARE_DYNAMIC(CArrowButton)
 public:
  explicit CArrowButton(UINT direction) : m_direction(direction) {}
  void DrawItem(LPDRAWITEMSTRUCT item) override;

  UINT m_direction;
  int m_inside = 0;
  UINT m_interval = 75;

 protected:
  void Press(int page);
  void Let(int page);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  LRESULT OnRButtonDblClk(WPARAM flags, LPARAM point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()
};

// The expand button: an 11 x 9 glyph of bitmap 21766 on a button face.
class CExpandButton : public CBitmapButton {
  DECLARE_DYNAMIC(CExpandButton)
 public:
  CExpandButton();
  ~CExpandButton() override;
  void DrawItem(LPDRAWITEMSTRUCT item) override;

  int m_glyph = 5;
  UiKit* m_kit = nullptr;
};

class CButtonPanel : public CScrollPanel {
  DECLARE_DYNCREATE(CButtonPanel)
 public:
  CButtonPanel();
  ~CButtonPanel() override;

  BOOL Create(CWnd* owner, const ButtonPanelSetup& setup);
  void SetDockSide(UINT side);
  void SetCellMetrics(int size, BOOL menuAtOnce, BOOL pinned);
  int GetRows() const { return m_rows; }
  int GetColumns() const { return m_cols; }
  void GetIdealSize(SIZE* size);
  void SetItemCount(int count);
  int GetSelection();
  int GetPressedItem();
  BOOL IsPinnedClicked() const { return m_pinned && m_pinnedClicked; }
  void ScrollToEnd(BOOL atStart);
  void GetCellsRect(RECT* rect);
  // The drop-down grid of every item: 1 shown, 0 not made, -1 its window not created.
  int OpenDropDown();
  int TrackDropDown();
  int CloseDropDown();
  void SelectAndShow(int index);
  static void GetGridRect(CScrollPanel* panel, RECT* rect);

  void DrawPinnedCell(HDC dc, const RECT* content) override;
  void PaintCells(HDC dc) override;
  void DrawCell(HDC dc, int index, RECT content) override;
  void CalcWindowRect(RECT* rect) override;
  int HitTest(int x, int y) override;
  void GetCellRect(int position, RECT* rect) override;

  UINT m_dockSide = DOCK_SIDE_TOP;
  POINT m_pressPoint = {0, 0};
  UINT m_dockSide2 = DOCK_SIDE_TOP;
  int m_wantW = 0, m_wantH = 0;
  int m_barThick = 0;
  CWnd* m_owner = nullptr;
  CArrowButton* m_arrowBack;
  CArrowButton* m_arrowFwd;
  CArrowButton* m_arrowUp;
  CArrowButton* m_arrowDown;
  CExpandButton* m_expand;
  CPlainScrollPanel* m_dropDown = nullptr;
  int m_arrowW = 16, m_arrowH = 16;
  int m_cellsStart = 0, m_cellsEnd = 0;
  int m_fitCount = 0;
  int m_scrollSteps = 0;
  int m_stripFactor = 1;
  int m_orient = 1;
  int m_origin = 0;
  int m_relayout = 0;
  int m_menuAtOnce = 0;
  int m_menuPosted = 0;

  ButtonPanelHost* Host() const;

 protected:
  int OnCreate(LPCREATESTRUCTA cs);
  LRESULT OnArrowDown(WPARAM page, LPARAM direction);
  void OnWindowPosChanging(WINDOWPOS* pos);
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT pos, CWnd* bar);
  void OnExpand();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  // The client area less the arrow places before and after the cells along a strip.
  void CellsArea(RECT* rect);
  void RepaintCells();
  DECLARE_MESSAGE_MAP()
};

// The columns geometry shared by the button panel and its drop-down: positions run column by
// column.
int ColumnsHitTest(CScrollPanel* panel, int x, int y);
void ColumnsCellRect(CScrollPanel* panel, int position, RECT* rect);
