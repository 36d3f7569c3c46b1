/*
 * Lets the user rebuild the document menu or one pop-up of the context menu bar as a tree, taking
 * commands from a second tree. m_shownMenu says which menu is edited: 0 is the document menu, n
 * the context pop-up at position n - 1. Edits touch only the layout tree and set m_modified;
 * ApplyLayout writes the tree into the live menu, on OK or when the user agrees to it while
 * choosing another menu. A drag carries no item, only the identity of the page, whose mark
 * (m_markedTree and m_markedItem) names the thing dragged. Code that deletes or moves layout items
 * therefore calls ForgetMarkIn first.
 */
#include "ui/menus/customize_menus_page.h"

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "framework/doc/app.h"
#include "framework/wnd/data_exchange.h"
#include "platform/comctl/treeview.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "ui/menus/context_menus.h"
#include "ui/menus/menu_layout.h"
#include "ui/menus/menu_ops.h"
#include "ui/menus/menu_stream.h"
#include "ui/menus/menu_text.h"
#include "ui/menus/ui_manager.h"
#include "ui/menus/ui_record.h"

IMPLEMENT_DYNAMIC(CCustomizeMenusPage, CHelpPage)

BEGIN_MESSAGE_MAP(CCustomizeMenusPage, CHelpPage)
  ON_NOTIFY(TVN_SELCHANGEDA, CCustomizeMenusPage::ID_COMMANDS, &CCustomizeMenusPage::OnCommandSelChanged)
  ON_NOTIFY(TVN_SELCHANGEDA, CCustomizeMenusPage::ID_LAYOUT, &CCustomizeMenusPage::OnLayoutSelChanged)
  ON_BN_CLICKED(CCustomizeMenusPage::ID_ADD, &CCustomizeMenusPage::OnAddCommand)
  ON_BN_CLICKED(CCustomizeMenusPage::ID_REMOVE, &CCustomizeMenusPage::OnRemove)
  ON_BN_CLICKED(CCustomizeMenusPage::ID_ADD_SEPARATOR, &CCustomizeMenusPage::OnAddSeparator)
  ON_BN_CLICKED(CCustomizeMenusPage::ID_NEW_MENU, &CCustomizeMenusPage::OnNewMenu)
  ON_BN_CLICKED(CCustomizeMenusPage::ID_MOVE_UP, &CCustomizeMenusPage::OnMoveUp)
  ON_BN_CLICKED(CCustomizeMenusPage::ID_MOVE_DOWN, &CCustomizeMenusPage::OnMoveDown)
  ON_BN_CLICKED(CCustomizeMenusPage::ID_RESET, &CCustomizeMenusPage::OnResetLayout)
  ON_CBN_SELCHANGE(CCustomizeMenusPage::ID_CHOOSER, &CCustomizeMenusPage::OnMenuChosen)
END_MESSAGE_MAP()

namespace {

// Posted to start editing a title again once the tree has ended the edit under way.
constexpr UINT WM_EDIT_TITLE = WM_USER + 0x310;
// Longest title read, in characters; the buffers hold one more for the ending null, and a longer
// menu text is cut.
constexpr int TITLE_MAX = 255;

HMENU ContextBar() {
  const ContextMenuSet* set = UiGetContextMenuSet();
  return set ? set->GetMenuBar() : 0;
}

HMENU DocumentMenu() {
  CUIManager* ui = GetUIManager();
  return ui ? ui->roleMenus[UI_MENU_MAIN] : 0;
}

// Resource of the built-in layout, or 0 without a UI manager or a matching layout; callers take 0
// as "there is none".
int BuiltInLayout() {
  const CUIManager* ui = GetUIManager();
  int resource = 0;
  return ui && ui->UiFindMenuLayout(MenuLayoutLayerOf(MENU_LAYOUT_VERSION), &resource) ? resource
                                                                                     : 0;
}

// The buffer starts empty, so a position that cannot be read gives an empty title rather than
// stack garbage.
CString PopupTitle(HMENU bar, int position) {
  char title[TITLE_MAX + 1] = "";
  GetMenuStringA(bar, UINT(position), title, sizeof title, MF_BYPOSITION);
  return title;
}

void RedrawFrameMenu() {
  if (CWnd* main = AfxGetMainWnd()) ::DrawMenuBar(main->m_hWnd);
}

}  // namespace

