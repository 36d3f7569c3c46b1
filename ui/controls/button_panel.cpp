/*
 * Shows selectable cells in a panel that is either a one-line strip with arrow and expand buttons
 * or a grid with a scroll bar. Orientation 1 runs along the top or bottom and uses the base
 * class's cell order; orientation 2 runs along a side and fills column by column.
 * OnWindowPosChanging picks rows and columns for a proposed size, and OnSize then places the
 * matching buttons or bar. Scrolling moves m_first, which painting and hit testing add to a cell's
 * position. Internal item numbers count the pinned cell; those given to hosts and owners have
 * m_firstOffset subtracted.
 */
#include "ui/controls/button_panel.h"

#include <algorithm>
#include <vector>

#include "foundation/res_module.h"
#include "framework/wnd/wm_entries.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "ui/controls/panel_steps.h"
#include "ui/controls/plain_scroll_panel.h"

IMPLEMENT_DYNCREATE(CButtonPanel, CScrollPanel)

BEGIN_MESSAGE_MAP(CButtonPanel, CScrollPanel)
  ON_WM_CREATE()
  ON_MESSAGE(BPM_ARROW_DOWN, &CButtonPanel::OnArrowDown)
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_BN_CLICKED(BUTTON_PANEL_EXPAND_ID, &CButtonPanel::OnExpand)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_TIMER()
END_MESSAGE_MAP()

int ColumnsHitTest(CScrollPanel* p, int x, int y) {
  // Widths are added up until they reach the point, then the cell is numbered down the columns.
  // With 3 rows, 2 columns and cells of 20, the point (25, 45) is column 1, row 2, so position 2 +
  // 3 * 1 = 5.
  const int w = p->m_cellW;
  int col = -1, sum = p->m_rows == 1 ? p->m_marginLead : 0;
  for (int c = 0; c < p->m_cols && col < 0; ++c)
    if ((sum += w) >= x) col = c;
  int row = -1;
  sum = p->m_cols == 1 ? p->m_marginLead : 0;
  for (int r = 0; r < p->m_rows && row < 0; ++r)
    if ((sum += w) >= y) row = r;
  if (col < 0 || row < 0) return -1;
  const int position = row + p->m_rows * col;
  // The pinned cell stays at position 0 however far the panel is scrolled; other positions shift
  // by m_first. The result is an item number, or -1 past the last item.
  const int raw = (p->m_pinned && position == 0) ? 0 : position + p->m_first;
  return raw < p->m_count ? raw : -1;
}

void ColumnsCellRect(CScrollPanel* p, int position, RECT* rect) {
  // An invalid position leaves `rect` untouched, while a valid one with no cell on screen gets an
  // empty rectangle, so callers should not rely on `rect` being written.
  if (position < 0 || position >= p->m_count) return;
  const int raw = (p->m_pinned && position == 0) ? 0 : position + p->m_first;
  if (position >= std::min(p->m_rows * p->m_cols, p->m_count - p->m_first) || raw >= p->m_count) {
    *rect = {0, 0, 0, 0};
    return;
  }
  const int w = p->m_cellW, h = p->m_cellH;
  // Position 5 with 3 rows and cells of 20 by 20 is column 1, row 2, which gives {21, 41, 41, 60}.
  const int c = position / p->m_rows, r = position % p->m_rows;
  *rect = {c * w + 1, r * h + 1, (c + 1) * w + 1, (r + 1) * h};
  if (p->m_rows == 1) OffsetRect(rect, p->m_marginLead, 0);
  if (p->m_cols == 1) OffsetRect(rect, 0, p->m_marginLead);
}

// The child objects exist from here on but have no windows until OnCreate. An arrow's direction
// serves as its child id, its message parameter and its picture number.
CButtonPanel::CButtonPanel()
    : m_arrowBack(new CArrowButton(BP_BACK_ROWS)),
      m_arrowFwd(new CArrowButton(BP_FORWARD_ROWS)),
      m_arrowUp(new CArrowButton(BP_BACK_COLUMNS)),
      m_arrowDown(new CArrowButton(BP_FORWARD_COLUMNS)),
      m_expand(new CExpandButton) {}

