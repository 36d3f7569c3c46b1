// The grid window: columns, rows, header, geometry, layout, widths, painting and the calls of
// its owner. Its input is in grid_wnd_input.cpp.
#include "ui/controls/grid_wnd.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "foundation/res_string.h"
#include "framework/wnd/wm_entries.h"
#include "platform/comctl/header.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"

// Keeps a table of columns in step with an optional header control, a scroll bar and the size its
// owner gave it. A window enters through SubclassItem or OnCreate, which make the header; columns
// and rows added later run Relayout, which settles the shared row height, the page and topRow.
// Drawing, hit testing and invalidation work out positions from CellArea, the column widths and
// topRow, so a change to any of these needs a repaint. Notify carries events to the parent, and
// the columns live until PostNcDestroy, or the destructor when no window came.
static_assert(offsetof(GridNotify, window) == offsetof(NMHDR, hwndFrom) &&
              offsetof(GridNotify, id) == offsetof(NMHDR, idFrom) &&
              offsetof(GridNotify, code) == offsetof(NMHDR, code));

IMPLEMENT_DYNAMIC(CGridWnd, CWnd)

namespace {

constexpr DWORD HEADER_STYLE = 0x50010000;  // child, visible, tab stop

int HeightOf(const RECT& r) { return r.bottom - r.top; }

HGDIOBJ FontObject(HFONT font) { return font ? HGDIOBJ(font) : GetStockObject(DEFAULT_GUI_FONT); }

}  // namespace

CGridWnd::~CGridWnd() {
  // A grid whose window never came still owns its columns.
  for (auto it = columns.rbegin(); it != columns.rend(); ++it) (*it)->Destroy();
  columns.clear();
}

BOOL CGridWnd::SubclassItem(UINT id, CWnd* dialog) {
  if (!dialog || !SubclassDlgItem(id, dialog)) return FALSE;
  // A control that already exists had its WM_CREATE before the grid took it over, so OnCreate does
  // not run for it and the header has to be made here.
  CreateHeader();
  return TRUE;
}

int CGridWnd::OnCreate(LPCREATESTRUCTA) {
  if (Default() == -1) return -1;
  CreateHeader();
  return 0;
}

void CGridWnd::CreateHeader() {
  if (headerCreated) return;
  headerCreated = 1;
  const HWND parent = ::GetParent(m_hWnd);
  font = parent ? HFONT(::SendMessageA(parent, WM_GETFONT, 0, 0)) : 0;
  ::GetClientRect(m_hWnd, &clientRect);
  ::GetWindowRect(m_hWnd, &windowRect);
  headerRect = RECT{0, 0, 0, 0};
  const DWORD style = GetStyle();
  if (!(style & GS_HEADER)) return;
  const HDC dc = ::GetDC(m_hWnd);
  const HGDIOBJ old = SelectObject(dc, FontObject(font));
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  const int h = tm.tmHeight + 4;
  headerRect = clientRect;
  if (style & GS_HEADERBOTTOM) headerRect.top = headerRect.bottom - h;
  else headerRect.bottom = headerRect.top + h;
  const DWORD headerStyle = HEADER_STYLE | ((style & GS_HEADERBUTTONS) ? HDS_BUTTONS : 0);
  if (!HeaderRegisterClass() ||
      !header.CreateEx(0, WC_HEADERA, "", headerStyle, headerRect, this, GRID_HEADER_ID)) {
    // Without its control the grid carries on as one without a header. The style bit has to go
    // because CellArea, Relayout and SetColumnTitle test it before they count on a header.
    ModifyStyle(GS_HEADER, 0);
    headerRect = RECT{0, 0, 0, 0};
    return;
  }
  header.SendMessage(WM_SETFONT, WPARAM(font), FALSE);
}

