// The columns of the dialogs' grids: the base column (margins, sizes, a flag word a row, the
// rect of a cell) and the column of values edited in place in a value field. The grid makes a
// column from its run-time class and owns it; a column owns its rows, not its value field.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/core/object.h"
#include "platform/base/types.h"

class CValueField;

// What initialises a column: its rows and a table of one item a row, laid out as the column
// takes them.
struct GridColumnDesc {
  int32_t count;
  const void* items;
};

class CGridColumn : public CFwObject {
  DECLARE_DYNCREATE(CGridColumn)
 public:
  ~CGridColumn() override = default;

  // Rows of flag word 0 appended, or one inserted before row `index`; an index outside the
  // rows is refused (0): appending is AddRows' work.
  virtual int AddRows(int count);
  virtual int InsertRow(int index);
  virtual int DeleteRow(int index);
  virtual void DeleteAllRows();
  // The rows of the descriptor, each with flag word 0.
  virtual void Init(const GridColumnDesc* desc);
  // The rect of a row's cell at `cell` (the grid's place for it).
  virtual void GetCellRect(int row, const RECT& cell, RECT* out);
  virtual int GetRowCount();
  virtual void DrawCell(HDC dc, int row, const RECT& cell);

  int32_t margin1 = 2;
  int32_t margin2 = 2;
  int32_t width = 50;
  int32_t minWidth = 50;
  int32_t rowHeight = 15;
  std::vector<uint32_t> rowFlags;
};

// A value and its unit (-1: the field's internal unit).
struct ValueItem {
  double value;
  int32_t unit;
};

class CValueColumn : public CGridColumn {
  DECLARE_DYNCREATE(CValueColumn)
 public:
  // Items of value 0 in the internal unit.
  int AddRows(int count) override;
  int InsertRow(int index) override;
  int DeleteRow(int index) override;
  void DeleteAllRows() override;
  // The descriptor's items are ValueItem records.
  void Init(const GridColumnDesc* desc) override;
  int GetRowCount() override;
  // A copy of the row's item, valid until the next call; null outside the rows.
  virtual const ValueItem* GetItem(int index);
  // 0 outside the rows or for a null item.
  virtual int SetItem(int index, const ValueItem* item);
  // Loads the row's value and unit into the value field.
  virtual void BeginEdit(int index, const RECT& cell);

  CValueField* valueField = nullptr;
  std::vector<ValueItem> values;

 private:
  ValueItem m_item = {};
};
