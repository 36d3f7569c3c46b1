#include "ui/frame/cell_list_bar.h"

#include <algorithm>

#include "foundation/settings.h"
#include "foundation/ui/ui_draw.h"
#include "framework/doc/frame.h"
#include "framework/wnd/wm_entries.h"
#include "platform/backend/keys.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"

IMPLEMENT_DYNAMIC(CCellListBar, CControlBar)

BEGIN_MESSAGE_MAP(CCellListBar, CControlBar)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_MESSAGE(WM_SIZEPARENT, &CCellListBar::OnSizeParent)
END_MESSAGE_MAP()

namespace {

constexpr UINT CELL_BAR_ID = 0xE804;
constexpr int MARGIN = 4;
// A docked band's length: all the frame offers.
constexpr int BAR_LENGTH = 0x7FFFFFFF;
// The arrow's repeat: the first wait, then the steps.
constexpr UINT_PTR REPEAT_FIRST = 0x810B, REPEAT_NEXT = 0x810C;
constexpr UINT REPEAT_FIRST_MS = 150, REPEAT_NEXT_MS = 75;
// Arrow button looks: the glyph of each arrow; pressed adds 2.
constexpr UINT GLYPH_START_H = 0x400, GLYPH_END_H = 0x100, GLYPH_START_V = 0x800,
               GLYPH_END_V = 0x200, PRESSED = 0x2;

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
  LayoutButtons();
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
  LayoutButtons();
}

void CCellListBar::SetCellCount(int count) {
  m_cellCount = std::max(0, count);
  m_anchor = std::min(m_anchor, std::max(0, m_cellCount - 1));
  if (!m_created) return;
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
  LayoutButtons();
  Redraw();
}

void CCellListBar::Redraw() {
  if (m_hWnd) Invalidate(FALSE);
}

int CCellListBar::CellsAlong() const {
  const int length = IsHorizontalLayout() ? m_cells.Width() : m_cells.Height();
  const int cell = IsHorizontalLayout() ? m_cellWidth : m_cellHeight;
  return std::max(1, length / cell);
}

// Every cell fits: no arrows. Otherwise each arrow is a cell long and the band thick.
void CCellListBar::LayoutButtons() {
  CRect r;
  GetClientRect(r);
  r.DeflateRect(MARGIN, MARGIN);
  const bool horizontal = IsHorizontalLayout();
  const int cell = horizontal ? m_cellWidth : m_cellHeight;
  const int across = horizontal ? m_cellHeight : m_cellWidth;
  const int length = horizontal ? r.Width() : r.Height();
  const int rows = std::max(1, std::min(m_depth, (horizontal ? r.Height() : r.Width()) / across));
  m_arrowPrev.SetRectEmpty();
  m_arrowNext.SetRectEmpty();
  m_cells = r;
  if (m_cellCount <= std::max(1, length / cell) * rows || length < 3 * cell) {
    if (m_anchor && m_cellCount <= std::max(1, length / cell) * rows) m_anchor = 0;
    return;
  }
  // Offsets along the band of the previous arrow, the next arrow and the cells' span.
  int prev, next, first, last;
  const int start = horizontal ? r.left : r.top;
  const int whole = start + length / cell * cell;
  switch (m_options & 0xF) {
    case 2: prev = start, next = start + cell, first = start + 2 * cell, last = start + length; break;
    case 4: prev = whole - 2 * cell, next = whole - cell, first = start, last = whole - 2 * cell; break;
    default: prev = start, next = whole - cell, first = start + cell, last = whole - cell; break;
  }
  if (horizontal) {
    m_arrowPrev.SetRect(prev, r.top, prev + cell, r.bottom);
    m_arrowNext.SetRect(next, r.top, next + cell, r.bottom);
    m_cells.left = first, m_cells.right = last;
  } else {
    m_arrowPrev.SetRect(r.left, prev, r.right, prev + cell);
    m_arrowNext.SetRect(r.left, next, r.right, next + cell);
    m_cells.top = first, m_cells.bottom = last;
  }
}

void CCellListBar::ScrollCells(int step) {
  const int shown = CellsAlong() * std::max(1, m_depth);
  const int anchor = std::clamp(m_anchor + step, 0, std::max(0, m_cellCount - shown));
  if (anchor == m_anchor) return;
  m_anchor = anchor;
  Redraw();
}

void CCellListBar::OnSize(UINT, int, int) {
  LayoutButtons();
  Redraw();
}

