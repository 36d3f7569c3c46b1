// The item list's rows, columns and messages.
#include "ui/controls/item_list.h"

#include <algorithm>
#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/sys_util.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"

IMPLEMENT_DYNAMIC(CItemList, CListBox)

namespace {

// The key of most cell messages in the low word, the row in the high word.
UINT KeyOf(WPARAM wParam) { return LOWORD(wParam); }
int RowOf(WPARAM wParam) { return (int)HIWORD(wParam); }

// Copies at most `most` bytes and adds the terminator, so `to` needs one byte more. A null `from`
// gives an empty name.
void CopyName(char* to, const char* from, size_t most) {
  const size_t n = from ? strnlen(from, most) : 0;
  if (n) std::memcpy(to, from, n);
  to[n] = 0;
}

}  // namespace

// Both row heights, 14 and 16, are over 12 and give a swatch of 12. rowHeight must be initialised
// before swatchHeight, which reads it.
CItemList::CItemList()
    : rowHeight(OsHasNewShell() ? 14 : 16), swatchHeight(rowHeight > 12 ? 12 : rowHeight - 2) {
  m_edit.m_list = this;
}

CItemList::~CItemList() {
  if (kit) UiKitDestroy(kit);
}

void CItemList::PostNcDestroy() {
  // An object with autoDelete must come from new, and nothing may use it after this call.
  if (autoDelete) delete this;
}

// Makes the system list box procedure the one the framework hands messages on to; a failed lookup
// leaves the former one.
void CItemList::UseListBoxProc() {
  WNDCLASSA wc = {};
  if (GetClassInfoA(0, WC_LISTBOXA, &wc)) m_pfnSuper = wc.lpfnWndProc;
}

// Gives null for a missing window, an index out of range, or a row whose item data was set to 0
// before its removal, so one test covers these cases.
ItemListRow* CItemList::Row(int row) const {
  if (!m_hWnd || row < 0 || row >= Count()) return nullptr;
  const LRESULT data = CWnd::SendMessage(LB_GETITEMDATA, (WPARAM)row);
  return data == LB_ERR ? nullptr : reinterpret_cast<ItemListRow*>(data);
}

int CItemList::ColumnOf(UINT key) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].key == key) return (int)i;
  return -1;
}

// Builds the columns aside and moves them in at the end, so a bitmap that fails to load leaves the
// old ones in place. With `strip` the columns share the first bitmap and are 15 pixels wide,
// `widths` being unused: the third column starts at 30 in it.
bool CItemList::SetColumns(const UINT* keys, int count, const UINT* bitmapIds, const int* widths,
                           bool strip) {
  if (!kit) kit = UiKitCreate(AppGetResourceModule());
  std::vector<ItemListColumn> made((size_t)std::max(0, count));
  for (int i = 0; i < count; ++i) {
    ItemListColumn& c = made[(size_t)i];
    c.key = keys[i];
    c.bitmapId = strip ? bitmapIds[0] : bitmapIds[i];
    c.width = strip ? 15 : widths[i];
    c.sourceX = strip ? 15 * i : 0;
    if (c.bitmapId == 0) continue;
    if (i > 0 && strip) {
      c.bitmapInfo = made[0].bitmapInfo;
      continue;
    }
    // Loaded only to read its dimensions; the picture is not kept.
    const HBITMAP bitmap = LoadBitmapA(AppGetResourceModule(), c.bitmapId);
    if (bitmap == 0) return false;
    GetObjectA(bitmap, sizeof c.bitmapInfo, &c.bitmapInfo);
    DeleteObject(bitmap);
  }
  columns = std::move(made);
  return true;
}