int CGridWnd::AddColumn(const GridColumnDesc& desc) {
  CGridColumn* column = desc.create ? desc.create() : nullptr;
  if (!column) return 0;
  // The index taken before the push is the column's place in the list and also its header item.
  // SyncHeader and the header's notifications rely on the two numberings being the same.
  const int index = int(columns.size());
  column->Init(this, &desc, index);
  columns.push_back(column);
  column->CreateEditor();
  column->SetRowHeight(column->PreferredRowHeight());
  for (CGridColumn* c : columns) c->OnCurrentCell(currentColumn, currentRow);
  if ((GetStyle() & GS_HEADER) && header.m_hWnd) {
    const char* title = desc.title;
    if (!title && desc.titleId) title = ResLoadString(desc.titleId);
    HDITEMA item = {HDI_WIDTH | HDI_TEXT | HDI_FORMAT, column->Width(),
                    const_cast<LPSTR>(title ? title : ""), 0, HDF_CENTER, 0};
    header.SendMessage(HDM_INSERTITEMA, WPARAM(index), LPARAM(&item));
  }
  Relayout();
  return 1;
}

int CGridWnd::AddColumns(int count, const GridColumnDesc* descs) {
  int added = 0;
  while (added < count && AddColumn(descs[added])) ++added;
  return added;
}

int CGridWnd::AddRows(int count) {
  bool empty = false, all = true;
  for (CGridColumn* c : columns) {
    empty = empty || c->RowCount() == 0;
    // The call stands on the left of && so that it runs for every column, even after one has
    // failed. The other way round, later columns would miss the rows.
    all = c->AddRows(count) && all;
  }
  if (empty)
    for (CGridColumn* c : columns) c->OnCurrentCell(currentColumn, currentRow);
  Relayout();
  // Comes after Relayout, since a scroll bar appearing there narrows the client area that the
  // widths are fitted to.
  if (GetStyle() & GS_FITWIDTHS) DistributeWidths(GRID_FIT);
  return all && !columns.empty();
}

CGridColumn* CGridWnd::GetColumn(int index) const {
  return index >= 0 && size_t(index) < columns.size() ? columns[size_t(index)] : nullptr;
}

CWnd* CGridWnd::GetColumnEditor(int index) const {
  CGridColumn* c = GetColumn(index);
  return c ? c->GetEditor() : nullptr;
}

double CGridWnd::GetCellValue(int column, int row) const {
  CGridColumn* c = GetColumn(column);
  return c ? c->GetCellValue(row) : 0;
}

int CGridWnd::RowCount(int column) const {
  CGridColumn* c = GetColumn(column);
  return c ? c->RowCount() : 0;
}

int CGridWnd::MaxRowCount() const {
  int most = 0;
  for (CGridColumn* c : columns) most = std::max(most, c->RowCount());
  return most;
}

int CGridWnd::SetCellValue(int column, int row, const void* item) {
  CGridColumn* c = GetColumn(column);
  if (!c) return 0;
  // The editor goes before the item is replaced, so whatever its closing may still write to the
  // cell comes before the new item and not over it.
  if (column == currentColumn && row == currentRow) c->HideEditor();
  if (!c->SetItem(row, item)) return 0;
  InvalidateCell(column, row, TRUE);
  return 1;
}

int CGridWnd::SetColumnTitle(int column, LPCSTR text) {
  if (!GetColumn(column) || !(GetStyle() & GS_HEADER) || !header.m_hWnd) return 0;
  HDITEMA item = {HDI_TEXT, 0, const_cast<LPSTR>(text ? text : ""), 0, 0, 0};
  header.SendMessage(HDM_SETITEMA, WPARAM(column), LPARAM(&item));
  return 1;
}

void CGridWnd::SetColumnMinWidth(int column, int width) {
  CGridColumn* c = GetColumn(column);
  if (!c) return;
  c->SetMinWidth(width);
  if (c->Width() < c->MinWidth()) {
    c->SetWidth(c->MinWidth());
    SyncHeader();
  }
  InvalidateAll(TRUE);
}

int CGridWnd::AutoSizeColumn(int column, bool includeTitle) {
  CGridColumn* c = GetColumn(column);
  if (!c) return 0;
  int width = c->PreferredWidth();
  if (includeTitle && header.m_hWnd) {
    char title[256] = {};
    HDITEMA item = {HDI_TEXT, 0, title, int(sizeof title), 0, 0};
    header.SendMessage(HDM_GETITEMA, WPARAM(column), LPARAM(&item));
    const HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ old = SelectObject(dc, FontObject(font));
    SIZE size = {};
    GetTextExtentPoint32A(dc, title, int(std::char_traits<char>::length(title)), &size);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    // The title gets one average and one widest character as margin: 40 pixels of text with 6 and
    // 14 give 60, which then beats a cell width of 48.
    width = std::max<int>(width, size.cx + tm.tmAveCharWidth + tm.tmMaxCharWidth);
  }
  c->SetMinWidth(width);
  if (width > c->Width()) c->SetWidth(width);
  SyncHeader();
  return width;
}