BOOL CCellListBar::GetCellRect(int index, RECT* rect) const {
  const int shown = index - m_anchor;
  if (shown < 0 || index >= m_cellCount) return FALSE;
  const int along = CellsAlong();
  const int row = shown / along, column = shown % along;
  if (row >= m_depth) return FALSE;
  const int x = IsHorizontalLayout() ? column : row, y = IsHorizontalLayout() ? row : column;
  rect->left = m_cells.left + x * m_cellWidth;
  rect->top = m_cells.top + y * m_cellHeight;
  rect->right = rect->left + m_cellWidth;
  rect->bottom = rect->top + m_cellHeight;
  return TRUE;
}

int CCellListBar::CellAt(CPoint point) const {
  const int x = point.x - m_cells.left, y = point.y - m_cells.top;
  if (x < 0 || y < 0 || !m_cells.PtInRect(point)) return -1;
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
  if (side == CELL_SIDE_FLOAT)
    return CSize(m_floatColumns * m_cellWidth + 2 * MARGIN,
                 m_floatRows * m_cellHeight + 2 * MARGIN);
  // Lines needed for every cell at the cells a line holds in the room offered, a scroll bar
  // kept off it when more than one cell fits.
  const bool horizontal = side == CELL_SIDE_TOP || side == CELL_SIDE_BOTTOM;
  const int length = (horizontal ? m_availRect.Width() : m_availRect.Height()) - 2 * MARGIN;
  const int cell = horizontal ? m_cellWidth : m_cellHeight;
  const int bar =
      length / cell > 1 ? GetSystemMetrics(horizontal ? SM_CXVSCROLL : SM_CYHSCROLL) : 0;
  const int perLine = (length - bar) / cell;
  // An empty bar keeps one line, so that it does not shrink to its margins.
  const int needed = perLine > 0 ? std::max(1, (m_cellCount + perLine - 1) / perLine) : 1;
  const int depth = std::min(m_depth, needed);
  if (horizontal) return CSize(BAR_LENGTH, depth * m_cellHeight + 2 * MARGIN);
  return CSize(depth * m_cellWidth + 2 * MARGIN, BAR_LENGTH);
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
  const bool horizontal = IsHorizontalLayout();
  if (!m_arrowPrev.IsRectEmpty())
    UiDrawButton(dc->m_hDC, m_arrowPrev,
                 (horizontal ? GLYPH_START_H : GLYPH_START_V) | (m_pressedArrow == 1 ? PRESSED : 0));
  if (!m_arrowNext.IsRectEmpty())
    UiDrawButton(dc->m_hDC, m_arrowNext,
                 (horizontal ? GLYPH_END_H : GLYPH_END_V) | (m_pressedArrow == 2 ? PRESSED : 0));
}

void CCellListBar::DrawCell(CDC*, int, const RECT&) {}
void CCellListBar::OnCellNotify(int, UINT) {}

// An arrow scrolls at once and again while held; a cell notifies.
void CCellListBar::OnLButtonDown(UINT, CPoint point) {
  if (GetKeyState(VK_RBUTTON) < 0) return;
  const int arrow = m_arrowPrev.PtInRect(point) ? 1 : m_arrowNext.PtInRect(point) ? 2 : 0;
  if (arrow) {
    ::SetCapture(m_hWnd);
    m_pressedArrow = arrow;
    ScrollCells(arrow == 1 ? -1 : 1);
    SetTimer(REPEAT_FIRST, REPEAT_FIRST_MS, nullptr);
    Redraw();
    return;
  }
  if (const int cell = CellAt(point); cell >= 0) OnCellNotify(cell, CELL_LEFT_CLICK);
}

void CCellListBar::ReleaseArrow() {
  if (!m_pressedArrow) return;
  m_pressedArrow = 0;
  KillTimer(REPEAT_FIRST);
  KillTimer(REPEAT_NEXT);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  Redraw();
}

void CCellListBar::OnLButtonUp(UINT, CPoint) { ReleaseArrow(); }

void CCellListBar::OnMouseMove(UINT, CPoint point) {
  if (m_pressedArrow && !(m_pressedArrow == 1 ? m_arrowPrev : m_arrowNext).PtInRect(point))
    ReleaseArrow();
}

void CCellListBar::OnTimer(UINT_PTR id) {
  if (id == REPEAT_FIRST) {
    KillTimer(REPEAT_FIRST);
    SetTimer(REPEAT_NEXT, REPEAT_NEXT_MS, nullptr);
  } else if (id == REPEAT_NEXT && m_pressedArrow) {
    ScrollCells(m_pressedArrow == 1 ? -1 : 1);
  } else {
    CControlBar::OnTimer(id);
  }
}

void CCellListBar::OnRButtonDown(UINT, CPoint point) {
  if (const int cell = CellAt(point); cell >= 0) OnCellNotify(cell, CELL_RIGHT_CLICK);
}
