/*
 * Keeps one state byte a row in `checked`, draws it as a box and flips it when an edit begins. The
 * row methods change `checked` and then call the base: HasRow measures the base's flag vector, so
 * the two must stay equally long. BeginEdit ends in the base, which finds no editor and answers 1.
 */
#include "ui/controls/grid_check_column.h"

#include "platform/user/frame_draw.h"
#include "ui/controls/grid_wnd.h"

IMPLEMENT_DYNCREATE(CCheckColumn, CGridColumn)

int CCheckColumn::AddRows(int count) {
  if (count < 0) return 0;
  checked.insert(checked.end(), size_t(count), 0);
  return CGridColumn::AddRows(count);
}

int CCheckColumn::InsertRow(int index) {
  if (!HasRow(index)) return 0;
  checked.insert(checked.begin() + index, 0);
  return CGridColumn::InsertRow(index);
}

int CCheckColumn::DeleteRow(int index) {
  if (!HasRow(index)) return 0;
  checked.erase(checked.begin() + index);
  return CGridColumn::DeleteRow(index);
}

int CCheckColumn::DeleteAllRows() {
  checked.clear();
  return CGridColumn::DeleteAllRows();
}

void CCheckColumn::Init(CGridWnd* owner, const GridColumnDesc* desc, int index) {
  // The base refills the rows through the virtual AddRows, so `checked` has its new size when the
  // loop below runs. Null items leave the rows unchecked.
  CGridColumn::Init(owner, desc, index);
  const auto* items = static_cast<const int32_t*>(desc->items);
  if (!items) return;
  for (size_t i = 0; i < checked.size(); ++i) checked[i] = items[i] != 0;
}

int CCheckColumn::BeginEdit(int row, int x, int y) {
  if (!HasRow(row)) return 1;
  // Flipped before the notification, so a parent that asks for the row's state gets the new one.
  checked[size_t(row)] = !checked[size_t(row)];
  if (grid) {
    grid->InvalidateCell(editRecord.column, row, FALSE);
    grid->Notify(GN_CELLCHANGED, editRecord.column, row, nullptr);
  }
  // The grid still hears the edit begin and end, with no editor.
  return CGridColumn::BeginEdit(row, x, y);
}

void CCheckColumn::DrawCell(HDC dc, int row, int x, int y) {
  if (!HasRow(row)) return;
  RECT cell;
  CellRect(x, y, &cell);
  // A cell 50 wide and 15 high at (0, 0) puts the box's corner at (19, 2).
  const int left = (cell.left + cell.right - BOX) / 2, top = (cell.top + cell.bottom - BOX) / 2;
  RECT box = {left, top, left + BOX, top + BOX};
  const bool disabled = (GetRowFlags(row) & GRF_DISABLED) != 0;
  DrawFrameControl(dc, &box, DFC_BUTTON,
                   DFCS_BUTTONCHECK | (checked[size_t(row)] ? DFCS_CHECKED : 0) |
                       (disabled ? DFCS_INACTIVE : 0));
}

int CCheckColumn::SetItem(int row, const void* item) {
  if (!item || !HasRow(row)) return 0;
  checked[size_t(row)] = *static_cast<const int32_t*>(item) != 0;
  return 1;
}

bool CCheckColumn::IsChecked(int row) const { return HasRow(row) && checked[size_t(row)]; }
