// The item list's row layout and drawing.
#include <algorithm>
#include <cstring>

#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "ui/controls/item_list.h"

namespace {

// Lays out and paints one row from left to right: cell columns, name, optional swatch. CellWidth,
// SwatchWidthInUse and NameEnd hold the geometry, which the mouse code and the rename editor use
// as well, so a change here moves hit areas and editor too. DrawRow answers a draw request, calls
// DrawCells unless redrawing is off, then paints the rest opaquely. DrawMark stands apart and
// inverts pixels directly on the window during a drag.
constexpr COLORREF CELL_BACK_KEY = RGB(128, 0, 128);

void Fill(HDC dc, const RECT& r, int sysColour) { FillRect(dc, &r, GetSysColorBrush(sysColour)); }

}  // namespace

// The separator pixel is counted for a column even when its own separator flag is off: three
// columns of 15 take 48 with ILS_SEPARATORS, 45 without.
int CItemList::CellWidth() const {
  int width = 0;
  for (const ItemListColumn& c : columns) width += c.width + ((options & ILS_SEPARATORS) ? 1 : 0);
  return width;
}

// The name gives way first, then the swatch. With cells 45 and swatch 15, a client width of 100
// leaves the swatch at 15; at 60 the room is -4, so the swatch shrinks to 11 and the name has no
// width; much narrower, it stops at 0.
int CItemList::SwatchWidthInUse(int clientWidth) const {
  const int room = clientWidth - CellWidth() - swatchWidth - 4;
  return room >= 0 ? swatchWidth : std::max(0, swatchWidth + room);
}

int CItemList::NameEnd(int clientWidth) const {
  if (!(options & ILS_SWATCH)) return clientWidth;
  return clientWidth - (SwatchWidthInUse(clientWidth) + 4);
}

void CItemList::DrawCells(HDC dc, int row, const RECT& r) {
  ItemListRow* data = Row(row);
  if (!data) return;
  RECT client;
  GetClientRect(&client);
  int x = 0;
  const HDC memory = CreateCompatibleDC(dc);
  for (size_t i = 0; i < columns.size(); ++i) {
    ItemListColumn& c = columns[i];
    HBITMAP owned = 0;
    if (c.bitmapId == 0) {
      // The parent hands over a bitmap for this row and cell value; without one the column stays
      // blank but keeps its width.
      Notify(ILN_GETROWBITMAP, row, c.key, data->cells[i].value, 0, nullptr, &owned);
      if (owned) GetObjectA(owned, sizeof c.bitmapInfo, &c.bitmapInfo);
    }
    if (c.bitmapId || owned) {
      // The bitmap holds two states one above the other, so a height of 30 gives a cell 15 high. A
      // value other than 0 takes the upper half.
      const int h = c.bitmapInfo.bmHeight / 2;
      const int y = r.top + (int)(r.bottom - r.top - h) / 2;
      // A narrower bitmap is centred in its column; a wider one is cut at the column's width so it
      // can't run into the next.
      const bool fits = c.width >= c.bitmapInfo.bmWidth;
      const int w = fits ? c.bitmapInfo.bmWidth : c.width;
      const int left = x + (fits ? (c.width - w) / 2 : 0);
      const int sourceY = data->cells[i].value ? 0 : h;
      if (owned) {
        const HGDIOBJ old = SelectObject(memory, owned);
        BitBlt(dc, left, y, w, h, memory, 0, sourceY, SRCCOPY);
        // GDI doesn't delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        SelectObject(memory, old);
        DeleteObject(owned);
      } else {
        UiKitBlit(kit, dc, left, y, w, h, c.bitmapId, c.sourceX, sourceY, CELL_BACK_KEY,
                  COLOR_WINDOW);
      }
    }
    x += c.width;
    if (options & ILS_SEPARATORS) {
      if (c.separator) {
        // The line spans the client height, not just the row, so it also runs through the empty
        // space below the last row.
        const RECT line = {x, client.top, x + 1, client.bottom};
        FillRect(dc, &line, (HBRUSH)GetStockObject(BLACK_BRUSH));
      }
      ++x;
    }
  }
  DeleteDC(memory);
}

