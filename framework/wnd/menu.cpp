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

}  // namespace

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU h) { return ThisMenuMap().FromHandle(h); }

void CMenu::DeleteTempMap() { ThisMenuMap().DeleteTemp(); }

BOOL CMenu::Attach(HMENU h) { return ThisMenuMap().Attach(this, h); }

HMENU CMenu::Detach() { return ThisMenuMap().Detach(this); }

BOOL CMenu::LoadMenu(UINT id) {
  return Attach(LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)));
}

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == 0) return FALSE;
  return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  const int length = GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
  const int copied =
      GetMenuStringA(m_hMenu, item, text.GetBufferSetLength(length), length + 1, flags);
  text.ReleaseBuffer(copied);
  return copied;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner) const {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : 0, nullptr);
}