void CGridWnd::DistributeWidths(int mode) {
  if (columns.empty()) return;
  const RECT area = CellArea();
  const int w = area.right - area.left;
  int sum = 0, minimum = 0;
  for (CGridColumn* c : columns) {
    sum += c->Width();
    minimum += c->MinWidth();
  }
  const int n = int(columns.size());
  // GRID_FIT works from the right. In an area of 300, widths of 100, 100 and 150 with minimums of
  // 80, 80 and 120 are 50 over: the last gives 30, the middle one 20, and the first keeps its 100.
  // With room to spare the last column takes it all. Once all are at their minimum, any excess
  // stays outside the area.
  if (mode == GRID_FIT) {
    if (sum <= w) {
      columns.back()->SetWidth(columns.back()->Width() + w - sum);
    } else {
      int over = sum - w;
      for (int i = n - 1; i >= 0 && over > 0; --i) {
        CGridColumn* c = columns[size_t(i)];
        const int give = std::min(over, c->Width() - c->MinWidth());
        if (give <= 0) continue;
        c->SetWidth(c->Width() - give);
        over -= give;
      }
    }
  } else if (mode == GRID_MINIMUM) {
    for (CGridColumn* c : columns) c->SetWidth(c->MinWidth());
  } else {
    const int free = w - minimum;
    int given = 0;
    for (int i = 0; i < n; ++i) {
      CGridColumn* c = columns[size_t(i)];
      // The last column takes what the integer division leaves over, so the shares add up exactly:
      // 100 over three columns becomes 33, 33 and 34.
      const int share = i == n - 1 ? free - given : free / n;
      c->SetWidth(c->MinWidth() + share);
      given += share;
    }
  }
  InvalidateAll(FALSE);
  SyncHeader();
}

