// Menus: menu bars and pop-up menus made by calls or from RT_MENU templates, their items
// (texts with '&' mnemonics and a tab before the shortcut text, separators, bitmaps, owner-drawn
// items, check marks, sub-menus) by command or by position, a top-level window's menu bar
// (drawn in its frame below the caption, SM_CYMENU high), the system menu, and the modal
// tracking of a menu by mouse and keys with its notifications. A menu belongs to whoever made
// it until it is a window's menu bar or an item's sub-menu: then the window or the item's menu
// destroys it with itself.
#pragma once
#include <string>

#include "platform/gdi/gdi_types.h"
#include "platform/user/messages.h"

// Item flags (AppendMenu, InsertMenu, ModifyMenu) and states (GetMenuState).
#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_DEFAULT 0x1000
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_RIGHTJUSTIFY 0x4000
#define MF_MOUSESELECT 0x8000

// Bitmaps of MF_BITMAP items that the layer draws itself: the buttons of a maximised child
// in its frame's menu bar, and the window's system-menu icon (the window in the item's data;
// its mnemonic is '-').
#define HBMMENU_SYSTEM ((HBITMAP)1)
#define HBMMENU_MBAR_RESTORE ((HBITMAP)2)
#define HBMMENU_MBAR_MINIMIZE ((HBITMAP)3)
#define HBMMENU_MBAR_CLOSE ((HBITMAP)5)
#define HBMMENU_MBAR_CLOSE_D ((HBITMAP)6)
#define HBMMENU_MBAR_MINIMIZE_D ((HBITMAP)7)

// TrackPopupMenu
#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008
#define TPM_TOPALIGN 0x0000
#define TPM_VCENTERALIGN 0x0010
#define TPM_BOTTOMALIGN 0x0020
#define TPM_NONOTIFY 0x0080
#define TPM_RETURNCMD 0x0100

// WM_MENUCHAR answers (high word): beep and stay, close the menu, choose the item of the low word.
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3

// WM_ENTERIDLE's wParam while a menu is tracked.
#define MSGF_MENU 2

#define ERROR_INVALID_MENU_HANDLE 1401

HMENU CreateMenu();       // a menu bar
HMENU CreatePopupMenu();  // a pop-up
// Destroys the menu with its sub-menus; FALSE for a menu that is gone.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// A menu from template `id` of `module` (a number, or "#number"): 0 for a missing template
// (with the look-up's error) and, with ERROR_INVALID_DATA, for a damaged one. The template's
// top level becomes a menu bar.
HMENU LoadMenuA(HINSTANCE module, LPCSTR id);
HMENU LoadMenuIndirectA(const void* menuTemplate, DWORD bytes);

// Items. `item` names the item by command (MF_BYCOMMAND, found in sub-menus too) or by
// position (MF_BYPOSITION). With MF_POPUP the id is the sub-menu (HMENU); with MF_BITMAP the
// content is a bitmap handle; with MF_OWNERDRAW it is the item's data; else it is the text.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR content);
BOOL InsertMenuA(HMENU menu, UINT item, UINT flags, UINT_PTR id, LPCSTR content);
BOOL ModifyMenuA(HMENU menu, UINT item, UINT flags, UINT_PTR id, LPCSTR content);
// DeleteMenu destroys an item's sub-menu; RemoveMenu leaves it to the caller.
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);

HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);  // -1 for a menu that is gone
// The command of an item: -1 (as UINT) for a pop-up or an item that is not there.
UINT GetMenuItemID(HMENU menu, int position);
// Copies the item's text (at most `size` - 1 bytes, cut on a character boundary); with a null
// buffer only its length. 0 for an item without text.
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
// The item's flags (MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, MF_HILITE, ...; an item with
// check bitmaps has MF_USECHECKBITMAPS), a pop-up's item count in the high byte; -1 (as UINT) for an item that is not there.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Return the previous state (MF_ENABLED / MF_GRAYED / MF_DISABLED, MF_CHECKED / MF_UNCHECKED),
// or -1 (as DWORD) for an item that is not there.
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// Bitmaps for the unchecked and checked states of an item, in the check mark's place.
BOOL SetMenuItemBitmaps(HMENU menu, UINT item, UINT flags, HBITMAP unchecked, HBITMAP checked);
// SetMenuItemInfoA: of the item's fields only its data (MIIM_DATA) is set.
#define MIIM_DATA 0x0020
typedef struct tagMENUITEMINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
} MENUITEMINFOA;
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info);
// The check mark's size: width in the low word, height in the high word.
LONG GetMenuCheckMarkDimensions();

// A top-level window's menu bar; SetMenu redraws the frame, which grows or loses the strip.
// The menu a window had before is the caller's again. Child windows have no menu (their menu
// argument is their id).
BOOL SetMenu(HWND window, HMENU menu);
HMENU GetMenu(HWND window);
// Draws the menu bar again after its items changed.
BOOL DrawMenuBar(HWND window);

// The window's system menu, made on first use (Restore, Move, Size, Minimize, Maximize, Close
// as its styles allow, with SC_* commands); `revert` drops a changed one and answers 0.
HMENU GetSystemMenu(HWND window, BOOL revert);

// Owner-drawn items (MF_OWNERDRAW) are measured once with WM_MEASUREITEM and drawn with
// WM_DRAWITEM (CtlType ODT_MENU, hwndItem the menu), both sent to the window whose bar the
// menu is, or to the owner of TrackPopupMenu.

// Shows the pop-up at screen point (x, y) and tracks it until an item is chosen or the menu
// is cancelled: mouse (the left button, with TPM_RIGHTBUTTON also the right one) and keys
// (arrows, Enter, Esc, mnemonics). The owner gets WM_ENTERMENULOOP, WM_INITMENU,
// WM_INITMENUPOPUP before each pop-up shows and WM_MENUSELECT as the selection moves (none of
// them with TPM_NONOTIFY), then WM_EXITMENULOOP. A chosen command is posted to the owner as
// WM_COMMAND and the result is TRUE; with TPM_RETURNCMD nothing is posted and the result is
// the command (0 when cancelled). FALSE while the thread already tracks a menu.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    LPCRECT ignored);
// Cancels the menu the calling thread tracks.
BOOL EndMenu();

// A text (a title, a path) as an item shows it as it stands: each '&' doubled, so that none
// becomes a mnemonic.
std::string MenuLiteralText(const char* text);
