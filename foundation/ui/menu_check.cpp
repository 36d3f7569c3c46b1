/*
 * Builds an owner-drawn copy of a plain menu and measures and draws its items, with check marks
 * from two bitmaps shared under a user count. An item's data holds just a table index and a
 * position; its text and command are read from the source menu at each measuring or drawing. The
 * source must therefore outlive the copy and keep its items in order. MenuCheckInit has to come
 * first, because the check size enters both the widths and the drawing.
 */
#include "foundation/ui/menu_check.h"

#include <algorithm>
#include <cstring>

#include "foundation/res_module.h"
#include "foundation/ui/ui_resources.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/frame_draw.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/rect.h"

namespace {

int g_users = 0;
HBITMAP g_check = 0;
HBITMAP g_checkOwn = 0;
SIZE g_checkSize = {0, 0};  // of 20640: the check area
// The source menus by index. They are not destroyed here, and using an index again makes the items
// of an earlier copy read the new source.
HMENU g_table[MENU_TABLE_SIZE] = {};

constexpr int TEXT_LIMIT = 80;
constexpr int SEPARATOR_SIZE = 9;
constexpr COLORREF GREY = RGB(128, 128, 128);

// What the table says of an item: its menu, position, state, command and text.
struct TableItem {
  HMENU menu = 0;
  int position = 0;
  UINT state = 0;
  UINT id = 0;
  char text[TEXT_LIMIT + 1] = {};
};

// The low 16 bits are the table index and the next 16 the position: 0x00030002 is item 3 of menu
// 2. False when the index has no menu or the menu no such position.
bool ReadItem(ULONG_PTR data, TableItem* out) {
  out->menu = MenuFromIndex(int(data & 0xFFFF));
  out->position = int((data >> 16) & 0xFFFF);
  if (out->menu == 0) return false;
  out->state = GetMenuState(out->menu, UINT(out->position), MF_BYPOSITION);
  if (out->state == UINT(-1)) return false;
  out->id = GetMenuItemID(out->menu, out->position);
  // A bitmap item has no string, so its text stays empty.
  if (!(out->state & MF_BITMAP))
    GetMenuStringA(out->menu, UINT(out->position), out->text, sizeof out->text, MF_BYPOSITION);
  return true;
}

bool IsSeparator(const TableItem& item) { return (item.state & MF_SEPARATOR) != 0; }

void Fill(HDC dc, const RECT& r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

// Highlight on the top and left, shadow on the bottom and right.
void Raised(HDC dc, const RECT& r) {
  Fill(dc, {r.left, r.top, r.right, r.top + 1}, COLOR_BTNHIGHLIGHT);
  Fill(dc, {r.left, r.top, r.left + 1, r.bottom}, COLOR_BTNHIGHLIGHT);
  // Drawn after the highlight, so the shadow takes the shared top-right and bottom-left corners.
  Fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, COLOR_BTNSHADOW);
  Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, COLOR_BTNSHADOW);
}

void DrawSeparator(HDC dc, const RECT& r) {
  Fill(dc, r, COLOR_BTNFACE);
  // In a separator 9 high starting at 0, the shadow line is row 3 and the highlight row 4.
  const int y = (r.top + r.bottom) / 2 - 1;
  Fill(dc, {r.left, y, r.right, y + 1}, COLOR_BTNSHADOW);
  Fill(dc, {r.left, y + 1, r.right, y + 2}, COLOR_BTNHIGHLIGHT);
  Fill(dc, {r.left, r.top, r.left + 1, r.bottom}, COLOR_BTNHIGHLIGHT);
  Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, COLOR_BTNSHADOW);
}

// The text colour of a command item on `back`.
COLORREF TextColor(const DRAWITEMSTRUCT& di, COLORREF back) {
  if (di.itemState & ODS_GRAYED) {
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    // A system grey of 0 or equal to the background gives way to the fixed grey, or to black when
    // the background is that grey itself.
    if (grey != 0 && grey != back) return grey;
    return back == GREY ? RGB(0, 0, 0) : GREY;
  }
  const COLORREF text = GetSysColor(COLOR_BTNTEXT);
  if ((di.itemState & ODS_SELECTED) && text == back) return GetSysColor(COLOR_HIGHLIGHT);
  return text;
}

void DrawCommand(HDC dc, const DRAWITEMSTRUCT& di, const TableItem& item) {
  const bool selected = (di.itemState & ODS_SELECTED) != 0;
  const RECT& r = di.rcItem;
  Fill(dc, r, selected ? COLOR_BTNSHADOW : COLOR_BTNFACE);
  Raised(dc, r);
  const COLORREF back = GetSysColor(selected ? COLOR_BTNSHADOW : COLOR_BTNFACE);
  SetBkColor(dc, back);
  SetTextColor(dc, TextColor(di, back));
  // With a 13-pixel check and the item at 0, the check area is 2 to 15 and the text starts at 17.
  // MenuItemMeasure allows for this room.
  const RECT check = {r.left + 2, r.top, r.left + 2 + g_checkSize.cx, r.bottom};
  if (di.itemState & ODS_CHECKED) MenuCheckDraw(dc, check, (item.state & MF_USECHECKBITMAPS) != 0);
  RECT text = {check.right + 2, r.top, r.right, r.bottom};
  DrawTextA(dc, item.text, -1, &text, DT_SINGLELINE | DT_VCENTER);
}