void CGridWnd::SyncHeader() {
  if (!header.m_hWnd) return;
  bool changed = false;
  for (size_t i = 0; i < columns.size(); ++i) {
    HDITEMA item = {HDI_WIDTH, 0, nullptr, 0, 0, 0};
    header.SendMessage(HDM_GETITEMA, WPARAM(i), LPARAM(&item));
    if (item.cxy == columns[i]->Width()) continue;
    item.cxy = columns[i]->Width();
    header.SendMessage(HDM_SETITEMA, WPARAM(i), LPARAM(&item));
    changed = true;
  }
  if (changed) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CGridWnd::OnHeaderTracked(int item, int width) {
  CGridColumn* c = GetColumn(item);
  if (!c) return;
  c->SetWidth(width);
  SyncHeader();
  EndEdit(true);
  SetFocus();
  if (GetStyle() & GS_FITWIDTHS) DistributeWidths(GRID_FIT);
  InvalidateAll(FALSE);
}

// Geometry.

RECT CGridWnd::CellArea() const {
  RECT r = {0, 0, 0, 0};
  if (!m_hWnd) return r;
  ::GetClientRect(m_hWnd, &r);
  if (GetStyle() & GS_HEADER) {
    const int h = HeightOf(headerRect);
    if (GetStyle() & GS_HEADERBOTTOM) r.bottom -= h;
    else r.top += h;
  }
  return r;
}

int CGridWnd::GridRowHeight() const { return columns.empty() ? 15 : columns[0]->RowHeight(); }

int CGridWnd::RowsThatFit() const { return HeightOf(CellArea()) / std::max(1, GridRowHeight()); }

BOOL CGridWnd::GetCellRect(int column, int row, RECT* out) const {
  CGridColumn* c = GetColumn(column);
  if (!c) return FALSE;
  const RECT area = CellArea();
  int x = area.left;
  for (int i = 0; i < column; ++i) x += columns[size_t(i)]->Width();
  // Rows above topRow come out above the area: with the area starting at 17, rows of 15 and topRow
  // 5, row 3 starts at -13. The row is not checked here, so the invalidating methods clip the
  // result to the area.
  c->CellRect(x, area.top + (row - topRow) * GridRowHeight(), out);
  return TRUE;
}

// A hit needs a column under the point, but the row comes from the height alone and can lie past
// the column's last row. With the area starting at 17, rows of 15 and topRow 4, a click at y 50
// gives 33 / 15 = 2, so row 6. On false the outputs stay untouched.
bool CGridWnd::HitTest(POINT p, int* column, int* row) const {
  const RECT area = CellArea();
  if (p.y < area.top || p.y >= area.bottom) return false;
  int x = area.left;
  for (size_t i = 0; i < columns.size(); ++i) {
    const int w = columns[i]->Width();
    if (p.x >= x && p.x < x + w) {
      *column = int(i);
      *row = (p.y - area.top) / std::max(1, GridRowHeight()) + topRow;
      return true;
    }
    x += w;
  }
  return false;
}

bool CGridWnd::IsSelectable(int column, int row) const {
  CGridColumn* c = GetColumn(column);
  return c && c->IsRowSelectable(row);
}

// Works from the client and window rectangles noted when the size last came from outside, not from
// the size it sets itself. A client height of 200 with a 17 pixel header and rows of 15 has room
// for 12 rows and is cut to 197. The next pass starts from 200 again, so the grid does not shrink
// step by step.
void CGridWnd::Relayout() {
  if (!m_hWnd || inLayout) return;
  // SetWindowPos below sends WM_SIZE before it returns. With the flag set, OnSize neither records
  // the trimmed size nor starts a second layout.
  inLayout = 1;
  needsLayout = 0;
  // One row height for all columns.
  int h = 0;
  for (CGridColumn* c : columns) h = std::max(h, c->RowHeight());
  if (h <= 0) h = 2;
  for (CGridColumn* c : columns) c->SetRowHeight(h);
  // The rows that fit the area noted with the header, and the bar over all rows.
  const int headerH = (GetStyle() & GS_HEADER) ? HeightOf(headerRect) : 0;
  const int page = std::max(0, (HeightOf(clientRect) - headerH) / h);
  const int rows = MaxRowCount();
  // Keeps the last page full: with 30 rows and a page of 12, topRow ends at 18. The bar agrees,
  // since Windows stops the thumb at the range's end less page plus one, 29 - 12 + 1 = 18.
  topRow = std::clamp(topRow, 0, std::max(0, rows - page));
  SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, rows - 1),
                   UINT(page), topRow, 0};
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
  // Exactly the header and the rows.
  const int height = HeightOf(windowRect) - HeightOf(clientRect) + headerH + page * h;
  ::SetWindowPos(m_hWnd, 0, 0, 0, windowRect.right - windowRect.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  bool headerMoved = false;
  if ((GetStyle() & GS_HEADER) && header.m_hWnd) {
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    RECT r = client;
    if (GetStyle() & GS_HEADERBOTTOM) r.top = page * h;
    r.bottom = r.top + headerH;
    headerMoved = !::EqualRect(&r, &headerRect);
    headerRect = r;
    ::MoveWindow(header.m_hWnd, r.left, r.top, r.right - r.left, headerH, TRUE);
  }
  // A moved header uncovers ground outside the cell area, so the whole window is repainted;
  // otherwise the cells are enough.
  if (headerMoved) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  else InvalidateAll(FALSE);
  inLayout = 0;
}

void CGridWnd::OnSize(UINT, int, int) {
  if (inLayout) return;
  // Sized from outside: the new size is the one to fit.
  ::GetClientRect(m_hWnd, &clientRect);
  ::GetWindowRect(m_hWnd, &windowRect);
  Relayout();
}

void CGridWnd::OnShowWindow(BOOL show, UINT) {
  Default();
  if (show && needsLayout) Relayout();
}

// Repainting.

void CGridWnd::InvalidateCell(int column, int row, BOOL erase) {
  RECT r, area = CellArea();
  if (!m_hWnd || !GetCellRect(column, row, &r) || !::IntersectRect(&r, &r, &area)) return;
  ::InvalidateRect(m_hWnd, &r, erase);
}

