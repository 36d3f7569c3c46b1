// Menu records: making and destroying menus, menus from templates, their items by command or
// by position, and the menus of windows (the bar and the system menu).
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/resource/menu_template.h"
#include "platform/resource/resource.h"
#include "platform/user/mdi.h"
#include "platform/user/menu_internal.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/user_internal.h"

namespace {

// The bits an item keeps of the flags it is made with.
constexpr UINT ITEM_BITS = MF_GRAYED | MF_DISABLED | MF_BITMAP | MF_CHECKED | MF_POPUP |
                           MF_MENUBARBREAK | MF_MENUBREAK | MF_HILITE | MF_OWNERDRAW |
                           MF_SEPARATOR | MF_HELP;

// Sub-menus nest no deeper than this, so that walking a menu tree always ends.
constexpr int MAX_NESTING = 64;

// The record is reachable through its handle, so when no handle can be given out it is deleted
// here; nothing else could free it. The result 0 means failure, and Build passes that on.
HMENU NewMenu(bool bar) {
  auto* m = new MenuRec;
  m->bar = bar;
  std::lock_guard<std::mutex> lk(MenuLock());
  m->handle = HandleAlloc(HK_MENU, m);
  if (m->handle == 0) {
    delete m;
    return 0;
  }
  return m->handle;
}

// `menu` is `within` or one of its sub-menus, as deep as `depth` allows.
bool Reaches(HMENU within, HMENU menu, int depth) {
  if (within == menu) return true;
  const MenuRec* m = depth > 0 ? MenuGet(within) : nullptr;
  if (m == nullptr) return false;
  for (const MenuItem& item : m->items)
    if ((item.flags & MF_POPUP) && Reaches(item.sub, menu, depth - 1)) return true;
  return false;
}

// The menu holding an item and its index: by position in `m`, or by command in `m` and its
// sub-menus (a pop-up item is found by its sub-menu's handle).
bool FindItem(MenuRec* m, UINT item, UINT flags, MenuRec** holder, int* index, int depth = 0) {
  if (flags & MF_BYPOSITION) {
    // The unsigned compare also turns away negative positions: -1 passed to GetSubMenu arrives
    // here as 0xFFFFFFFF. `holder` and `index` are written only on success, so Insert can rely on
    // its own defaults after a failure.
    if (item >= m->items.size()) return false;
    *holder = m;
    *index = (int)item;
    return true;
  }
  // All items of this menu are compared before any sub-menu is entered, so with duplicate ids the
  // one at the upper level wins. Separators never match, whatever their id.
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    const bool popup = (it.flags & MF_POPUP) != 0;
    if ((popup && it.sub == item) || (!popup && !(it.flags & MF_SEPARATOR) && it.id == item)) {
      *holder = m;
      *index = (int)i;
      return true;
    }
  }
  if (depth >= MAX_NESTING) return false;
  for (MenuItem& it : m->items) {
    if (!(it.flags & MF_POPUP)) continue;
    // The flags passed down hold no MF_BYPOSITION, so the search stays by command at each level.
    // The holder reported is the sub-menu that directly contains the item, not the menu the search
    // began in.
    if (MenuRec* sub = MenuGet(it.sub); sub && FindItem(sub, item, flags, holder, index, depth + 1))
      return true;
  }
  return false;
}

