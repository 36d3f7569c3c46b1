#include "ui/frame/cell_list_bar.h"

#include <algorithm>

#include "foundation/settings.h"
#include "framework/doc/frame.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/metrics.h"

IMPLEMENT_DYNAMIC(CCellListBar, CControlBar)

BEGIN_MESSAGE_MAP(CCellListBar, CControlBar)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_MESSAGE(WM_SIZEPARENT, &CCellListBar::OnSizeParent)
END_MESSAGE_MAP()

namespace {

constexpr UINT CELL_BAR_ID = 0xE804;
constexpr int MARGIN = 4;

// The bar style of each docked side: alignment, borders and the 3D border.
DWORD SideStyle(int side) {
  switch (side) {
    case CELL_SIDE_TOP: return 0x2280;
    case CELL_SIDE_LEFT: return 0x1E80;
    case CELL_SIDE_RIGHT: return 0x4B80;
    default: return 0x8880;
  }
}

int HeldToScreen(int value, int screen) {
  if (value < 1) return 0;
  return std::min(value, screen - 10);
}

}  // namespace

BOOL CCellListBar::Create(LPCSTR name, LPCSTR title, int options, CWnd* parent, int notifyId) {
  m_barName = name;
  m_notifyId = notifyId;
  m_options = options;
  m_prevDockSide = m_dockSide == CELL_SIDE_FLOAT ? CELL_SIDE_BOTTOM : CELL_SIDE_FLOAT;
  if (!CControlBar::Create(parent, WS_CHILD | WS_VISIBLE | SideStyle(m_dockSide), CELL_BAR_ID))
    return FALSE;
  if (title) SetWindowText(title);
  m_defaultCellWidth = m_cellWidth;
  m_defaultCellHeight = m_cellHeight;
  m_created = 1;
  SetDockSide(m_dockSide);
  return TRUE;
}

void CCellListBar::LoadBarSettings() {
  const char* section = m_barName;
  m_depth = IniGetInt(section, "Depth", 0);
  if (m_depth <= 0) {
    m_depth = 1;
    return;
  }
  m_floatRows = std::clamp(IniGetInt(section, "FloatRows", 0), 0, 100);
  m_floatColumns = std::clamp(IniGetInt(section, "FloatColumns", 0), 0, 100);
  m_floatPos.x = HeldToScreen(IniGetInt(section, "FloatX", 0), GetSystemMetrics(SM_CXSCREEN));
  m_floatPos.y = HeldToScreen(IniGetInt(section, "FloatY", 0), GetSystemMetrics(SM_CYSCREEN));
  const bool large = IniGetInt(section, "LargeCells", 0) != 0;
  m_cellWidth = m_defaultCellWidth * (large ? 2 : 1);
  m_cellHeight = m_defaultCellHeight * (large ? 2 : 1);
  SetDockSide(IniGetInt(section, "Side", m_dockSide));
  m_prevDockSide = IniGetInt(section, "PrevSide", m_prevDockSide);
  m_anchor = std::max(0, IniGetInt(section, "Anchor", 0));
  m_gridStyle = IniGetInt(section, "GridStyle", m_gridStyle) & 0x1207;
  if (const int arrows = IniGetInt(section, "Arrows", 0) & 0xF) m_options = (m_options & ~0xF) | arrows;
  ShowBar(IniGetInt(section, "Visible", 1) != 0);
}

void CCellListBar::SaveBarSettings() {
  const char* section = m_barName;
  IniSetInt(section, "Depth", m_depth);
  IniSetInt(section, "FloatRows", m_floatRows);
  IniSetInt(section, "FloatColumns", m_floatColumns);
  IniSetInt(section, "FloatX", m_floatPos.x);
  IniSetInt(section, "FloatY", m_floatPos.y);
  IniSetInt(section, "Side", m_dockSide);
  IniSetInt(section, "PrevSide", m_prevDockSide);
  IniSetInt(section, "Anchor", m_anchor);
  IniSetInt(section, "GridStyle", m_gridStyle);
  IniSetInt(section, "Arrows", m_options);
  IniSetInt(section, "Visible", m_hWnd && IsWindowVisible() ? 1 : 0);
}

void CCellListBar::SetDockSide(int side) {
  if (side < CELL_SIDE_TOP || side > CELL_SIDE_RIGHT) return;
  if (side != m_dockSide) m_prevDockSide = m_dockSide;
  m_dockSide = side;
  SetBarStyle((m_dwStyle & ~CBRS_ALL) | SideStyle(side));
  if (m_hWnd == 0) return;
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
  Invalidate(FALSE);
}

