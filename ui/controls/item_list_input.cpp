// The item list's window: creation, mouse, dragging, the cell menu, renaming and help.
#include <algorithm>
#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/sys_util.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "ui/controls/item_list.h"

// Turns mouse, menu and keyboard input into row changes. WindowProc offers a message to
// ListMessage first, then to the handlers here, which call Default themselves where the list box
// should act too. A press, the moves and the release share rowBeforeClick, dragFromRow, dragArmed,
// dragging and the mark, and the cell menu leaves its point in menuPointX and menuPointY for the
// command that follows. The rename editor is a member window whose life runs from OpenRename to
// CommitRename, with the parent able to refuse the new name.
IMPLEMENT_DYNAMIC(CItemListRenameEdit, CEdit)

namespace {

constexpr DWORD LIST_STYLE = 0x50310111;  // child, visible, scroll bars, tab stop, notify, fixed rows
constexpr DWORD MULTI_STYLE = 0x50310119;
constexpr DWORD EXTENDED_STYLE = 0x50310911;
constexpr DWORD NO_SCROLL_HIDE = 0x1000;

}  // namespace

// Must run before the list box handles WM_CREATE, because the option bits mean other things as
// list box styles. Both the creation record and the window get the replaced style. ILS_MULTISEL
// wins when ILS_EXTENDEDSEL is given as well.
void CItemList::OnCreate(CREATESTRUCTA* cs) {
  options = cs->style & 0xFFFF;
  DWORD style = LIST_STYLE;
  if (options & ILS_MULTISEL) style = MULTI_STYLE;
  else if (options & ILS_EXTENDEDSEL) style = EXTENDED_STYLE;
  multiSelect = (options & (ILS_MULTISEL | ILS_EXTENDEDSEL)) != 0;
  if (options & ILS_NOSCROLLHIDE) style |= NO_SCROLL_HIDE;
  cs->style = (LONG)style;
  SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)style);
  SetWindowLongA(m_hWnd, GWL_EXSTYLE, GetWindowLongA(m_hWnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
}

void CItemList::OnSize() {
  if (m_edit.m_hWnd) {
    RECT r;
    const int caret = (int)CWnd::SendMessage(LB_GETCARETINDEX);
    if (CWnd::SendMessage(LB_GETITEMRECT, (WPARAM)caret, (LPARAM)&r) != LB_ERR) {
      RECT client;
      GetClientRect(&client);
      RECT place;
      m_edit.GetWindowRect(&place);
      ScreenToClient(&place);
      const int h = place.bottom - place.top;
      // Same placing as in OpenRename: for a row 20 high and an editor 17 high, (20 - 17) / 2 + 1
      // puts it 2 below the row's top. Only the width follows the new client size.
      const int top = r.top + (int)(r.bottom - r.top - h) / 2 + 1;
      m_edit.MoveWindow(CellWidth() + 5, top, NameEnd(client.right) - 1 - (CellWidth() + 5), h);
    }
  }
  // The swatch hangs on the right edge, so a new width moves it in each visible row.
  Invalidate();
}

bool CItemList::OnLButtonDown(WPARAM, int x, int y) {
  // An open editor is settled before anything else; a refused name swallows the click, so the
  // selection can't leave the row being renamed.
  if ((options & ILS_RENAME) && m_edit.m_hWnd && !CommitRename()) return false;
  const int row = RowAt(y);
  // A press on the cells is kept from the list box, so toggling a cell doesn't change the
  // selection. The toggle itself comes with the release.
  if (row < 0 || x < CellWidth()) return false;
  // Read before Default moves the caret: the release compares it with the new caret to tell a
  // click on the current row from one that has just selected it.
  rowBeforeClick = (int)CWnd::SendMessage(LB_GETCARETINDEX);
  Default();
  if (options & ILS_DRAGMOVE) {
    dragArmed = 1;
    dragFromRow = (int)CWnd::SendMessage(LB_GETCARETINDEX);
  }
  return true;
}

// A drag begins only when the mouse reaches another row with the button down, so a slightly shaky
// click stays a click. Default then moves the caret along, and the caret names the target row.
void CItemList::OnMouseMove(WPARAM keys, int, int y) {
  if (dragArmed && (keys & MK_LBUTTON) && !dragging) {
    const int row = RowAt(y);
    if (row >= 0 && row != dragFromRow) {
      dragging = 1;
      markRow = -1;
      if (GetCapture() != m_hWnd) SetCapture(m_hWnd);
    }
  }
  Default();
  if (!dragging) return;
  const int caret = (int)CWnd::SendMessage(LB_GETCARETINDEX);
  // The mark shows where the row will land: from row 2, caret 4 marks below row 4 and caret 1
  // marks above row 1. Back on row 2 itself, the half of the row under the mouse decides.
  bool below = caret > dragFromRow;
  if (caret == dragFromRow) {
    RECT r;
    CWnd::SendMessage(LB_GETITEMRECT, (WPARAM)caret, (LPARAM)&r);
    below = y > (r.top + r.bottom) / 2;
  }
  // An unchanged mark must not be drawn again, since a second inversion would erase it.
  if (markRow == caret && markAtTop == !below) return;
  if (markRow >= 0) DrawMark(markRow, markAtTop != 0);
  markRow = caret;
  markAtTop = !below;
  DrawMark(markRow, markAtTop != 0);
}

void CItemList::OnLButtonUp(WPARAM, int x, int y) {
  dragArmed = 0;
  if (dragging) {
    // Cleared before Default, so rows drawn from here on show their highlight again.
    dragging = 0;
    Default();
    if (GetCapture() == m_hWnd) ReleaseCapture();
    if (multiSelect) CWnd::SendMessage(LB_SETSEL, FALSE, -1);
    const int to = (int)CWnd::SendMessage(LB_GETCARETINDEX);
    const int from = dragFromRow;
    // Inverting the same dots once more takes the mark off.
    if (markRow >= 0) DrawMark(markRow, markAtTop != 0);
    markRow = -1;
    int result = from;
    // The parent is asked even when the row is dropped on itself; a refusal leaves the order alone
    // and the old row is selected.
    if (Notify(ILN_MOVEROW, from, 0, 0, to) && from != to) {
      ItemListRow* moved = Row(from);
      // The row object outlives its list entry, so the entry lets go of the pointer before it is
      // deleted.
      CWnd::SendMessage(LB_SETITEMDATA, (WPARAM)from, 0);
      CWnd::SendMessage(LB_DELETESTRING, (WPARAM)from);
      // The list holds no strings, so the pointer becomes the item data of the new entry. The
      // target index needs no correction after the deletion: moving B from 1 to 3 in A B C D
      // leaves A C D, and inserting at 3 gives A C D B.
      result = (int)CWnd::SendMessage(LB_INSERTSTRING, (WPARAM)to, (LPARAM)moved);
    }
    Invalidate(FALSE);
    SelectWithNotify(result);
    return;
  }
  const int row = RowAt(y);
  const int cells = CellWidth();
  if (row >= 0 && x < cells) {
    int left = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
      // The separator pixel belongs to the column on its left: with widths of 15, x = 15 still
      // hits column 0 and x = 16 hits column 1.
      const int right = left + columns[i].width + ((options & ILS_SEPARATORS) ? 1 : 0);
      if (x >= left && x < right) {
        ToggleByUser(row, (int)i);
        break;
      }
      left = right;
    }
    return;
  }
  Default();
  if (row < 0) return;
  RECT client;
  GetClientRect(&client);
  const int nameEnd = NameEnd(client.right);
  const int inset = (options & ILS_SWATCHAPART) ? 3 : 2;
  const int caret = (int)CWnd::SendMessage(LB_GETCARETINDEX);
  // The swatch is tested before renaming, so a click on it never opens the editor, even on the
  // current row.
  if ((options & ILS_SWATCH) && x > nameEnd + inset &&
      x < nameEnd + inset + SwatchWidthInUse(client.right)) {
    Notify(ILN_SWATCHCLICK, caret, 0, 0);
  } else if ((options & ILS_RENAME) && caret == rowBeforeClick && !m_edit.m_hWnd) {
    if (ItemListRow* r = Row(caret); r && r->renamable) OpenRename(caret);
  }
}

