// The columns of the grid window (grid_wnd.h): the base column (margins, sizes, a flag word a
// row, the rect of a cell, the editing protocol that shows an editor over the current cell and
// tells the grid's parent 1027 to 1029) and the column of values edited in place in a value
// field. The grid makes a column from a descriptor's `create` and owns it; a column owns its
// rows and its editor.
#pragma once
#include <cstdint>
#include <new>
#include <vector>

#include "framework/core/object.h"
#include "platform/base/types.h"
#include "ui/controls/value_field.h"

class CGridWnd;
class CGridColumn;

// Row flags.
inline constexpr uint16_t GRF_SHOWN = 0x1;
inline constexpr uint16_t GRF_DISABLED = 0x2;
inline constexpr uint16_t GRF_HIGHLIGHT = 0x1000;
inline constexpr uint16_t GRF_MARKED = 0x2000;

// Second flag word of a column.
inline constexpr uint16_t GCF_SELECTFIRST = 0x1;  // a click that moves the cell only selects
inline constexpr uint16_t GCF_NOVLINE = 0x2;      // no vertical line after the column

// What a grid makes a column from.
struct GridColumnDesc {
  const char* title;  // header text, or null for the string `titleId`
  UINT titleId;
  int32_t minWidth;  // <= 0: 50
  int32_t width;     // below the minimum: 50, and at least the minimum
  CGridColumn* (*create)();
  int32_t rowCount;
  const void* items;  // `rowCount` items of the kind
  uint16_t flags;
  uint16_t flags2;
};

template <class T>
CGridColumn* GridColumnNew() {
  return new (std::nothrow) T;
}

// What the notifications 1027 to 1029 carry: the editor, its id, the code, the cell.
struct GridEditRecord {
  HWND editor;
  uint32_t editorId;
  uint32_t code;
  int32_t column;
  int32_t row;
};

class CGridColumn : public CFwObject {
  DECLARE_DYNCREATE(CGridColumn)
 public:
  ~CGridColumn() override;

  virtual void Destroy() { delete this; }
  // Rows of flag word GRF_SHOWN appended.
  virtual int AddRows(int count);
  // Starts editing the row at (x, y) of the grid: 0 when the editor now shows, 1 when the
  // edit was handled at once (or the column has no editor).
  virtual int BeginEdit(int row, int x, int y);
  // Kinds with an editor make it (hidden) first; then the grid hears 1027.
  virtual void CreateEditor();
  virtual void DrawCell(HDC dc, int row, int x, int y);
  virtual void DrawFocus(HDC dc, const RECT& rect);
  virtual void HideEditor();
  virtual uint16_t GetFlags2() { return flags2; }
  // The editor's content into the current row's item.
  virtual void SaveEdit() {}
  virtual CWnd* GetEditor() { return editor; }
  virtual int ShownRowCount() { return RowCount() - hiddenTail; }
  virtual int MinWidth() { return minWidth; }
  virtual void CellRect(int x, int y, RECT* out);
  virtual void TextRect(int x, int y, RECT* out);
  virtual int RowCount() { return int(rowFlags.size()); }
  virtual double GetCellValue(int) { return 0; }
  virtual int RowHeight() { return rowHeight > 0 ? rowHeight : 15; }
  virtual uint16_t GetRowFlags(int row);
  virtual int Width() { return width; }
  // Keeps the grid and the index, takes sizes and flags, then the descriptor's rows.
  virtual void Init(CGridWnd* grid, const GridColumnDesc* desc, int index);
  virtual bool IsEditing() { return editor && editing; }
  virtual bool IsRowSelectable(int row);
  virtual bool IsRowShown(int row);
  virtual int PreferredRowHeight() { return 0; }
  virtual int PreferredWidth() { return 0; }
  virtual void EndEditNotify();
  // Heard by every column before the grid's current cell moves.
  virtual void OnCurrentCell(int, int) {}
  virtual void SetRowHeight(int h) { rowHeight = h; }
  // The row's item replaced by `item` of the kind; 0 when the row does not exist.
  virtual int SetItem(int, const void*) { return 0; }
  virtual int SetRowFlags(int row, uint16_t flags);
  virtual void SetWidth(int w);
  virtual void SetMinWidth(int w);
  virtual void DestroyEditor();
  // A row of GRF_SHOWN before `index`; an index outside the rows is refused (0): appending is
  // AddRows' work.
  virtual int InsertRow(int index);
  virtual int DeleteRow(int index);
  virtual int DeleteAllRows();
  // The last `count` rows neither shown nor selectable; 0 for a negative count.
  virtual int SetHiddenTail(int count);