void CGridWnd::InvalidateRow(int row, BOOL erase) {
  RECT area = CellArea(), r = area;
  if (!m_hWnd) return;
  r.top = area.top + (row - topRow) * GridRowHeight();
  r.bottom = r.top + GridRowHeight();
  if (::IntersectRect(&r, &r, &area)) ::InvalidateRect(m_hWnd, &r, erase);
}

void CGridWnd::InvalidateColumn(int column, BOOL erase) {
  RECT r, area = CellArea();
  if (!m_hWnd || !GetCellRect(column, topRow, &r)) return;
  r.top = area.top;
  r.bottom = area.bottom;
  if (::IntersectRect(&r, &r, &area)) ::InvalidateRect(m_hWnd, &r, erase);
}

void CGridWnd::InvalidateAll(BOOL erase) {
  if (!m_hWnd) return;
  const RECT area = CellArea();
  ::InvalidateRect(m_hWnd, &area, erase);
}

// Leaves at most one row marked: the flag is set on the given row in each column and taken from
// the others. A row outside the list, such as -1, clears the mark everywhere. Rows whose flags
// stay the same are neither written nor repainted.
void CGridWnd::MarkRow(int row) {
  for (size_t i = 0; i < columns.size(); ++i) {
    CGridColumn* c = columns[i];
    for (int r = 0; r < c->RowCount(); ++r) {
      const uint16_t was = c->GetRowFlags(r);
      const uint16_t now = r == row ? uint16_t(was | GRF_MARKED) : uint16_t(was & ~GRF_MARKED);
      if (now == was) continue;
      c->SetRowFlags(r, now);
      InvalidateCell(int(i), r, FALSE);
    }
  }
}

// Paint fills the cell area itself, so the erase is reported as done. Letting Windows erase first
// would show as flicker.
BOOL CGridWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CGridWnd::OnPaint() {
  PAINTSTRUCT ps;
  const HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  // Drawn off screen and copied, or straight into the window when no bitmap can be had.
  const HDC memory = CreateCompatibleDC(dc);
  // Made from the window's DC, because a new memory DC holds a monochrome bitmap and would give a
  // black and white one. It has the client's full size so that Paint can use the same coordinates
  // either way.
  const HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, client.right, client.bottom) : 0;
  if (bitmap) {
    const HGDIOBJ old = SelectObject(memory, bitmap);
    Paint(memory, ps.rcPaint);
    BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
           ps.rcPaint.bottom - ps.rcPaint.top, memory, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
  } else {
    Paint(dc, ps.rcPaint);
  }
  if (memory) DeleteDC(memory);
  ::EndPaint(m_hWnd, &ps);
}

void CGridWnd::Paint(HDC dc, const RECT& update) {
  const RECT area = CellArea();
  const bool enabled = ::IsWindowEnabled(m_hWnd);
  const DWORD style = GetStyle();
  FillRect(dc, &area, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  const HGDIOBJ oldFont = SelectObject(dc, FontObject(font));
  SetBkMode(dc, TRANSPARENT);
  const COLORREF text = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  const HPEN linePen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
  const bool focused = ::GetFocus() == m_hWnd;
  const int h = GridRowHeight();
  int x = area.left;
  for (size_t i = 0; i < columns.size(); ++i) {
    CGridColumn* c = columns[i];
    for (int row = topRow; row < c->RowCount(); ++row) {
      const int y = area.top + (row - topRow) * h;
      if (y >= area.bottom) break;
      RECT cell, meet;
      c->CellRect(x, y, &cell);
      if (!::IntersectRect(&meet, &cell, &update)) continue;
      if (c->IsRowShown(row)) {
        const uint16_t rf = c->GetRowFlags(row);
        SetTextColor(dc, text);
        // Disabled wins over highlighted and marked. In a disabled window neither fill applies,
        // and the grey area and grey text set above stay.
        if (enabled && (rf & GRF_DISABLED)) {
          FillRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
        } else if (enabled && (rf & (GRF_HIGHLIGHT | GRF_MARKED))) {
          FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
          SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        c->DrawCell(dc, row, x, y);
        if (focused && showFocus && int(i) == currentColumn && row == currentRow) {
          // The focus frame stops one pixel short at the right and bottom, where the grid lines
          // run, and is drawn in further to keep off the row frame.
          RECT frame = cell;
          frame.right -= 1;
          frame.bottom -= 1;
          if (style & GS_ROWFRAME) {
            if (i == 0) frame.left += 1;
            frame.top += 1;
            if (style & GS_HLINES) frame.bottom -= 1;
          }
          c->DrawFocus(dc, frame);
        }
      }
      const HGDIOBJ oldPen = SelectObject(dc, linePen);
      if (style & GS_HLINES) {
        // The line takes the cell's last pixel row. LineTo leaves out its end point, so nothing is
        // drawn at cell.right, where the next column begins.
        MoveToEx(dc, cell.left, cell.bottom - 1, nullptr);
        LineTo(dc, cell.right, cell.bottom - 1);
      }
      if ((style & GS_VLINES) && !(c->GetFlags2() & GCF_NOVLINE)) {
        MoveToEx(dc, cell.right - 1, cell.top, nullptr);
        LineTo(dc, cell.right - 1, cell.bottom);
      }
      SelectObject(dc, oldPen);
    }
    x += c->Width();
  }
  if ((style & GS_ROWFRAME) && enabled && !columns.empty()) {
    const HPEN framePen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_HIGHLIGHT));
    const HGDIOBJ oldPen = SelectObject(dc, framePen);
    // Rectangle fills with the current brush, so without a hollow one it would wipe out the cells
    // just drawn.
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    const int y = area.top + (currentRow - topRow) * h;
    Rectangle(dc, area.left, y, x, y + h - ((style & GS_HLINES) ? 1 : 0));
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(framePen);
  }
  DeleteObject(linePen);
  SelectObject(dc, oldFont);
}

