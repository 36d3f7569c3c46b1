// The context-menu set: the menu resource whose pop-ups are the program's context menus. It
// hands out one pop-up at a time as a fresh copy in its one scratch pop-up, which the caller
// tracks and gives back. Owned by the UI container and registered in the UI record while it
// lives. GUI thread only.
#pragma once
#include "platform/base/types.h"

class CMenu;

class ContextMenuSet {
 public:
  ContextMenuSet();
  ~ContextMenuSet();
  ContextMenuSet(const ContextMenuSet&) = delete;
  ContextMenuSet& operator=(const ContextMenuSet&) = delete;

  // Loads the menu resource (none when it is missing) and makes the scratch pop-up.
  void Load(int menuResource);
  // The scratch pop-up holding a copy of pop-up `n` of the menu (empty when there is none).
  CMenu* GetPopup(int n);
  // Empties the scratch pop-up again.
  void ReleasePopup();
  // The menu bar whose pop-ups are the context menus; 0 when none was loaded.
  HMENU GetMenuBar() const { return m_menu; }

  int useCount = 0;
  int menuId = 0;

 private:
  HMENU m_menu = 0;
  HMENU m_popup = 0;
};
