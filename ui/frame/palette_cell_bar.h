// The cell-list bar of palette swatches: each cell shows the entry of its number in the current
// palette kind of a colour context, drawn through that context's swatch cache. The main window's
// palette bar is one of these over the interface colour context.
#pragma once
#include "ui/frame/cell_list_bar.h"

struct ColorContext;

// The cell-list style a palette list starts with: empty selection allowed, bits 0x40 and 0x4.
inline constexpr int PALETTE_CELL_STYLE = 0x1044;

class PaletteCellBar : public CCellListBar {
  DECLARE_DYNAMIC(PaletteCellBar)
 public:
  // Keeps `context`, makes the bar as CCellListBar::Create does, then its list. FALSE when the
  // window cannot be made.
  BOOL Create(LPCSTR name, LPCSTR title, int options, CWnd* parent, int notifyId,
              ColorContext* context);
  // The list of the bar's window: the palette style, one cell an entry of the context's current
  // kind. 0 without a window or a context.
  int CreateList();
  ColorContext* Context() const { return m_context; }

 protected:
  void DrawCell(CDC* dc, int index, const RECT& rect) override;
  // The cell's sunken frame, a pixel in from its edge; the rectangle inside it.
  static CRect FrameCell(CDC* dc, const RECT& rect);

 private:
  ColorContext* m_context = nullptr;
};
