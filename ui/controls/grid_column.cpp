#include "ui/controls/grid_column.h"

#include "ui/controls/value_field.h"

IMPLEMENT_DYNCREATE(CGridColumn, CFwObject)
IMPLEMENT_DYNCREATE(CValueColumn, CGridColumn)

int CGridColumn::AddRows(int count) {
  if (count < 0) return 0;
  rowFlags.insert(rowFlags.end(), size_t(count), 0u);
  return 1;
}

int CGridColumn::InsertRow(int index) {
  if (index < 0 || size_t(index) >= rowFlags.size()) return 0;
  rowFlags.insert(rowFlags.begin() + index, 0u);
  return 1;
}

int CGridColumn::DeleteRow(int index) {
  if (index < 0 || size_t(index) >= rowFlags.size()) return 0;
  rowFlags.erase(rowFlags.begin() + index);
  return 1;
}

void CGridColumn::DeleteAllRows() { rowFlags.clear(); }

void CGridColumn::Init(const GridColumnDesc* desc) {
  rowFlags.assign(desc && desc->count > 0 ? size_t(desc->count) : 0, 0u);
}

void CGridColumn::GetCellRect(int, const RECT& cell, RECT* out) { *out = cell; }

int CGridColumn::GetRowCount() { return int(rowFlags.size()); }

void CGridColumn::DrawCell(HDC, int, const RECT&) {}

int CValueColumn::AddRows(int count) {
  if (count < 0) return 0;
  values.insert(values.end(), size_t(count), ValueItem{0, -1});
  return CGridColumn::AddRows(count);
}

int CValueColumn::InsertRow(int index) {
  if (index < 0 || size_t(index) >= values.size()) return 0;
  values.insert(values.begin() + index, ValueItem{0, -1});
  return CGridColumn::InsertRow(index);
}

int CValueColumn::DeleteRow(int index) {
  if (index < 0 || size_t(index) >= values.size()) return 0;
  values.erase(values.begin() + index);
  return CGridColumn::DeleteRow(index);
}

void CValueColumn::DeleteAllRows() {
  values.clear();
  CGridColumn::DeleteAllRows();
}

void CValueColumn::Init(const GridColumnDesc* desc) {
  CGridColumn::Init(desc);
  const auto* items = desc ? static_cast<const ValueItem*>(desc->items) : nullptr;
  values.assign(items ? items : nullptr, items ? items + rowFlags.size() : nullptr);
  if (!items) rowFlags.clear();
}

int CValueColumn::GetRowCount() { return int(values.size()); }

const ValueItem* CValueColumn::GetItem(int index) {
  if (index < 0 || size_t(index) >= values.size()) return nullptr;
  m_item = values[size_t(index)];
  return &m_item;
}

int CValueColumn::SetItem(int index, const ValueItem* item) {
  if (!item || index < 0 || size_t(index) >= values.size()) return 0;
  values[size_t(index)] = *item;
  return 1;
}

void CValueColumn::BeginEdit(int index, const RECT&) {
  if (!valueField || index < 0 || size_t(index) >= values.size()) return;
  valueField->SetValue(values[size_t(index)].value, values[size_t(index)].unit);
}
