#include "ui/menus/menu_stream.h"

#include <string>
#include <vector>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "platform/user/menu.h"
#include "ui/menus/command_database.h"
#include "ui/menus/ui_manager.h"
#include "ui/menus/ui_record.h"
#include "ui/menus/user_commands.h"

namespace {

constexpr int MAX_ITEM_TEXT = 99;

CString g_separatorMarker;
CString g_emptyMarker;

CString ItemText(HMENU menu, int position) {
  char text[MAX_ITEM_TEXT + 1] = {};
  GetMenuStringA(menu, (UINT)position, text, sizeof text, MF_BYPOSITION);
  return text;
}

CString CutAtTab(const CString& text) {
  const int tab = text.Find('\t');
  return tab < 0 ? text : text.Left(tab);
}

bool IsSizeButton(UINT id) { return id == 0xF020 || id == 0xF120 || id == 0xF060; }
// The window list and the framework's other generated entries (a pop-up reads as -1 and stays).
bool IsWindowListId(UINT id) { return static_cast<int>(id) >= 0xFF00; }

void ReadItems(CArchive& ar, HMENU menu, int* sawContextTag, int depth);

// A pop-up's items into a new pop-up, with its closing tag.
HMENU ReadPopup(CArchive& ar, int depth) {
  if (depth >= MENU_STREAM_MAX_DEPTH) FwThrowArchiveException(CArchiveException::genericException);
  HMENU popup = CreatePopupMenu();
  if (popup == 0) FwThrowArchiveException(CArchiveException::genericException);
  try {
    ReadItems(ar, popup, nullptr, depth + 1);
  } catch (...) {
    DestroyMenu(popup);
    throw;
  }
  return popup;
}

void ReadItems(CArchive& ar, HMENU menu, int* sawContextTag, int depth) {
  UserCommandTable* table = UiGetUserCommands();
  CommandDatabase* database = UiGetCommandDatabase();
  uint16_t tag = 0;
  ar >> tag;
  while (tag == MENU_TAG_ITEM) {
    CString text;
    uint32_t id = 0;
    ar.ReadString(text, MENU_STREAM_MAX_TEXT);
    ar >> id;
    if (id == MENU_USER_COMMAND_ID && table) {
      CString parameter, provider;
      ar.ReadString(parameter, MENU_STREAM_MAX_TEXT);
      ar.ReadString(provider, MENU_STREAM_MAX_TEXT);
      id = table->GetCommandId(provider, parameter);
    }
    const bool separator = text == g_separatorMarker;
    const bool empty = text == g_emptyMarker;
    if (id == 0 && !separator && !empty) {
      HMENU popup = ReadPopup(ar, depth);
      AppendMenuA(menu, MF_POPUP, (UINT_PTR)popup, text);
    } else if (separator) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else if (!empty) {
      CString shortcut;
      if (database) database->GetShortcutText(id, &shortcut);
      AppendMenuA(menu, MF_STRING, id, text + shortcut);
    }
    ar >> tag;
  }
  if (tag == MENU_TAG_CONTEXT && sawContextTag) *sawContextTag = 1;
}

}  // namespace

void MenuLoadMarkers() {
  g_separatorMarker = ResLoadString(MENU_STR_SEPARATOR_MARKER);
  g_emptyMarker = ResLoadString(MENU_STR_EMPTY_MARKER);
}

const char* MenuSeparatorMarker() { return g_separatorMarker; }
const char* MenuEmptyMarker() { return g_emptyMarker; }

void UiDefaultItemText(UINT id, CString* text) {
  text->Empty();
  if (id == (UINT)-1) return;
  const HMENU menu = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(MENU_DEFAULT_RESOURCE));
  if (menu == 0) return;
  char buffer[MAX_ITEM_TEXT + 1] = {};
  if (GetMenuStringA(menu, id, buffer, sizeof buffer, MF_BYCOMMAND) > 0) *text = CutAtTab(buffer);
  DestroyMenu(menu);
}

void MenuWrite(HMENU menu, CArchive& ar) {
  if (menu == 0) return;
  const int count = GetMenuItemCount(menu);
  if (count < 1) {
    ar << MENU_TAG_ITEM << g_emptyMarker << uint32_t{0};
    return;
  }
  const CUIManager* ui = GetUIManager();
  const UserCommandTable* table = UiGetUserCommands();
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(menu, i);
    if (IsSizeButton(id) || IsWindowListId(id)) continue;
    const HMENU sub = GetSubMenu(menu, i);
    CString text;
    if (sub == 0 && ui && ui->UiIsRangeStart(id)) {
      UiDefaultItemText(id, &text);
    } else if (sub == 0 && ui && ui->UiIsReservedId(id)) {
      continue;
    } else {
      text = CutAtTab(ItemText(menu, i));
    }
    if (sub == 0 && id == 0) {
      if (i + 1 < count && IsWindowListId(GetMenuItemID(menu, i + 1))) continue;
      text = g_separatorMarker;
    }
    // The system menu of a maximised document window.
    if (sub && i == 0 && text.IsEmpty()) continue;

    ar << MENU_TAG_ITEM << text;
    if (sub) {
      ar << uint32_t{0};
      MenuWrite(sub, ar);
      ar << MENU_TAG_END;
    } else if (table && id != 0 && table->IsUserCommand(id)) {
      ar << MENU_USER_COMMAND_ID << CString(table->GetParameter(id))
         << CString(table->GetProviderName(id));
    } else {
      ar << static_cast<uint32_t>(id);
    }
  }
}

void MenuRead(CArchive& ar, HMENU menu, int* sawContextTag) {
  if (menu == 0) return;
  ReadItems(ar, menu, sawContextTag, 0);
}
