// The owner-drawn item list: a list box of fixed-height rows in which every row carries a name,
// a row of small toggle cells drawn from two-state bitmaps (upper half on, lower half off), an
// optional swatch box, a data block and a value word. Rows are renamed in place, reordered by
// dragging and their cells set from a context menu for one, the selected or all rows. Code that
// has only the window handle drives it by the ILM_ messages; every change reaches the parent as
// a WM_NOTIFY with an ItemListNotify. Draws through its parent's reflection of the list box's
// draw requests, so its parent is a framework window. GUI thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/ui/ui_kit.h"
#include "framework/wnd/controls.h"
#include "platform/gdi/bitmap.h"

// Options: the low word of the creation style.
inline constexpr uint32_t ILS_RENAME = 0x1;         // a click on the current row's name renames it
inline constexpr uint32_t ILS_SEPARATORS = 0x2;     // one pixel after each cell column
inline constexpr uint32_t ILS_DRAGMOVE = 0x4;       // rows are reordered by dragging
inline constexpr uint32_t ILS_SWATCH = 0x8;         // a swatch cell at the right edge
inline constexpr uint32_t ILS_SWATCHAPART = 0x20;   // the swatch outside the highlight
inline constexpr uint32_t ILS_FULLHIGHLIGHT = 0x40;  // the highlight to the right edge anyway
inline constexpr uint32_t ILS_MULTISEL = 0x80;
inline constexpr uint32_t ILS_EXTENDEDSEL = 0x100;
inline constexpr uint32_t ILS_NOSCROLLHIDE = 0x200;

// Messages (a key names a column; "row" is a list index).
inline constexpr UINT ILM_TOGGLECELL = 0x800E;  // LOWORD key, HIWORD row
inline constexpr UINT ILM_ADDROW = 0x800F;      // lParam name
inline constexpr UINT ILM_DELETEROW = 0x8010;
inline constexpr UINT ILM_GETCOUNT = 0x8013;
inline constexpr UINT ILM_GETCURSEL = 0x8014;
inline constexpr UINT ILM_GETHORZEXTENT = 0x8015;
inline constexpr UINT ILM_GETROWHEIGHT = 0x8016;
inline constexpr UINT ILM_GETROWRECT = 0x8017;
inline constexpr UINT ILM_GETSEL = 0x8018;
inline constexpr UINT ILM_GETNAME = 0x8019;  // copies the name, at most ITEM_LIST_NAME_BYTES
inline constexpr UINT ILM_GETNAMELEN = 0x801A;
inline constexpr UINT ILM_GETTOPINDEX = 0x801B;
inline constexpr UINT ILM_INSERTROW = 0x801C;
inline constexpr UINT ILM_RESET = 0x801D;
inline constexpr UINT ILM_SETCURSEL = 0x801F;
inline constexpr UINT ILM_SETHORZEXTENT = 0x8020;
inline constexpr UINT ILM_SETTOPINDEX = 0x8021;
inline constexpr UINT ILM_SETCELL = 0x8022;     // LOWORD key, HIWORD row; lParam value
inline constexpr UINT ILM_ENABLECELL = 0x8023;  // LOWORD key, HIWORD row; lParam flag
inline constexpr UINT ILM_ADDROWS = 0x8024;     // wParam names, lParam count
inline constexpr UINT ILM_SETEXCLUSIVE = 0x8025;
inline constexpr UINT ILM_GETCELL = 0x8026;         // wParam key, lParam row
inline constexpr UINT ILM_GETCELLENABLED = 0x8027;  // wParam key, lParam row
inline constexpr UINT ILM_SETROWDATA = 0x8028;      // LOWORD row, HIWORD length; lParam data
inline constexpr UINT ILM_GETROWDATA = 0x8029;      // LOWORD row, HIWORD buffer size; lParam
inline constexpr UINT ILM_GETROWDATALEN = 0x802A;
inline constexpr UINT ILM_SETNAME = 0x802B;
inline constexpr UINT ILM_GETCOLUMNWIDTH = 0x802C;
inline constexpr UINT ILM_SETSWATCHWIDTH = 0x802D;
inline constexpr UINT ILM_GETSWATCHWIDTH = 0x802E;
inline constexpr UINT ILM_SETSWATCHHEIGHT = 0x802F;
inline constexpr UINT ILM_GETSWATCHHEIGHT = 0x8030;
inline constexpr UINT ILM_SETROWVALUE = 0x8031;
inline constexpr UINT ILM_GETROWVALUE = 0x8032;
inline constexpr UINT ILM_SETOPTIONS = 0x8033;
inline constexpr UINT ILM_GETOPTIONS = 0x8034;
inline constexpr UINT ILM_DELETEALLROWS = 0x8035;
inline constexpr UINT ILM_RENAME = 0x8039;
inline constexpr UINT ILM_SETRENAMABLE = 0x803A;
inline constexpr UINT ILM_GETRENAMABLE = 0x803B;
inline constexpr UINT ILM_ROWFROMY = 0x803C;  // HIWORD y
inline constexpr UINT ILM_SETSEPARATOR = 0x803D;
inline constexpr UINT ILM_SETSEL = 0x803E;
inline constexpr UINT ILM_GETCARETINDEX = 0x803F;
inline constexpr UINT ILM_SETCARETINDEX = 0x8040;
inline constexpr UINT ILM_GETSELCOUNT = 0x8041;
inline constexpr UINT ILM_GETSELITEMS = 0x8042;  // wParam maximum, lParam buffer
inline constexpr UINT ILM_SELRANGE = 0x8043;
inline constexpr UINT ILM_SETANCHORINDEX = 0x8044;
inline constexpr UINT ILM_GETANCHORINDEX = 0x8045;
inline constexpr UINT ILM_REPAINT = 0x8046;