// An item as AppendMenu, InsertMenu and ModifyMenu describe it; false for a sub-menu that is
// gone or would hold `menu` itself.
bool MakeItem(HMENU menu, UINT flags, UINT_PTR id, LPCSTR content, MenuItem* out) {
  // Built in a local and moved out at the end, so `out` stays untouched when the item is refused.
  MenuItem item;
  // The mask drops MF_BYPOSITION, which tells how to look an item up and is no property of the
  // item.
  item.flags = flags & ITEM_BITS;
  if (flags & MF_POPUP) {
    item.sub = (HMENU)id;
    // Were `menu` reachable from the new sub-menu, the tree would become a cycle: putting a bar
    // into its own pop-up, or a menu into itself, is refused here.
    if (MenuGet(item.sub) == nullptr || Reaches(item.sub, menu, MAX_NESTING)) return false;
    // MF_POPUP wins over MF_SEPARATOR when both are given; a plain separator loses its bitmap and
    // owner-draw bits instead, so later tests see one kind of item.
    item.flags &= ~MF_SEPARATOR;
  } else if (flags & MF_SEPARATOR) {
    item.flags &= ~(MF_BITMAP | MF_OWNERDRAW);
  } else {
    item.id = id;
  }
  // What `content` means depends on the flags, in this order: nothing for a separator, the owner's
  // value for an owner-drawn item, a bitmap handle, and otherwise a string, which is copied. A
  // null string leaves the text empty.
  if (item.flags & MF_SEPARATOR) {
    // nothing to show
  } else if (item.flags & MF_OWNERDRAW) {
    item.data = (ULONG_PTR)content;
  } else if (item.flags & MF_BITMAP) {
    item.bitmap = (HBITMAP)(ULONG_PTR)content;
  } else if (content) {
    item.text = content;
  }
  *out = std::move(item);
  return true;
}

// Adds an item before `position` (at the end when it is past the items).
BOOL Insert(HMENU menu, UINT item, UINT flags, UINT_PTR id, LPCSTR content, bool append) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuRec* m = MenuGet(menu);
  if (m == nullptr) return FALSE;
  MenuRec* holder = m;
  int index = (int)m->items.size();
  // When appending, `item` is not looked at. A command that is not found fails, while a position
  // past the end falls back to the end: position 9 in a menu of 3 items inserts at index 3.
  if (!append && !FindItem(m, item, flags, &holder, &index)) {
    if (!(flags & MF_BYPOSITION)) return FALSE;
    index = (int)m->items.size();
  }
  MenuItem made;
  // Checked against the holder, not `menu`: an insertion by command may land in a nested sub-menu,
  // and that is the one the new pop-up must not contain.
  if (!MakeItem(holder->handle, flags, id, content, &made)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  holder->items.insert(holder->items.begin() + index, std::move(made));
  return TRUE;
}

// The item found, with the menu holding it and its index; null for none. With the lock held.
MenuItem* Locate(HMENU menu, UINT item, UINT flags, MenuRec** holder = nullptr,
                 int* index = nullptr) {
  MenuRec* m = MenuGet(menu);
  MenuRec* h = nullptr;
  int i = 0;
  if (m == nullptr || !FindItem(m, item, flags, &h, &i)) return nullptr;
  if (holder) *holder = h;
  if (index) *index = i;
  // The pointer goes into the holder's vector: it is good only while the lock is held and no item
  // is added to or erased from that menu.
  return &h->items[(size_t)i];
}

BOOL Take(HMENU menu, UINT item, UINT flags, bool destroy) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuRec* holder = nullptr;
  int index = 0;
  if (Locate(menu, item, flags, &holder, &index) == nullptr) return FALSE;
  // A copy, because the erase ends the item's life while its sub-menu handle is still needed for
  // the destruction below.
  const MenuItem taken = holder->items[(size_t)index];
  holder->items.erase(holder->items.begin() + index);
  if (destroy && (taken.flags & MF_POPUP)) MenuDestroyLocked(taken.sub);
  return TRUE;
}

// Runs `change` on the item found; `missing` when there is none.
template <class R, class F>
R WithItem(HMENU menu, UINT item, UINT flags, R missing, F change) {
  // `change` runs with the menu lock held, and the mutex is not recursive: a callback must use
  // MenuGet and the like, never a function such as IsMenu or GetMenuItemCount that locks again.
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuItem* found = Locate(menu, item, flags);
  return found ? change(found) : missing;
}

