/*
 * Fills a cell-list bar with the swatches of a colour context's current palette kind.
 * PaletteCellBar keeps the context and hands it to its CPaletteCellList, which draws each cell
 * from it. With no context the bar falls back to the base class's list.
 */
#include "ui/frame/palette_cell_bar.h"

#include "color/cms_context.h"
#include "color/pal_kind.h"
#include "color/ui/color_swatch.h"

IMPLEMENT_DYNAMIC(CPaletteCellList, CCellListCtrlEx)
IMPLEMENT_DYNAMIC(PaletteCellBar, CCellListBar)

BOOL CPaletteCellList::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id,
                              ColorContext* context) {
  m_context = context;
  return CCellListCtrlEx::Create(style, rect, parent, id);
}

void CPaletteCellList::DrawCell(HDC dc, int index, int left, int top, int right, int bottom) {
  const RECT r = {left, top, right, bottom};
  PalEntrySwatchDraw(dc, &r, index, m_context);
}

BOOL PaletteCellBar::Create(LPCSTR name, LPCSTR title, int options, CWnd* parent, int notifyId,
                            ColorContext* context) {
  // Stored before the base creation runs, because CreateCellList chooses the kind of list by it.
  m_context = context;
  return CCellListBar::Create(name, title, options, parent, notifyId);
}

BOOL PaletteCellBar::CreateCellList() {
  return m_context ? CreateList() : CCellListBar::CreateCellList();
}

std::unique_ptr<CPaletteCellList> PaletteCellBar::NewList() {
  return std::make_unique<CPaletteCellList>();
}

int PaletteCellBar::CreateList() {
  if (m_hWnd == 0 || m_context == nullptr) return 0;
  // A palette list already in place is reused, so a repeated call only refreshes the counts.
  if (!m_cellList || !m_cellList->IsKindOf(RUNTIME_CLASS(CPaletteCellList))) {
    std::unique_ptr<CPaletteCellList> list = NewList();
    CRect client;
    GetClientRect(client);
    // The old list is destroyed only after the new one exists, so a failure here leaves the bar
    // with what it had.
    if (!list->Create(WS_VISIBLE, client, this, CELL_BAR_LIST_ID, m_context)) return 0;
    list->SetStyle(PALETTE_CELL_STYLE);
    if (m_cellList) m_cellList->DestroyWindow();
    m_cellList = std::move(list);
  }
  m_cellList->SetItemCount(PalKindCount(m_context, m_context->currentKind));
  if (m_created) SetCellCount(m_cellList->count);
  return 1;
}