// True means the menu was dealt with here; on false WindowProc passes the message on to the
// parent, which can show a menu of its own.
bool CItemList::OnContextMenu(HWND, int x, int y) {
  if (x == -1 && y == -1) return false;  // from the keyboard: the parent's
  POINT p = {x, y};
  ScreenToClient(&p);
  const int row = RowAt(p.y);
  if (row < 0) return false;
  if (p.x >= CellWidth()) {
    // A right click inside the present selection keeps it, so a menu can work on several rows;
    // outside it, the old selection is dropped first.
    if (multiSelect && CWnd::SendMessage(LB_GETSEL, (WPARAM)row) <= 0) CWnd::SendMessage(LB_SETSEL, FALSE, -1);
    SelectWithNotify(row);
    return false;
  }
  int column = -1, left = 0;
  for (size_t i = 0; i < columns.size() && column < 0; ++i) {
    const int right = left + columns[i].width + ((options & ILS_SEPARATORS) ? 1 : 0);
    if (p.x >= left && p.x < right) column = (int)i;
    left = right;
  }
  if (column < 0) return true;
  const HMENU menu = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(ITEM_LIST_MENU));
  if (!menu) return true;
  const HMENU popup = GetSubMenu(menu, 0);
  const ItemListRow* r = Row(row);
  const ItemListCell& cell = r->cells[(size_t)column];
  const bool exclusive = columns[(size_t)column].exclusive != 0;
  const bool disabled = !cell.enabled;
  const UINT grey = MF_BYCOMMAND | MF_GRAYED;
  // A cell that is on in an exclusive column can't be switched off from the menu, and such a
  // column is not offered for setting several rows at once.
  if (disabled || (exclusive && cell.value)) EnableMenuItem(popup, ITEM_LIST_CMD_TOGGLE, grey);
  if (!multiSelect) {
    DeleteMenu(popup, ITEM_LIST_CMD_SET_SELECTED, MF_BYCOMMAND);
  } else if (CWnd::SendMessage(LB_GETSEL, (WPARAM)row) <= 0 || exclusive || disabled) {
    EnableMenuItem(popup, ITEM_LIST_CMD_SET_SELECTED, grey);
  }
  if (exclusive || disabled) EnableMenuItem(popup, ITEM_LIST_CMD_SET_ALL, grey);
  SetFocus();
  // The choice comes back as a separate WM_COMMAND that carries no position, so OnCommand finds
  // row and column again from this client point.
  menuPointX = p.x;
  menuPointY = p.y;
  TrackPopupMenu(popup, TPM_RIGHTBUTTON, x, y, 0, m_hWnd, nullptr);
  // Destroying the loaded menu destroys its popup with it.
  DestroyMenu(menu);
  return true;
}

