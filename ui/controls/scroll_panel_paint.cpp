// The scroll panel's geometry and painting: cell rectangles and hit tests, the cells, the
// frames of kinds 4 and 8, the selection and the focus rectangle.
#include <algorithm>
#include <cstdio>

#include "framework/wnd/gdi.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "ui/controls/scroll_panel.h"

namespace {

// Indices into m_pens, so their order must match the order in which that array is filled.
enum { PEN_SHADOW, PEN_TEXT, PEN_HIGHLIGHT, PEN_FACE };

// LineTo leaves out the end pixel, so an open path stops one pixel short of its last point. The
// list needs at least one point, as the first is read unchecked.
void Line(HDC dc, std::initializer_list<POINT> points) {
  auto p = points.begin();
  MoveToEx(dc, p->x, p->y, nullptr);
  for (++p; p != points.end(); ++p) LineTo(dc, p->x, p->y);
}

// The outline through the four corners, every corner pixel included.
void ClosedRect(HDC dc, int l, int t, int r, int b) {
  // Ending on the starting corner makes up for the missing end pixel, and each pixel is drawn
  // once, which the inverting ring in DrawSelection depends on.
  Line(dc, {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}});
}

}  // namespace

// Takes a visible slot, not an item index. A slot outside the grid or past the last item yields an
// empty rectangle. With 12 slots, 10 items and m_first 4, slots 0 to 5 have a cell.
void CScrollPanel::GetCellRect(int position, RECT* rect) {
  *rect = {0, 0, 0, 0};
  const int raw = (m_pinned && position == 0) ? 0 : position + m_first;
  if (position < 0 || position >= std::min(m_rows * m_cols, m_count - m_first) || raw >= m_count)
    return;
  const int col = position % m_cols, row = position / m_cols;
  // Cells are m_cellW wide but m_cellH - 1 high: at 20 by 20, column 1 of row 0 spans 21 to 41
  // across and 1 to 20 down.
  rect->left = col * m_cellW + 1;
  rect->right = rect->left - 1 + m_cellW + 1;
  rect->top = row * m_cellH + 1;
  rect->bottom = (row + 1) * m_cellH;
  if (m_rows == 1) {
    rect->left += m_marginLead;
    rect->right += m_marginLead;
  }
  if (m_cols == 1) {
    rect->top += m_marginLead;
    rect->bottom += m_marginLead;
  }
}

// Returns an item index, or -1. The running sum is a cell's far edge, which still belongs to that
// cell: with m_cellW 20 and no margin, x 20 gives column 0 and x 21 column 1. Points in the lead
// margin count as the first cell.
int CScrollPanel::HitTest(int x, int y) {
  int col = -1, sum = m_rows == 1 ? m_marginLead : 0;
  for (int c = 0; c < m_cols && col < 0; ++c)
    if ((sum += m_cellW) >= x) col = c;
  int row = -1;
  sum = m_cols == 1 ? m_marginLead : 0;
  for (int r = 0; r < m_rows && row < 0; ++r)
    if ((sum += m_cellH) >= y) row = r;
  if (col < 0 || row < 0) return -1;
  const int position = row * m_cols + col;
  const int raw = (m_pinned && position == 0) ? 0 : position + m_first;
  return raw < m_count ? raw : -1;
}

void CScrollPanel::RawCellRect(int raw, RECT* rect) {
  *rect = {0, 0, 0, 0};  // the columns geometry leaves it alone for a position past the count
  // An item scrolled off before the first visible one gives a negative slot and so an empty
  // rectangle; a pinned item 0 keeps slot 0.
  GetCellRect((m_pinned && raw == 0) ? 0 : raw - m_first, rect);
}

RECT CScrollPanel::ContentRect(const RECT& cell) const {
  RECT r = cell;
  // Keeps the content off the bevel that DrawCellFrame draws inside the cell.
  if (m_frameKind == 8) InflateRect(&r, -2, -2);
  return r;
}

void CScrollPanel::DrawCellFrame(HDC dc, const RECT& cell) {
  const int l = cell.left, t = cell.top, r = cell.right, b = cell.bottom;
  const HGDIOBJ old = SelectObject(dc, m_pens[PEN_FACE]);
  if (m_frameKind == 4) {
    // Neighbours share these lines: a cell's right is the next one's left, and its bottom is one
    // less than the next row's top.
    ClosedRect(dc, l, t - 1, r, b);
  } else if (m_frameKind == 8) {
    SelectObject(dc, m_pens[PEN_SHADOW]);
    Line(dc, {{l, b - 2}, {l, t}, {r - 2, t}});
    SelectObject(dc, m_pens[PEN_TEXT]);
    Line(dc, {{l + 1, b - 3}, {l + 1, t + 1}, {r - 3, t + 1}});
    SelectObject(dc, m_pens[PEN_FACE]);
    Line(dc, {{l + 1, b - 2}, {r - 3, b - 2}, {r - 3, t + 1}});
    SelectObject(dc, m_pens[PEN_HIGHLIGHT]);
    Line(dc, {{l, b - 1}, {r - 2, b - 1}, {r - 2, t - 1}});
    SelectObject(dc, m_pens[PEN_FACE]);
    ClosedRect(dc, l - 1, t - 1, r - 1, b);
  }
  SelectObject(dc, old);
}

