// Menu objects: a menu handle with the menu calls as member functions. An object owns the menu
// it made, loaded or was attached to and destroys it with itself (unless it was detached);
// FromHandle gives the permanent object of a menu, else a temporary one that lives until the
// thread's next idle time. The owner-drawn items of a menu with a permanent object are
// measured and drawn by that object's MeasureItem and DrawItem.
#pragma once
#include "framework/core/fw_string.h"
#include "framework/core/object.h"
#include "platform/user/menu.h"

class CWnd;

class CMenu : public CFwObject {
  DECLARE_DYNCREATE(CMenu)
 public:
  CMenu() = default;
  ~CMenu() override;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = 0;
  operator HMENU() const { return m_hMenu; }

  static CMenu* FromHandle(HMENU h);
  static CMenu* FromHandlePermanent(HMENU h);
  static void DeleteTempMap();
  BOOL Attach(HMENU h);
  HMENU Detach();

  BOOL CreateMenu() { return Attach(::CreateMenu()); }
  BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
  // From the framework's resource module.
  BOOL LoadMenu(UINT id);
  BOOL DestroyMenu();

  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) {
    return AppendMenuA(m_hMenu, flags, id, text);
  }
  BOOL InsertMenu(UINT item, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) {
    return InsertMenuA(m_hMenu, item, flags, id, text);
  }
  BOOL ModifyMenu(UINT item, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) {
    return ModifyMenuA(m_hMenu, item, flags, id, text);
  }
  BOOL DeleteMenu(UINT item, UINT flags) { return ::DeleteMenu(m_hMenu, item, flags); }
  BOOL RemoveMenu(UINT item, UINT flags) { return ::RemoveMenu(m_hMenu, item, flags); }
  CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
  int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
  UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
  UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  UINT EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(m_hMenu, item, enable); }
  UINT CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
  // While it tracks, the owner's owner-drawn items are looked for in this menu first.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner) const;

  // An owner-drawn item's picture and size; nothing by default.
  virtual void DrawItem(LPDRAWITEMSTRUCT item);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT item);
};

// WM_DRAWITEM and WM_MEASUREITEM of a menu item (ODT_MENU) that `window` got, given to the
// permanent object of the item's menu: the one drawn, or for measuring the menu that holds the
// item's command, searched from the pop-up the window tracks through CMenu, else from its menu
// bar. False for other messages and items no object takes.
BOOL FwRouteMenuItemMessage(HWND window, UINT message, LPARAM lParam);