// Recursive, one call for each nested pop-up. No lock is held here, since the create, append and
// destroy functions each take it themselves. The result is a whole menu or 0, never a partly
// filled one.
HMENU Build(const std::vector<MenuTemplateItem>& items, bool bar) {
  const HMENU menu = bar ? CreateMenu() : CreatePopupMenu();
  if (menu == 0) return 0;
  for (const MenuTemplateItem& t : items) {
    UINT flags = t.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK |
                            MF_MENUBREAK | MF_HELP);
    UINT_PTR id = t.id;
    // A pop-up marked as such but without items still becomes an empty sub-menu; an item with
    // neither id nor text becomes a separator.
    if (!t.items.empty() || (t.flags & MF_POPUP)) {
      const HMENU sub = Build(t.items, false);
      if (sub == 0) {
        DestroyMenu(menu);
        return 0;
      }
      flags |= MF_POPUP;
      id = (UINT_PTR)sub;
    } else if (t.id == 0 && t.text.empty()) {
      flags |= MF_SEPARATOR;
    }
    if (!AppendMenuA(menu, flags, id, t.text.c_str())) {
      // The sub-menu was not attached, so destroying `menu` would not reach it. Those appended in
      // earlier rounds belong to `menu` and go with it.
      if (flags & MF_POPUP) DestroyMenu((HMENU)id);
      DestroyMenu(menu);
      return 0;
    }
  }
  return menu;
}

// A null text stands for a separator.
struct SystemItem {
  const char* text;
  UINT command;
};

constexpr SystemItem SYSTEM_ITEMS[] = {
    {"&Restore", SC_RESTORE}, {"&Move", SC_MOVE},         {"&Size", SC_SIZE},
    {"Mi&nimize", SC_MINIMIZE}, {"Ma&ximize", SC_MAXIMIZE}, {nullptr, 0},
};
// The last items: a top-level window's, and an MDI child's (which its client's keys reach).
constexpr SystemItem TOP_LEVEL_ITEMS[] = {{"&Close\tAlt+F4", SC_CLOSE}};
constexpr SystemItem MDI_CHILD_ITEMS[] = {
    {"&Close\tCtrl+F4", SC_CLOSE}, {nullptr, 0}, {"Nex&t\tCtrl+F6", SC_NEXTWINDOW}};

HMENU MakeSystemMenu(bool mdiChild) {
  const HMENU menu = CreatePopupMenu();
  const auto add = [menu](const SystemItem& s) {
    AppendMenuA(menu, s.text ? MF_STRING : MF_SEPARATOR, s.command, s.text);
  };
  for (const SystemItem& s : SYSTEM_ITEMS) add(s);
  if (mdiChild) {
    for (const SystemItem& s : MDI_CHILD_ITEMS) add(s);
  } else {
    for (const SystemItem& s : TOP_LEVEL_ITEMS) add(s);
  }
  // Taken only now, as each AppendMenuA above locks for itself.
  std::lock_guard<std::mutex> lk(MenuLock());
  if (MenuRec* m = MenuGet(menu)) m->system = true;
  return menu;
}

}  // namespace

std::mutex& MenuLock() {
  // Never deleted, so that code running during process exit, such as static destructors, can still
  // lock it.
  static std::mutex* lock = new std::mutex;  // lives until the process ends
  return *lock;
}

// Call with MenuLock held and drop the pointer before releasing it, since another thread may then
// destroy the record. Failure sets the last error, even where the caller merely asks, as IsMenu
// does.
MenuRec* MenuGet(HMENU menu) {
  auto* m = menu ? static_cast<MenuRec*>(HandleGet(menu, HK_MENU)) : nullptr;
  if (m == nullptr) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return m;
}

void MenuDestroyLocked(HMENU menu) {
  // The handle is given up before the sub-menus are visited. A sub-menu that was already destroyed
  // by itself yields null and is passed over.
  auto* m = static_cast<MenuRec*>(HandleFree(menu, HK_MENU));
  if (m == nullptr) return;
  for (const MenuItem& item : m->items)
    if (item.flags & MF_POPUP) MenuDestroyLocked(item.sub);
  delete m;
}