CButtonPanel::~CButtonPanel() {
  if (m_dropDown) CloseDropDown();
  delete m_arrowBack;
  delete m_arrowFwd;
  delete m_arrowUp;
  delete m_arrowDown;
  delete m_expand;
}

// Looked up afresh on each call, so it follows a change of parent. Null means that the parent is
// no host, and callers then fall back or skip the call.
ButtonPanelHost* CButtonPanel::Host() const {
  return dynamic_cast<ButtonPanelHost*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

BOOL CButtonPanel::Create(CWnd* owner, const ButtonPanelSetup& b) {
  m_owner = owner;
  m_count = b.count;
  m_arrowW = b.arrowW;
  m_arrowH = b.arrowH;
  m_cellW = std::max(1, b.cellW);
  m_cellH = std::max(1, b.cellH);
  m_origin = b.origin;
  m_orient = b.orient == 2 ? 2 : 1;
  m_barThick = GetSystemMetrics(SM_CYHSCROLL);
  ScrollPanelSetup s = {};
  s.draw = b.draw;
  s.userData = b.data;
  s.owner = owner ? owner->m_hWnd : 0;
  s.cellW = b.cellW;
  s.cellH = b.cellH;
  s.style = b.style;
  s.count = b.count;
  s.rows = b.rows;
  s.cols = b.cols;
  s.marginLead = s.marginTrail = b.arrowW;
  const int o = m_origin, t = m_barThick;
  RECT r = {o, o, 0, 0};
  // A strip needs room for three buttons (back, expand, forward), a grid for one scroll bar. One
  // row of 8 cells of 20 with arrows of 12 and no origin is 160 + 36 + 1 = 197 wide.
  if (m_orient == 1) {
    r.right = o + m_cellW * b.cols + (b.rows == 1 ? 3 * m_arrowW : t) + 1;
    r.bottom = o + m_cellH * b.rows + 1;
  } else {
    r.right = o + m_cellW * b.cols + 1;
    r.bottom = o + m_cellH * b.rows + (b.cols == 1 ? 3 * m_arrowH : t) + 1;
  }
  m_notifyWnd = owner ? owner->m_hWnd : 0;
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS);
  if (cls == nullptr || !CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, r, owner, BUTTON_PANEL_ID))
    return FALSE;
  // The setup record is applied after the window and its children exist.
  return SetupFromRecord(s);
}

int CButtonPanel::OnCreate(LPCREATESTRUCTA cs) {
  if (CScrollPanel::OnCreate(cs) == -1) return -1;
  RECT r;
  GetClientRect(&r);
  if (!m_hBar->Create(WS_CHILD | SBS_HORZ, r, this, SCROLL_PANEL_HBAR_ID)) return -1;
  // The arrows start hidden and with a provisional rectangle; OnSize places and shows the ones the
  // layout needs. Returning -1 makes the window's creation fail.
  for (CArrowButton* a : {m_arrowBack, m_arrowFwd, m_arrowUp, m_arrowDown})
    if (!a->Create("", WS_CHILD, r, this, a->m_direction)) return -1;
  if (!m_expand->Create("", WS_CHILD | WS_VISIBLE, r, this, BUTTON_PANEL_EXPAND_ID)) return -1;
  m_relayout = 0;
  return 0;
}

void CButtonPanel::SetDockSide(UINT side) {
  m_dockSide = side;
  int orient = 0;
  switch (side) {
    case DOCK_SIDE_TOP: m_expand->m_glyph = 5; orient = 1; break;
    case DOCK_SIDE_LEFT: m_expand->m_glyph = 8; orient = 2; break;
    case DOCK_SIDE_RIGHT: m_expand->m_glyph = 7; orient = 2; break;
    case DOCK_SIDE_BOTTOM: m_expand->m_glyph = 6; orient = 1; break;
    // An unknown side is recorded in m_dockSide but changes neither the glyph nor the orientation.
    default: return;
  }
  m_dockSide2 = side;
  // A turned panel makes the next OnWindowPosChanging go back to the first item and drop the
  // selection.
  if (orient != m_orient) m_relayout = 1;
  m_orient = orient;
  if (m_expand->m_hWnd) m_expand->Invalidate(FALSE);
}

