// The cell-list bar of palette swatches: its list shows in each cell the entry of its number in
// the current palette kind of a colour context, drawn through that context's swatch cache. The
// main window's palette bar is one of these over the interface colour context.
#pragma once
#include "ui/frame/cell_list_bar.h"

struct ColorContext;

// The cell-list style a palette list starts with: empty selection allowed, drag out, 3D frames.
inline constexpr int PALETTE_CELL_STYLE = 0x1044;

// A cell list whose cell n is entry n of the context's current kind.
class CPaletteCellList : public CCellListCtrlEx {
  DECLARE_DYNAMIC(CPaletteCellList)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, ColorContext* context);
  void DrawCell(HDC dc, int index, int left, int top, int right, int bottom) override;
  ColorContext* m_context = nullptr;
};

class PaletteCellBar : public CCellListBar {
  DECLARE_DYNAMIC(PaletteCellBar)
 public:
  // Keeps `context`, then makes the bar and its list as CCellListBar::Create does. FALSE when
  // the window cannot be made.
  BOOL Create(LPCSTR name, LPCSTR title, int options, CWnd* parent, int notifyId,
              ColorContext* context);
  // The list made when there is none: the palette style, one cell an entry of the context's
  // current kind. 0 without a window or a context.
  int CreateList();
  ColorContext* Context() const { return m_context; }

 protected:
  // A list without a context is the base's.
  BOOL CreateCellList() override;
  // The palette list the bar makes; the derived bar may draw its cells otherwise.
  virtual std::unique_ptr<CPaletteCellList> NewList();

 private:
  ColorContext* m_context = nullptr;
};