LRESULT CGridWnd::OnGetFont(WPARAM, LPARAM) { return LRESULT(font); }

// The record lives on the stack and SendMessage returns only when the parent is done, so the
// parent must not keep its address. The wParam joins code and id: code 1030 from control 5 gives
// 0x04060005. Without a parent the result is 0.
LRESULT CGridWnd::Notify(int code, int column, int row, void* pointer) {
  const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : 0;
  if (!parent) return 0;
  const UINT id = UINT(::GetDlgCtrlID(m_hWnd));
  GridNotify n = {m_hWnd, id, UINT(code), column, row, pointer};
  return ::SendMessageA(parent, WM_NOTIFY, WPARAM((UINT(code) << 16) | (id & 0xFFFF)), LPARAM(&n));
}

BOOL CGridWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  GridChildCommand command = {HWND(lParam), LOWORD(wParam), HIWORD(wParam)};
  if (Notify(GN_CHILDCOMMAND, currentColumn, currentRow, &command)) return TRUE;
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CGridWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // Notices from the header end here: clicks reach the parent under the grid's own codes, the end
  // of a width drag goes to OnHeaderTracked, and others are dropped.
  if (hdr && header.m_hWnd && hdr->hwndFrom == header.m_hWnd) {
    const auto* note = reinterpret_cast<const NMHEADERA*>(lParam);
    if (hdr->code == HDN_ITEMCLICKA)
      Notify(GN_HEADERCLICK, note->iItem, 0, const_cast<NMHEADERA*>(note));
    else if (hdr->code == NM_RCLICK)
      Notify(GN_HEADERRCLICK, note->iItem, 0, const_cast<NMHEADERA*>(note));
    else if (hdr->code == HDN_ENDTRACKA && note->pitem)
      OnHeaderTracked(note->iItem, note->pitem->cxy);
    *result = 0;
    return TRUE;
  }
  Notify(GN_CHILDNOTIFY, currentColumn, currentRow, reinterpret_cast<void*>(lParam));
  return CWnd::OnNotify(wParam, lParam, result);
}

void CGridWnd::OnDestroy() {
  // The editors go while the grid window still exists. The columns themselves stay until
  // PostNcDestroy, so messages in between still find them.
  for (CGridColumn* c : columns) c->DestroyEditor();
  Default();
}

void CGridWnd::PostNcDestroy() {
  for (auto it = columns.rbegin(); it != columns.rend(); ++it) (*it)->Destroy();
  columns.clear();
  // Lets CreateHeader run again if the object is given another window.
  headerCreated = 0;
  CWnd::PostNcDestroy();
}