void CButtonPanel::SetCellMetrics(int size, BOOL menuAtOnce, BOOL pinned) {
  size = std::max(1, size);
  m_arrowW = m_arrowH = m_cellW = m_cellH = m_marginLead = size;
  m_menuAtOnce = menuAtOnce ? 1 : 0;
  // The count without the old pinned cell must be taken before m_firstOffset changes. With 10
  // items and a pinned cell m_count is 11; unpinning gives 10 items and a count of 10.
  const int items = m_count - m_firstOffset;
  m_pinned = pinned ? 1 : 0;
  m_style = pinned ? (m_style | SPS_PINNED_CELL) : (m_style & ~SPS_PINNED_CELL);
  m_firstOffset = m_pinned;
  m_count = items + m_firstOffset;
}

// A strip reports the length last computed by OnWindowPosChanging; a grid is worked out from its
// cells. Four columns of 20 with a scroll bar of 17 are 98 wide.
void CButtonPanel::GetIdealSize(SIZE* size) {
  size->cx = m_cols * m_cellW;
  size->cy = m_rows * m_cellW;
  if (m_orient == 1) {
    size->cx = m_rows == 1 ? m_wantW : size->cx + m_barThick + 1;
    size->cx = std::min<LONG>(size->cx, GetSystemMetrics(SM_CXSCREEN) - 2);
  } else {
    size->cy = m_cols == 1 ? m_wantH : size->cy + m_barThick + 1;
    size->cy = std::min<LONG>(size->cy, GetSystemMetrics(SM_CYSCREEN) - 2);
  }
}

void CButtonPanel::SetItemCount(int count) {
  m_selected = m_first = m_scrollPos = 0;
  // `count` excludes the pinned cell, which is added here, so with a pinned cell m_count is at
  // least 1.
  m_count = std::max(0, count) + m_firstOffset;
  const bool strip = m_orient == 1 ? m_rows == 1 : m_cols == 1;
  if (strip) {
    m_expand->EnableWindow((m_orient == 1 ? m_cols : m_rows) < m_count);
  } else {
    CScrollBar* bar = m_orient == 1 ? m_vBar : m_hBar;
    const bool fits = m_rows * m_cols >= m_count;
    bar->EnableWindow(!fits);
    if (!fits) bar->SetScrollPos(0);
  }
  Invalidate(TRUE);
}

int CButtonPanel::GetSelection() {
  // This flag tells the pinned cell from no selection, since both can come back as -1. With a
  // pinned cell, internal number 0 returns -1 and sets the flag, and number 3 returns 2.
  m_pinnedClicked = m_pinned && m_selected == 0;
  return m_selected - m_firstOffset;
}

int CButtonPanel::GetPressedItem() {
  m_pinnedClicked = m_pinned && m_pressedItem == 0;
  return m_pressedItem - m_firstOffset;
}

void CButtonPanel::ScrollToEnd(BOOL atStart) {
  // The end is the last full screen: 20 items in one row of 6 columns start at 14. Fewer items
  // than columns start at 0.
  m_first = atStart ? 0 : std::max(0, m_count - std::min(m_cols, m_count) * m_rows);
  Invalidate(TRUE);
}

void CButtonPanel::GetCellsRect(RECT* rect) {
  *rect = {0, 0, m_wantW, m_wantH};
  if (m_orient == 1) {
    if (m_rows == 1) {
      // A strip has one button before the cells and two after them, hence the uneven margins.
      rect->left += m_arrowW;
      rect->right -= 2 * m_arrowW;
    } else {
      rect->right -= m_arrowW;
    }
  } else if (m_cols == 1) {
    rect->top += m_arrowW;
    rect->bottom -= 2 * m_arrowW;
  } else {
    rect->bottom -= m_arrowW;
  }
}

void CButtonPanel::GetGridRect(CScrollPanel* panel, RECT* rect) {
  *rect = {0, 0, panel->m_cellW * panel->m_cols, panel->m_cellH * panel->m_rows};
}

int CButtonPanel::HitTest(int x, int y) {
  return m_orient == 1 ? CScrollPanel::HitTest(x, y) : ColumnsHitTest(this, x, y);
}

void CButtonPanel::GetCellRect(int position, RECT* rect) {
  if (m_orient == 1) CScrollPanel::GetCellRect(position, rect);
  else ColumnsCellRect(this, position, rect);
}