BOOL CItemList::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // A zero lParam keeps out notifications from child controls such as the rename editor, which
  // carry their window handle there.
  if (lParam == 0 && id >= ITEM_LIST_CMD_TOGGLE && id <= ITEM_LIST_CMD_SET_ALL) {
    const int row = RowAt(menuPointY);
    int column = -1, left = 0;
    for (size_t i = 0; i < columns.size() && column < 0; ++i) {
      const int right = left + columns[i].width + ((options & ILS_SEPARATORS) ? 1 : 0);
      if (menuPointX >= left && menuPointX < right) column = (int)i;
      left = right;
    }
    ItemListRow* r = Row(row);
    if (!r || column < 0) return TRUE;
    // The clicked cell sets the value for the others: if it is on, the chosen rows are switched
    // off, whatever each held before.
    const UINT opposite = r->cells[(size_t)column].value ? 0 : 1;
    if (id == ITEM_LIST_CMD_TOGGLE) ToggleByUser(row, column);
    else SetColumnOnRows(column, opposite, id == ITEM_LIST_CMD_SET_SELECTED);
    return TRUE;
  }
  if (lParam == 0 && id == ID_HELP) {
    HELPINFO help = {};
    help.cbSize = 28;
    help.iContextType = HELPINFO_WINDOW;
    // Sent to the list itself, so that the WM_HELP case in WindowProc fills in control id and
    // window before the parent gets it.
    CWnd::SendMessage(WM_HELP, 0, (LPARAM)&help);
    return TRUE;
  }
  return CListBox::OnCommand(wParam, lParam);
}

