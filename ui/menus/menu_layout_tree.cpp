/*
 * Shows a live menu as a tree that can be edited and turns the tree back into a menu. FillFromMenu
 * walks the menu recursively and hangs a heap record on each command item it inserts, while
 * separators, pop-ups and placeholders carry none; MenuFromTree reads the records and texts to
 * rebuild the items. The item data owns the record, so it must be freed before the items go, and
 * copying clones it unless the page has set moving. Drags, copying and pasting run through the
 * page's mark: PrepareDrag sets it, Drop pastes it and notes the taker, and EndDrag uses that note
 * to decide whether the source item leaves.
 */
#include "ui/menus/menu_layout_tree.h"

#include <new>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "ui/menus/command_database.h"
#include "ui/menus/customize_menus_page.h"
#include "ui/menus/menu_stream.h"
#include "ui/menus/menu_text.h"
#include "ui/menus/ui_manager.h"
#include "ui/menus/ui_record.h"
#include "ui/menus/user_commands.h"

IMPLEMENT_DYNAMIC(CMenuLayoutTree, CCommandTreeWnd)
IMPLEMENT_DYNAMIC(CMenuPageCommandTree, CMenuCommandTree)

namespace {

constexpr COLORREF MASK_COLOUR = RGB(0, 255, 0);
// Menu texts read at most this long.
constexpr int ITEM_TEXT_MAX = 100;
// The size buttons of a maximised document window, and the first verb of an embedded object,
// whose default text is shown as it stands.
constexpr UINT SIZE_MINIMIZE = 0xF020, SIZE_RESTORE = 0xF120, SIZE_CLOSE = 0xF060;
constexpr UINT FIRST_VERB = 0xE210;
constexpr UINT WINDOW_LIST = 0xFF00;
// The text of the first recent-file entry in the tree: its default text marked as a list.
constexpr const char RANGE_FORMAT[] = "%s (list)";

}  // namespace

// The user id is ruled out before the cast, since -1 as a UINT would be asked about as a huge
// command id. Without a UI manager nothing counts as a range start.
bool MenuTreeIsRangeStart(int id) {
  const CUIManager* ui = GetUIManager();
  return ui && id != MENU_TREE_USER_ID && ui->UiIsRangeStart(UINT(id));
}

// The two marker texts also identify items: IsPlaceholder and MenuFromTree compare item texts with
// them, so what the tree shows and these members must stay equal.
CMenuLayoutTree::CMenuLayoutTree()
    : separatorText(ResLoadString(MENU_STR_SEPARATOR_MARKER)),
      emptyText(ResLoadString(MENU_STR_EMPTY_MARKER)) {}

// A tree control does not destroy an image list set with TVSIL_NORMAL, so the list stays owned
// here.
CMenuLayoutTree::~CMenuLayoutTree() {
  if (m_images) ImageList_Destroy(m_images);
}

// The pointer stays owned by the item. Null comes back for a null item and for items inserted with
// data 0, such as separators and pop-ups.
MenuTreeItem* CMenuLayoutTree::RecordOf(HTREEITEM item) const {
  return item ? reinterpret_cast<MenuTreeItem*>(GetItemData(item)) : nullptr;
}

bool CMenuLayoutTree::IsPlaceholder(HTREEITEM item) const {
  return item && GetItemText(item) == emptyText;
}

void CMenuLayoutTree::AddPlaceholder(HTREEITEM item, HTREEITEM after) {
  InsertTreeItem(emptyText, item, after, 0, MENU_TREE_IMAGE_SEPARATOR, MENU_TREE_IMAGE_SEPARATOR, 0);
}

// Leaves the text of a user command alone. A default text of "Recent File" becomes "Recent File
// (list)", while the first verb keeps its default text without the suffix.
void CMenuLayoutTree::FormatRangeStartText(int id, CString* text) {
  if (id == MENU_TREE_USER_ID) return;
  CString plain;
  UiDefaultItemText(UINT(id), &plain);
  if (UINT(id) == FIRST_VERB) *text = plain;
  else text->Format(RANGE_FORMAT, plain.GetString());
}