void CCellListBar::ShowBar(BOOL show) {
  if (m_hWnd == 0) return;
  if (CFrameWnd* frame = GetParentFrame())
    frame->ShowControlBar(this, show, FALSE);
  else
    ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}

void CCellListBar::SetDepth(int cells) {
  m_depth = std::max(1, cells);
  if (!m_created) return;
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
}

void CCellListBar::SetCellCount(int count) {
  m_cellCount = std::max(0, count);
  m_anchor = std::min(m_anchor, std::max(0, m_cellCount - 1));
  if (!m_created) return;
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
  Redraw();
}

void CCellListBar::Redraw() {
  if (m_hWnd) Invalidate(FALSE);
}

int CCellListBar::CellsAlong() const {
  CRect client;
  GetClientRect(client);
  const int length = IsHorizontalLayout() ? client.Width() : client.Height();
  const int cell = IsHorizontalLayout() ? m_cellWidth : m_cellHeight;
  return std::max(1, (length - 2 * MARGIN) / cell);
}

BOOL CCellListBar::GetCellRect(int index, RECT* rect) const {
  const int shown = index - m_anchor;
  if (shown < 0 || index >= m_cellCount) return FALSE;
  const int along = CellsAlong();
  const int row = shown / along, column = shown % along;
  if (row >= m_depth) return FALSE;
  const int x = IsHorizontalLayout() ? column : row, y = IsHorizontalLayout() ? row : column;
  rect->left = MARGIN + x * m_cellWidth;
  rect->top = MARGIN + y * m_cellHeight;
  rect->right = rect->left + m_cellWidth;
  rect->bottom = rect->top + m_cellHeight;
  return TRUE;
}

int CCellListBar::CellAt(CPoint point) const {
  const int x = point.x - MARGIN, y = point.y - MARGIN;
  if (x < 0 || y < 0) return -1;
  const int column = x / m_cellWidth, row = y / m_cellHeight;
  const int along = CellsAlong();
  const int a = IsHorizontalLayout() ? column : row, b = IsHorizontalLayout() ? row : column;
  if (a >= along || b >= m_depth) return -1;
  const int index = m_anchor + b * along + a;
  return index < m_cellCount ? index : -1;
}

LRESULT CCellListBar::OnSizeParent(WPARAM wParam, LPARAM lParam) {
  m_availRect = reinterpret_cast<FwSizeParentParams*>(lParam)->rect;
  return CControlBar::OnSizeParent(wParam, lParam);
}

CSize CCellListBar::CalcSize(int side) const {
  const bool horizontal = side == CELL_SIDE_TOP || side == CELL_SIDE_BOTTOM;
  const int length = horizontal ? m_availRect.Width() : m_availRect.Height();
  const int cell = horizontal ? m_cellWidth : m_cellHeight;
  const int along = std::max(1, (length - 2 * MARGIN) / cell);
  const int needed = std::max(1, (m_cellCount - m_anchor + along - 1) / along);
  const int depth = std::min(m_depth, needed);
  if (horizontal) return CSize(0x7FFF, depth * m_cellHeight + 2 * MARGIN);
  return CSize(depth * m_cellWidth + 2 * MARGIN, 0x7FFF);
}

CSize CCellListBar::CalcFixedLayout(BOOL, BOOL) { return CalcSize(m_dockSide); }

void CCellListBar::DoPaint(CDC* dc) {
  CRect client;
  GetClientRect(client);
  dc->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
  CRect inside = client;
  DrawBorders(dc, inside);
  for (int i = m_anchor; i < m_cellCount; ++i) {
    RECT r;
    if (!GetCellRect(i, &r)) break;
    DrawCell(dc, i, r);
  }
}

void CCellListBar::DrawCell(CDC*, int, const RECT&) {}
void CCellListBar::OnCellNotify(int, UINT) {}

void CCellListBar::OnLButtonDown(UINT, CPoint point) {
  if (const int cell = CellAt(point); cell >= 0) OnCellNotify(cell, CELL_LEFT_CLICK);
}

void CCellListBar::OnRButtonDown(UINT, CPoint point) {
  if (const int cell = CellAt(point); cell >= 0) OnCellNotify(cell, CELL_RIGHT_CLICK);
}