void CButtonPanel::PaintCells(HDC dc) {
  if (m_orient == 1) {
    CScrollPanel::PaintCells(dc);
    return;
  }
  const HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  const int w = m_cellW, h = m_cellH;
  for (int c = 0; c < m_cols; ++c) {
    for (int r = 0; r < m_rows; ++r) {
      RECT box = {c * w + 1, r * h + (m_cols == 1 ? m_marginLead : 0), (c + 1) * w + 1, 0};
      box.bottom = box.top + h;
      // Must match the numbering in ColumnsHitTest, or clicks would land on other items than the
      // ones drawn.
      const int i = r + m_rows * c + m_first;
      if (i < m_count) {
        ++box.top;
        const RECT content = ContentRect(box);
        // Position 0 shows the pinned cell at any scroll offset. With m_first = 4 the next cell
        // down has i = 5 and draws item 4.
        if (m_pinned && i == m_first) DrawPinnedCell(dc, &content);
        else DrawCell(dc, i - m_firstOffset, content);
        DrawCellFrame(dc, box);
      } else {
        // Places past the last item are filled with the face colour, which clears what an earlier
        // scroll position left there.
        FillRect(dc, &box, face);
      }
    }
  }
  DeleteObject(face);
}

void CButtonPanel::DrawCell(HDC dc, int index, RECT content) {
  if (ButtonPanelHost* host = Host()) host->DrawPanelCell(dc, index, &content);
  else CScrollPanel::DrawCell(dc, index, content);
}

void CButtonPanel::DrawPinnedCell(HDC dc, const RECT* content) {
  // A host can decline by returning false, and the default picture is then drawn.
  if (ButtonPanelHost* host = Host(); host && host->DrawPanelPinnedCell(dc, content)) return;
  // The empty choice: a white box crossed by two lines.
  RECT r = *content;
  ++r.bottom;
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
  const HPEN wide = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_BTNFACE));
  const HPEN thin = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  // The wide pen in the face colour goes first, so the thin dark line over it gets a light edge.
  for (HPEN pen : {wide, thin}) {
    SelectObject(dc, pen);
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right, r.bottom);
    MoveToEx(dc, r.left - 2, r.bottom, nullptr);
    LineTo(dc, r.right, r.top - 2);
  }
  // The old objects must be selected again before the pens are deleted, because a pen still
  // selected into a device context is not to be deleted.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(wide);
  DeleteObject(thin);
}

// Snaps a proposed rectangle to whole cells. For a strip with cells and arrows of 20, a width of
// 200 holds (200 - 61) / 20 = 6 cells and becomes 6 * 20 + 61 = 181. The divisions rely on a cell
// width of at least 1, which Create and SetCellMetrics ensure.
void CButtonPanel::CalcWindowRect(RECT* rect) {
  const int s = m_cellW, a = m_arrowW;
  int width = rect->right - rect->left, height = rect->bottom - rect->top;
  const int r = height / s, c = width / s;
  if (m_orient == 1 && r == 1) {
    width = std::max(1, (width - 3 * a - 1) / s) * s + 3 * a + 1;
    height = s;
  } else if (m_orient == 2 && c == 1) {
    height = std::max(1, (height - 3 * a - 1) / s) * s + 3 * a + 1;
    width = s;
  }
  if (!(r == 1 && c == 1) && m_count < r * c) {
    if (m_orient == 1) {
      width = a + s * std::max(1, (width - a) / s);
      height = s * r;
    } else {
      height = a + s * std::max(1, (height - a) / s);
      width = s * c;
    }
  }
  rect->right = rect->left + width + BorderOf(m_hWnd, SM_CXBORDER);
  rect->bottom = rect->top + height + BorderOf(m_hWnd, SM_CYBORDER);
}