void CMenuLayoutTree::FillFromMenu(HMENU menu, HTREEITEM parent, bool skipMaximized) {
  // Made on the first fill and kept, so the recursive calls and later refills find it ready.
  if (m_images == 0) {
    m_images = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR24, 15, 0);
    if (m_images)
      if (const HBITMAP bitmap = LoadBitmapA(AppGetResourceModule(), MENU_TREE_BITMAP)) {
        // The image list copies the pixels, with the mask colour made transparent, so the bitmap
        // can be deleted at once.
        ImageList_AddMasked(m_images, bitmap, MASK_COLOUR);
        DeleteObject(bitmap);
      }
    SetImageList(m_images, TVSIL_NORMAL);
  }
  // GetMenuItemCount gives -1 for a bad handle, so this one test covers both failure and an empty
  // menu; either way the parent shows the placeholder.
  const int count = GetMenuItemCount(menu);
  if (count <= 0) {
    AddPlaceholder(parent, TVI_LAST);
    return;
  }
  CUIManager* ui = GetUIManager();
  UserCommandTable* table = UiGetUserCommands();
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(menu, i);
    // Pop-ups do not land here: GetMenuItemID gives -1 for them and 0 for a separator.
    if (id == 0) {
      // A separator directly in front of the window list is left out of the tree.
      if (i + 1 < count && GetMenuItemID(menu, i + 1) == WINDOW_LIST) continue;
      InsertTreeItem(separatorText, parent, TVI_LAST, 0, MENU_TREE_IMAGE_SEPARATOR,
                     MENU_TREE_IMAGE_SEPARATOR, 0);
      continue;
    }
    // Holds 99 characters and the terminator; GetMenuStringA cuts longer texts.
    char buffer[ITEM_TEXT_MAX] = "";
    GetMenuStringA(menu, UINT(i), buffer, sizeof buffer, MF_BYPOSITION);
    CString text = buffer;
    MenuTextClean(&text, MENU_CLEAN_TAB);
    if (skipMaximized &&
        (text.IsEmpty() || id == SIZE_MINIMIZE || id == SIZE_RESTORE || id == SIZE_CLOSE))
      continue;
    // The child count passed is at least 1, even for an empty submenu, because a placeholder will
    // fill it. The recursion passes false, so the maximised-window filter works on the outermost
    // level alone.
    if (const HMENU sub = GetSubMenu(menu, i)) {
      const int inner = GetMenuItemCount(sub);
      const HTREEITEM popup = InsertTreeItem(text, parent, TVI_LAST, inner > 1 ? inner : 1,
                                             MENU_TREE_IMAGE_POPUP, MENU_TREE_IMAGE_POPUP_OPEN, 0);
      if (popup == nullptr) continue;
      FillFromMenu(sub, popup, false);
      // Covers a submenu that has items of which none was inserted, for example one holding
      // nothing but a reserved id; the count test at the top of the recursive call does not catch
      // that case.
      if (GetChildItem(popup) == nullptr) AddPlaceholder(popup, TVI_FIRST);
      continue;
    }
    if (ui && ui->UiIsReservedId(id)) continue;
    auto* record = new (std::nothrow) MenuTreeItem;
    if (record == nullptr) continue;
    int image = MENU_TREE_IMAGE_COMMAND;
    // A user command is recorded by provider and parameter instead of its id; MenuFromTree asks
    // the table for an id again from that pair.
    if (table && table->IsUserCommand(id)) {
      record->id = MENU_TREE_USER_ID;
      record->providerName = table->GetProviderName(id);
      record->text = table->GetParameter(id);
    } else {
      // The record keeps the menu's own text, taken before a range start gets its list wording, so
      // the record and the shown text can differ.
      record->id = int(id);
      record->text = text;
      if (MenuTreeIsRangeStart(int(id))) {
        image = MENU_TREE_IMAGE_RANGE;
        FormatRangeStartText(int(id), &text);
      }
    }
    // The record passes to the item when the insertion succeeds; after a failure no item refers to
    // it, so it is deleted here.
    if (!InsertTreeItem(text, parent, TVI_LAST, 0, image, image, LPARAM(record))) delete record;
  }
}

