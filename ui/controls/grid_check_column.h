// The grid's column of check boxes, one on/off state a row, each box centred in its cell. A
// click on a cell, or Space on it, flips the row at once (there is no editor) and tells the
// grid's parent GN_CELLCHANGED with the cell.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/controls/grid_column.h"

class CCheckColumn : public CGridColumn {
  DECLARE_DYNCREATE(CCheckColumn)
 public:
  // Rows unchecked.
  int AddRows(int count) override;
  int InsertRow(int index) override;
  int DeleteRow(int index) override;
  int DeleteAllRows() override;
  // The descriptor's items are `rowCount` int32_t states (non-zero: checked).
  void Init(CGridWnd* grid, const GridColumnDesc* desc, int index) override;
  // Flips the row, redraws it and tells the parent; 1 (the edit is done).
  int BeginEdit(int row, int x, int y) override;
  void DrawCell(HDC dc, int row, int x, int y) override;
  double GetCellValue(int row) override { return IsChecked(row) ? 1 : 0; }
  int PreferredWidth() override { return 2 * marginX + BOX + 4; }
  // `item` is an int32_t; 0 for a bad row or a null item.
  int SetItem(int row, const void* item) override;
  bool IsChecked(int row) const;

  static constexpr int BOX = 11;
  std::vector<uint8_t> checked;
};
