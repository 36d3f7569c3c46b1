/*
 * Implements two grid columns that keep extra data for each row beside what their base class
 * holds. The colour column stores a swatch per row and paints it; the value column adds an allowed
 * range to each value and hands it to the edit field when editing starts. The extra vectors are
 * indexed by row, so adding, inserting and deleting must change them together with the base's
 * rows.
 */
#include "effects/grid_columns.h"

#include <algorithm>

#include "color/cms_context.h"
#include "color/cms_convert.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/frame_draw.h"
#include "ui/controls/value_field.h"

IMPLEMENT_DYNCREATE(CColorGridColumn, CGridColumn)
IMPLEMENT_DYNCREATE(CValueGridColumn, CValueColumn)

namespace {

constexpr ValueRange NEW_RANGE = {1, 100, 1};
constexpr COLORREF WHITE = 0xFFFFFF;

// An index equal to the count is outside. The inserts test with this, so with 3 rows InsertRow(3)
// returns 0, and appending goes through AddRows.
bool Inside(int index, size_t count) { return index >= 0 && size_t(index) < count; }

}  // namespace

CColorGridColumn::CColorGridColumn() { width = 2 * marginX + 12; }

int CColorGridColumn::AddRows(int count) {
  // A negative count would turn into a huge size_t in the insert below.
  if (count < 0) return 0;
  items.insert(items.end(), size_t(count), ColorCellItem{});
  return CGridColumn::AddRows(count);
}

int CColorGridColumn::InsertRow(int index) {
  CGridColumn::InsertRow(index);
  if (!Inside(index, items.size())) return 0;
  items.insert(items.begin() + index, ColorCellItem{});
  return 1;
}

int CColorGridColumn::DeleteRow(int index) {
  CGridColumn::DeleteRow(index);
  if (!Inside(index, items.size())) return 0;
  items.erase(items.begin() + index);
  return 1;
}

int CColorGridColumn::DeleteAllRows() {
  items.clear();
  return CGridColumn::DeleteAllRows();
}

void CColorGridColumn::Init(CGridWnd* owner, const GridColumnDesc* desc, int index) {
  CGridColumn::Init(owner, desc, index);
  const auto* from = static_cast<const ColorCellItem*>(desc->items);
  // Copies as many entries as there are items after the base's Init, so the caller's array must
  // hold at least that many.
  if (from) std::copy(from, from + items.size(), items.begin());
}

int CColorGridColumn::RowCount() { return int(items.size()); }

const ColorCellItem* CColorGridColumn::GetItem(int index) {
  // The result points to one buffer that the next call overwrites; an index outside the rows
  // leaves its contents as they were.
  if (Inside(index, items.size())) m_item = items[size_t(index)];
  return &m_item;
}

int CColorGridColumn::SetItem(int index, const void* item) {
  if (!item || !Inside(index, items.size())) return 0;
  items[size_t(index)] = *static_cast<const ColorCellItem*>(item);
  return 1;
}

void CColorGridColumn::DrawCell(HDC dc, int row, int x, int y) {
  if (!Inside(row, items.size())) return;
  const ColorCellItem& item = items[size_t(row)];
  COLORREF background = WHITE;
  if (item.hasColour == 1) {
    ColorRec rgb = ClrPlain(CLR_RGB, 255, 255, 255, 0);
    CmsConvertColor(CmsCurrentContext(), &rgb, CLR_RGB, &item.cellColour);
    // The components are stored blue first, so red is comp[2].
    background = RGB(rgb.comp[2], rgb.comp[1], rgb.comp[0]);
  }
  RECT r;
  CellRect(x, y, &r);
  r.left += marginX;
  r.right -= marginX + 1;
  r.top += marginY;
  r.bottom -= marginY + 1;
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
  // One pixel in, the fill covers the inner line of the raised edge and leaves the outer one.
  r.left += 1;
  r.top += 1;
  r.right -= 1;
  r.bottom -= 1;
  const COLORREF previous = SetBkColor(dc, background);
  // With ETO_OPAQUE and no characters this fills the rectangle in the background colour, without a
  // brush to create and delete.
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
  SetBkColor(dc, previous);
  // A row without a colour is crossed out over its white fill.
  if (item.hasColour != 1) {
    const HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right, r.bottom);
    MoveToEx(dc, r.left, r.bottom, nullptr);
    LineTo(dc, r.right, r.top);
    SelectObject(dc, pen);
  }
}

int CValueGridColumn::AddRows(int count) {
  if (count < 0) return 0;
  ranges.insert(ranges.end(), size_t(count), NEW_RANGE);
  return CValueColumn::AddRows(count);
}

int CValueGridColumn::InsertRow(int index) {
  // Tested before either vector changes, so a refused index leaves values and ranges in step.
  if (!Inside(index, values.size())) return 0;
  ranges.insert(ranges.begin() + index, NEW_RANGE);
  return CValueColumn::InsertRow(index);
}

int CValueGridColumn::DeleteRow(int index) {
  if (!Inside(index, values.size())) return 0;
  ranges.erase(ranges.begin() + index);
  return CValueColumn::DeleteRow(index);
}

int CValueGridColumn::DeleteAllRows() {
  ranges.clear();
  return CValueColumn::DeleteAllRows();
}

void CValueGridColumn::Init(CGridWnd* owner, const GridColumnDesc* desc, int index) {
  const auto* rows = static_cast<const ValueGridItem*>(desc->items);
  const int32_t count = rows && desc->rowCount > 0 ? desc->rowCount : 0;
  std::vector<ValueItem> valueTable;
  std::vector<ValueRange> rangeTable;
  for (int32_t i = 0; i < count; ++i) {
    valueTable.push_back(rows[i].value);
    rangeTable.push_back(rows[i].range);
  }
  GridColumnDesc split = *desc;
  split.rowCount = count;
  // valueTable lives only until this function returns, so the pointer is good for the base's Init
  // alone.
  split.items = valueTable.data();
  CValueColumn::Init(owner, &split, index);
  // Assigned after the base's Init, so that these ranges replace any default ones added by AddRows
  // during it.
  ranges = rangeTable;
}

const ValueGridItem* CValueGridColumn::GetRow(int index) {
  const ValueItem* value = GetItem(index);
  if (!value || !Inside(index, ranges.size())) return nullptr;
  m_row = {*value, ranges[size_t(index)]};
  return &m_row;
}

int CValueGridColumn::SetRow(int index, const ValueGridItem* item) {
  if (!item || !Inside(index, values.size())) return 0;
  ranges[size_t(index)] = item->range;
  // The call names the base class because this class's own SetItem forwards to SetRow and would
  // recurse without end.
  return CValueColumn::SetItem(index, &item->value);
}

int CValueGridColumn::SetItem(int index, const void* item) {
  // The item must be a whole ValueGridItem with its range; what GetItem returns is only the
  // ValueItem part and cannot be passed back here.
  return SetRow(index, static_cast<const ValueGridItem*>(item));
}

int CValueGridColumn::BeginEdit(int row, int x, int y) {
  if (valueField && Inside(row, ranges.size())) {
    // In the unit the row's value is shown in.
    const ValueRange& range = ranges[size_t(row)];
    const int32_t unit = values[size_t(row)].unit;
    // The limits and the enabled state are set before the base starts the edit, since the one
    // field serves all rows and may still hold another row's range.
    valueField->SetMin(range.minValue, unit);
    valueField->SetMax(range.maxValue, unit);
    valueField->Enable(range.editable != 0);
  }
  return CValueColumn::BeginEdit(row, x, y);
}
