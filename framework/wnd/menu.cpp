/*
 * Joins menu handles to CMenu objects through a handle map per thread and passes the owner-draw
 * messages of menu items to those objects. Attaching and looking up must happen on the same thread
 * to meet in one map. A draw message names its menu, but a measure message gives just the item's
 * command, so its menu is searched for.
 */
#include "framework/wnd/menu.h"

#include "framework/core/module_state.h"
#include "framework/wnd/handle_map.h"
#include "framework/wnd/wnd.h"

IMPLEMENT_DYNCREATE(CMenu, CFwObject)

namespace {

CHandleMap<CMenu, HMENU, &CMenu::m_hMenu>& ThisMenuMap() {
  static thread_local CHandleMap<CMenu, HMENU, &CMenu::m_hMenu> map;
  return map;
}

// The pop-up CMenu::TrackPopupMenu tracks on this thread, and for which window.
struct TrackedPopup {
  HWND owner = 0;
  HMENU menu = 0;
};
thread_local TrackedPopup g_tracked;

// The permanent object of the menu, under `menu`, whose own items hold `command`.
CMenu* MenuHolding(HMENU menu, UINT command) {
  // Goes depth first; an item that opens a submenu is entered, and its own id is not compared. A
  // match in a menu without a permanent object does not end the search.
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (const HMENU sub = ::GetSubMenu(menu, i)) {
      if (CMenu* found = MenuHolding(sub, command)) return found;
    } else if (::GetMenuItemID(menu, i) == command) {
      if (CMenu* found = CMenu::FromHandlePermanent(menu)) return found;
    }
  }
  return nullptr;
}

}  // namespace

// A temporary object has its handle zeroed before deletion, so the menu it stood for lives on.
CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU h) { return ThisMenuMap().FromHandle(h); }

CMenu* CMenu::FromHandlePermanent(HMENU h) { return ThisMenuMap().LookupPermanent(h); }

void CMenu::DeleteTempMap() { ThisMenuMap().DeleteTemp(); }

BOOL CMenu::Attach(HMENU h) { return ThisMenuMap().Attach(this, h); }

HMENU CMenu::Detach() { return ThisMenuMap().Detach(this); }

BOOL CMenu::LoadMenu(UINT id) {
  return Attach(LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)));
}

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == 0) return FALSE;
  // Detach drops the map entry before the menu dies, so a reused handle value cannot lead back to
  // this object.
  return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  // The length leaves out the terminator: a text of 4 characters is fetched with room for 5.
  const int length = GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
  const int copied =
      GetMenuStringA(m_hMenu, item, text.GetBufferSetLength(length), length + 1, flags);
  text.ReleaseBuffer(copied);
  return copied;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner) const {
  // Measure messages arrive while the call runs, so the record is set first. Putting the outer one
  // back keeps nested tracking right.
  const TrackedPopup outer = g_tracked;
  g_tracked = {owner ? owner->m_hWnd : 0, m_hMenu};
  const BOOL result = ::TrackPopupMenu(m_hMenu, flags, x, y, 0, g_tracked.owner, nullptr);
  g_tracked = outer;
  return result;
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL FwRouteMenuItemMessage(HWND window, UINT message, LPARAM lParam) {
  if (lParam == 0) return FALSE;
  if (message == WM_DRAWITEM) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (item->CtlType != ODT_MENU) return FALSE;
    CMenu* menu = CMenu::FromHandlePermanent(HMENU(item->hwndItem));
    if (menu == nullptr) return FALSE;
    menu->DrawItem(item);
    return TRUE;
  }
  if (message == WM_MEASUREITEM) {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (item->CtlType != ODT_MENU) return FALSE;
    const HMENU start = g_tracked.owner == window && g_tracked.menu ? g_tracked.menu : ::GetMenu(window);
    CMenu* menu = start ? MenuHolding(start, item->itemID) : nullptr;
    if (menu == nullptr) return FALSE;
    menu->MeasureItem(item);
    return TRUE;
  }
  return FALSE;
}
