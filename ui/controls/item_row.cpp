// The self-sizing item row: its layout from the width, its framed cells, and its right click.
#include <algorithm>

#include "framework/wnd/wm_entries.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "ui/controls/item_wnd.h"

IMPLEMENT_DYNAMIC(CItemRowWnd, CItemListWnd)

BEGIN_MESSAGE_MAP(CItemRowWnd, CItemListWnd)
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

constexpr int ROW_MARGIN = 6;  // 3 pixels before the first cell and around the button

void Polyline3(HDC dc, int colour, const POINT (&points)[3]) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
  HGDIOBJ old = SelectObject(dc, pen);
  Polyline(dc, points, 3);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// A sunken frame two pixels deep around `r`: shadow and dark lines along the top and left,
// highlight and face lines along the bottom and right.
void DrawSunkenCell(HDC dc, const RECT& r) {
  const int l = r.left, t = r.top, rt = r.right - 1, b = r.bottom - 1;
  Polyline3(dc, COLOR_BTNSHADOW, {{l, b}, {l, t}, {rt + 1, t}});
  Polyline3(dc, COLOR_BTNTEXT, {{l + 1, b - 1}, {l + 1, t + 1}, {rt, t + 1}});
  Polyline3(dc, COLOR_BTNHIGHLIGHT, {{l, b}, {rt, b}, {rt, t - 1}});
  Polyline3(dc, COLOR_BTNFACE, {{l + 1, b - 1}, {rt - 1, b - 1}, {rt - 1, t}});
}

}  // namespace

void CItemRowWnd::LayoutRow(int width, int height) {
  if (m_desc == nullptr || m_desc->cellSize <= 0) return;
  const int button = GetSystemMetrics(SM_CYVSCROLL);
  const int n = std::max(1, (width - button - ROW_MARGIN) / m_desc->cellSize);
  int* items = new int[size_t(n)];
  for (int i = 0; i < n; ++i) items[i] = i;
  SetItems(items, n);
  delete[] items;
  m_desc->columns = std::max(3, n);
  m_lastWidth = button + n * m_desc->cellSize + ROW_MARGIN;
  m_lastHeight = height;
  SetWindowPos(nullptr, 0, 0, m_lastWidth, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  LayoutButton(&m_buttonRect);
}

void CItemRowWnd::GetItemArea(RECT* rect) const {
  CItemListWnd::GetItemArea(rect);
  rect->right = m_buttonRect.left - 1;
}

void CItemRowWnd::OnSize(UINT, int width, int height) {
  LayoutButton(&m_buttonRect);
  if (!IsWindowVisible() || (width == m_lastWidth && height == m_lastHeight)) return;
  LayoutRow(width, height);
}

void CItemRowWnd::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  if (dc == 0) return;
  RECT client;
  GetClientRect(&client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  PaintButton(dc);
  RECT area;
  GetItemArea(&area);
  const int size = m_desc ? m_desc->cellSize : 0;
  for (int i = 0; size > 0 && i < m_itemCount; ++i) {
    const RECT cell = {area.left + i * size, area.top, area.left + (i + 1) * size, area.bottom};
    DrawSunkenCell(dc, cell);
    DrawCell(dc, m_items[i], cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2);
  }
  if (::GetFocus() == m_hWnd) {
    InflateRect(&area, 1, 1);
    DrawFocusRect(dc, &area);
  }
  EndPaint(m_hWnd, &ps);
}

// With double-click picks, a right click on a cell is the window's default.
void CItemRowWnd::OnContextMenu(CWnd* wnd, CPoint point) {
  POINT p = point;
  ::ScreenToClient(m_hWnd, &p);
  if ((m_style & IWS_DOUBLE_PICKS) && HitTest(p.x, p.y) != ITEM_NONE) {
    Default();
    return;
  }
  CItemListWnd::OnContextMenu(wnd, point);
}