// The break positions are held by pointer, not copied, so the array must live until FillChooser
// has read it. A null array or a count below 1 becomes null and 0 together, which keeps the loop
// over the breaks from running.
CCustomizeMenusPage::CCustomizeMenusPage(const int* groupBreaks, int count)
    : CHelpPage(TEMPLATE, 0, nullptr, 0, 0),
      m_groupBreaks(groupBreaks && count >= 1 ? groupBreaks : nullptr),
      m_groupBreakCount(groupBreaks && count >= 1 ? count : 0),
      m_newMenuTitle(ResLoadString(STR_NEW_MENU)) {
  // The built-in layout comes first, the document menu's own resource second. If both give 0 there
  // is nothing to return to, and SetModified keeps the Reset button off.
  m_resetSource = BuiltInLayout();
  if (m_resetSource == 0)
    if (const CUIManager* ui = GetUIManager()) m_resetSource = int(ui->documentMenuResource);
  // Numbers the pages of this process from 1, so that IsOwnDrag can tell this page's drags from
  // those of another page.
  static uint32_t s_pages = 0;
  m_serial = ++s_pages;
  m_layoutTree.m_page = this;
  m_commandTree.m_page = this;
  m_dropTarget.m_page = this;
  TreeViewRegisterClass();
}

void CCustomizeMenusPage::DoDataExchange(CDataExchange* pDX) {
  CHelpPage::DoDataExchange(pDX);
  DDX_Control(pDX, ID_COMMANDS, m_commandTree);
  DDX_Control(pDX, ID_LAYOUT, m_layoutTree);
  DDX_Control(pDX, ID_CHOOSER, m_chooser);
}