// The text is emptied first, so the paths that return false early leave no stale description. For
// an ordinary command the result is true even if the string resource is empty.
bool CMenuLayoutTree::GetItemDescription(CString* text, HTREEITEM item) {
  text->Empty();
  const MenuTreeItem* record = RecordOf(item ? item : GetSelectedItem());
  if (record == nullptr) return false;
  if (record->id == MENU_TREE_USER_ID) {
    const UserCommandTable* table = UiGetUserCommands();
    return table && table->GetDescription(record->providerName, record->text, text);
  }
  *text = ResLoadString(UINT(record->id));
  // The resource string may hold several parts divided by newlines, and the first is the prompt:
  // "Open a file\nOpen" gives "Open a file".
  const int end = text->Find('\n');
  if (end >= 0) *text = text->Left(end);
  return true;
}

// Works depth first and leaves the items themselves in place.
void CMenuLayoutTree::FreeItemData(HTREEITEM item) {
  if (item == nullptr) return;
  for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
    FreeItemData(child);
  delete RecordOf(item);
  // Sets the item data to 0 after the delete, so a second pass, such as WM_DESTROY after an
  // earlier call, finds null instead of a freed pointer.
  TVITEMA update = {};
  update.mask = TVIF_PARAM;
  update.hItem = item;
  SetItem(&update);
}

// The records go first, because after DeleteAllItems there are no items left through which to
// reach them.
void CMenuLayoutTree::Clear() {
  for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item)) FreeItemData(item);
  DeleteAllItems();
}

// An item inside a pop-up may go even if it is the last one there; at the top level it needs a
// sibling before or after it.
bool CMenuLayoutTree::CanRemove(HTREEITEM item) {
  if (item == nullptr) item = GetSelectedItem();
  if (item == nullptr || GetCount() == 1) return false;
  return GetParentItem(item) || GetNextSiblingItem(item) || GetNextItem(item, TVGN_PREVIOUS);
}

HTREEITEM CMenuLayoutTree::InsertItemFrom(const TVITEMA& record, HTREEITEM parent,
                                          HTREEITEM after, LPARAM data) {
  // A move hands the source's record on (the source is deleted right after); a copy gets its own.
  if (record.lParam && !moving) {
    // The clone belongs to the new item once the base class has inserted it, and is deleted here
    // if that fails. Sharing one record between two items would make FreeItemData delete it twice.
    auto* copy = new (std::nothrow) MenuTreeItem(*reinterpret_cast<MenuTreeItem*>(record.lParam));
    if (copy == nullptr) return nullptr;
    const HTREEITEM item = CCommandTreeWnd::InsertItemFrom(record, parent, after, LPARAM(copy));
    if (item == nullptr) delete copy;
    return item;
  }
  return CCommandTreeWnd::InsertItemFrom(record, parent, after, data);
}

bool CMenuLayoutTree::BeginLabelEdit(HTREEITEM item) {
  return m_page && m_page->OnBeginLabelEdit(item);
}

bool CMenuLayoutTree::EndLabelEdit(HTREEITEM item, const char* text) {
  if (m_page) m_page->OnEndLabelEdit(item, text);
  return false;
}

// Delete is swallowed even when the selection may not go, whereas F2 still reaches the base class
// after the edit has started. The actual removal is left to the parent window, which gets it as a
// command.
LRESULT CMenuLayoutTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_DELETE) {
    if (CanRemove(nullptr))
      ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, CCustomizeMenusPage::ID_REMOVE, 0);
    return 0;
  }
  if (message == WM_KEYDOWN && wParam == VK_F2)
    if (const HTREEITEM item = GetSelectedItem()) EditLabel(item);
  // Ctrl+C marks the selection for copying, Ctrl+V puts a copy of the mark after the selection
  // (a pop-up not into its own subtree); their characters go nowhere.
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (message == WM_KEYDOWN && ctrl && m_page && (wParam == 'C' || wParam == 'V')) {
    const HTREEITEM item = GetSelectedItem();
    if (wParam == 'C' && item && !IsPlaceholder(item)) {
      m_page->SetMark(item, this);
      return 0;
    }
    if (wParam == 'V' && item && GetDropEffect(item) != DRAG_EFFECT_NONE) {
      m_page->PasteMark(item);
      return 0;
    }
  }
  // Ctrl+C and Ctrl+V arrive again as the control characters 3 and 22, the places of C and V in
  // the alphabet.
  if (message == WM_CHAR && (wParam == 3 || wParam == 22)) return 0;
  // The items' records go with the window.
  if (message == WM_DESTROY)
    for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item)) FreeItemData(item);
  return CCommandTreeWnd::WindowProc(message, wParam, lParam);
}