  int32_t editorCreated = 0;
  GridEditRecord editRecord = {};
  int32_t marginX = 2;
  int32_t marginY = 2;
  CWnd* editor = nullptr;
  CGridWnd* grid = nullptr;
  int32_t minWidth = 50;
  int32_t width = 50;
  int32_t rowHeight = 15;
  uint16_t flags = 0;
  uint16_t flags2 = 0;
  int32_t hiddenTail = 0;
  std::vector<uint16_t> rowFlags;
  int32_t editing = 0;

 protected:
  // Tells the grid's parent `code` for this column and the edit record's row.
  void NotifyGrid(uint32_t code, bool withRecord);
  bool HasRow(int row) const { return row >= 0 && size_t(row) < rowFlags.size(); }
};

// A value and its unit (-1: the field's internal unit).
struct ValueItem {
  double value;
  int32_t unit;
  int32_t extra;  // kept for derived kinds
};

// Value column flags.
inline constexpr uint16_t VCF_SHOW_UNIT = 0x1;   // the unit's name follows the number
inline constexpr uint16_t VCF_UNIT_ALL = 0x2;    // saving gives every row the editor's unit
inline constexpr uint16_t VCF_KEEP_UNIT = 0x4;   // saving keeps the row's own unit

class CGridValueEdit;

// The value field's edit part inside a grid's value field.
class CGridValueEditPart : public CValueFieldEdit {
 public:
  explicit CGridValueEditPart(CGridValueEdit* owner);

 protected:
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* newWnd);
  DECLARE_MESSAGE_MAP()

 private:
  CGridValueEdit* field_;
};

// The value field that edits a value column's cells: Return, Escape and a focus lost to
// another window than the grid end the grid's edit.
class CGridValueEdit : public CValueField {
  DECLARE_DYNAMIC(CGridValueEdit)
 public:
  CGridValueEdit();
  ~CGridValueEdit() override;
  // Sends an editor code (GEN_*) to the grid the field lies on; nothing off a grid.
  void SendToGrid(int code);

 protected:
  BOOL CreateEdit(DWORD style) override;

 private:
  CGridValueEditPart m_gridPart;
};

class CValueColumn : public CGridColumn {
  DECLARE_DYNCREATE(CValueColumn)
 public:
  // Items of value 0 in the internal unit.
  int AddRows(int count) override;
  int InsertRow(int index) override;
  int DeleteRow(int index) override;
  int DeleteAllRows() override;
  // The descriptor's items are ValueItem records.
  void Init(CGridWnd* grid, const GridColumnDesc* desc, int index) override;
  // A value field, hidden, id 2000 + the column's index, in the grid's font.
  void CreateEditor() override;
  // The editor takes the row's value and unit, then the base shows it.
  int BeginEdit(int row, int x, int y) override;
  void SaveEdit() override;
  void DrawCell(HDC dc, int row, int x, int y) override;
  double GetCellValue(int row) override { return GetValue(row); }
  int PreferredRowHeight() override;
  int PreferredWidth() override;
  // A copy of the row's item, valid until the next call; null outside the rows.
  virtual const ValueItem* GetItem(int index);
  // 0 outside the rows or for a null item; `item` is a ValueItem.
  int SetItem(int index, const void* item) override;
  double GetValue(int row);
  int GetUnit(int row);
  // Every row in `unit`; the column repainted when any changed.
  void SetUnitAll(int unit);
  // The item's text as the cell shows it.
  CString Format(const ValueItem& item);

  CGridValueEdit* valueField = nullptr;
  std::vector<ValueItem> values;

 private:
  ValueItem m_item = {};
};