// Runs before the new size takes effect and writes the fitted size back into `pos`, so the window
// goes straight to whole cells. Zero rows or columns mean that the panel is not set up yet.
void CButtonPanel::OnWindowPosChanging(WINDOWPOS* pos) {
  if (m_hWnd == 0 || (pos->flags & SWP_NOSIZE) || m_rows == 0 || m_cols == 0) return;
  int w = std::min(pos->cx, GetSystemMetrics(SM_CXSCREEN) - 2);
  int h = std::min(pos->cy, GetSystemMetrics(SM_CYSCREEN) - 2);
  if (m_relayout) {
    // Cleared before the layout below, which may set it again when the panel turns.
    m_relayout = 0;
    m_first = 0;
    m_selected = -1;
  }
  const int s = m_cellW, t = m_barThick, rowsBefore = m_rows, colsBefore = m_cols;
  // At least 1, so that the clamps below have valid bounds even for an empty panel.
  const int count = std::max(1, m_count);
  if (m_orient == 1) {
    const int a = m_arrowW;
    bool turned = false;
    m_rows = std::max(1, h / s);
    if (m_rows == 1) {
      m_stripFactor = 3;
      m_cols = std::max(1, (w - 3 * a) / s);
      if (m_cols == 1) w = std::max(w, 3 * a + s);
    } else {
      m_stripFactor = 1;
      // Too narrow for one cell beside a scroll bar: the panel turns into a vertical strip docked
      // left. The next pass then starts from the first item in the new orientation.
      if (w < s + t) {
        m_cols = 1;
        m_fitCount = 1;
        m_stripFactor = 3;
        SetDockSide(DOCK_SIDE_LEFT);
        m_relayout = 1;
        w = s;
        turned = true;
      } else {
        // For w = 150, cells of 20 and a bar of 17, 133 / 20 gives 6 columns. With 14 items at
        // most 3 rows are kept, and the width becomes 17 + 120 = 137.
        m_cols = m_fitCount = std::clamp((w - t) / s, 1, count);
        m_rows = std::max(1, std::min(m_rows, CeilDiv(count, m_cols)));
        // If one row turns out to be enough, the width makes room for the strip's three buttons
        // instead of the scroll bar.
        w = m_rows == 1 ? s * m_cols + 3 * a : t + s * m_cols;
      }
    }
    h = turned ? s * m_rows + a * m_stripFactor : s * m_rows;
  } else {
    const int a = m_arrowH;
    bool turned = false;
    m_cols = std::max(1, w / s);
    if (m_cols == 1) {
      m_stripFactor = 3;
      m_rows = std::max(1, (h - 3 * a) / s);
      if (m_count > 1) m_rows = std::min(m_rows, m_count);
      if (m_rows == 1) h = std::max(h, 3 * a + s);
    } else {
      m_stripFactor = 1;
      // The mirror case: too low for a cell and an arrow, the panel becomes a horizontal strip
      // docked at the bottom.
      if (h < s + m_arrowH) {
        m_rows = 1;
        m_stripFactor = 3;
        SetDockSide(DOCK_SIDE_BOTTOM);
        m_relayout = 1;
        h = s;
        turned = true;
      } else {
        m_rows = m_fitCount = std::clamp((h - t) / s, 1, count);
        m_cols = std::max(1, std::min(m_cols, CeilDiv(count, m_rows)));
        h = m_cols == 1 ? s * m_rows + 3 * a : t + s * m_rows;
      }
    }
    w = turned ? s * m_cols + a * m_stripFactor : s * m_cols;
  }
  m_wantW = w + 1;
  m_wantH = h + 1;
  // The old offset was counted in lines of the former grid, so another grid starts again at the
  // beginning.
  if (m_rows != rowsBefore || m_cols != colsBefore) m_first = m_scrollPos = 0;
  pos->cx = m_wantW;
  pos->cy = m_wantH;
}