// With an empty item text the group's own text is tested. The mode flags are read before the
// cleaning, which changes the caller's string in place.
bool CMenuPageCommandTree::AcceptItem(CString& groupText, CString& itemText, UINT) {
  CString& text = itemText.IsEmpty() ? groupText : itemText;
  if (!(MenuTextModeFlags(text) & MENU_MODE_M)) return false;
  MenuTextClean(&text, MENU_CLEAN_MNEMONIC | MENU_CLEAN_TAB);
  return true;
}

LRESULT CMenuPageCommandTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Ctrl+C on a command marks it for pasting into the menu.
  if (message == WM_KEYDOWN && wParam == 'C' && (GetKeyState(VK_CONTROL) & 0x8000) && m_page) {
    const HTREEITEM item = GetSelectedItem();
    // A parent and no children means a command; a group fails one of the two tests and cannot be
    // marked.
    if (item && GetParentItem(item) && !GetChildItem(item)) {
      m_page->SetMark(item, this);
      return 0;
    }
  }
  if (message == WM_CHAR && wParam == 3) return 0;
  if (message == WM_LBUTTONDBLCLK) {
    const HTREEITEM item = GetSelectedItem();
    if (item && GetParentItem(item))
      ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, CCustomizeMenusPage::ID_ADD, 0);
  }
  return CMenuCommandTree::WindowProc(message, wParam, lParam);
}

// Appends one item and recurses into its children. A placeholder adds nothing, so an empty pop-up
// in the tree becomes an empty pop-up in the menu, which FillFromMenu shows with a placeholder
// again.
void MenuFromTree(CMenuLayoutTree* tree, HTREEITEM item, HMENU menu, bool addShortcut) {
  if (tree == nullptr || item == nullptr || menu == 0) return;
  CString text = tree->GetItemText(item);
  const MenuTreeItem* record = tree->RecordOf(item);
  UINT id = record ? UINT(record->id) : 0;
  // Undoes the list wording: an item shown as "Recent File (list)" goes into the menu with its
  // plain default text.
  if (record && MenuTreeIsRangeStart(record->id)) UiDefaultItemText(id, &text);
  UserCommandTable* table = UiGetUserCommands();
  CUIManager* ui = GetUIManager();
  if (record && record->id == MENU_TREE_USER_ID) {
    if (table == nullptr) return;
    id = table->GetCommandId(record->providerName, record->text);
    // An id of 0 means the table has no command to give, and going on would turn the item into a
    // pop-up below.
    if (id == 0) return;
  }
  const bool separator = text == tree->separatorText, empty = text == tree->emptyText;
  HMENU popup = 0;
  // Having no id and neither marker text is what makes an item a pop-up.
  if (id == 0 && !separator && !empty) {
    popup = CreatePopupMenu();
    if (popup == 0) return;
  }
  if (popup == 0 && !separator && !empty && addShortcut && UiGetCommandDatabase() && ui) {
    CString shortcut;
    if (record && record->id == MENU_TREE_USER_ID)
      ui->UiGetUserShortcutText(record->providerName, record->text, &shortcut);
    else
      ui->UiGetShortcutText(id, &shortcut);
    if (!shortcut.IsEmpty()) text += CString("\t") + shortcut;
  }
  // Once appended, the pop-up belongs to the menu and is destroyed with it. It is attached first
  // and filled by the loop below.
  if (popup) AppendMenuA(menu, MF_POPUP, UINT_PTR(popup), text);
  else if (separator) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  else if (!empty) AppendMenuA(menu, MF_STRING, id, text);
  for (HTREEITEM child = tree->GetChildItem(item); popup && child;
       child = tree->GetNextSiblingItem(child))
    MenuFromTree(tree, child, popup, true);
}