// Gives the caller a snapshot to work on without the lock. Sub-menus are copied as handles only,
// so they may be gone by the time they are used. On failure both outputs keep their values.
bool MenuCopyItems(HMENU menu, std::vector<MenuItem>* items, bool* system) {
  std::lock_guard<std::mutex> lk(MenuLock());
  const MenuRec* m = MenuGet(menu);
  if (m == nullptr) return false;
  *items = m->items;
  if (system) *system = m->system;
  return true;
}

void MenuStoreMeasure(HMENU menu, int index, SIZE size) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuRec* m = MenuGet(menu);
  // The index comes from an earlier look at the menu, which may have lost items since; a size for
  // an item out of range is dropped.
  if (m == nullptr || index < 0 || (size_t)index >= m->items.size()) return;
  m->items[(size_t)index].measured = true;
  m->items[(size_t)index].ownerSize = size;
}

int MenuMnemonicItem(const std::vector<MenuItem>& items, char c, int after) {
  const int n = (int)items.size();
  const char wanted = (char)std::tolower((unsigned char)c);
  for (int k = 1; k <= n; ++k) {
    // The search starts behind `after`, wraps round and tries `after` itself last: with 4 items
    // and `after` 2 the order is 3, 0, 1, 2. Any negative `after` starts at 0. Repeating a letter
    // thus steps through the items sharing it.
    const int i = ((after < 0 ? -1 : after) + k) % n;
    const MenuItem& item = items[(size_t)i];
    // The system menu's bitmap has no text to carry a mnemonic, so it is matched before bitmap
    // items are skipped.
    if ((item.flags & MF_BITMAP) && item.bitmap == HBMMENU_SYSTEM && wanted == '-') return i;
    if (item.flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) continue;
    const std::string& t = item.text;
    for (size_t p = 0; p + 1 < t.size(); ++p) {
      if (t[p] != '&') continue;
      // "&&" shows a literal ampersand and marks no letter, so both are stepped over: in "A && &B"
      // the mnemonic is b. The first single ampersand decides, and later ones are ignored.
      if (t[p + 1] == '&') {
        ++p;
        continue;
      }
      if ((char)std::tolower((unsigned char)t[p + 1]) == wanted) return i;
      break;
    }
  }
  return -1;
}

// Greyed and disabled items count as selectable too; a caller that runs commands has to test those
// flags itself.
bool MenuItemSelectable(const MenuItem& item) { return !(item.flags & MF_SEPARATOR); }

std::string MenuLiteralText(const char* text) {
  std::string shown;
  for (const char* c = text; c && *c; ++c) {
    // Doubling keeps a title's own ampersand from becoming a mnemonic: "A&B" gives "A&&B", which
    // MenuMnemonicItem skips.
    if (*c == '&') shown += '&';
    shown += *c;
  }
  return shown;
}

namespace {

bool PathLocked(const MenuRec* m, UINT command, std::vector<MenuPathStep>* path, int depth) {
  // Only plain items match, unlike in FindItem, where a pop-up can be found by its handle.
  for (const MenuItem& item : m->items)
    if (!(item.flags & (MF_POPUP | MF_SEPARATOR)) && item.id == command) return true;
  if (depth >= MAX_NESTING) return false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& item = m->items[i];
    const MenuRec* sub = (item.flags & MF_POPUP) ? MenuGet(item.sub) : nullptr;
    if (sub == nullptr) continue;
    // The step is pushed before the descent and popped when the branch fails, so on success the
    // path lists the sub-menus to open from the outermost in, each with its index in its parent.
    path->push_back({item.sub, (int)i});
    if (PathLocked(sub, command, path, depth + 1)) return true;
    path->pop_back();
  }
  return false;
}

}  // namespace

bool MenuCommandPath(HMENU menu, UINT command, std::vector<MenuPathStep>* path) {
  std::lock_guard<std::mutex> lk(MenuLock());
  const MenuRec* m = MenuGet(menu);
  // Cleared even for a bad menu. True with an empty path means that the command stands in `menu`
  // itself.
  path->clear();
  return m && PathLocked(m, command, path, 0);
}