void CButtonPanel::OnSize(UINT, int cx, int cy) {
  Default();
  // A size message that arrives before the setup has no grid to lay out.
  if (m_rows == 0 || m_cols == 0) return;
  const int a = m_arrowW, ah = m_arrowH, t = m_barThick;
  std::vector<CWnd*> shown;
  // Remembers what the chosen layout uses; the loop at the end hides the buttons and bars that
  // were not placed.
  auto place = [&shown](CWnd* wnd, int x, int y, int w, int h) {
    wnd->MoveWindow(x, y, w, h);
    shown.push_back(wnd);
  };
  if (m_orient == 1 && m_rows == 1) {
    place(m_arrowBack, 0, 0, a, ah);
    place(m_arrowFwd, cx - a - 2, 0, a, ah);
    place(m_expand, cx - 2 * a - 2, 0, a, ah);
    m_cellsEnd = cx - 2 * a - 2;
    m_fitCount = (m_cellsEnd - m_cellsStart) / std::max(1, a);
    // Expanding is offered just when some items do not fit in the strip.
    m_expand->EnableWindow(m_cols < m_count);
  } else if (m_orient == 1) {
    place(m_vBar, cx - t, 0, t, m_cellH * m_rows);
    m_cellsEnd = cx - t;
    m_cellsStart = 0;
    m_fitCount = std::max(1, m_cellsEnd / std::max(1, a));
    m_scrollSteps = ScrollPanelSteps(m_count, m_rows, m_cols, m_pinned != 0);
    m_vBar->SetScrollRange(0, m_scrollSteps);
    m_vBar->SetScrollPos(m_scrollPos);
    m_vBar->EnableWindow(m_rows * m_cols < m_count);
  } else if (m_cols == 1) {
    place(m_arrowUp, 0, 0, a, ah);
    place(m_expand, 0, cy - 2 * ah, a, ah);
    place(m_arrowDown, 0, cy - ah, a, ah);
    m_cellsEnd = cy - 2 * ah;
    m_fitCount = (m_cellsEnd - m_cellsStart) / m_cellW;
    m_expand->EnableWindow(m_rows < m_count);
  } else {
    place(m_hBar, 0, cy - t, cx, t);
    m_cellsEnd = cy - ah;
    m_cellsStart = 0;
    m_fitCount = (m_cellsEnd - m_cellsStart) / m_cellW;
    // Rows and columns are swapped against the vertical bar's call, because here one scroll step
    // moves by a column.
    m_scrollSteps = ScrollPanelSteps(m_count, m_cols, m_rows, m_pinned != 0);
    m_hBar->SetScrollRange(0, m_scrollSteps);
    m_hBar->SetScrollPos(m_scrollPos);
    m_hBar->EnableWindow(m_rows * m_cols < m_count);
  }
  for (CWnd* wnd : std::initializer_list<CWnd*>{m_arrowBack, m_arrowFwd, m_arrowUp, m_arrowDown,
                                                m_expand, m_vBar, m_hBar})
    wnd->ShowWindow(std::find(shown.begin(), shown.end(), wnd) != shown.end() ? SW_SHOW : SW_HIDE);
}

void CButtonPanel::CellsArea(RECT* rect) {
  GetClientRect(rect);
  // The leading arrow and a pinned cell are left out, since neither changes when the items scroll.
  const int before = (1 + m_firstOffset) * m_arrowW, after = 2 * m_arrowW;
  if (m_orient == 1) {
    rect->left += before;
    rect->right -= after;
  } else {
    rect->top += before;
    rect->bottom -= after;
  }
}

void CButtonPanel::RepaintCells() {
  RECT area;
  CellsArea(&area);
  InvalidateRect(&area, TRUE);
  // Paints at once, so that holding an arrow down shows the steps instead of merging them into one
  // later repaint.
  UpdateWindow();
}

LRESULT CButtonPanel::OnArrowDown(WPARAM page, LPARAM direction) {
  const int o = m_firstOffset;
  const bool rows = direction == BP_FORWARD_ROWS || direction == BP_BACK_ROWS;
  const bool forward = direction == BP_FORWARD_ROWS || direction == BP_FORWARD_COLUMNS;
  if (!rows && direction != BP_FORWARD_COLUMNS && direction != BP_BACK_COLUMNS) return 0;
  // A page is what the strip shows, less the pinned cell, which does not scroll.
  const int pageItems = rows ? (m_cols - o) * m_rows : (m_rows - o) * m_cols;
  int first = m_first;
  if (forward) {
    if (!page && first + 1 > m_count - 1) return 0;
    first += page ? pageItems : 1;
    // The last screen stays full.
    const int across = rows ? m_cols : m_rows, lines = rows ? m_rows : m_cols;
    // With 21 counted cells, one of them pinned, and 6 columns in one row, `full` is 5. Paging to
    // 18 leaves 2 cells, so `first` goes back to 21 - 1 - 5 = 15 and the strip shows 16 to 20
    // beside the pinned cell.
    const int full = lines * (std::min(across, m_count) - o);
    if (m_count - first - o < full) first = m_count - o - full;
    first = std::max(0, first);
  } else {
    first = std::max(0, first - (page ? pageItems : 1));
  }
  m_first = first;
  RepaintCells();
  return 0;
}

