/*
 * Lets the item list and the item row serve as bar items: one helper creates either window, and
 * both window procedures offer each message to BarCustomizeFilter before the control sees it.
 */
#include "ui/controls/bar/bar_item_list.h"

IMPLEMENT_DYNAMIC(CBarItemList, CItemListWnd)
IMPLEMENT_DYNAMIC(CBarItemRow, CItemRowWnd)

void BarItemListCreate(CItemListWnd* window, const CPropBarItem* item, CAppToolbar* bar) {
  if (window->m_hWnd || bar == nullptr) return;
  const RECT& r = item->horzRect;
  // Only the size comes from the item's rectangle: 10 to 110 across and 5 to 27 down gives 100 x
  // 22 at the bar's origin.
  window->Create("", WS_CHILD, {0, 0, r.right - r.left, r.bottom - r.top}, bar, item->commandId);
}

CBarItemList::~CBarItemList() {
  if (m_hWnd) DestroyWindow();
}

LRESULT CBarItemList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (BarCustomizeFilter(m_hWnd, bar, bar ? bar->m_hWnd : 0, message, wParam, lParam, &result))
    return result;
  return CItemListWnd::WindowProc(message, wParam, lParam);
}

CBarItemRow::~CBarItemRow() {
  if (m_hWnd) DestroyWindow();
}

LRESULT CBarItemRow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (BarCustomizeFilter(m_hWnd, bar, bar ? bar->m_hWnd : 0, message, wParam, lParam, &result))
    return result;
  return CItemRowWnd::WindowProc(message, wParam, lParam);
}