void CScrollPanel::DrawSelection(HDC dc, int raw, BOOL on) {
  RECT cell;
  RawCellRect(raw, &cell);
  if (IsRectEmpty(&cell)) return;
  const HGDIOBJ oldPen = GetCurrentObject(dc, OBJ_PEN);
  if (m_frameKind == 4) {
    const int l = cell.left, t = cell.top - 1, r = cell.right, b = cell.bottom;
    const HPEN outer = on ? CreatePen(PS_SOLID, 1, RGB(0, 0, 0)) : 0;
    SelectObject(dc, on ? outer : m_pens[PEN_FACE]);
    ClosedRect(dc, l, t, r, b);
    const HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    SelectObject(dc, black);
    // With a black pen this mode inverts the pixels beneath, so drawing the ring again restores
    // them. Selecting and deselecting must alternate unless the cell is repainted in between.
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    ClosedRect(dc, l + 1, t + 1, r - 1, b - 1);
    SetROP2(dc, oldRop);
    SelectObject(dc, oldPen);
    DeleteObject(black);
    if (outer) DeleteObject(outer);
  } else if (m_frameKind == 8) {
    // The three rings lie over the frame's outer ring and its two bevel lines. Deselecting
    // therefore paints the outer ring in the face colour and has DrawCellFrame redraw the bevel.
    const int l = cell.left - 1, t = cell.top - 1, r = cell.right, b = cell.bottom + 1;
    if (on) {
      SelectObject(dc, m_pens[PEN_TEXT]);
      ClosedRect(dc, l, t, r - 1, b - 1);
      SelectObject(dc, m_pens[PEN_HIGHLIGHT]);
      ClosedRect(dc, l + 1, t + 1, r - 2, b - 2);
      SelectObject(dc, m_pens[PEN_TEXT]);
      ClosedRect(dc, l + 2, t + 2, r - 3, b - 3);
      SelectObject(dc, oldPen);
    } else {
      const HPEN face = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
      SelectObject(dc, face);
      ClosedRect(dc, l, t, r - 1, b - 1);
      SelectObject(dc, oldPen);
      DeleteObject(face);
      DrawCellFrame(dc, cell);
    }
  }
}

void CScrollPanel::PrepareDC(HDC dc) {
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SetStretchBltMode(dc, COLORONCOLOR);
}

void CScrollPanel::DrawPinnedCell(HDC, const RECT*) {}

// The callback takes precedence over the number style; with neither, the content stays unpainted.
void CScrollPanel::DrawCell(HDC dc, int index, RECT content) {
  if (m_drawCallback) {
    m_drawCallback(dc, &content, index, m_userData);
  } else if (m_style == SPS_NUMBERS) {
    Rectangle(dc, content.left, content.top, content.right, content.bottom);
    char text[16];
    std::snprintf(text, sizeof text, "%d", index);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text, -1, &content, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetBkMode(dc, oldMode);
  }
}

void CScrollPanel::PaintCells(HDC dc) {
  const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  // The null pen lets Rectangle in DrawCell fill without an outline; DrawCellFrame puts it back
  // after each cell.
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  RECT clip;
  GetClipBox(dc, &clip);
  for (int row = 0; row < m_rows; ++row) {
    for (int col = 0; col < m_cols; ++col) {
      RECT cell = {col * m_cellW + 1, row * m_cellH + 1, (col + 1) * m_cellW + 1,
                   (row + 1) * m_cellH};
      if (m_rows == 1) OffsetRect(&cell, m_marginLead, 0);
      if (m_cols == 1) OffsetRect(&cell, 0, m_marginLead);
      RECT meet;
      if (!IntersectRect(&meet, &cell, &clip)) continue;
      const int raw = col + m_cols * row + m_first;
      if (raw < m_count) {
        const RECT content = ContentRect(cell);
        if (m_pinned && raw == m_first) DrawPinnedCell(dc, &content);
        else DrawCell(dc, raw - m_firstOffset, content);
        DrawCellFrame(dc, cell);
      } else {
        FillRect(dc, &cell, face);
      }
    }
  }
  SelectObject(dc, oldPen);
}

void CScrollPanel::PaintDisabled(HDC dc) {
  const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  // Stops at the first slot without an item, filling its row from there on; later rows are left as
  // they are.
  for (int p = 0; p < m_rows * m_cols; ++p) {
    RECT cell;
    GetCellRect(p, &cell);
    if (IsRectEmpty(&cell)) {
      // The rest of the row after the last item.
      const int col = p % m_cols, row = p / m_cols;
      RECT rest = {col * m_cellW + 1, row * m_cellH + 1, m_cols * m_cellW + 1,
                   (row + 1) * m_cellH};
      FillRect(dc, &rest, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
      break;
    }
    const RECT content = ContentRect(cell);
    FillRect(dc, &content, face);
    DrawCellFrame(dc, cell);
  }
}

void CScrollPanel::OnPaint() {
  CPaintDC paint(this);
  const HDC dc = paint.m_hDC;
  if (m_selected == -1) m_selected = 0;
  PrepareDC(dc);
  if (IsWindowEnabled()) {
    PaintCells(dc);
    // Has to follow the cells, which would paint over it and whose fresh pixels the inverted ring
    // needs.
    DrawSelection(dc, m_selected, TRUE);
  } else {
    PaintDisabled(dc);
  }
}

// DrawFocusRect inverts, so the call on gaining the focus draws the mark and the one on losing it
// erases it, as long as both get the same rectangle.
void CScrollPanel::DrawFocus() {
  RECT cell;
  RawCellRect(m_selected, &cell);
  if (IsRectEmpty(&cell)) return;
  --cell.bottom;
  if (HDC dc = ::GetDC(m_hWnd)) {
    DrawFocusRect(dc, &cell);
    ::ReleaseDC(m_hWnd, dc);
  }
}

void CScrollPanel::OnSetFocus(CWnd*) {
  Default();
  DrawFocus();
  Relay(SPC_FOCUS_GAINED);
}

void CScrollPanel::OnKillFocus(CWnd*) {
  Default();
  DrawFocus();
  if (GetCapture() == m_hWnd) ReleaseCapture();
  Relay(SPC_FOCUS_LOST);
}
