// The MDI client's menus: the list of children in the window menu, and the items a maximised
// child puts in the frame's menu bar.
#include <string>

#include "platform/user/mdi.h"
#include "platform/user/mdi_internal.h"
#include "platform/user/menu.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

namespace {

constexpr UINT CHILD_BUTTONS[] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};

void RemoveList(MdiClientState* s) {
  if (s->listMenu && IsMenu(s->listMenu)) {
    for (int i = 0; i < s->listed; ++i) DeleteMenu(s->listMenu, s->idFirst + (UINT)i, MF_BYCOMMAND);
    const int last = GetMenuItemCount(s->listMenu) - 1;
    if (s->separator && last >= 0 &&
        (GetMenuState(s->listMenu, (UINT)last, MF_BYPOSITION) & MF_SEPARATOR))
      DeleteMenu(s->listMenu, (UINT)last, MF_BYPOSITION);
  }
  s->listMenu = 0;
  s->listed = 0;
  s->separator = false;
}

// "&1 Title", ... for each child in the order of their numbers, the active one checked, after
// a separator when the window menu holds items of its own.
void AddList(MdiClientState* s) {
  if (s->windowMenu == 0 || !IsMenu(s->windowMenu) || s->children.empty()) return;
  s->listMenu = s->windowMenu;
  if (GetMenuItemCount(s->windowMenu) > 0) {
    AppendMenuA(s->windowMenu, MF_SEPARATOR, 0, nullptr);
    s->separator = true;
  }
  for (size_t i = 0; i < s->children.size(); ++i) {
    char title[256];
    GetWindowTextA(s->children[i], title, sizeof title);
    const std::string text =
        (i < 9 ? "&" : "") + std::to_string(i + 1) + " " + MenuLiteralText(title);
    AppendMenuA(s->windowMenu, MF_STRING | (s->children[i] == s->active ? MF_CHECKED : 0),
                s->idFirst + (UINT)i, text.c_str());
    ++s->listed;
  }
}

void RemoveChildItems(MdiClientState* s) {
  if (s->barMenu && IsMenu(s->barMenu)) {
    if (GetSubMenu(s->barMenu, 0) == s->barPopup) DeleteMenu(s->barMenu, 0, MF_BYPOSITION);
    for (UINT command : CHILD_BUTTONS) DeleteMenu(s->barMenu, command, MF_BYCOMMAND);
  }
  s->barMenu = 0;
  s->barChild = 0;
  s->barPopup = 0;
}

// A copy of the child's system menu, so that its commands reach the frame as WM_COMMAND, which
// the default frame procedure gives the child; what a maximised child cannot do is grey.
HMENU CopySystemMenu(HWND child) {
  const HMENU system = GetSystemMenu(child, FALSE);
  const HMENU copy = CreatePopupMenu();
  for (int i = 0, n = GetMenuItemCount(system); i < n; ++i) {
    const UINT state = GetMenuState(system, (UINT)i, MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      AppendMenuA(copy, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const UINT id = GetMenuItemID(system, i);
    if (id == (UINT)-1) continue;  // a pop-up of its own is left out
    char text[256];
    GetMenuStringA(system, (UINT)i, text, sizeof text, MF_BYPOSITION);
    const bool grey = id == SC_MOVE || id == SC_SIZE || id == SC_MAXIMIZE;
    AppendMenuA(copy, MF_STRING | (grey ? MF_GRAYED : (state & (MF_GRAYED | MF_DISABLED))), id,
                text);
  }
  return copy;
}

void AddChildItems(MdiClientState* s) {
  const HMENU bar = GetMenu(s->frame);
  if (bar == 0 || s->active == 0 || !IsZoomed(s->active)) return;
  s->barPopup = CopySystemMenu(s->active);
  // The child's small icon opens its system menu.
  InsertMenuA(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, (UINT_PTR)s->barPopup,
              (LPCSTR)HBMMENU_SYSTEM);
  MENUITEMINFOA icon = {};
  icon.cbSize = sizeof icon;
  icon.fMask = MIIM_DATA;
  icon.dwItemData = (ULONG_PTR)s->active;
  SetMenuItemInfoA(bar, 0, TRUE, &icon);
  AppendMenuA(bar, MF_BITMAP | MF_RIGHTJUSTIFY, SC_MINIMIZE,
              (LPCSTR)(UINT_PTR)HBMMENU_MBAR_MINIMIZE);
  AppendMenuA(bar, MF_BITMAP, SC_RESTORE, (LPCSTR)(UINT_PTR)HBMMENU_MBAR_RESTORE);
  AppendMenuA(bar, MF_BITMAP, SC_CLOSE, (LPCSTR)(UINT_PTR)HBMMENU_MBAR_CLOSE);
  s->barMenu = bar;
  s->barChild = s->active;
}

}  // namespace

void MdiMenuChanged(MdiClientState* s) {
  if (s->closing) return;
  RemoveList(s);
  AddList(s);
  const bool maximized = s->active && IsZoomed(s->active);
  if (s->barMenu != GetMenu(s->frame) || s->barChild != s->active || !maximized)
    RemoveChildItems(s);
  if (maximized && s->barMenu == 0) AddChildItems(s);
  DrawMenuBar(s->frame);
}

void MdiMenuRelease(MdiClientState* s) {
  RemoveList(s);
  RemoveChildItems(s);
}

HMENU MdiSetMenu(MdiClientState* s, HMENU frameMenu, HMENU windowMenu) {
  RemoveList(s);
  RemoveChildItems(s);
  const HMENU old = GetMenu(s->frame);
  if (frameMenu && frameMenu != old) SetMenu(s->frame, frameMenu);
  if (windowMenu) s->windowMenu = windowMenu;
  MdiMenuChanged(s);
  return old;
}
