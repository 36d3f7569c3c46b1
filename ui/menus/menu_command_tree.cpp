/*
 * Fills a tree control from a menu resource and then from the user-command providers, and carries
 * its selection from page to page. FillWith empties the tree, adds the menu through AddMenu and
 * the recursive AddMenuItems, then runs AddProviders, whose selection comes last and so wins. What
 * enters the tree is decided by the virtual AcceptItem, which may also rewrite the texts.
 * SaveSelection and RestoreSelection share the text and data kept in the sheet, and do nothing for
 * a page whose parent is no CCustomizeSheet.
 */
#include "ui/menus/menu_command_tree.h"

#include "foundation/app_handles.h"
#include "foundation/app_folders.h"
#include "framework/wnd/property_sheet.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/user/menu.h"
#include "ui/menus/customize_sheet.h"
#include "ui/menus/ui_record.h"
#include "ui/menus/user_commands.h"

IMPLEMENT_DYNAMIC(CMenuCommandTree, CCommandTreeWnd)

namespace {

constexpr COLORREF MASK_COLOUR = RGB(0, 255, 0);

CCustomizeSheet* SheetOf(CPropertyPage* page) {
  CWnd* parent = page ? page->GetParent() : nullptr;
  return parent && parent->IsKindOf(RUNTIME_CLASS(CCustomizeSheet))
             ? static_cast<CCustomizeSheet*>(parent)
             : nullptr;
}

}  // namespace

CMenuCommandTree::~CMenuCommandTree() {
  if (m_images) ImageList_Destroy(m_images);
}

bool CMenuCommandTree::AcceptItem(CString&, CString&, UINT) { return true; }

void CMenuCommandTree::Fill(UINT selectId) { FillWith(selectId, nullptr, nullptr); }

void CMenuCommandTree::FillAndSelectUserCommand(const char* providerName, const char* itemName) {
  FillWith(0, providerName, itemName);
}

void CMenuCommandTree::FillWith(UINT selectId, const char* providerName, const char* itemName) {
  // The handle belongs to the previous fill; if it were kept, AddMenu could select an item that
  // DeleteAllItems has destroyed.
  m_remembered = nullptr;
  SendMessage(TVM_SETINDENT, 0);
  if (GetCount() != 0) DeleteAllItems();
  // Without the menu the providers stand alone.
  if (const HMENU menu = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(g_uiEnv.templateId))) {
    AddMenu(menu, TVI_ROOT, selectId);
    DestroyMenu(menu);
  }
  AddProviders(providerName, itemName);
}

void CMenuCommandTree::MakeImages() {
  if (m_imagesMade) return;
  // Set before the list is created, so a failed attempt is not repeated and m_images stays null.
  m_imagesMade = 1;
  // Twelve cells of initial room cover the indexes 0 to 11, the last being the command image.
  m_images = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR24, 12, 0);
  if (m_images == 0) return;
  if (const HBITMAP bitmap = LoadBitmapA(AppGetResourceModule(), MENU_TREE_BITMAP)) {
    ImageList_AddMasked(m_images, bitmap, MASK_COLOUR);
    DeleteObject(bitmap);
  }
}

void CMenuCommandTree::AddMenu(HMENU menu, HTREEITEM parent, UINT selectId) {
  MakeImages();
  SetImageList(m_images, TVSIL_NORMAL);
  AddMenuItems(menu, parent, selectId);
  if (m_remembered) SelectItem(m_remembered);
  else SelectItem(GetRootItem());
}

void CMenuCommandTree::AddMenuItems(HMENU menu, HTREEITEM parent, UINT selectId) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(menu, i);
    // A separator has id 0 and is skipped; a pop-up answers 0xFFFFFFFF, passes this test and is
    // recognised by its submenu below.
    if (id == 0) continue;
    char raw[COMMAND_TREE_TEXT_MAX + 1] = "";
    GetMenuStringA(menu, UINT(i), raw, sizeof raw, MF_BYPOSITION);
    CString text(raw), empty;
    if (const HMENU sub = GetSubMenu(menu, i)) {
      // A pop-up the filter refuses takes its items with it.
      if (!AcceptItem(text, empty, 0)) continue;
      const int children = GetMenuItemCount(sub);
      const HTREEITEM group =
          AddItem(0, text, parent, TVI_LAST, MENU_TREE_IMAGE_GROUP, MENU_TREE_IMAGE_GROUP_OPEN,
                  children > 1 ? children : 1, 0);
      if (group == nullptr) continue;
      AddMenuItems(sub, group, selectId);
      // Tested after the recursion, so emptiness travels upwards: an inner group that lost all its
      // items is deleted first, and the outer one may then be childless too.
      if (GetChildItem(group) == nullptr && !keepEmptyGroups) DeleteItem(group);
    } else if (AcceptItem(empty, text, id)) {
      const HTREEITEM leaf = AddItem(0, text, parent, TVI_LAST, MENU_TREE_IMAGE_COMMAND,
                                     MENU_TREE_IMAGE_COMMAND, 0, LPARAM(id));
      // A command that occurs twice in the menu is remembered at its last place, as each match
      // overwrites the one before.
      if (leaf && selectId != 0 && selectId == id) m_remembered = leaf;
    }
  }
}

