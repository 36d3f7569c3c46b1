// The grid window: a table control for dialogs, columns (grid_column.h) side by side under an
// optional header control, all rows one height, with a current cell moved by keys and clicks,
// in-place editing through the columns' editors, vertical scrolling by whole rows, and
// notifications to the parent as WM_NOTIFY with a GridNotify (the code also in the high word
// of wParam). Dialog templates hold it as a control of GRID_CLASS (control_classes.h) that
// SubclassItem takes over. The grid owns its columns and its header. GUI thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/wnd/wnd.h"
#include "ui/controls/grid_column.h"

// Style bits.
inline constexpr DWORD GS_HEADER = 0x1;
inline constexpr DWORD GS_HEADERBOTTOM = 0x2;
inline constexpr DWORD GS_HEADERBUTTONS = 0x4;
inline constexpr DWORD GS_HLINES = 0x8;
inline constexpr DWORD GS_VLINES = 0x10;
inline constexpr DWORD GS_FITWIDTHS = 0x20;
inline constexpr DWORD GS_ROWFRAME = 0x40;

// Notification codes.
inline constexpr int GN_CHILDCOMMAND = 1025;
inline constexpr int GN_CHILDNOTIFY = 1026;
inline constexpr int GN_EDITORCREATED = 1027;
inline constexpr int GN_BEGINEDIT = 1028;
inline constexpr int GN_ENDEDIT = 1029;
inline constexpr int GN_CURRENTCELL = 1030;
inline constexpr int GN_SETFOCUS = 1031;
inline constexpr int GN_CELLCHANGED = 1032;
inline constexpr int GN_RBUTTONDOWN = 1033;
inline constexpr int GN_HEADERCLICK = 1034;
inline constexpr int GN_HEADERRCLICK = 1035;
inline constexpr int GN_BEGINDRAG = 1036;
inline constexpr int GN_BEGINRDRAG = 1037;
inline constexpr int GN_KEYUP = 1038;
inline constexpr int GN_KEYDOWN = 1039;

// What an editor tells its grid.
inline constexpr int GEN_ENTER = 1044;      // Return: the edit saved, the grid takes the focus
inline constexpr int GEN_FOCUSLOST = 1045;  // the focus went elsewhere: the edit saved
inline constexpr int GEN_ESCAPE = 1046;     // Escape: the edit dropped, the grid takes the focus

// The header's control id.
inline constexpr UINT GRID_HEADER_ID = 2001;

// DistributeWidths' modes besides spreading the free width.
inline constexpr int GRID_FIT = 0x2000;
inline constexpr int GRID_MINIMUM = 0x4000;

// Its first three fields are those of an NMHDR.
struct GridNotify {
  HWND window;
  UINT_PTR id;
  UINT code;
  int32_t column;
  int32_t row;
  void* pointer;
};

struct GridChildCommand {
  HWND child;
  uint32_t command;
  uint32_t code;
};

struct GridKeyRecord {
  uint32_t key;
  uint32_t repeat;
  uint32_t flags;
};

class CGridWnd : public CWnd {
  DECLARE_DYNAMIC(CGridWnd)
 public:
  CGridWnd() = default;
  ~CGridWnd() override;

  // Takes over the dialog's control and makes the header; false when there is no control.
  BOOL SubclassItem(UINT id, CWnd* dialog);
  // 1 when the column was made and added.
  int AddColumn(const GridColumnDesc& desc);
  // In order, up to the first that fails; the number added.
  int AddColumns(int count, const GridColumnDesc* descs);
  // 1 when every column took the rows.
  int AddRows(int count);
  CGridColumn* GetColumn(int index) const;
  CWnd* GetColumnEditor(int index) const;
  int ColumnCount() const { return int(columns.size()); }
  double GetCellValue(int column, int row) const;
  int RowCount(int column) const;
  int MaxRowCount() const;
  // The column's item of the row replaced (`item` of the column's kind) and the cell redrawn.
  int SetCellValue(int column, int row, const void* item);
  int SetColumnTitle(int column, LPCSTR text);
  void SetColumnMinWidth(int column, int width);
  // The column's preferred width (or its title's, when asked and wider) as its minimum.
  int AutoSizeColumn(int column, bool includeTitle);
  // GRID_FIT, GRID_MINIMUM or any other mode (spread the free width).
  void DistributeWidths(int mode);
  // 0 for a missing column or a row outside it.
  int SetCurrentCell(int column, int row);
  void MarkRow(int row);
  void InvalidateCell(int column, int row, BOOL erase);
  void InvalidateRow(int row, BOOL erase);
  void InvalidateColumn(int column, BOOL erase);
  void InvalidateAll(BOOL erase);
  // GEN_ENTER, GEN_FOCUSLOST, GEN_ESCAPE; 1 for these codes.
  int OnEditorMessage(int code);
  // Ends an edit in progress, with the editor's content saved when asked.
  void EndEdit(bool save);
  // Tells the parent.
  LRESULT Notify(int code, int column, int row, void* pointer);

  // Geometry.
  RECT CellArea() const;
  int GridRowHeight() const;
  int RowsThatFit() const;
  // The cell's rectangle in client coordinates (it may lie outside the cell area).
  BOOL GetCellRect(int column, int row, RECT* out) const;
  // The cell under a client point; false outside the cells.
  bool HitTest(POINT p, int* column, int* row) const;
  void Relayout();

  std::vector<CGridColumn*> columns;
  int32_t headerCreated = 0;
  int32_t inLayout = 0;
  int32_t needsLayout = 1;
  int32_t showFocus = 1;
  CWnd header;
  RECT headerRect = {0, 0, 0, 0};
  HFONT font = 0;
  int32_t topRow = 0;
  int32_t currentColumn = 0;
  int32_t currentRow = 0;
  RECT clientRect = {0, 0, 0, 0};
  RECT windowRect = {0, 0, 0, 0};
  GridKeyRecord keyRecord = {};
  int32_t dragButton = 0;
  RECT dragRect = {0, 0, 0, 0};
  int32_t pressRow = 0;
  int32_t pressColumn = 0;

 protected:
  void CreateHeader();
  void BeginEdit();
  void ScrollIntoView(int row);
  void ScrollTo(int row);
  void Paint(HDC dc, const RECT& update);
  void SyncHeader();
  void OnHeaderTracked(int item, int width);
  void MoveByRows(int delta);
  void MoveByCells(int delta);
  bool IsSelectable(int column, int row) const;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void PostNcDestroy() override;
  int OnCreate(LPCREATESTRUCTA cs);
  void OnDestroy();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  void OnShowWindow(BOOL show, UINT status);
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  void OnEnable(BOOL enable);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnVScroll(UINT code, UINT position, CWnd* bar);
  LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Press(CPoint point, bool doubleClick);
  void ArmDrag(int button, CPoint point);
  int32_t endingEdit_ = 0;
};
