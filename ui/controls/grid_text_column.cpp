/*
 * Stores a copy of each row's text beside the base's row flags, draws it in the cell, and measures
 * it in the grid's font for the preferred sizes. The row methods change `texts` first and then the
 * base; both must stay equally long, since HasRow checks an index against the flags alone.
 */
#include "ui/controls/grid_text_column.h"

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/paint.h"
#include "ui/controls/grid_wnd.h"

IMPLEMENT_DYNCREATE(CTextColumn, CGridColumn)

namespace {

// Runs `measure` with a context of the grid's font selected; 0 without a grid window.
template <class F>
int WithGridFont(CGridWnd* grid, F measure) {
  if (!grid || !grid->m_hWnd) return 0;
  const HDC dc = GetDC(grid->m_hWnd);
  // A grid without a font is measured in the stock GUI font. The old font goes back before the
  // context is released.
  const HGDIOBJ old =
      SelectObject(dc, grid->font ? HGDIOBJ(grid->font) : GetStockObject(DEFAULT_GUI_FONT));
  const int result = measure(dc);
  SelectObject(dc, old);
  ReleaseDC(grid->m_hWnd, dc);
  return result;
}

}  // namespace

int CTextColumn::AddRows(int count) {
  if (count < 0) return 0;
  texts.insert(texts.end(), size_t(count), std::string());
  return CGridColumn::AddRows(count);
}

int CTextColumn::InsertRow(int index) {
  if (!HasRow(index)) return 0;
  texts.insert(texts.begin() + index, std::string());
  return CGridColumn::InsertRow(index);
}

int CTextColumn::DeleteRow(int index) {
  if (!HasRow(index)) return 0;
  texts.erase(texts.begin() + index);
  return CGridColumn::DeleteRow(index);
}

int CTextColumn::DeleteAllRows() {
  texts.clear();
  return CGridColumn::DeleteAllRows();
}

void CTextColumn::Init(CGridWnd* owner, const GridColumnDesc* desc, int index) {
  // The base's Init reaches AddRows above, so `texts` has one string a row before the items are
  // copied.
  CGridColumn::Init(owner, desc, index);
  const auto* items = static_cast<const char* const*>(desc->items);
  if (!items) return;
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = items[i] ? items[i] : "";
}

void CTextColumn::DrawCell(HDC dc, int row, int x, int y) {
  if (!HasRow(row)) return;
  RECT r;
  TextRect(x, y, &r);
  UINT align = DT_LEFT;
  if (flags & TCF_RIGHT) {
    align = DT_RIGHT;
    r.right -= 1;
  } else if (flags & TCF_CENTRE) {
    align = DT_CENTER;
  }
  DrawTextA(dc, texts[size_t(row)].c_str(), -1, &r, align | DT_SINGLELINE | DT_NOPREFIX);
}

int CTextColumn::PreferredRowHeight() {
  return WithGridFont(grid, [](HDC dc) {
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    // A font height of 16 gives 16 + 8 - 1 = 23.
    return int(tm.tmHeight + tm.tmHeight / 2 - 1);
  });
}

int CTextColumn::PreferredWidth() {
  const int widest = WithGridFont(grid, [this](HDC dc) {
    int most = 0;
    for (const std::string& text : texts) {
      SIZE size = {};
      GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
      most = std::max<int>(most, size.cx);
    }
    return most;
  });
  // A widest text of 60 with margins of 2 gives 66. No window, no rows or only empty texts measure
  // 0 and give the minimum.
  return widest ? widest + 3 * marginX : minWidth;
}

int CTextColumn::SetItem(int row, const void* item) {
  if (!item || !HasRow(row)) return 0;
  texts[size_t(row)] = static_cast<const char*>(item);
  return 1;
}

// Points into the column's own string: a new text for the row, or rows added or deleted, can make
// it stale.
const char* CTextColumn::GetText(int row) const {
  return HasRow(row) ? texts[size_t(row)].c_str() : nullptr;
}