void CItemList::DrawRow(const DRAWITEMSTRUCT* di) {
  const int row = (int)di->itemID;
  ItemListRow* data = Row(row);
  if (!data) return;
  const HDC dc = di->hDC;
  const RECT& r = di->rcItem;
  RECT client;
  GetClientRect(&client);
  const int right = client.right;
  // During a drag the list box goes on moving its selection with the mouse; the highlight is held
  // back so that only the insertion mark shows.
  const bool selected = (di->itemState & ODS_SELECTED) && !dragging;
  const bool renaming = m_edit.m_hWnd && m_edit.editRow == row;
  if (redrawCells) DrawCells(dc, row, r);
  const int cells = CellWidth();
  if (cells >= r.right) return;
  const int nameEnd = NameEnd(right);
  const bool lit = selected && !renaming;

  // The name, opaque over its area.
  const RECT name = {cells, r.top, std::max(cells, nameEnd), r.bottom};
  const COLORREF oldText = SetTextColor(dc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const COLORREF oldBack = SetBkColor(dc, GetSysColor(lit ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  ExtTextOutA(dc, cells + 5, r.top + (int)(r.bottom - r.top - tm.tmHeight) / 2,
              ETO_OPAQUE | ETO_CLIPPED, &name, data->name, (UINT)std::strlen(data->name), nullptr);

  // The swatch cell.
  if (options & ILS_SWATCH) {
    const bool apart = (options & ILS_SWATCHAPART) && !(options & ILS_FULLHIGHLIGHT);
    const bool swatchLit = lit && !apart;
    const RECT cell = {nameEnd, r.top, right, r.bottom};
    Fill(dc, cell, swatchLit ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    // Of the 4 pixels NameEnd reserves beside the swatch, 2 lie on each side, or 3 and 1 when
    // apart, which makes space for the edge line at nameEnd.
    const int inset = (options & ILS_SWATCHAPART) ? 3 : 2;
    const int width = SwatchWidthInUse(right);
    const int top = r.top + (int)(r.bottom - r.top - swatchHeight) / 2;
    const RECT box = {nameEnd + inset, top, nameEnd + inset + width, top + swatchHeight};
    if (width > 0) {
      Fill(dc, box, COLOR_WINDOW);
      const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
      MoveToEx(dc, box.left, box.top, nullptr);
      LineTo(dc, box.right, box.bottom);
      MoveToEx(dc, box.left, box.bottom - 1, nullptr);
      LineTo(dc, box.right, box.top - 1);
      SelectObject(dc, oldPen);
      FrameRect(dc, &box, GetSysColorBrush(swatchLit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    }
    if ((options & ILS_SWATCHAPART) && width == swatchWidth) {
      const RECT edge = {nameEnd, r.top, nameEnd + 1, r.bottom};
      Fill(dc, edge, COLOR_WINDOWTEXT);
    }
  }
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);

  // The focus frame of the selected row.
  if ((di->itemState & ODS_FOCUS) && selected && !m_edit.m_hWnd) {
    const bool apart = (options & ILS_SWATCHAPART) && !(options & ILS_FULLHIGHLIGHT);
    const RECT focus = {cells, r.top, apart ? nameEnd : right, r.bottom};
    DrawFocusRect(dc, &focus);
  }
}

void CItemList::DrawMark(int row, bool atTop) {
  RECT r;
  if (CWnd::SendMessage(LB_GETITEMRECT, (WPARAM)row, (LPARAM)&r) == LB_ERR) return;
  RECT client;
  GetClientRect(&client);
  const int y = atTop ? r.top : r.bottom - 1;
  if (y < client.top || y >= client.bottom) return;
  const HDC dc = ::GetDC(m_hWnd);
  // Dotted and inverted: drawn again, the mark is gone.
  for (int x = client.left; x < client.right; x += 2) {
    const RECT dot = {x, y, x + 1, y + 1};
    InvertRect(dc, &dot);
  }
  ::ReleaseDC(m_hWnd, dc);
}