void CCustomizeMenusPage::Enable(int id, bool enable) {
  ::EnableWindow(::GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

// The base call has to come first: the trees and the chooser used below are bound to their windows
// in DoDataExchange.
BOOL CCustomizeMenusPage::OnInitDialog() {
  CHelpPage::OnInitDialog();
  m_commandTree.Fill(0);
  DragRegisterTarget(m_hWnd, &m_dropTarget);
  DragRegisterTarget(m_layoutTree.m_hWnd, &m_layoutTree);
  m_layoutTree.Clear();
  if (ContextBar()) {
    FillChooser();
  } else {
    // Without context menus the tree takes the chooser's place as well.
    m_chooser.ShowWindow(SW_HIDE);
    RECT chooser, tree;
    m_chooser.GetWindowRect(&chooser);
    m_layoutTree.GetWindowRect(&tree);
    // GetWindowRect gives screen coordinates, while a child window is placed in its parent's
    // client coordinates. With the chooser's top at 20 and the tree from 50 to 300, the tree moves
    // up to 20 and gets a height of 280, so its lower edge stays where it was.
    MapWindowPoints(0, m_hWnd, reinterpret_cast<POINT*>(&chooser), 2);
    MapWindowPoints(0, m_hWnd, reinterpret_cast<POINT*>(&tree), 2);
    ::SetWindowPos(m_layoutTree.m_hWnd, 0, tree.left, chooser.top, tree.right - tree.left,
                   tree.bottom - chooser.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  FillLayoutTree(0);
  Enable(ID_ADD_SEPARATOR, false);
  // Stays off until a command inside a group is selected; see OnCommandSelChanged.
  Enable(ID_ADD, false);
  Enable(ID_RESET, m_resetSource != 0);
  return TRUE;
}

BOOL CCustomizeMenusPage::OnSetActive() {
  CHelpPage::OnSetActive();
  m_commandTree.RestoreSelection(this);
  return TRUE;
}

BOOL CCustomizeMenusPage::OnKillActive() {
  CHelpPage::OnKillActive();
  m_commandTree.SaveSelection(this, m_commandTree.GetSelectedItem());
  return TRUE;
}

// Only the menu now shown can have pending edits, because OnMenuChosen applies or drops those of
// the menu it leaves.
void CCustomizeMenusPage::OnOK() {
  if (!m_modified) return;
  ApplyLayout(m_shownMenu);
  RedrawFrameMenu();
}

// Takes the message posted by OnEndLabelEdit; lParam is the tree item whose title is to be edited
// again.
LRESULT CCustomizeMenusPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_EDIT_TITLE) {
    EditWithNewTitle(reinterpret_cast<HTREEITEM>(lParam));
    return 0;
  }
  return CHelpPage::WindowProc(message, wParam, lParam);
}

// Entry 0 is the document menu and entry i + 1 the context pop-up at position i, the numbering of
// m_shownMenu. A break at position i ends its group after that pop-up: with the single break 1 and
// three pop-ups, positions 0 and 1 fall in group 1 and position 2 in group 2.
void CCustomizeMenusPage::FillChooser() {
  m_chooser.ResetContent();
  m_chooser.ResetGroups();
  m_chooser.AddItem(ResLoadString(STR_DOCUMENT_MENU), 0);
  m_chooser.SetCurSel(0);
  m_shownMenu = 0;
  const HMENU bar = ContextBar();
  int group = 1;
  for (int i = 0, n = GetMenuItemCount(bar); i < n; ++i) {
    m_chooser.AddItem(PopupTitle(bar, i), group);
    for (int b = 0; b < m_groupBreakCount; ++b)
      if (m_groupBreaks[b] == i) ++group;
  }
}

CString CCustomizeMenusPage::GetMenuName(int value) {
  return value == 0 ? ResLoadString(STR_DOCUMENT_MENU) : PopupTitle(ContextBar(), value - 1);
}

// A null handle stands for the document menu. That one is read together with the maximized state,
// since a maximized MDI child puts its own system menu and buttons into the frame's menu bar.
void CCustomizeMenusPage::FillLayoutTree(HMENU contextMenu) {
  if (contextMenu) m_layoutTree.FillFromMenu(contextMenu, TVI_ROOT, false);
  else m_layoutTree.FillFromMenu(DocumentMenu(), TVI_ROOT, MenuIsChildMaximized() != 0);
  m_layoutTree.SelectItem(m_layoutTree.GetRootItem());
}

// resetEnabled alone cannot turn the Reset button on; without a reset source it stays off.
void CCustomizeMenusPage::SetModified(int modified, int resetEnabled) {
  m_modified = modified;
  Enable(ID_RESET, resetEnabled != 0 && m_resetSource != 0);
}

// Placeholders, separators and range starts keep their texts; id 0 and user commands may be
// renamed. For other ids the text in the default menu resource decides, not the one in the tree,
// which the user may have changed: the R mode flag there forbids renaming. An id that the resource
// lacks can be renamed.
bool CCustomizeMenusPage::CanRename(const char* text, int id) {
  if (m_layoutTree.emptyText == text || m_layoutTree.separatorText == text) return false;
  if (MenuTreeIsRangeStart(id)) return false;
  if (id == 0 || id == MENU_TREE_USER_ID) return true;
  bool fixed = false;
  if (const HMENU menu = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(MENU_DEFAULT_RESOURCE))) {
    char buffer[TITLE_MAX + 1] = "";
    if (GetMenuStringA(menu, UINT(id), buffer, sizeof buffer, MF_BYCOMMAND) > 0)
      fixed = (MenuTextModeFlags(buffer) & MENU_MODE_R) != 0;
    DestroyMenu(menu);
  }
  return !fixed;
}

void CCustomizeMenusPage::OnCommandSelChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  const HTREEITEM item = m_commandTree.GetSelectedItem();
  if (item == nullptr) return;
  CString text;
  m_commandTree.GetItemDescription(&text, item);
  ::SetDlgItemTextA(m_hWnd, ID_DESCRIPTION, text);
  // Only a leaf below a group is a command; a group has no parent, or has children.
  Enable(ID_ADD, m_commandTree.GetParentItem(item) && !m_commandTree.GetChildItem(item));
}