void CButtonPanel::OnHScroll(UINT code, UINT pos, CWnd*) {
  int low = 0, high = 0;
  GetScrollRange(m_hBar->m_hWnd, SB_CTL, &low, &high);
  int next = m_scrollPos;
  switch (HScrollStep(code, pos, m_scrollPos, high, m_cols, &next)) {
    case HSCROLL_NONE: return;
    case HSCROLL_OTHER: Default(); return;
    case HSCROLL_MOVED: break;
  }
  m_scrollPos = next;
  m_hBar->SetScrollPos(m_scrollPos);
  // One step is one column without the pinned place: 4 rows with a pinned cell move 3 items, so
  // scroll position 2 starts at 6.
  m_first = (m_rows - m_firstOffset) * m_scrollPos;
  RECT area;
  GetClientRect(&area);
  area.bottom -= m_barThick;
  InvalidateRect(&area, TRUE);
  UpdateWindow();
  Default();
}

void CButtonPanel::OnExpand() {
  // The list is opened just when none is open, and it is tracked only after opening succeeded.
  if (m_dropDown == nullptr && OpenDropDown() == 1) TrackDropDown();
  Invalidate(TRUE);
  UpdateWindow();
}

void CButtonPanel::OnLButtonDown(UINT flags, CPoint point) {
  // A press on a cell is left to the base class. One beside the cells closes the drop-down and
  // lets the host drag the panel.
  const bool onCell = HitTest(point.x, point.y) != -1;
  CScrollPanel::OnLButtonDown(flags, point);
  if (onCell) return;
  if (m_dropDown) CloseDropDown();
  POINT screen = point;
  ClientToScreen(&screen);
  if (ButtonPanelHost* host = Host()) host->StartPanelDrag(screen);
}

void CButtonPanel::OnRButtonDown(UINT, CPoint point) {
  m_pressPoint = point;
  m_menuPosted = 0;
  HDC dc = ::GetDC(m_hWnd);
  // The old selection is drawn unselected before m_selected changes, as its number is needed to
  // find the cell.
  DrawSelection(dc, m_selected, FALSE);
  m_clickKind = 0;
  SetCapture(m_hWnd);
  const int hit = HitTest(point.x, point.y);
  if (hit != -1) m_selected = hit;
  m_pressedItem = m_selected;
  DrawSelection(dc, m_selected, TRUE);
  ::ReleaseDC(m_hWnd, dc);
  bool inContent = false;
  if (hit != -1) {
    RECT cell;
    RawCellRect(hit, &cell);
    const RECT content = ContentRect(cell);
    inContent = PtInRect(&content, point) != 0;
  }
  const LPARAM at = MAKELPARAM(point.x + 5, point.y);
  // Outside a cell's content, or with m_menuAtOnce, the owner hears of the press immediately.
  // Otherwise it hears after the button has been held for 750 ms, unless OnRButtonUp stops the
  // timer first.
  if (!inContent || m_menuAtOnce) {
    if (m_owner) m_owner->SendMessage(WM_RBUTTONDOWN, 0, at);
    m_menuPosted = 1;
  } else if (m_pressedItem >= m_count) {
    ::SendMessageA(::GetParent(m_hWnd), WM_RBUTTONDOWN, 0, at);
    m_menuPosted = 1;
  }
  if (!m_menuPosted && !m_menuAtOnce) SetTimer(BUTTON_PANEL_HOLD_TIMER, 750);
  m_clickKind = -2;
  Default();
}

void CButtonPanel::OnTimer(UINT_PTR id) {
  if (id == BUTTON_PANEL_HOLD_TIMER) {
    // Posted rather than sent, so the timer is stopped before the owner acts on the message.
    if (m_owner)
      m_owner->PostMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(m_pressPoint.x + 5, m_pressPoint.y));
    m_menuPosted = 1;
    KillTimer(BUTTON_PANEL_HOLD_TIMER);
  }
  Default();
}

