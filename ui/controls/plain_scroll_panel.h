// The drop-down grid of a button panel: a scroll panel whose cells the button panel's parent
// draws, laid out row by row with a vertical bar, or column by column with a horizontal bar
// that scrolls by whole columns (for panels docked at the left or right).
#pragma once
#include "ui/controls/scroll_panel.h"

class CPlainScrollPanel : public CScrollPanel {
  DECLARE_DYNCREATE(CPlainScrollPanel)
 public:
  // Places the view and the selection: `first` the button panel's first item, `selected` the
  // caller's index of its selection.
  void ShowAround(int first, int selected);
  void UpdateHBar();

  void CalcWindowRect(RECT* rect) override;
  void PaintCells(HDC dc) override;
  int HitTest(int x, int y) override;
  void GetCellRect(int position, RECT* rect) override;
  void DrawCell(HDC dc, int index, RECT content) override;
  void OnItemHover() override;

  CWnd* m_host = nullptr;
  int m_columnMajor = 0;

 protected:
  int OnCreate(LPCREATESTRUCTA cs);
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT pos, CWnd* bar);
  void OnWindowPosChanging(WINDOWPOS* pos);
  DECLARE_MESSAGE_MAP()
};