void CItemList::OpenRename(int row) {
  RECT r;
  if (CWnd::SendMessage(LB_GETITEMRECT, (WPARAM)row, (LPARAM)&r) == LB_ERR) return;
  const ItemListRow* data = Row(row);
  // The row once in its plain look, then the editor over its name.
  m_edit.editRow = row;
  RedrawWindow(m_hWnd, &r, 0, RDW_INVALIDATE | RDW_UPDATENOW);
  RECT client;
  GetClientRect(&client);
  const HDC dc = ::GetDC(m_hWnd);
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  ::ReleaseDC(m_hWnd, dc);
  int h = tm.tmHeight;
  int top = r.top + (int)(r.bottom - r.top - h) / 2 + 1;
  // Without the new shell the editor is 4 higher and starts 2 earlier, which keeps it centred on
  // the same line.
  if (!OsHasNewShell()) {
    top -= 2;
    h += 4;
  }
  // DrawRow writes the name 5 pixels after the cells, so the text doesn't jump sideways when the
  // editor opens.
  const int left = CellWidth() + 5;
  const RECT place = {left, top, std::max(left, NameEnd(client.right) - 1), top + h};
  if (!m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, place, this,
                     ITEM_LIST_EDIT_ID)) {
    m_edit.editRow = -1;
    return;
  }
  m_edit.SendMessage(WM_SETFONT, CWnd::SendMessage(WM_GETFONT), FALSE);
  // Setting the text leaves the edit unmodified, so closing without typing asks the parent
  // nothing.
  m_edit.SetWindowText(data->name);
  m_edit.SetSel(0, -1);
  m_edit.SetFocus();
}

bool CItemList::CommitRename() {
  // True also when no editor is open or the parent is being asked at this moment, so callers read
  // it as leave to go on.
  if (!m_edit.m_hWnd || askingRename) return true;
  const int row = m_edit.editRow;
  if (m_edit.GetModify()) {
    char text[ITEM_LIST_NAME_BYTES] = {};
    ::GetWindowTextA(m_edit.m_hWnd, text, ITEM_LIST_NAME_BYTES - 1);  // 64 characters at most
    askingRename = true;
    const bool allowed = Notify(ILN_RENAME, row, 0, 0, 0, text);
    askingRename = false;
    if (!allowed) {
      m_edit.SetSel(0, -1);
      return false;
    }
    // Looked up again after the question, as the parent may have changed the rows meanwhile. The
    // buffer began zeroed, so the copied name is terminated.
    if (ItemListRow* r = Row(row)) std::memcpy(r->name, text, sizeof text);
  }
  // The row is invalidated because its name was drawn without the highlight while the editor was
  // open.
  RECT r;
  if (CWnd::SendMessage(LB_GETITEMRECT, (WPARAM)row, (LPARAM)&r) != LB_ERR) InvalidateRect(&r);
  // The editor loses the focus as it closes; the name is taken already.
  m_edit.editRow = -1;
  m_edit.DestroyWindow();
  return true;
}

// The editor takes the keys while it is open; Ctrl and Alt keys that neither it (Return, Esc,
// Ctrl+Break) nor the edit take are left to the accelerators of the window's owner.
LRESULT CItemListRenameEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      // A dialog would otherwise take Return and Esc for its default and cancel buttons before
      // they got here.
      return EditCodeTakingKeys(CEdit::WindowProc(message, wParam, lParam),
                                reinterpret_cast<const MSG*>(lParam), [](WPARAM key) {
                                  return IsEnterOrEscape(key) || key == VK_CANCEL;
                                });
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        m_list->CommitRename();
        return 0;
      }
      if (wParam == VK_ESCAPE || wParam == VK_CANCEL) {
        ::SendMessageA(::GetParent(m_list->m_hWnd), WM_COMMAND, IDCANCEL, 0);
        return 0;
      }
      break;
    case WM_CHAR:
      // Return and Esc were dealt with at WM_KEYDOWN; the edit must not act on their characters as
      // well.
      if (wParam == '\r' || wParam == 27 || wParam == 3) return 0;
      break;
    case WM_KILLFOCUS:
      // Focus going to the list itself commits nothing here, because OnLButtonDown does that
      // before it acts. An editRow of -1 means the editor is already closing.
      if ((HWND)wParam != m_list->m_hWnd && editRow >= 0) {
        // The edit gets its message first, since CommitRename may destroy the window.
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        m_list->CommitRename();
        return result;
      }
      break;
    default: break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

