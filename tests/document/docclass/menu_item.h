// Menus for the update handlers of a test: a pop-up of one item with the update object over
// it, and that item as a handler leaves it (whether it is enabled, and its text).
#pragma once
#include <functional>
#include <ostream>
#include <string>

#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/menu.h"

struct ItemMenu {
  explicit ItemMenu(UINT id, const char* text = "item") {
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, id, text);
    ui.m_pMenu = &menu;
    ui.m_nID = id;
    ui.m_nIndex = 0;
    ui.m_nIndexMax = 1;
  }
  ~ItemMenu() { menu.DestroyMenu(); }
  ItemMenu(const ItemMenu&) = delete;
  ItemMenu& operator=(const ItemMenu&) = delete;

  CMenu menu;
  CCmdUI ui;
};

struct MenuItem {
  bool enabled;
  std::string text;
  bool operator==(const MenuItem&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const MenuItem& item) {
  return out << (item.enabled ? "on " : "off ") << item.text;
}

// The item `id` after `update` ran on it.
inline MenuItem UpdatedMenuItem(UINT id, const std::function<void(CCmdUI*)>& update) {
  ItemMenu m(id);
  update(&m.ui);
  CString text;
  m.menu.GetMenuString(0, text, MF_BYPOSITION);
  return {!(m.menu.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED), text.GetString()};
}
