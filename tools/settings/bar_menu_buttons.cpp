/*
 * Builds each button's pop-up menu in its constructor from pairs of caption string and command id,
 * so a button is complete once made.
 */
#include "tools/settings/bar_menu_buttons.h"

#include <initializer_list>
#include <new>

#include "foundation/res_string.h"

namespace {

struct MenuEntry {
  UINT caption;  // 0: a separator
  UINT command;
};

void Fill(HMENU menu, std::initializer_list<MenuEntry> entries) {
  // Without a menu handle the button simply stays without entries.
  if (menu == 0) return;
  for (const MenuEntry& entry : entries) {
    if (entry.caption == 0) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    else AppendMenuA(menu, MF_STRING, entry.command, ResLoadString(entry.caption));
  }
}

}  // namespace

CPopupMenuButtonA::CPopupMenuButtonA() {
  Fill(menu, {{6026, 35129}, {6027, 35130}, {0, 0}, {6028, 35131}, {6029, 35132}});
}

CPopupMenuButtonB::CPopupMenuButtonB() {
  Fill(menu, {{6032, 35171}, {6033, 35172}, {0, 0}, {6034, 35173}, {6035, 35174}, {6036, 35175}});
}

// Both factories return null when the allocation fails, so the caller must check.
CBarItem* CreatePopupMenuButtonA() { return new (std::nothrow) CPopupMenuButtonA; }
CBarItem* CreatePopupMenuButtonB() { return new (std::nothrow) CPopupMenuButtonB; }