void CMenuCommandTree::AddProviders(const char* providerName, const char* itemName) {
  UserCommandTable* table = UiGetUserCommands();
  if (table == nullptr) return;
  HTREEITEM remembered = nullptr;
  for (size_t position = table->GetFirstProvider(); position;) {
    CCommandProvider* provider = table->GetNextProvider(position);
    if (provider == nullptr || !provider->IsListed()) continue;
    CString name(provider->GetName()), empty;
    if (!AcceptItem(name, empty, 0)) continue;
    HANDLE handle = provider->FindFirst();
    HTREEITEM group = nullptr;
    if (handle)
      group = AddItem(0, name, TVI_ROOT, TVI_LAST, MENU_TREE_IMAGE_GROUP,
                      MENU_TREE_IMAGE_GROUP_OPEN, 1, 0);
    while (handle) {
      // FindNext runs before anything can skip the item, so the enumeration moves on for refused
      // items too. The filter gets a fresh copy of the group name each time, because it may change
      // the text while name is still compared below.
      CString groupText(name), item(provider->FindNext(handle));
      if (group == nullptr || !AcceptItem(groupText, item, 0)) continue;
      const HTREEITEM leaf = AddItem(0, item, group, TVI_LAST, MENU_TREE_IMAGE_COMMAND,
                                     MENU_TREE_IMAGE_COMMAND, 0, LPARAM(MENU_TREE_USER_COMMAND));
      if (leaf && providerName && itemName && item == itemName && name == providerName)
        remembered = leaf;
    }
    if (group && !provider->HasFixedOrder()) SendMessage(TVM_SORTCHILDREN, 0, LPARAM(group));
  }
  if (remembered) SelectItem(remembered);
}

bool CMenuCommandTree::GetItemDescription(CString* out, HTREEITEM item) {
  out->Empty();
  if (item == nullptr) item = GetSelectedItem();
  if (item == nullptr) return false;
  const HTREEITEM parent = GetParentItem(item);
  UserCommandTable* table = UiGetUserCommands();
  if (parent && table &&
      table->GetDescription(GetItemText(parent), GetItemText(item), out))
    return true;
  // Drops whatever a failed lookup may have left; from here a group returns true with an empty
  // text.
  out->Empty();
  const DWORD_PTR data = GetItemData(item);
  CString text;
  if (data != 0 && data != MENU_TREE_USER_COMMAND && text.LoadString(UINT(data))) {
    // A string "Opens a file\nOpen" gives "Opens a file"; without a line break the whole string is
    // taken.
    const int end = text.Find('\n');
    *out = end < 0 ? text : text.Left(end);
  }
  return true;
}

void CMenuCommandTree::SaveSelection(CPropertyPage* page, HTREEITEM item) {
  CCustomizeSheet* sheet = SheetOf(page);
  if (sheet == nullptr || item == nullptr) return;
  sheet->m_selectionText = GetItemText(item);
  sheet->m_selectionData = uint32_t(GetItemData(item));
}

void CMenuCommandTree::RestoreSelection(CPropertyPage* page) {
  const HTREEITEM caret = GetSelectedItem();
  CCustomizeSheet* sheet = SheetOf(page);
  if (caret == nullptr || sheet == nullptr) return;
  const uint32_t data = sheet->m_selectionData;
  const CString& text = sheet->m_selectionText;
  if (data == 0 && text.IsEmpty()) return;
  const uint32_t userMarker = uint32_t(MENU_TREE_USER_COMMAND);
  // Only menu commands can be told apart by their data: groups share 0 and user commands share the
  // marker, so those are searched by text.
  if (data != 0 && data != userMarker) {
    if (data != uint32_t(GetItemData(caret)))
      if (HTREEITEM found = FindItemByData(data, nullptr)) SelectItem(found);
  } else if (GetItemText(caret) != text) {
    if (HTREEITEM found = FindItemByText(text, nullptr)) SelectItem(found);
  }
}
