#include "effects/grid_columns.h"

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

bool Inside(int index, size_t count) { return index >= 0 && size_t(index) < count; }

}  // namespace

CColorGridColumn::CColorGridColumn() { width = 2 * margin1 + 12; }

int CColorGridColumn::AddRows(int count) {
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

void CColorGridColumn::DeleteAllRows() {
  items.clear();
  CGridColumn::DeleteAllRows();
}

void CColorGridColumn::Init(const GridColumnDesc* desc) {
  CGridColumn::Init(desc);
  const auto* from = desc ? static_cast<const ColorCellItem*>(desc->items) : nullptr;
  if (from) items.assign(from, from + rowFlags.size());
  else items.clear();
}

int CColorGridColumn::GetRowCount() { return int(items.size()); }

const ColorCellItem* CColorGridColumn::GetItem(int index) {
  if (Inside(index, items.size())) m_item = items[size_t(index)];
  return &m_item;
}

int CColorGridColumn::SetItem(int index, const ColorCellItem* item) {
  if (!item || !Inside(index, items.size())) return 0;
  items[size_t(index)] = *item;
  return 1;
}

void CColorGridColumn::DrawCell(HDC dc, int row, const RECT& cell) {
  if (!Inside(row, items.size())) return;
  const ColorCellItem& item = items[size_t(row)];
  COLORREF background = WHITE;
  if (item.hasColour == 1) {
    ColorRec rgb = ClrPlain(CLR_RGB, 255, 255, 255, 0);
    CmsConvertColor(CmsCurrentContext(), &rgb, CLR_RGB, &item.cellColour);
    background = RGB(rgb.comp[2], rgb.comp[1], rgb.comp[0]);
  }
  RECT r;
  GetCellRect(row, cell, &r);
  r.left += margin1;
  r.right -= margin1 + 1;
  r.top += margin2;
  r.bottom -= margin2 + 1;
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
  r.left += 1;
  r.top += 1;
  r.right -= 1;
  r.bottom -= 1;
  const COLORREF previous = SetBkColor(dc, background);
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
  SetBkColor(dc, previous);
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
  if (!Inside(index, values.size())) return 0;
  ranges.insert(ranges.begin() + index, NEW_RANGE);
  return CValueColumn::InsertRow(index);
}

int CValueGridColumn::DeleteRow(int index) {
  if (!Inside(index, values.size())) return 0;
  ranges.erase(ranges.begin() + index);
  return CValueColumn::DeleteRow(index);
}

void CValueGridColumn::DeleteAllRows() {
  ranges.clear();
  CValueColumn::DeleteAllRows();
}

void CValueGridColumn::Init(const GridColumnDesc* desc) {
  const auto* rows = desc ? static_cast<const ValueGridItem*>(desc->items) : nullptr;
  const int32_t count = rows && desc->count > 0 ? desc->count : 0;
  std::vector<ValueItem> valueTable;
  ranges.clear();
  for (int32_t i = 0; i < count; ++i) {
    valueTable.push_back(rows[i].value);
    ranges.push_back(rows[i].range);
  }
  const GridColumnDesc split = {count, valueTable.data()};
  CValueColumn::Init(&split);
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
  return SetItem(index, &item->value);
}

void CValueGridColumn::BeginEdit(int index, const RECT& cell) {
  if (valueField && Inside(index, ranges.size())) {
    // In the unit the row's value is shown in.
    const ValueRange& range = ranges[size_t(index)];
    const int32_t unit = values[size_t(index)].unit;
    valueField->SetMin(range.minValue, unit);
    valueField->SetMax(range.maxValue, unit);
    valueField->Enable(range.editable != 0);
  }
  CValueColumn::BeginEdit(index, cell);
}