// Notification codes.
inline constexpr UINT ILN_SWATCHCLICK = 0x8008;
inline constexpr UINT ILN_SETSELECTED = 0x8009;
inline constexpr UINT ILN_CELLCHANGED = 0x800A;
inline constexpr UINT ILN_MOVEROW = 0x800B;
inline constexpr UINT ILN_GETROWBITMAP = 0x800C;
inline constexpr UINT ILN_RENAME = 0x800D;
inline constexpr UINT ILN_CELLCHANGEDDONE = 0x805A;
inline constexpr UINT ILN_SETSELECTEDDONE = 0x805B;

// The rename editor's control id and the cell menu with its commands.
inline constexpr UINT ITEM_LIST_EDIT_ID = 1359;
inline constexpr UINT ITEM_LIST_MENU = 21775;
inline constexpr UINT ITEM_LIST_CMD_TOGGLE = 21776;
inline constexpr UINT ITEM_LIST_CMD_SET_SELECTED = 21777;
inline constexpr UINT ITEM_LIST_CMD_SET_ALL = 21778;

// The name field of a row: 65 characters and a terminator.
inline constexpr int ITEM_LIST_NAME_BYTES = 66;

// The record of every notification; `allow` is 1 when sent and the parent clears it to refuse.
struct ItemListNotify {
  NMHDR hdr;
  int row;
  UINT key;
  UINT value;
  int targetRow;
  int allow;
  const char* text;
  HBITMAP bitmap;  // answered by the parent to ILN_GETROWBITMAP; the list deletes it
};

struct ItemListColumn {
  UINT key = 0;
  int exclusive = 0;
  UINT bitmapId = 0;  // 0: the parent gives a bitmap per row
  BITMAP bitmapInfo = {};
  int width = 15;
  int sourceX = 0;
  int separator = 1;
};

struct ItemListCell {
  UINT value;
  UINT enabled;
};