void DrawTitle(HDC dc, const DRAWITEMSTRUCT& di, const TableItem& item) {
  RECT r = di.rcItem;
  Fill(dc, r, COLOR_BTNFACE);
  Raised(dc, r);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextA(dc, item.text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

}  // namespace

int MenuCheckInit() {
  // Later users just raise the count. A failed first call leaves it at 0 and needs no
  // MenuCheckFree.
  if (g_users > 0) {
    ++g_users;
    return 1;
  }
  const HBITMAP check = LoadBitmapA(g_resModule, MENU_CHECK_BMP);
  const HBITMAP own = LoadBitmapA(g_resModule, MENU_CHECK_OWN_BMP);
  BITMAP bm = {};
  // Nothing global is set until both bitmaps and the size are there; whichever one did load is
  // deleted.
  if (check == 0 || own == 0 || !GetObjectA(check, sizeof bm, &bm)) {
    if (check) DeleteObject(check);
    if (own) DeleteObject(own);
    return 0;
  }
  g_check = check;
  g_checkOwn = own;
  g_checkSize = {bm.bmWidth, bm.bmHeight};
  g_users = 1;
  return 1;
}

void MenuCheckFree() {
  // The first test keeps surplus calls from driving the count below 0; the bitmaps go with the
  // last user.
  if (g_users <= 0 || --g_users > 0) return;
  DeleteObject(g_check);
  DeleteObject(g_checkOwn);
  g_check = g_checkOwn = 0;
  g_checkSize = {0, 0};
}

void MenuCheckDraw(HDC dc, const RECT& rect, int own) {
  const HBITMAP bitmap = own ? g_checkOwn : g_check;
  BITMAP bm = {};
  if (bitmap == 0 || !GetObjectA(bitmap, sizeof bm, &bm)) return;
  const HDC mem = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(mem, bitmap);
  // The bitmap is centred at its own size: 13 pixels in a 20-pixel area start at 3.
  BitBlt(dc, (rect.left + rect.right - bm.bmWidth) / 2, (rect.top + rect.bottom - bm.bmHeight) / 2,
         bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  // GDI does not delete a bitmap that is still selected, so MenuCheckFree depends on this step.
  SelectObject(mem, old);
  DeleteDC(mem);
}

HMENU MenuFromIndex(int index) {
  return index >= 0 && index < MENU_TABLE_SIZE ? g_table[index] : 0;
}

HMENU MenuMakeOwnerDrawn(int index, HMENU source) {
  const int count = GetMenuItemCount(source);
  // GetMenuItemCount gives -1 for an invalid menu.
  if (index < 0 || index >= MENU_TABLE_SIZE || count < 0) return 0;
  // Checked before the copy exists, so a refusal leaves nothing to destroy. The copied items carry
  // no submenu handle, so a submenu would be lost.
  for (int i = 0; i < count; ++i)
    if (GetMenuState(source, UINT(i), MF_BYPOSITION) & MF_POPUP) return 0;
  const HMENU copy = CreatePopupMenu();
  for (int i = 0; i < count; ++i) {
    const UINT state = GetMenuState(source, UINT(i), MF_BYPOSITION);
    // The copy does not carry the separator flag; ReadItem recognises a separator by the source
    // item's state.
    const UINT id = (state & MF_SEPARATOR) ? 0 : GetMenuItemID(source, i);
    AppendMenuA(copy, MF_OWNERDRAW | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), id,
                reinterpret_cast<LPCSTR>(MenuItemData(index, i)));
  }
  g_table[index] = source;
  // The caller receives the copy and has to destroy it.
  return copy;
}

int MenuItemMeasure(HWND, MEASUREITEMSTRUCT* mi) {
  TableItem item;
  if (!ReadItem(mi->itemData, &item)) return -1;
  if (IsSeparator(item)) {
    mi->itemWidth = mi->itemHeight = SEPARATOR_SIZE;
    return SEPARATOR_SIZE;
  }
  const HDC dc = CreateCompatibleDC(0);
  // The same font as in MenuItemDraw; measured with another, the texts might not fit.
  const HGDIOBJ old = UiGetFont() ? SelectObject(dc, UiGetFont()) : 0;
  SIZE size = {0, 0};
  GetTextExtentPoint32A(dc, item.text, int(std::strlen(item.text)), &size);
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
  // A text 60 wide with a 13-pixel check makes a command 60 + 26 + 8 = 94 wide and a title 64.
  mi->itemWidth = UINT(item.id != 0 ? size.cx + 2 * g_checkSize.cx + 8 : size.cx + 4);
  mi->itemHeight = UINT(std::max(size.cy, g_checkSize.cy) + 4);
  return int(mi->itemHeight);
}

LRESULT MenuItemDraw(HWND, const DRAWITEMSTRUCT* di) {
  TableItem item;
  if (!ReadItem(di->itemData, &item)) return -1;
  const HDC dc = di->hDC;
  const HGDIOBJ old = UiGetFont() ? SelectObject(dc, UiGetFont()) : 0;
  // A change of focus alone draws nothing.
  if (di->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
    const int mode = SetBkMode(dc, TRANSPARENT);
    // An item with command 0 that is no separator is drawn as a centred title.
    if (IsSeparator(item)) DrawSeparator(dc, di->rcItem);
    else if (item.id != 0) DrawCommand(dc, *di, item);
    else DrawTitle(dc, *di, item);
    SetBkMode(dc, mode);
  }
  if (old) SelectObject(dc, old);
  // The answer is the font that was selected before, or 0 without a UI font; -1 above means that
  // the item could not be read.
  return LRESULT(old);
}