void CCustomizeMenusPage::OnLayoutSelChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  const HTREEITEM item = m_layoutTree.GetSelectedItem();
  if (item == nullptr) return;
  m_layoutTree.EnsureVisible(item);
  CString text;
  m_layoutTree.GetItemDescription(&text, item);
  ::SetDlgItemTextA(m_hWnd, ID_DESCRIPTION, text);
  // The top level of the document menu is the menu bar, which takes no separators here; the top
  // level of a context menu is already inside a pop-up.
  Enable(ID_ADD_SEPARATOR, m_layoutTree.GetParentItem(item) || m_shownMenu != 0);
  Enable(ID_MOVE_DOWN, m_layoutTree.GetNextSiblingItem(item) != nullptr);
  // TVGN_PREVIOUS gives the previous sibling, so both move buttons work within one level.
  Enable(ID_MOVE_UP, m_layoutTree.GetNextItem(item, TVGN_PREVIOUS) != nullptr);
  Enable(ID_REMOVE, !m_layoutTree.IsPlaceholder(item) && m_layoutTree.CanRemove(item));
}

void CCustomizeMenusPage::OnAddCommand() {
  const HTREEITEM source = m_commandTree.GetSelectedItem();
  const HTREEITEM after = m_layoutTree.GetSelectedItem();
  if (source == nullptr || after == nullptr || !m_commandTree.GetParentItem(source)) return;
  if (const HTREEITEM item = AddCommandAt(source, after)) {
    m_layoutTree.SelectItem(item);
    SetModified(1, 1);
  }
}

// Builds a layout item from a command tree item. The new record goes in as the item's data and
// belongs to the tree once the item exists; it is deleted here only when the insertion fails. A
// user command has no id of its own, so it is kept by its text and by the text of its parent item,
// the provider's name.
HTREEITEM CCustomizeMenusPage::AddCommandAt(HTREEITEM source, HTREEITEM after) {
  CString text = m_commandTree.GetItemText(source);
  const DWORD_PTR data = m_commandTree.GetItemData(source);
  auto* record = new MenuTreeItem;
  record->id = data == MENU_TREE_USER_COMMAND ? MENU_TREE_USER_ID : int(data);
  record->text = text;
  if (record->id == MENU_TREE_USER_ID)
    record->providerName = m_commandTree.GetItemText(m_commandTree.GetParentItem(source));
  int image = MENU_TREE_IMAGE_COMMAND;
  // Only the text shown changes for a range start; the record already holds the command's plain
  // text.
  if (MenuTreeIsRangeStart(record->id)) {
    image = MENU_TREE_IMAGE_RANGE;
    CMenuLayoutTree::FormatRangeStartText(record->id, &text);
  }
  const HTREEITEM item = m_layoutTree.AddItem(COMMAND_TREE_AT_DROP, text,
                                              m_layoutTree.GetParentItem(after), after, image,
                                              image, 0, LPARAM(record));
  if (item == nullptr) delete record;
  return item;
}

// Call this before the items go, as the ancestor test needs them still in the tree. A null item
// means that the whole layout tree is being emptied. A mark in the command tree is left alone.
void CCustomizeMenusPage::ForgetMarkIn(HTREEITEM item) {
  if (m_markedTree == &m_layoutTree &&
      (item == nullptr || item == m_markedItem || m_layoutTree.IsAncestorOf(item, m_markedItem)))
    SetMark(nullptr, nullptr);
}

void CCustomizeMenusPage::SetMark(HTREEITEM item, CCommandTreeWnd* tree) {
  m_markedItem = item;
  m_markedTree = item ? tree : nullptr;
}

// Starts a drag: the note of who took the last drop is cleared, so that a later value belongs to
// this drag.
DragBlock CCustomizeMenusPage::MarkBlock() {
  m_dropTaker = DROP_NONE;
  // The object is the page's mark, which the block does not carry.
  return {DragProcessId(), m_serial, 0};
}

// Both numbers are needed: serials start at 1 in each process, so the first pages of two running
// instances share serial 1. The mark is a tree handle, which means nothing outside this page.
bool CCustomizeMenusPage::IsOwnDrag(const DragBlock& block) const {
  return block.process == DragProcessId() && block.serial == m_serial && m_markedItem != nullptr;
}

