// The menu records behind HMENU handles and what the menu modules share: the records' lock,
// item look-up, layout and drawing, and the tracking entry points the default window
// procedure and the frame use. Not for callers outside platform/user.
//
// Locking: menu records are guarded by the menu lock alone. Code holding the window layer's
// lock may take the menu lock, never the other way round; neither is held while a message is
// sent or a drawing call runs, so whoever draws or notifies works on a copy of the items.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/user/menu.h"

struct MenuItem {
  UINT flags = 0;      // MF_* kind and state bits (MF_POPUP, MF_SEPARATOR, MF_GRAYED, ...)
  UINT_PTR id = 0;     // the command; 0 for pop-ups and separators
  HMENU sub = 0;       // MF_POPUP
  std::string text;    // with its '&' mnemonic and the tab before the shortcut text
  HBITMAP bitmap = 0;  // MF_BITMAP
  ULONG_PTR data = 0;  // MF_OWNERDRAW's item data
  HBITMAP checked = 0, unchecked = 0;  // SetMenuItemBitmaps
  bool measured = false;  // MF_OWNERDRAW: the owner gave its size
  SIZE ownerSize = {0, 0};
};

struct MenuRec {
  HMENU handle = 0;
  bool bar = false;     // made by CreateMenu, or the top level of a template
  bool system = false;  // a window's system menu
  std::vector<MenuItem> items;
};

std::mutex& MenuLock();
// The record of a live menu, or null with ERROR_INVALID_MENU_HANDLE; with the menu lock held.
MenuRec* MenuGet(HMENU menu);
// Destroys a menu and its sub-menus; with the menu lock held.
void MenuDestroyLocked(HMENU menu);
// A copy of a menu's items; false for a menu that is gone.
bool MenuCopyItems(HMENU menu, std::vector<MenuItem>* items, bool* system = nullptr);
// `menu` is the system menu the window has made.
bool MenuIsSystemMenuOf(HWND window, HMENU menu);
// Keeps the size the owner gave owner-drawn item `index` of `menu`.
void MenuStoreMeasure(HMENU menu, int index, SIZE size);
// The item of a character: the first after `after` whose text has it as its mnemonic
// ('&' before it, "&&" being a plain '&'), without regard to ASCII case; -1 for none.
int MenuMnemonicItem(const std::vector<MenuItem>& items, char c, int after);
bool MenuItemSelectable(const MenuItem& item);  // for the keyboard: anything but separators

// The pop-ups that lead from `menu` to its item of `command`: each sub-menu and its position in
// the menu above it, outermost first (empty when the item stands in `menu` itself); false when
// no item has the command.
struct MenuPathStep {
  HMENU menu;
  int position;
};
bool MenuCommandPath(HMENU menu, UINT command, std::vector<MenuPathStep>* path);

// Layout: where each item lies, from the font's metrics and, for owner-drawn items, from the
// owner's WM_MEASUREITEM (sent once per item).
struct MenuLayout {
  std::vector<MenuItem> items;
  std::vector<RECT> rects;  // pop-ups: client coordinates; bars: those of the strip given
  SIZE size = {0, 0};       // a pop-up window's size
  int shortcutLeft = 0;     // where the shortcut texts of a pop-up column begin, from its left
  bool system = false;      // the menu is a system menu
};
// A pop-up's layout; false for a menu that is gone.
bool MenuLayoutPopup(HWND owner, HMENU menu, MenuLayout* out);
// A menu bar's layout in the strip `bar`.
bool MenuLayoutBar(HWND owner, HMENU menu, const RECT& bar, MenuLayout* out);
// Draws item `index` of a layout, selected or not; `full` owner-drawn items are asked for
// their whole picture (ODA_DRAWENTIRE), else for the change of selection (ODA_SELECT).
void MenuDrawItem(HDC dc, HWND owner, HMENU menu, const MenuLayout& layout, int index,
                  bool selected, bool bar, bool full);
// A pop-up window's whole picture: its raised frame and every item.
void MenuDrawPopup(HDC dc, HWND owner, HMENU menu, const MenuLayout& layout, int selected);

// The menu bar of a window's frame (nonclient.cpp paints it through this in the strip of
// `bar`, window coordinates), with the item the calling thread's tracking selects.
void MenuBarPaint(HWND window, HDC dc, const RECT& bar);
// The item of the bar the calling thread's tracking selects in `window`, or -1.
int MenuTrackedBarItem(HWND window);

// Tracking entered from the window's frame: by keys (SC_KEYMENU: 0 selects the first item of
// the bar, a space opens the system menu, another character opens the bar item it is the
// mnemonic of) and by a press on the bar (SC_MOUSEMENU at a screen point).
void MenuTrackKeys(HWND window, char c);
void MenuTrackPress(HWND window, POINT screen);
// The window's system menu opened at a screen point, its first item selected or not.
void MenuTrackSystem(HWND window, POINT screen, bool selectFirst);