// Also covers an editor destroyed along with the list, without CommitRename, so no stale row
// number remains.
void CItemListRenameEdit::PostNcDestroy() { editRow = -1; }

// The parent sends these requests back to the list, and TRUE tells it that they are answered.
BOOL CItemList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM:
      DrawRow(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      if (pResult) *pResult = TRUE;
      return TRUE;
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = (UINT)rowHeight;
      if (pResult) *pResult = TRUE;
      return TRUE;
    case WM_CTLCOLORLISTBOX:
      SetBkColor((HDC)wParam, GetSysColor(COLOR_WINDOW));
      if (pResult) *pResult = (LRESULT)GetSysColorBrush(COLOR_WINDOW);
      return TRUE;
    case WM_DELETEITEM: return TRUE;  // the rows are freed by the list itself
    default: return CListBox::OnChildNotify(message, wParam, lParam, pResult);
  }
}

LRESULT CItemList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const LRESULT result = ListMessage(message, wParam, lParam, &handled);
  if (handled) return result;
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  switch (message) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      OnCreate(cs);
      const LRESULT made = CListBox::WindowProc(message, wParam, lParam);
      // The list box has its items set up only after the base call, so the height follows it; a
      // new font is handled in the same order, and rows keep rowHeight whatever the font.
      CWnd::SendMessage(LB_SETITEMHEIGHT, 0, rowHeight);
      return made;
    }
    case WM_SETFONT: {
      const LRESULT done = CListBox::WindowProc(message, wParam, lParam);
      CWnd::SendMessage(LB_SETITEMHEIGHT, 0, rowHeight);
      return done;
    }
    // While redrawing is off, DrawRow leaves the cells out.
    case WM_SETREDRAW: redrawCells = wParam != 0; break;
    case WM_DESTROY:
      // The rows are reached through the list box's item data, so they are freed while the window
      // still has its items.
      FreeRows();
      columns.clear();
      break;
    case WM_LBUTTONDOWN: OnLButtonDown(wParam, x, y); return 0;
    case WM_MOUSEMOVE: OnMouseMove(wParam, x, y); return 0;
    case WM_LBUTTONUP: OnLButtonUp(wParam, x, y); return 0;
    case WM_LBUTTONDBLCLK:
      // The second press of a quick double click on a cell is dropped, but its release still
      // toggles, so two fast clicks toggle twice.
      if (x < CellWidth()) return 0;
      break;
    case WM_VSCROLL:
      // An open editor is committed before the list scrolls; a refused name stops the scroll.
      if (m_edit.m_hWnd && !CommitRename()) return 0;
      break;
    case WM_CONTEXTMENU:
      if (OnContextMenu((HWND)wParam, x, y)) return 0;
      return ::SendMessageA(::GetParent(m_hWnd), message, wParam, lParam);
    case WM_HELP: {
      auto* help = reinterpret_cast<HELPINFO*>(lParam);
      if (help) {
        help->iCtrlId = GetDlgCtrlID();
        help->hItemHandle = m_hWnd;
      }
      ::SendMessageA(::GetParent(m_hWnd), WM_HELP, wParam, lParam);
      return 0;
    }
    case WM_SIZE: {
      // The list box takes the new size first, then the editor is placed by it.
      const LRESULT sized = CListBox::WindowProc(message, wParam, lParam);
      OnSize();
      return sized;
    }
    default: break;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}