// A marked command becomes a new item, a marked layout item is copied. The original is not removed
// here, so a move needs a separate removal.
HTREEITEM CCustomizeMenusPage::PasteMark(HTREEITEM target) {
  if (m_markedItem == nullptr || target == nullptr) return nullptr;
  const HTREEITEM item = m_markedTree == &m_commandTree ? AddCommandAt(m_markedItem, target)
                                                       : m_layoutTree.CopyItemTo(m_markedItem, target);
  if (item == nullptr) return nullptr;
  m_layoutTree.SelectItem(item);
  SetModified(1, 1);
  return item;
}

bool CMenuDropTarget::AcceptsData(const DragBlock& block) {
  return m_page && m_page->IsOwnDrag(block);
}

// Pastes nothing; it only notes that the drop landed on the page itself and not on the layout
// tree, which is registered as a target of its own.
void CMenuDropTarget::Drop(const DragBlock&, POINT) {
  if (m_page) m_page->m_dropTaker = CCustomizeMenusPage::DROP_PAGE;
}

void CCustomizeMenusPage::OnAddSeparator() {
  const HTREEITEM after = m_layoutTree.GetSelectedItem();
  if (after == nullptr) return;
  const HTREEITEM item = m_layoutTree.AddItem(
      COMMAND_TREE_AT_DROP, m_layoutTree.separatorText, m_layoutTree.GetParentItem(after), after,
      MENU_TREE_IMAGE_SEPARATOR, MENU_TREE_IMAGE_SEPARATOR, 0, 0);
  if (item == nullptr) return;
  m_layoutTree.SelectItem(item);
  SetModified(1, 1);
}

void CCustomizeMenusPage::OnNewMenu() {
  const HTREEITEM after = m_layoutTree.GetSelectedItem();
  if (after == nullptr) return;
  // The title starts empty on purpose: if the first edit is cancelled, OnEndLabelEdit recognizes
  // the empty text and puts in the default title.
  const HTREEITEM item = m_layoutTree.AddItem(
      COMMAND_TREE_AT_DROP | COMMAND_TREE_NOT_FIRST_CHILD, "", m_layoutTree.GetParentItem(after),
      after, MENU_TREE_IMAGE_POPUP, MENU_TREE_IMAGE_POPUP_OPEN, 1, 0);
  if (item == nullptr) return;
  // Additions go beside the selected item, so a new pop-up needs a child that can be selected
  // before anything can be put inside it.
  m_layoutTree.AddPlaceholder(item, TVI_LAST);
  m_layoutTree.SelectItem(item);
  EditWithNewTitle(item);
  SetModified(1, 1);
}

// Offers the default title fully selected, so that typing replaces it. Does nothing more when the
// tree refuses the edit.
void CCustomizeMenusPage::EditWithNewTitle(HTREEITEM item) {
  m_layoutTree.EnsureVisible(item);
  CWnd* edit = m_layoutTree.EditLabel(item);
  if (edit == nullptr) return;
  ::SetWindowTextA(edit->m_hWnd, m_newMenuTitle);
  ::SendMessageA(edit->m_hWnd, EM_SETSEL, 0, -1);
}

void CCustomizeMenusPage::OnRemove() { RemoveItem(m_layoutTree.GetSelectedItem(), false); }

// quiet skips the question asked for an item with children. The neighbour and the parent are
// looked up before the deletion, after which the handle is no longer valid, and the records are
// freed while the item still exists. The next sibling is selected, or else the previous one:
// removing B from A, B, C selects C, removing C selects B.
void CCustomizeMenusPage::RemoveItem(HTREEITEM item, bool quiet) {
  if (item == nullptr || m_layoutTree.IsPlaceholder(item)) return;
  if (m_layoutTree.GetChildItem(item) && !quiet) {
    const CString question = ResLoadString(STR_REMOVE_POPUP) + m_layoutTree.GetItemText(item) +
                             ResLoadString(STR_REMOVE_POPUP_END);
    if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return;
  }
  HTREEITEM sibling = m_layoutTree.GetNextSiblingItem(item);
  if (sibling == nullptr) sibling = m_layoutTree.GetNextItem(item, TVGN_PREVIOUS);
  const HTREEITEM parent = m_layoutTree.GetParentItem(item);
  ForgetMarkIn(item);
  m_layoutTree.FreeItemData(item);
  m_layoutTree.DeleteItem(item);
  if (sibling) m_layoutTree.SelectItem(sibling);
  if (!m_layoutTree.CanRemove(nullptr)) Enable(ID_REMOVE, false);
  // A pop-up left without items keeps the placeholder, which is not written to the menu.
  if (parent && m_layoutTree.GetChildItem(parent) == nullptr) {
    m_layoutTree.AddPlaceholder(parent, TVI_FIRST);
    if (sibling == nullptr) m_layoutTree.SelectItem(m_layoutTree.GetChildItem(parent));
  }
  SetModified(1, 1);
}

