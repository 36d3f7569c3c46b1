// Owner-drawn menu items in the button-face look, with the program's own check marks. The
// items stand in for the items of up to ten registered menus: an item's data holds the index of
// its menu in the table (low word) and its position there (high word), and its text, command
// and state are read from that menu. The owner window's WM_MEASUREITEM and WM_DRAWITEM for
// menu items hand their records here. GUI thread only.
#pragma once
#include "platform/user/messages.h"

inline constexpr UINT MENU_CHECK_BMP = 20640;
inline constexpr UINT MENU_CHECK_OWN_BMP = 20641;  // for items that use their check bitmaps
inline constexpr int MENU_TABLE_SIZE = 10;

// Loads the two check marks and counts a user; 0 when one cannot be loaded (nothing kept).
int MenuCheckInit();
// Counts a user less; the last one deletes the check marks.
void MenuCheckFree();
// Check mark 20640, or 20641 with `own`, centred in `rect`.
void MenuCheckDraw(HDC dc, const RECT& rect, int own);

// The menu at a table index; null above 9 or when none is registered there.
HMENU MenuFromIndex(int index);
// An item data value naming a position of the menu at a table index.
inline ULONG_PTR MenuItemData(int index, int position) {
  return ULONG_PTR(UINT(index) & 0xFFFF) | (ULONG_PTR(UINT(position) & 0xFFFF) << 16);
}
// Registers `source` at `index` (0..9) and answers a new pop-up of owner-drawn items, one for
// each item of `source` with its command and state, which the caller destroys (`source` stays
// the caller's too). 0 for a bad index, or a menu that is gone or holds sub-menus.
HMENU MenuMakeOwnerDrawn(int index, HMENU source);

// Sets the item's size in the UI font and answers its height; -1 when its menu or position
// is not valid.
int MenuItemMeasure(HWND owner, MEASUREITEMSTRUCT* item);
// Draws the item in the UI font (ODA_DRAWENTIRE and ODA_SELECT) and answers the font the
// device context had, or -1 when its menu or position is not valid.
LRESULT MenuItemDraw(HWND owner, const DRAWITEMSTRUCT* item);