void CButtonPanel::OnRButtonUp(UINT, CPoint point) {
  m_clickKind = 0;
  KillTimer(BUTTON_PANEL_HOLD_TIMER);
  m_pressedItem = HitTest(point.x, point.y);
  m_pinnedClicked = m_pinned && m_pressedItem == 0;
  // The number travels as a 16-bit word: the pinned cell, or a miss in a panel without one, is -1
  // and arrives as 65535. m_pinnedClicked tells the two apart.
  Notify(SPN_CLICKED, MAKELPARAM((WORD)(m_pressedItem - m_firstOffset), 0));
  ReleaseCapture();
}

// The arrows and the expand button.

IMPLEMENT_DYNAMIC(CArrowButton, CBitmapButton)

BEGIN_MESSAGE_MAP(CArrowButton, CBitmapButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(WM_RBUTTONDBLCLK, &CArrowButton::OnRButtonDblClk)
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

void CArrowButton::Press(int page) {
  // The capture brings the button's release here even when the pointer has left the arrow.
  SetCapture(m_hWnd);
  m_inside = 1;
  ::PostMessageA(::GetParent(m_hWnd), BPM_ARROW_DOWN, page, m_direction);
  SetState(TRUE);
  // Timer 1 repeats single steps and timer 2 pages. The first wait is twice the interval, so a
  // short click does not repeat.
  SetTimer(page ? 2 : 1, 2 * m_interval);
}

void CArrowButton::Let(int page) {
  ReleaseCapture();
  ::PostMessageA(::GetParent(m_hWnd), BPM_ARROW_UP, page, m_direction);
  SetState(FALSE);
  // Must stop the same timer that Press started, or the steps would go on after the release.
  KillTimer(page ? 2 : 1);
}

void CArrowButton::OnLButtonDown(UINT, CPoint) { Press(0); }
void CArrowButton::OnLButtonDblClk(UINT, CPoint) { Press(0); }
void CArrowButton::OnLButtonUp(UINT, CPoint) { Let(0); }
void CArrowButton::OnRButtonDown(UINT, CPoint) { Press(1); }
void CArrowButton::OnRButtonUp(UINT, CPoint) { Let(1); }

// A quick second press is a press all the same.
LRESULT CArrowButton::OnRButtonDblClk(WPARAM, LPARAM) {
  Press(1);
  return 0;
}

void CArrowButton::OnMouseMove(UINT flags, CPoint point) {
  if (!(flags & MK_LBUTTON)) return;
  RECT client;
  GetClientRect(&client);
  // Leaving the arrow with the left button down pauses the steps without stopping the timer, so
  // coming back resumes them.
  m_inside = PtInRect(&client, point) != 0;
  SetState(m_inside);
}

void CArrowButton::OnTimer(UINT_PTR id) {
  if (id != 1 && id != 2) return;
  if (m_inside) ::PostMessageA(::GetParent(m_hWnd), BPM_ARROW_DOWN, id == 2, m_direction);
  // Setting the same id again replaces the long first wait with the normal interval.
  SetTimer(id, m_interval);
}

void CArrowButton::DrawItem(LPDRAWITEMSTRUCT item) {
  UiDrawButton(item->hDC, &item->rcItem,
               m_direction + ((item->itemState & ODS_SELECTED) ? UIB_PUSHED : 0));
}

IMPLEMENT_DYNAMIC(CExpandButton, CBitmapButton)

CExpandButton::CExpandButton() : m_kit(UiKitCreate(g_resModule)) {}

CExpandButton::~CExpandButton() {
  // The kit belongs to this button and may be null if its creation failed.
  if (m_kit) UiKitDestroy(m_kit);
}

void CExpandButton::DrawItem(LPDRAWITEMSTRUCT item) {
  UINT state = 0;
  if (item->itemState & ODS_DISABLED) state |= UIB_DISABLED;
  if (item->itemState & ODS_SELECTED) state |= UIB_PUSHED;
  // The glyphs lie side by side, 11 pixels apart and numbered from 1, so glyph 5 starts at 44.
  UiKitDrawButton(m_kit, item->hDC, &item->rcItem, BUTTON_PANEL_EXPAND_BITMAP,
                  (m_glyph - 1) * 11, 0, 11, 9, state);
}
