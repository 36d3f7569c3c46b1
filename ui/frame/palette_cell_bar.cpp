#include "ui/frame/palette_cell_bar.h"

#include "color/cms_context.h"
#include "color/pal_kind.h"
#include "color/ui/color_swatch.h"
#include "platform/user/metrics.h"

IMPLEMENT_DYNAMIC(PaletteCellBar, CCellListBar)

BOOL PaletteCellBar::Create(LPCSTR name, LPCSTR title, int options, CWnd* parent, int notifyId,
                            ColorContext* context) {
  m_context = context;
  if (!CCellListBar::Create(name, title, options, parent, notifyId)) return FALSE;
  CreateList();
  return TRUE;
}

int PaletteCellBar::CreateList() {
  if (m_hWnd == 0 || m_context == nullptr) return 0;
  m_gridStyle = PALETTE_CELL_STYLE;
  SetCellCount(PalKindCount(m_context, m_context->currentKind));
  return 1;
}

CRect PaletteCellBar::FrameCell(CDC* dc, const RECT& rect) {
  CRect r(rect);
  r.DeflateRect(1, 1);
  dc->Draw3dRect(r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  r.DeflateRect(1, 1);
  return r;
}

void PaletteCellBar::DrawCell(CDC* dc, int index, const RECT& rect) {
  const CRect inside = FrameCell(dc, rect);
  PalEntrySwatchDraw(dc->m_hDC, &inside, index, m_context);
}
