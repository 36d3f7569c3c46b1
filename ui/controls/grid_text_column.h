// The grid's column of texts, one string a row (its copies), drawn in the cell's text rect
// left-aligned, centred (flag 0x1) or right-aligned (flag 0x2, which wins). The texts are shown
// only: the column has no in-place editor yet, so a click on it begins and ends an edit at once.
#pragma once
#include <string>
#include <vector>

#include "ui/controls/grid_column.h"

inline constexpr uint16_t TCF_CENTRE = 0x1;
inline constexpr uint16_t TCF_RIGHT = 0x2;

class CTextColumn : public CGridColumn {
  DECLARE_DYNCREATE(CTextColumn)
 public:
  // Empty strings.
  int AddRows(int count) override;
  int InsertRow(int index) override;
  int DeleteRow(int index) override;
  int DeleteAllRows() override;
  // The descriptor's items are `rowCount` string pointers (null: empty).
  void Init(CGridWnd* grid, const GridColumnDesc* desc, int index) override;
  void DrawCell(HDC dc, int row, int x, int y) override;
  // A line of the grid's font with half of it again.
  int PreferredRowHeight() override;
  // The widest text with three margins, or the minimum width for none.
  int PreferredWidth() override;
  // `item` is a text; 0 for a bad row or a null text.
  int SetItem(int row, const void* item) override;
  // Null beyond the end.
  const char* GetText(int row) const;
  int SetText(int row, const char* text) { return SetItem(row, text); }

  std::vector<std::string> texts;
};
