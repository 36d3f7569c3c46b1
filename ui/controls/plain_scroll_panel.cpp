#include "ui/controls/plain_scroll_panel.h"

#include <algorithm>

#include "foundation/res_module.h"
#include "foundation/ui/ui_kit.h"
#include "framework/wnd/wm_entries.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/draw.h"
#include "ui/controls/panel_steps.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "ui/controls/button_panel.h"

IMPLEMENT_DYNCREATE(CPlainScrollPanel, CScrollPanel)

BEGIN_MESSAGE_MAP(CPlainScrollPanel, CScrollPanel)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

int CPlainScrollPanel::OnCreate(LPCREATESTRUCTA cs) {
  if (CScrollPanel::OnCreate(cs) == -1) return -1;
  RECT r;
  GetClientRect(&r);
  return m_hBar->Create(WS_CHILD | SBS_HORZ, r, this, SCROLL_PANEL_HBAR_ID) ? 0 : -1;
}

void CPlainScrollPanel::CalcWindowRect(RECT* rect) {
  const int f = GetSystemMetrics(SM_CXDLGFRAME), h = GetSystemMetrics(SM_CXHSCROLL);
  const int s = m_cellW;
  const bool fits = m_rows * m_cols >= m_count;
  int width, height;
  if (!m_columnMajor) {
    width = 2 * f + h + s * m_cols + 1 - (fits ? h : 0);
    height = s * m_rows + 2 * f;
  } else {
    width = s * m_cols + 2 * f;
    height = 2 * f + h + s * m_rows + 1 - (fits ? h : 0);
  }
  *rect = {0, 0, width, height};
}

// The grid was fitted when it opened: a size change keeps its rows and columns (the frame and
// the bar are no cells) and takes the size they need.
void CPlainScrollPanel::OnWindowPosChanging(WINDOWPOS* pos) {
  if (pos->flags & SWP_NOSIZE) return;
  RECT r;
  CalcWindowRect(&r);
  pos->cx = r.right;
  pos->cy = r.bottom;
}

void CPlainScrollPanel::OnSize(UINT, int, int) {
  Default();
  if (m_rows == 0 || m_cols == 0) return;
  RECT client;
  GetClientRect(&client);
  const int h = GetSystemMetrics(SM_CXHSCROLL);
  if (m_columnMajor) {
    m_vBar->ShowWindow(SW_HIDE);
    m_hBar->MoveWindow(0, client.bottom - h, m_cellH * m_cols, h);
    m_hBar->ShowWindow(SW_SHOW);
    UpdateHBar();
  } else {
    m_hBar->ShowWindow(SW_HIDE);
    m_vBar->MoveWindow(client.right - h, 0, h, m_cellH * m_rows);
    m_vBar->ShowWindow(SW_SHOW);
    UpdateScrollBars(2);
  }
}

void CPlainScrollPanel::UpdateHBar() {
  if (m_rows * m_cols >= m_count) {
    m_hBar->ShowWindow(SW_HIDE);
    return;
  }
  m_hBar->SetScrollRange(0, ScrollPanelSteps(m_count, m_cols, m_rows, m_pinned != 0), TRUE);
  m_scrollPos = 0;
}

void CPlainScrollPanel::OnHScroll(UINT code, UINT pos, CWnd*) {
  int low = 0, high = 0;
  GetScrollRange(m_hBar->m_hWnd, SB_CTL, &low, &high);
  int next = m_scrollPos;
  if (HScrollStep(code, pos, m_scrollPos, high, m_cols, &next) == HSCROLL_NONE) return;
  if (next != m_scrollPos) {
    m_scrollPos = next;
    m_hBar->SetScrollPos(m_scrollPos);
  }
  m_first = m_scrollPos * m_rows + m_firstOffset;
  RECT area;
  GetClientRect(&area);
  area.bottom -= GetSystemMetrics(SM_CXHSCROLL);
  InvalidateRect(&area, TRUE);
  UpdateWindow();
  Default();
}

int CPlainScrollPanel::HitTest(int x, int y) {
  return m_columnMajor ? ColumnsHitTest(this, x, y) : CScrollPanel::HitTest(x, y);
}

void CPlainScrollPanel::GetCellRect(int position, RECT* rect) {
  if (m_columnMajor) ColumnsCellRect(this, position, rect);
  else CScrollPanel::GetCellRect(position, rect);
}

void CPlainScrollPanel::PaintCells(HDC dc) {
  if (!m_columnMajor) {
    CScrollPanel::PaintCells(dc);
    return;
  }
  const HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  const int w = m_cellW, h = m_cellH;
  for (int c = 0; c < m_cols; ++c) {
    for (int r = 0; r < m_rows; ++r) {
      RECT box = {c * w, r * h, (c + 1) * w, (r + 1) * h};
      const int p = m_rows * c + r;
      if (p + m_first >= m_count) {
        FillRect(dc, &box, face);
      } else if (m_pinned && p == 0) {
        UiKit* kit = UiKitCreate(g_resModule);
        UiKitDrawButton(kit, dc, &box, BUTTON_PANEL_PINNED_BITMAP, 0, 0, 17, 17, 0);
        UiKitDestroy(kit);
      } else {
        DrawCell(dc, p + m_first - m_firstOffset, ContentRect(box));
        DrawCellFrame(dc, box);
      }
    }
  }
  DeleteObject(face);
}

void CPlainScrollPanel::DrawCell(HDC dc, int index, RECT content) {
  if (auto* host = dynamic_cast<ButtonPanelHost*>(m_host)) host->DrawPanelCell(dc, index, &content);
}

void CPlainScrollPanel::OnItemHover() {
  if (m_host) m_host->SendMessage(SPN_NOTIFY, SPN_HOVER, m_hotItem);
}

void CPlainScrollPanel::ShowAround(int first, int selected) {
  const int o = m_firstOffset, d = m_rows * m_cols;
  if (selected < first - o || selected >= d + first - o) {
    m_selected = selected;
    if (d == o) return;
    const int k = first / (d - o);
    m_first = (d - o) * k;
    Invalidate(TRUE);
    if (m_columnMajor) {
      m_scrollPos = k * m_cols;
      m_hBar->SetScrollPos(m_scrollPos);
    } else {
      m_scrollPos = k * m_rows;
      m_vBar->SetScrollPos(m_scrollPos);
    }
    return;
  }
  if (!m_columnMajor) {
    SelectItem(selected);
    return;
  }
  if (selected < 0 || selected > m_count - 1) return;
  if (HDC dc = ::GetDC(m_hWnd)) {
    DrawSelection(dc, m_selected, FALSE);
    ::ReleaseDC(m_hWnd, dc);
  }
  m_selected = selected + o;
  if (m_rows == 1) return;
  const int e = ((d - o) / (m_rows - o)) * (m_rows - o);
  if (e == 0) return;
  const int g = std::max(0, e * ((m_selected - o) / e));
  m_first = g;
  if (g < 1) {
    m_first = m_scrollPos = 0;
    return;
  }
  const int l = (d + g - m_count) / (m_rows - o);
  if (l < 1) {
    m_scrollPos = m_cols * (m_selected / e);
  } else {
    m_first = g - l * (m_rows - o);
    m_scrollPos = m_cols * (m_selected / e) - l;
  }
  Invalidate(TRUE);
  m_hBar->SetScrollPos(m_scrollPos);
}
