/*
 * Keeps the loaded menu and one scratch pop-up that GetPopup fills and ReleasePopup empties, so
 * calls to the two have to alternate.
 */
#include "ui/menus/context_menus.h"

#include "foundation/app_handles.h"
#include "framework/wnd/menu.h"
#include "platform/user/menu.h"
#include "ui/menus/menu_ops.h"
#include "ui/menus/ui_record.h"

ContextMenuSet::ContextMenuSet() { UiSetContextMenuSet(this); }

ContextMenuSet::~ContextMenuSet() {
  UiRecordForget(this);
  if (m_menu) DestroyMenu(m_menu);
  if (m_popup) DestroyMenu(m_popup);
}

void ContextMenuSet::Load(int menuResource) {
  menuId = menuResource;
  if (m_menu) DestroyMenu(m_menu);
  m_menu = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(menuResource));
  // Made once and kept when another resource is loaded.
  if (m_popup == 0) m_popup = CreatePopupMenu();
}

CMenu* ContextMenuSet::GetPopup(int n) {
  if (HMENU source = m_menu ? GetSubMenu(m_menu, n) : 0) MenuCopyItems(source, m_popup);
  ++useCount;
  return CMenu::FromHandle(m_popup);
}

void ContextMenuSet::ReleasePopup() {
  // The copies of pop-ups are the set's own: they go with their items.
  const int count = GetMenuItemCount(m_popup);
  // The copied pop-ups are destroyed while the items still lead to them; after MenuClear they
  // could no longer be found.
  for (int i = 0; i < count; ++i)
    if (HMENU sub = GetSubMenu(m_popup, i)) DestroyMenu(sub);
  MenuClear(m_popup);
  --useCount;
}