// Makes one cell for each column there is now, so the columns must be set before rows are added.
// In an exclusive column the first row starts at 1 and later rows at 0; elsewhere each new row
// starts at 1.
int CItemList::AddRow(int index, LPCSTR name) {
  auto* row = new ItemListRow;
  const bool hasRows = Count() > 0;
  for (const ItemListColumn& c : columns) row->cells.push_back({c.exclusive && hasRows ? 0u : 1u, 1u});
  CopyName(row->name, name, ITEM_LIST_NAME_BYTES - 1);
  // The list must keep this pointer as the item data that Row reads back, as an owner-drawn list
  // without strings of its own does. A negative result means the row was not taken, so it is freed
  // here.
  const int at = (int)CWnd::SendMessage(LB_INSERTSTRING, (WPARAM)index, (LPARAM)row);
  if (at < 0) delete row;
  return at;
}

void CItemList::FreeRows() {
  // The rename box goes first, while its row still exists.
  if (m_edit.m_hWnd) m_edit.DestroyWindow();
  for (int i = 0; i < Count(); ++i) delete Row(i);
  // Clears the freed pointers, so that a message handled during the reset finds no row.
  for (int i = 0; i < Count(); ++i) CWnd::SendMessage(LB_SETITEMDATA, (WPARAM)i, 0);
  CWnd::SendMessage(LB_RESETCONTENT);
}

void CItemList::RedrawCells(int row) {
  RECT r;
  if (CWnd::SendMessage(LB_GETITEMRECT, (WPARAM)row, (LPARAM)&r) == LB_ERR) return;
  // Stops at the cells, so the name beside them is not repainted.
  r.right = std::min<LONG>(r.right, CellWidth());
  InvalidateRect(&r, FALSE);
}

// Expects a row and column the caller has checked. Setting a cell in an exclusive column clears
// that column in the other rows and repaints those that changed; clearing a cell leaves the others
// alone.
void CItemList::SetCell(int row, int column, UINT value) {
  ItemListRow* r = Row(row);
  if (columns[(size_t)column].exclusive && value) {
    for (int i = 0; i < Count(); ++i) {
      ItemListRow* other = Row(i);
      if (i != row && other->cells[(size_t)column].value) {
        other->cells[(size_t)column].value = 0;
        RedrawCells(i);
      }
    }
  }
  r->cells[(size_t)column].value = value;
  RedrawCells(row);
}

int CItemList::Notify(UINT code, int row, UINT key, UINT value, int target, const char* text,
                      HBITMAP* bitmap) {
  ItemListNotify n = {};
  n.hdr.hwndFrom = m_hWnd;
  n.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
  n.hdr.code = code;
  n.row = row;
  n.key = key;
  n.value = value;
  n.targetRow = target;
  // Starts as yes: a parent that ignores the notification allows the change.
  n.allow = 1;
  n.text = text;
  ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, n.hdr.idFrom, (LPARAM)&n);
  if (bitmap) *bitmap = n.bitmap;
  return n.allow;
}

// A selection made by message brings no LBN_SELCHANGE from the list box, so it is sent here.
void CItemList::NotifySelChange() {
  ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE),
                 (LPARAM)m_hWnd);
}

void CItemList::SelectWithNotify(int row) {
  // LB_SETCURSEL serves single-selection lists only; a multiple one gets the caret moved and the
  // row added to its selection.
  if (multiSelect) {
    CWnd::SendMessage(LB_SETCARETINDEX, (WPARAM)row, FALSE);
    CWnd::SendMessage(LB_SETSEL, TRUE, row);
  } else {
    CWnd::SendMessage(LB_SETCURSEL, (WPARAM)row);
  }
  NotifySelChange();
}

// Works as a check box, or as a radio button in an exclusive column, where a click on the set cell
// does nothing. A disabled cell ignores the user, though messages can still change it.
void CItemList::ToggleByUser(int row, int column) {
  ItemListRow* r = Row(row);
  if (!r || !r->cells[(size_t)column].enabled) return;
  const ItemListColumn& c = columns[(size_t)column];
  UINT value;
  if (c.exclusive) {
    if (r->cells[(size_t)column].value) return;
    value = 1;
  } else {
    value = r->cells[(size_t)column].value ? 0 : 1;
  }
  SetCell(row, column, value);
  // The cell already holds the new value when the parent hears of it, and the answer is not used.
  Notify(ILN_CELLCHANGED, row, c.key, value);
  RedrawCells(row);
  Notify(ILN_CELLCHANGEDDONE, row, c.key, value);
}

