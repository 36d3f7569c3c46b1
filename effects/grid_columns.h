// The grid columns of the effect dialogs: a column of colour swatches (an empty row a white
// cell with a black cross) and a column of values whose every row has its own range and may be
// read-only. Made by the grid from their run-time classes; each owns its rows.
#pragma once
#include <cstdint>
#include <vector>

#include "color/color_rec.h"
#include "ui/controls/grid_column.h"

struct ColorCellItem {
  ColorRec cellColour;
  int32_t hasColour;  // 1: the colour is drawn; else the empty cell
};

class CColorGridColumn : public CGridColumn {
  DECLARE_DYNCREATE(CColorGridColumn)
 public:
  // Twice the first margin and 12 wide.
  CColorGridColumn();

  // Rows without a colour.
  int AddRows(int count) override;
  int InsertRow(int index) override;
  int DeleteRow(int index) override;
  int DeleteAllRows() override;
  // The descriptor's items are ColorCellItem records.
  void Init(CGridWnd* grid, const GridColumnDesc* desc, int index) override;
  int RowCount() override;
  // A copy of the row's item, valid until the next call; outside the rows the copy stays.
  const ColorCellItem* GetItem(int index);
  // 0 outside the rows or for a null item; `item` is a ColorCellItem.
  int SetItem(int index, const void* item) override;
  // The swatch through the display's colour conversion inside a raised edge.
  void DrawCell(HDC dc, int row, int x, int y) override;

  std::vector<ColorCellItem> items;

 private:
  ColorCellItem m_item = {};
};

// The range and the editable switch of a row.
struct ValueRange {
  int32_t minValue;
  int32_t maxValue;
  int32_t editable;
};

// A row's description: its value and its range.
struct ValueGridItem {
  ValueItem value;
  ValueRange range;
};

class CValueGridColumn : public CValueColumn {
  DECLARE_DYNCREATE(CValueGridColumn)
 public:
  // Rows of range 1..100, editable.
  int AddRows(int count) override;
  int InsertRow(int index) override;
  int DeleteRow(int index) override;
  int DeleteAllRows() override;
  // The descriptor's items are ValueGridItem records.
  void Init(CGridWnd* grid, const GridColumnDesc* desc, int index) override;
  // The row's description, valid until the next call; null outside the rows.
  const ValueGridItem* GetRow(int index);
  // 0 outside the rows or for a null description.
  int SetRow(int index, const ValueGridItem* item);
  // `item` is a ValueGridItem: SetRow.
  int SetItem(int index, const void* item) override;
  // The field takes the row's range and is enabled by its switch, then the value.
  int BeginEdit(int row, int x, int y) override;

  std::vector<ValueRange> ranges;

 private:
  ValueGridItem m_row = {};
};