// The item is put after `after` among its siblings. Down, that is the next sibling; up, it is the
// one two places before, or TVI_FIRST. In A, B, C, moving C up places it after A, and moving B up
// places it first. With no place to go, the button of that direction is turned off.
void CCustomizeMenusPage::MoveSelected(bool down) {
  Enable(down ? ID_MOVE_UP : ID_MOVE_DOWN, true);
  const HTREEITEM item = m_layoutTree.GetSelectedItem();
  HTREEITEM after = nullptr;
  if (item && down) {
    after = m_layoutTree.GetNextSiblingItem(item);
  } else if (const HTREEITEM previous = item ? m_layoutTree.GetNextItem(item, TVGN_PREVIOUS)
                                             : nullptr) {
    after = m_layoutTree.GetNextItem(previous, TVGN_PREVIOUS);
    if (after == nullptr) after = TVI_FIRST;
  }
  HTREEITEM moved = nullptr;
  if (after) {
    // The moved item is known by the handle MoveItem returns, so a mark on the old handle or below
    // it must not survive.
    ForgetMarkIn(item);
    m_layoutTree.moving = 1;
    moved = m_layoutTree.MoveItem(item, after, m_layoutTree.GetParentItem(item));
    m_layoutTree.moving = 0;
  }
  if (moved == nullptr) {
    Enable(down ? ID_MOVE_DOWN : ID_MOVE_UP, false);
    return;
  }
  m_layoutTree.SelectItem(moved);
  SetModified(1, 1);
}

void CCustomizeMenusPage::OnMoveDown() { MoveSelected(true); }
void CCustomizeMenusPage::OnMoveUp() { MoveSelected(false); }

bool CCustomizeMenusPage::OnBeginLabelEdit(HTREEITEM item) {
  if (const HWND edit = m_layoutTree.GetEditControl()) CTreeLabelEdit::AttachTo(edit);
  // An item without a record is passed on as id 0.
  const MenuTreeItem* record = m_layoutTree.RecordOf(item);
  return CanRename(m_layoutTree.GetItemText(item), record ? record->id : 0);
}

// A null text means that the edit was cancelled, which keeps the old title unless it is still
// empty. Otherwise the text is trimmed: "  Tools " is stored as "Tools", and a text of blanks only
// is refused and edited again.
void CCustomizeMenusPage::OnEndLabelEdit(HTREEITEM item, const char* text) {
  if (text == nullptr) {
    if (m_layoutTree.GetItemText(item).IsEmpty()) {
      m_layoutTree.SetItemText(item, m_newMenuTitle);
      SetModified(1, 1);
    }
    return;
  }
  CString title = text;
  title.Trim();
  if (title.IsEmpty()) {
    AfxMessageBox(ResLoadString(STR_EMPTY_TITLE), MB_OK);
    PostMessage(WM_EDIT_TITLE, 0, LPARAM(item));
    return;
  }
  m_layoutTree.SetItemText(item, title);
  SetModified(1, 1);
}