HTREEITEM CMenuLayoutTree::CopyItemTo(HTREEITEM source, HTREEITEM target) {
  if (source == nullptr || target == nullptr || IsAncestorOf(source, target)) return nullptr;
  const HTREEITEM first = GetChildItem(target);
  // The next visible item equals the first child only while the target is expanded, so a closed
  // pop-up gets the copy after it rather than inside. Testing against the source keeps an open
  // pop-up from being copied into itself.
  const bool inside = target != source && first && first == GetNextItem(target, TVGN_NEXTVISIBLE);
  TVITEMA record = {};
  char text[COMMAND_TREE_TEXT_MAX] = "";
  record.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
  record.hItem = source;
  record.pszText = text;
  record.cchTextMax = COMMAND_TREE_TEXT_MAX;
  if (!GetItem(&record)) return nullptr;
  const HTREEITEM copy = inside ? CopySubtree(record, target, TVI_FIRST)
                                : CopySubtree(record, GetParentItem(target), target);
  if (copy == nullptr) return nullptr;
  // Inside a pop-up the copy came first, so an old placeholder follows it; otherwise the target
  // itself may have been the placeholder, and it precedes the copy.
  const HTREEITEM neighbour = GetNextItem(copy, inside ? TVGN_NEXT : TVGN_PREVIOUS);
  if (IsPlaceholder(neighbour)) DeleteItem(neighbour);
  return copy;
}

void CMenuLayoutTree::PrepareDrag(HTREEITEM item, DragBlock* block, DWORD* effects, HCURSOR*) {
  // An early return leaves the block and the effects as the caller set them.
  if (m_page == nullptr || item == nullptr || IsPlaceholder(item)) return;
  m_page->SetMark(item, this);
  *block = m_page->MarkBlock();
  *effects = DRAG_EFFECT_MOVE;
}

void CMenuLayoutTree::EndDrag(HTREEITEM item, const DragOutcome& outcome) {
  if (m_page == nullptr) return;
  // Read and reset before any removal, so that the result of this drop cannot be taken for that of
  // the next drag.
  const auto taker = m_page->m_dropTaker;
  m_page->m_dropTaker = CCustomizeMenusPage::DROP_NONE;
  // Pasted at the drop point: the item leaves its old place without a question. Let go of
  // on the page around the trees, or over no window of the program: it leaves the menu.
  if (outcome.effect == DRAG_EFFECT_MOVE && taker == CCustomizeMenusPage::DROP_LAYOUT)
    m_page->RemoveItem(item, true);
  else if ((outcome.outside || taker == CCustomizeMenusPage::DROP_PAGE) && CanRemove(item))
    m_page->RemoveItem(item, false);
}

bool CMenuLayoutTree::AcceptsData(const DragBlock& block) {
  return m_page && m_page->IsOwnDrag(block);
}

DWORD CMenuLayoutTree::GetDropEffect(HTREEITEM item) {
  // A pop-up does not go into its own subtree.
  const HTREEITEM dragged = m_page && m_page->m_markedTree == this ? m_page->m_markedItem : nullptr;
  return dragged && item && IsAncestorOf(dragged, item) ? DRAG_EFFECT_NONE : DRAG_EFFECT_MOVE;
}

void CMenuLayoutTree::Drop(const DragBlock&, POINT screen) {
  POINT client = screen;
  ScreenToClient(&client);
  const HTREEITEM target = HitTest(client);
  if (m_page == nullptr || target == nullptr || GetDropEffect(target) == DRAG_EFFECT_NONE) return;
  // The taker is noted only after a successful paste; otherwise EndDrag would remove the source
  // although no copy was made.
  if (m_page->PasteMark(target)) m_page->m_dropTaker = CCustomizeMenusPage::DROP_LAYOUT;
}

void CMenuPageCommandTree::PrepareDrag(HTREEITEM item, DragBlock* block, DWORD* effects,
                                       HCURSOR*) {
  if (m_page == nullptr || item == nullptr || !GetParentItem(item) || GetChildItem(item)) return;
  m_page->SetMark(item, this);
  *block = m_page->MarkBlock();
  *effects = DRAG_EFFECT_MOVE;
}

// The dragged command stays in this tree. Only the taker is reset, as a leftover value could make
// a later drag from the layout tree remove its item.
void CMenuPageCommandTree::EndDrag(HTREEITEM, const DragOutcome&) {
  if (m_page) m_page->m_dropTaker = CCustomizeMenusPage::DROP_NONE;
}