struct ItemListRow {
  std::vector<ItemListCell> cells;
  std::vector<uint8_t> data;
  char name[ITEM_LIST_NAME_BYTES] = {};
  int value = 0;
  int renamable = 1;
};

class CItemList;

// The in-place editor of a row's name.
class CItemListRenameEdit : public CEdit {
  DECLARE_DYNAMIC(CItemListRenameEdit)
 public:
  CItemList* m_list = nullptr;
  int editRow = -1;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
};

class CItemList : public CListBox {
  DECLARE_DYNAMIC(CItemList)
 public:
  CItemList();
  ~CItemList() override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  // Keeps the platform's list box procedure as the default one (a window made elsewhere).
  void UseListBoxProc();

  // Makes the columns (before the first row); false when a bitmap cannot be read.
  bool SetColumns(const UINT* keys, int count, const UINT* bitmapIds, const int* widths,
                  bool strip);

  // Layout: the width of the cell columns and the swatch width in use for the client width.
  int CellWidth() const;
  int SwatchWidthInUse(int clientWidth) const;
  int NameEnd(int clientWidth) const;

  // The rename editor: commit (false when the parent refused and it stays open), open on a row.
  bool CommitRename();
  void OpenRename(int row);

  CItemListRenameEdit m_edit;
  // Set while the parent is asked about a new name: a focus change it makes then commits nothing.
  bool askingRename = false;
  std::vector<ItemListColumn> columns;
  int rowHeight;
  int rowBeforeClick = -1;
  int dragFromRow = -1;
  int dragging = 0;
  int dragArmed = 0;
  int markRow = -1;
  int markAtTop = 0;
  uint32_t options = 0;
  int autoDelete = 0;
  int swatchWidth = 15;
  int swatchHeight;
  int menuPointX = 0, menuPointY = 0;
  int multiSelect = 0;
  UiKit* kit = nullptr;
  int redrawCells = 1;

 private:
  ItemListRow* Row(int row) const;
  int ColumnOf(UINT key) const;
  int Count() const { return GetCount(); }
  LRESULT ListMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
  int AddRow(int index, LPCSTR name);
  void FreeRows();
  void SetCell(int row, int column, UINT value);
  void RedrawCells(int row);
  // Sends a notification; the allow flag the parent left.
  int Notify(UINT code, int row, UINT key, UINT value, int target = 0, const char* text = nullptr,
             HBITMAP* bitmap = nullptr);
  void NotifySelChange();
  void SelectWithNotify(int row);
  void ToggleByUser(int row, int column);
  void SetColumnOnRows(int column, UINT value, bool selectedOnly);

  void DrawRow(const DRAWITEMSTRUCT* di);
  void DrawCells(HDC dc, int row, const RECT& r);
  void DrawMark(int row, bool atTop);

  void OnCreate(CREATESTRUCTA* cs);
  bool OnLButtonDown(WPARAM keys, int x, int y);
  void OnMouseMove(WPARAM keys, int x, int y);
  void OnLButtonUp(WPARAM keys, int x, int y);
  bool OnContextMenu(HWND window, int x, int y);
  void OnSize();
  int RowAt(int y) const;
};

// The class: counted registration for the resource module and the program; 1 when registered.
BOOL ItemListRegister();
int ItemListUnregister();
// A list in a framework window `parent`; null when the parent is none or creation fails.
HWND ItemListCreate(HWND parent, int left, int top, int right, int bottom, UINT id,
                    uint32_t options, int rowHeight);
// Columns of `keys` with a bitmap id and a width each; 1, or 0 when `list` is not a list or a
// bitmap cannot be read.
int ItemListSetColumns(HWND list, const UINT* keys, int count, const UINT* bitmapIds,
                       const int* widths);
// Columns of width 15 over one bitmap strip, column i at x = 15 i.
int ItemListSetColumnStrip(HWND list, const UINT* keys, int count, UINT bitmapId);
// The list of a window, or null.
CItemList* ItemListFromHandle(HWND list);