void CCustomizeMenusPage::OnMenuChosen() {
  const int value = m_chooser.GetCurSel();
  if (value < 0 || value == m_shownMenu) return;
  // This must happen before the tree is cleared, since the tree is the only place that holds the
  // edits. Answering No loses them, and the flag is cleared either way.
  if (m_modified) {
    CString question;
    question.Format(ResLoadString(STR_APPLY_CHANGES), GetMenuName(m_shownMenu).GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      ApplyLayout(m_shownMenu);
      if (m_shownMenu == 0) RedrawFrameMenu();
    }
    SetModified(0, 1);
  }
  m_layoutTree.SendMessage(WM_SETREDRAW, FALSE);
  ForgetMarkIn(nullptr);
  m_layoutTree.Clear();
  // Shown before the tree selects its first item, whose buttons depend on the menu.
  m_shownMenu = value;
  FillLayoutTree(value ? GetSubMenu(ContextBar(), value - 1) : 0);
  // Changes made while redrawing was off were not painted, so the tree has to be invalidated as
  // well.
  m_layoutTree.SendMessage(WM_SETREDRAW, TRUE);
  m_layoutTree.Invalidate();
}

// Refills only the tree; the live menu keeps its items until ApplyLayout runs.
void CCustomizeMenusPage::OnResetLayout() {
  if (m_resetSource == 0) return;
  const bool context = ContextBar() != 0;
  CString question = ResLoadString(STR_RESET_DOCUMENT);
  if (context) question.Format(ResLoadString(STR_RESET_MENU), GetMenuName(m_shownMenu).GetString());
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  m_layoutTree.SendMessage(WM_SETREDRAW, FALSE);
  // A temporary bar, used as the source for the tree and destroyed at the end. The argument of
  // MenuReadBuiltIn that receives it selects the document menu or the context menus.
  HMENU bar = 0;
  if (BuiltInLayout()) {
    bar = CreateMenu();
    if (m_shownMenu == 0) MenuReadBuiltIn(bar, 0);
    else MenuReadBuiltIn(0, bar);
  } else {
    const ContextMenuSet* set = UiGetContextMenuSet();
    const int resource = m_shownMenu && set ? set->menuId : m_resetSource;
    bar = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(resource));
  }
  ForgetMarkIn(nullptr);
  m_layoutTree.Clear();
  // This bar never belonged to a frame, so it is read as not maximized.
  if (m_shownMenu == 0) m_layoutTree.FillFromMenu(bar, TVI_ROOT, false);
  else m_layoutTree.FillFromMenu(GetSubMenu(bar, m_shownMenu - 1), TVI_ROOT, false);
  m_layoutTree.SelectItem(m_layoutTree.GetRootItem());
  m_layoutTree.SendMessage(WM_SETREDRAW, TRUE);
  m_layoutTree.Invalidate();
  // The tree now differs from the live menu but equals the defaults: OK has work to do, while
  // Reset stays off until the next edit.
  SetModified(1, 0);
  // The built-in layout gave its user commands references of the table; the tree keeps them
  // by name.
  UiReleaseMenuUserCommands(bar);
  DestroyMenu(bar);
}

// Empties the live menu and fills it from the root items of the tree. For a context pop-up that is
// all; the document menu is rebuilt inside a begin and end pair and then gets its frame and server
// parts.
void CCustomizeMenusPage::ApplyLayout(int value) {
  CUIManager* ui = GetUIManager();
  HMENU target = 0;
  if (value > 0) {
    target = GetSubMenu(ContextBar(), value - 1);
    if (target == 0) return;
    // The references are found through the menu's items, so they must be released before the items
    // are cleared.
    UiReleaseMenuUserCommands(target);
    MenuClear(target);
  } else {
    target = DocumentMenu();
    if (target == 0) return;
    UiBeginMenuRebuild(target, 1);
    if (ui) ui->UiBeginBatch();
  }
  for (HTREEITEM item = m_layoutTree.GetRootItem(); item;
       item = m_layoutTree.GetNextSiblingItem(item))
    MenuFromTree(&m_layoutTree, item, target, value == 0);
  // Context pop-ups opened neither the rebuild nor the batch, so this early return leaves nothing
  // to close.
  if (value > 0) return;
  int maximized = 0;
  if (UiGetDocTemplate() && ui) {
    MenuBuildFrameDefault(ui->restoreOptions);
    // Read only after the frame's part has been built; without a document template or a UI manager
    // it stays 0.
    maximized = MenuIsChildMaximized();
  }
  MenuBuildServerMenus(maximized);
  // Closed in the reverse order of opening, the batch inside the rebuild.
  if (ui) ui->UiEndBatch();
  UiEndMenuRebuild(target);
}