HMENU CreateMenu() { return NewMenu(true); }
HMENU CreatePopupMenu() { return NewMenu(false); }

BOOL DestroyMenu(HMENU menu) {
  std::lock_guard<std::mutex> lk(MenuLock());
  if (MenuGet(menu) == nullptr) return FALSE;
  MenuDestroyLocked(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  std::lock_guard<std::mutex> lk(MenuLock());
  return MenuGet(menu) != nullptr;
}

HMENU LoadMenuIndirectA(const void* menuTemplate, DWORD bytes) {
  std::vector<MenuTemplateItem> items;
  if (!MenuTemplateParse(menuTemplate, bytes, &items)) {
    SetLastError(ERROR_INVALID_DATA);
    return 0;
  }
  return Build(items, true);
}

HMENU LoadMenuA(HINSTANCE module, LPCSTR id) {
  const void* data = nullptr;
  DWORD bytes = 0;
  return ResourceBytes(module, id, RT_MENU, &data, &bytes) ? LoadMenuIndirectA(data, bytes) : 0;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR content) {
  return Insert(menu, 0, flags, id, content, true);
}

BOOL InsertMenuA(HMENU menu, UINT item, UINT flags, UINT_PTR id, LPCSTR content) {
  return Insert(menu, item, flags, id, content, false);
}

BOOL ModifyMenuA(HMENU menu, UINT item, UINT flags, UINT_PTR id, LPCSTR content) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuRec* holder = nullptr;
  MenuItem* found = Locate(menu, item, flags, &holder);
  if (found == nullptr) return FALSE;
  MenuItem made;
  // The new item is made before the old one is touched, so a refused change leaves the menu as it
  // was. `flags` serves twice: for the lookup and as the new item's state.
  if (!MakeItem(holder->handle, flags, id, content, &made)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuItem& old = *found;
  // The check mark bitmaps outlive the change, being set only through SetMenuItemBitmaps; the
  // text, state and owner's data are replaced.
  made.checked = old.checked;
  made.unchecked = old.unchecked;
  // A sub-menu the item no longer opens goes with it.
  if ((old.flags & MF_POPUP) && old.sub != made.sub) MenuDestroyLocked(old.sub);
  old = std::move(made);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) { return Take(menu, item, flags, true); }
// The sub-menu of a removed item stays alive and no longer belongs to this menu, so the caller has
// to destroy it or attach it elsewhere.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) { return Take(menu, item, flags, false); }

HMENU GetSubMenu(HMENU menu, int position) {
  return WithItem(menu, (UINT)position, MF_BYPOSITION, HMENU{0}, [](MenuItem* item) {
    return (item->flags & MF_POPUP) ? item->sub : HMENU{0};
  });
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard<std::mutex> lk(MenuLock());
  const MenuRec* m = MenuGet(menu);
  // -1 for a bad handle, so a loop counting up from 0 to the result simply does not run.
  return m ? (int)m->items.size() : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  return WithItem(menu, (UINT)position, MF_BYPOSITION, (UINT)-1, [](MenuItem* item) {
    return (item->flags & MF_POPUP) ? (UINT)-1 : (UINT)item->id;
  });
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  return WithItem(menu, item, flags, 0, [buffer, size](MenuItem* it) {
    if (it->flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) {
      if (buffer && size > 0) buffer[0] = 0;
      return 0;
    }
    // Without a buffer the result is the full length, not counting the terminator, so a caller
    // needs one byte more than that.
    if (buffer == nullptr || size <= 0) return (int)it->text.size();
    const int n = CharCutLength(it->text.c_str(), size - 1);
    std::memcpy(buffer, it->text.data(), (size_t)n);
    buffer[n] = 0;
    return n;
  });
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  // For a pop-up the low byte holds its flags and the next the number of its items, capped at 255:
  // a greyed pop-up with 3 items gives 0x0311. A missing item gives -1, with every bit set, so
  // compare with that before testing single flags.
  return WithItem(menu, item, flags, (UINT)-1, [](MenuItem* it) {
    if (!(it->flags & MF_POPUP))
      return it->flags | (it->checked || it->unchecked ? MF_USECHECKBITMAPS : 0u);
    const MenuRec* sub = MenuGet(it->sub);
    const UINT count = sub ? (UINT)std::min<size_t>(sub->items.size(), 0xFF) : 0;
    return (count << 8) | (it->flags & 0xFF);
  });
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  // `enable` carries both the lookup mode and the new state; with neither MF_GRAYED nor
  // MF_DISABLED in it the item becomes enabled. The old state is returned, or -1 for no item.
  return WithItem(menu, item, enable, (UINT)-1, [enable](MenuItem* it) {
    const UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
  });
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  return WithItem(menu, item, check, (DWORD)-1, [check](MenuItem* it) {
    const DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
  });
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT item, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  return WithItem(menu, item, flags, FALSE, [unchecked, checked](MenuItem* it) {
    it->unchecked = unchecked;
    it->checked = checked;
    return TRUE;
  });
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info) {
  // A mask asking for more than the data is refused as a whole rather than carried out in part. An
  // empty mask passes and changes nothing.
  if (info == nullptr || info->cbSize < sizeof(MENUITEMINFOA) || (info->fMask & ~MIIM_DATA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const ULONG_PTR data = info->dwItemData;
  return WithItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, FALSE,
                  [info, data](MenuItem* it) {
                    if (info->fMask & MIIM_DATA) it->data = data;
                    return TRUE;
                  });
}

LONG GetMenuCheckMarkDimensions() {
  return MAKELONG(GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK));
}

BOOL SetMenu(HWND window, HMENU menu) {
  {
    // The inner block releases this guard before SetWindowPos, which sends messages to the
    // window's procedure. IsMenu takes the menu lock inside the user lock; keep that order, since
    // the reverse elsewhere could deadlock.
    UserGuard lk = UserLock();
    Window* w = WindowGet(window);
    if (w == nullptr) return FALSE;
    // The `id` field holds the menu handle of a top-level window but the control id of a child, so
    // storing a menu here would overwrite a child's id.
    if (w->style & WS_CHILD) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (menu && !IsMenu(menu)) return FALSE;
    // The former menu is neither destroyed nor returned; a caller that still needs it must fetch
    // it with GetMenu first, as MdiSetMenu does. A `menu` of 0 takes the bar away.
    w->id = (UINT_PTR)menu;
  }
  // The frame grows or loses the strip of the bar.
  SetWindowPos(window, 0, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

HMENU GetMenu(HWND window) {
  UserGuard lk = UserLock();
  const Window* w = WindowGet(window);
  // A child's `id` is a number, not a menu, hence 0 for it.
  return w && !(w->style & WS_CHILD) ? (HMENU)w->id : 0;
}

BOOL DrawMenuBar(HWND window) {
  if (!IsMenu(GetMenu(window))) return FALSE;
  NcRedrawMenuBar(window);
  return TRUE;
}

bool MenuIsSystemMenuOf(HWND window, HMENU menu) {
  UserGuard lk = UserLock();
  const Window* w = WindowGet(window);
  // The test of `menu` keeps 0 from matching a window whose system menu has not been made yet.
  return w && menu && w->systemMenu == menu;
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
  UserGuard lk = UserLock();
  Window* w = WindowGet(window);
  if (w == nullptr) return 0;
  // Reverting only discards the menu and returns 0; the next call without `revert` builds a fresh
  // one with the standard items.
  if (revert) {
    if (w->systemMenu) DestroyMenu(w->systemMenu);
    w->systemMenu = 0;
    return 0;
  }
  // Made on first request, and again when the stored handle no longer names a menu, for instance
  // after a program destroyed it.
  if (!IsMenu(w->systemMenu)) w->systemMenu = MakeSystemMenu((w->exStyle & WS_EX_MDICHILD) != 0);
  return w->systemMenu;
}