// Writes the cells directly, without SetCell's clearing of other rows, so it suits columns that
// are not exclusive. The parent is asked first, with -1 in place of a row, and an answer of 0
// stops the whole change.
void CItemList::SetColumnOnRows(int column, UINT value, bool selectedOnly) {
  const UINT key = columns[(size_t)column].key;
  const UINT before = selectedOnly ? ILN_SETSELECTED : ILN_CELLCHANGED;
  const UINT after = selectedOnly ? ILN_SETSELECTEDDONE : ILN_CELLCHANGEDDONE;
  if (!Notify(before, -1, key, value)) return;
  for (int i = 0; i < Count(); ++i) {
    ItemListRow* r = Row(i);
    if (!r->cells[(size_t)column].enabled) continue;
    if (selectedOnly && CWnd::SendMessage(LB_GETSEL, (WPARAM)i) <= 0) continue;
    r->cells[(size_t)column].value = value;
    RedrawCells(i);
  }
  Notify(after, -1, key, value);
}

LRESULT CItemList::ListMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  // The whole wParam, so it is no row index for messages that pack a key and a row into it; those
  // use KeyOf and RowOf.
  const int row = (int)wParam;
  switch (message) {
    case ILM_TOGGLECELL: {
      const int column = ColumnOf(KeyOf(wParam));
      ItemListRow* r = Row(RowOf(wParam));
      if (column < 0 || !r) return -1;
      const bool on = r->cells[(size_t)column].value != 0;
      // In an exclusive column the message only switches on, never off. The enabled state is not
      // asked and no notification goes out.
      SetCell(RowOf(wParam), column, columns[(size_t)column].exclusive ? 1 : !on);
      return 1;
    }
    case ILM_ADDROW: return AddRow(-1, (LPCSTR)lParam);
    case ILM_INSERTROW: return AddRow(row, (LPCSTR)lParam);
    case ILM_DELETEROW: {
      ItemListRow* r = Row(row);
      if (!r) return -1;
      if (m_edit.m_hWnd && m_edit.editRow == row) m_edit.DestroyWindow();
      delete r;
      CWnd::SendMessage(LB_SETITEMDATA, (WPARAM)row, 0);
      return CWnd::SendMessage(LB_DELETESTRING, (WPARAM)row);
    }
    case 0x8011: case 0x8012: case 0x801E: case 0x8036: return 0;
    case 0x8037: case 0x8038: return -1;
    case ILM_GETCOUNT: return Count();
    case ILM_GETCURSEL: return CWnd::SendMessage(LB_GETCURSEL);
    case ILM_GETHORZEXTENT: return CWnd::SendMessage(LB_GETHORIZONTALEXTENT);
    case ILM_GETROWHEIGHT: return rowHeight;
    case ILM_GETROWRECT: return CWnd::SendMessage(LB_GETITEMRECT, wParam, lParam);
    case ILM_GETSEL: return CWnd::SendMessage(LB_GETSEL, wParam);
    case ILM_GETNAME: {
      ItemListRow* r = Row(row);
      if (!r || !lParam) return -1;
      // The caller's buffer needs the length from ILM_GETNAMELEN plus one byte for the terminator.
      const size_t n = strnlen(r->name, ITEM_LIST_NAME_BYTES - 1);
      std::memcpy((char*)lParam, r->name, n + 1);
      return (LRESULT)n;
    }
    case ILM_GETNAMELEN: {
      ItemListRow* r = Row(row);
      return r ? (LRESULT)strnlen(r->name, ITEM_LIST_NAME_BYTES - 1) : -1;
    }
    case ILM_GETTOPINDEX: return CWnd::SendMessage(LB_GETTOPINDEX);
    // Drops the columns as well; ILM_DELETEALLROWS keeps them.
    case ILM_RESET:
      FreeRows();
      columns.clear();
      return 0;
    case ILM_DELETEALLROWS: FreeRows(); return 0;
    case ILM_SETCURSEL: return CWnd::SendMessage(LB_SETCURSEL, wParam);
    case ILM_SETHORZEXTENT: CWnd::SendMessage(LB_SETHORIZONTALEXTENT, wParam); return 0;
    case ILM_SETTOPINDEX: return CWnd::SendMessage(LB_SETTOPINDEX, wParam);
    case ILM_SETCELL: {
      const int column = ColumnOf(KeyOf(wParam));
      if (column < 0 || !Row(RowOf(wParam))) return -1;
      SetCell(RowOf(wParam), column, (UINT)lParam);
      return 1;
    }
    case ILM_ENABLECELL: {
      const int column = ColumnOf(KeyOf(wParam));
      ItemListRow* r = Row(RowOf(wParam));
      if (column < 0 || !r) return -1;
      r->cells[(size_t)column].enabled = (UINT)lParam;
      return 1;
    }
    case ILM_ADDROWS: {
      const auto* names = reinterpret_cast<const LPCSTR*>(wParam);
      // Stops at the first row that fails; those already added stay.
      for (int i = 0; i < (int)lParam; ++i)
        if (AddRow(-1, names[i]) < 0) return 0;
      SelectWithNotify(0);
      return 1;
    }
    case ILM_SETEXCLUSIVE: {
      const int column = ColumnOf((UINT)wParam);
      if (column < 0) return 0;
      // Only marks the column and leaves existing cells as they are; marked before rows are added,
      // it starts with just the first row set.
      columns[(size_t)column].exclusive = 1;
      return 1;
    }
    case ILM_GETCELL:
    case ILM_GETCELLENABLED: {
      const int column = ColumnOf((UINT)wParam);
      // Reading takes the key in wParam and the row in lParam, unlike the packed form used for
      // setting.
      ItemListRow* r = Row((int)lParam);
      if (column < 0 || !r) return -1;
      const ItemListCell& cell = r->cells[(size_t)column];
      return message == ILM_GETCELL ? cell.value : cell.enabled;
    }
    case ILM_SETROWDATA: {
      ItemListRow* r = Row(LOWORD(wParam));
      if (!r) return 0;
      const auto* from = reinterpret_cast<const uint8_t*>(lParam);
      // Copies the bytes, their number in the high word; a null pointer empties the data.
      r->data.assign(from, from ? from + HIWORD(wParam) : from);
      if (options & ILS_SWATCH) {
        RECT rect;
        if (CWnd::SendMessage(LB_GETITEMRECT, LOWORD(wParam), (LPARAM)&rect) != LB_ERR) {
          rect.left = NameEnd(rect.right);
          InvalidateRect(&rect, FALSE);
        }
      }
      return 1;
    }
    case ILM_GETROWDATA: {
      // The buffer's size comes with the row, so that nothing is written past it.
      ItemListRow* r = Row(LOWORD(wParam));
      if (!r || !lParam) return -1;
      const size_t n = std::min<size_t>(r->data.size(), HIWORD(wParam));
      if (n) std::memcpy((void*)lParam, r->data.data(), n);
      return 1;
    }
    case ILM_GETROWDATALEN: {
      ItemListRow* r = Row(row);
      return r ? (LRESULT)r->data.size() : -1;
    }
    case ILM_SETNAME: {
      ItemListRow* r = Row(row);
      if (!r) return 0;
      CopyName(r->name, (LPCSTR)lParam, ITEM_LIST_NAME_BYTES - 1);
      RECT rect;
      if (CWnd::SendMessage(LB_GETITEMRECT, wParam, (LPARAM)&rect) != LB_ERR) {
        rect.left = CellWidth();
        InvalidateRect(&rect, FALSE);
      }
      return 1;
    }
    case ILM_GETCOLUMNWIDTH: {
      const int column = ColumnOf((UINT)wParam);
      return column < 0 ? -1 : columns[(size_t)column].width;
    }
    case ILM_SETSWATCHWIDTH: swatchWidth = (int)wParam; return 1;
    case ILM_GETSWATCHWIDTH: {
      RECT client;
      GetClientRect(&client);
      return SwatchWidthInUse(client.right);
    }
    case ILM_SETSWATCHHEIGHT:
      if ((int)wParam > rowHeight) return 0;
      swatchHeight = (int)wParam;
      return 1;
    case ILM_GETSWATCHHEIGHT: return swatchHeight;
    case ILM_SETROWVALUE: {
      ItemListRow* r = Row(row);
      if (!r) return -1;
      r->value = (int)lParam;
      return 1;
    }
    case ILM_GETROWVALUE: {
      ItemListRow* r = Row(row);
      return r ? r->value : -1;
    }
    // The bits of 0x380 cannot be changed by this message: options 0x181 and a request for 0x202
    // give 0x182.
    case ILM_SETOPTIONS: options = ((uint32_t)wParam & ~0x380u) | (options & 0x380u); return 0;
    case ILM_GETOPTIONS: return options;
    case ILM_RENAME:
      if (!Row(row)) return 0;
      if (m_edit.m_hWnd) m_edit.DestroyWindow();
      if (multiSelect) {
        // Row -1 clears the whole selection, so the renamed row ends as the only one selected.
        CWnd::SendMessage(LB_SETSEL, FALSE, -1);
        CWnd::SendMessage(LB_SETSEL, TRUE, row);
        CWnd::SendMessage(LB_SETCARETINDEX, wParam, FALSE);
      } else {
        CWnd::SendMessage(LB_SETCURSEL, wParam);
      }
      OpenRename(row);
      return 1;
    case ILM_SETRENAMABLE:
      if (ItemListRow* r = Row(row)) r->renamable = (int)lParam;
      return 1;
    case ILM_GETRENAMABLE: {
      ItemListRow* r = Row(row);
      return r ? r->renamable : -1;
    }
    // The y is signed, so a point above the list is negative and gives -1.
    case ILM_ROWFROMY: return RowAt((short)HIWORD(wParam));
    case ILM_SETSEPARATOR: {
      const int column = ColumnOf((UINT)wParam);
      if (column < 0) return 0;
      columns[(size_t)column].separator = (int)lParam;
      Invalidate();
      return 1;
    }
    // LB_SETSEL takes the state first and the row second, the reverse of this message.
    case ILM_SETSEL: return CWnd::SendMessage(LB_SETSEL, (WPARAM)lParam, (LPARAM)row);
    case ILM_GETCARETINDEX: return CWnd::SendMessage(LB_GETCARETINDEX);
    case ILM_SETCARETINDEX: return CWnd::SendMessage(LB_SETCARETINDEX, wParam, LOWORD(lParam));
    case ILM_GETSELCOUNT: return CWnd::SendMessage(LB_GETSELCOUNT);
    case ILM_GETSELITEMS: return CWnd::SendMessage(LB_GETSELITEMS, wParam, lParam);
    case ILM_SELRANGE: return CWnd::SendMessage(LB_SELITEMRANGE, wParam, lParam);
    case ILM_SETANCHORINDEX: CWnd::SendMessage(LB_SETANCHORINDEX, wParam); return 0;
    case ILM_GETANCHORINDEX: return CWnd::SendMessage(LB_GETANCHORINDEX);
    case ILM_REPAINT:
      Invalidate(TRUE);
      UpdateWindow();
      return 0;
    default: *handled = false; return 0;
  }
}

int CItemList::RowAt(int y) const {
  const LRESULT hit = CWnd::SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(0, (WORD)(short)y));
  // The list box names the nearest row even for a point outside it and flags that in the high
  // word. An empty list has no row to give, whatever the answer.
  if (y < 0 || HIWORD(hit) || Count() == 0) return -1;
  return LOWORD(hit);
}
