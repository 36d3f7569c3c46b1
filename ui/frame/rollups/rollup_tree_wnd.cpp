#include "ui/frame/rollups/rollup_tree_wnd.h"

#include "framework/doc/app.h"
#include "platform/backend/keys.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/msgbox.h"
#include "platform/user/window.h"
#include "ui/frame/rollups/rollup_group_panel.h"
#include "ui/frame/rollups/rollups_page.h"

IMPLEMENT_DYNAMIC(CRollupTreeWnd, CCommandTreeWnd)

namespace {

constexpr UINT CMD_NEW_GROUP = 21763, CMD_RENAME = 21764, CMD_DELETE = 21765, CMD_MOVE_UP = 21766,
               CMD_MOVE_DOWN = 21767, CMD_RESET = 21768;

void SetImages(CTreeCtrl* tree, HTREEITEM item, int image, int selected) {
  TVITEMA record = {};
  record.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  record.hItem = item;
  record.iImage = image;
  record.iSelectedImage = selected;
  tree->SetItem(&record);
}

bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

CRollupGroupPanel* CRollupTreeWnd::GroupOf(HTREEITEM item) const {
  if (item == nullptr || GetParentItem(item) != nullptr) return nullptr;
  return dynamic_cast<CRollupGroupPanel*>(reinterpret_cast<CRollupPanel*>(GetItemData(item)));
}

CTreeRollupPanel* CRollupTreeWnd::PanelOf(HTREEITEM item) const {
  if (item == nullptr) return nullptr;
  return dynamic_cast<CTreeRollupPanel*>(reinterpret_cast<CRollupPanel*>(GetItemData(item)));
}

bool CRollupTreeWnd::IsPlaceholder(HTREEITEM item) const {
  return item && GetParentItem(item) && GetItemData(item) == 0;
}

HTREEITEM CRollupTreeWnd::TargetOrCaret() const { return m_target ? m_target : GetSelectedItem(); }

void CRollupTreeWnd::Clear() {
  DeleteAllItems();
  m_target = nullptr;
  m_changed = 0;
}

void CRollupTreeWnd::Fill(CRollupPanelArray& set) {
  for (CRollupGroupPanel* group : set) InsertGroupItem(group, TVI_LAST);
}

HTREEITEM CRollupTreeWnd::InsertPanelItem(CTreeRollupPanel* panel, HTREEITEM parent,
                                          HTREEITEM after) {
  return InsertTreeItem(panel->GetCaption(), parent ? parent : TVI_ROOT, after, 0,
                        ROLLUPS_IMAGE_PANEL, ROLLUPS_IMAGE_PANEL, LPARAM(panel));
}

HTREEITEM CRollupTreeWnd::InsertGroupItem(CRollupGroupPanel* group, HTREEITEM after) {
  if (group->m_pages.size() == 1) return InsertPanelItem(group->m_pages[0], nullptr, after);
  if (group->GetTitle().IsEmpty() && m_page) group->SetTitle(m_page->NewGroupName());
  const HTREEITEM item =
      InsertTreeItem(group->GetTitle(), TVI_ROOT, after, 1, ROLLUPS_IMAGE_GROUP,
                     ROLLUPS_IMAGE_GROUP, LPARAM(static_cast<CRollupPanel*>(group)));
  if (item == nullptr) return nullptr;
  HTREEITEM last = TVI_FIRST;
  for (CTreeRollupPanel* panel : group->m_pages)
    if (HTREEITEM made = InsertPanelItem(panel, item, last)) last = made;
  RefreshGroup(item);
  Expand(item, TVE_EXPAND);
  return item;
}

void CRollupTreeWnd::RefreshGroup(HTREEITEM group) {
  if (group == nullptr) return;
  HTREEITEM first = GetChildItem(group);
  if (first && IsPlaceholder(first) && GetNextSiblingItem(first)) {
    DeleteItem(first);
    first = GetChildItem(group);
  }
  if (first == nullptr)
    InsertTreeItem(m_placeholder, group, TVI_FIRST, 0, ROLLUPS_IMAGE_PLACEHOLDER,
                   ROLLUPS_IMAGE_PLACEHOLDER, 0);
  if (first == nullptr || IsPlaceholder(first))
    SetImages(this, group, ROLLUPS_IMAGE_EMPTY_GROUP, ROLLUPS_IMAGE_EMPTY_GROUP_SELECTED);
  else
    SetImages(this, group, ROLLUPS_IMAGE_GROUP, ROLLUPS_IMAGE_GROUP);
}

void CRollupTreeWnd::PickUp() {
  if (m_page == nullptr) return;
  m_page->CancelPending();
  const HTREEITEM item = TargetOrCaret();
  if (item && GetItemData(item)) m_page->SetPending(this, item);
}

void CRollupTreeWnd::PutDown() {
  CCustomizeRollupsPage* page = m_page;
  if (page == nullptr || page->m_pendingItem == nullptr) return;
  CRollupTreeWnd* source = page->m_pendingTree;
  const HTREEITEM moved = page->m_pendingItem;
  const HTREEITEM target = TargetOrCaret();
  const HTREEITEM parent = target ? GetParentItem(target) : nullptr;
  // Nothing goes into itself.
  if (source == this && (target == moved || IsAncestorOf(moved, target))) {
    page->CancelPending();
    m_target = nullptr;
    return;
  }
  const HTREEITEM formerParent = source->GetParentItem(moved);
  if (CRollupGroupPanel* group = source->GroupOf(moved)) {
    // A group put down at the top level keeps its object; into another group only its panels
    // go, after the target (at the end in place of a placeholder).
    HTREEITEM place = parent, after = target;
    if (parent == nullptr) {
      place = InsertTreeItem(source->GetItemText(moved), TVI_ROOT, target ? target : TVI_LAST,
                             1, ROLLUPS_IMAGE_GROUP, ROLLUPS_IMAGE_GROUP,
                             LPARAM(static_cast<CRollupPanel*>(group)));
      after = TVI_FIRST;
    } else if (IsPlaceholder(target)) {
      DeleteItem(target);
      after = TVI_LAST;
    }
    if (place) {
      SelectItem(place);
      for (HTREEITEM child = source->GetChildItem(moved); child;
           child = source->GetNextSiblingItem(child))
        if (CTreeRollupPanel* panel = source->PanelOf(child))
          if (HTREEITEM made = InsertPanelItem(panel, place, after)) after = made;
      RefreshGroup(place);
      Expand(place, TVE_EXPAND);
    }
  } else if (CTreeRollupPanel* panel = source->PanelOf(moved)) {
    const HTREEITEM made = InsertPanelItem(panel, parent, target ? target : TVI_LAST);
    if (made) SelectItem(made);
    if (IsPlaceholder(target)) DeleteItem(target);
    if (parent) RefreshGroup(parent);
  }
  source->DeleteItem(moved);
  if (formerParent) source->RefreshGroup(formerParent);
  m_changed = source->m_changed = 1;
  m_target = nullptr;
  page->m_pendingItem = nullptr;
  page->m_pendingTree = nullptr;
  page->UpdateButtons();
}

void CRollupTreeWnd::Delete() {
  const HTREEITEM group = GetSelectedItem();
  if (GroupOf(group) == nullptr || m_page == nullptr) return;
  // Each panel lands after the group, the next after the one before, in their order.
  HTREEITEM after = group;
  for (HTREEITEM child = GetChildItem(group); child; child = GetChildItem(group)) {
    if (IsPlaceholder(child)) {
      DeleteItem(child);
      continue;
    }
    CTreeRollupPanel* panel = PanelOf(child);
    m_page->MoveItem(this, child, this, after);
    after = FindItemByData(DWORD_PTR(static_cast<CRollupPanel*>(panel)), nullptr);
    if (after == nullptr) break;
  }
  DeleteItem(group);
  m_changed = 1;
  m_page->UpdateButtons();
}

void CRollupTreeWnd::MoveDown() {
  const HTREEITEM item = GetSelectedItem();
  const HTREEITEM next = item ? GetNextSiblingItem(item) : nullptr;
  if (next && m_page) m_page->MoveItem(this, item, this, next);
}

void CRollupTreeWnd::MoveUp() {
  const HTREEITEM item = GetSelectedItem();
  const HTREEITEM previous = item ? GetNextItem(item, TVGN_PREVIOUS) : nullptr;
  if (previous && m_page) m_page->MoveItem(this, previous, this, item);
}

void CRollupTreeWnd::NewGroup() {
  if (m_page == nullptr) return;
  CRollupGroupPanel* group = m_page->MakeGroup();
  if (group == nullptr) return;
  HTREEITEM after = GetSelectedItem();
  while (after && GetParentItem(after)) after = GetParentItem(after);
  const HTREEITEM item = InsertGroupItem(group, after ? after : TVI_LAST);
  if (item == nullptr) return;
  m_changed = 1;
  SelectItem(item);
  m_page->UpdateButtons();
  EditLabel(item);
}

void CRollupTreeWnd::StartEdit() {
  if (HTREEITEM item = GetSelectedItem()) EditLabel(item);
}

HTREEITEM CRollupTreeWnd::FindGroup(const char* title) const {
  for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item))
    if (GroupOf(item) && GetItemText(item) == title) return item;
  return nullptr;
}

bool CRollupTreeWnd::HasEmptyGroup() const {
  for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item))
    if (GroupOf(item) && IsPlaceholder(GetChildItem(item))) return true;
  return false;
}

void CRollupTreeWnd::ApplyTo(CRollupManager* manager, CRollupPanelArray& set, int side,
                             std::vector<CRollupGroupPanel*>* used) {
  set.clear();
  CWnd* host = CWnd::FromHandle(manager->m_owner);
  for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item)) {
    CRollupGroupPanel* group = GroupOf(item);
    if (group && IsPlaceholder(GetChildItem(item))) continue;
    if (group == nullptr) {
      if (PanelOf(item) == nullptr) continue;
      group = new CRollupGroupPanel(manager, host, -1, 0, 1, 1, 0, 1, side);
      group->m_commandTarget = manager->m_commandTarget;
    }
    group->ClearPages(false);
    group->m_side = side;
    group->SetTitle(GetItemText(item));
    if (CTreeRollupPanel* alone = PanelOf(item)) {
      group->AddPage(alone);
    } else {
      for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        if (CTreeRollupPanel* panel = PanelOf(child)) group->AddPage(panel);
    }
    set.push_back(group);
    used->push_back(group);
  }
  Clear();
}

void CRollupTreeWnd::PrepareDrag(HTREEITEM item, DragBlock* block, DWORD* effects, HCURSOR*) {
  if (m_page == nullptr || item == nullptr || GetItemData(item) == 0) return;
  m_target = item;
  PickUp();
  m_target = nullptr;
  *block = {DragProcessId(), m_page->DragSerial(), GroupOf(item) ? uint64_t(uintptr_t(item)) : 0};
  *effects = DRAG_EFFECT_MOVE;
}

void CRollupTreeWnd::EndDrag(HTREEITEM, const DragOutcome&) {
  m_target = nullptr;
  if (m_page) m_page->CancelPending();
}

// Only this page's drags, while their item is still picked up.
bool CRollupTreeWnd::AcceptsData(const DragBlock& block) {
  return m_page && block.process == DragProcessId() && block.serial == m_page->DragSerial() &&
         m_page->m_pendingItem != nullptr;
}

DWORD CRollupTreeWnd::GetDropEffect(HTREEITEM item) {
  if (GetCount() == 0 || m_page == nullptr) return DRAG_EFFECT_MOVE;
  const HTREEITEM moved = m_page->m_pendingItem;
  if (m_page->m_pendingTree == this && moved && GroupOf(moved) &&
      (item == moved || IsAncestorOf(moved, item)))
    return DRAG_EFFECT_NONE;
  return DRAG_EFFECT_MOVE;
}

void CRollupTreeWnd::Drop(const DragBlock& block, POINT screen) {
  POINT client = screen;
  ScreenToClient(&client);
  m_target = HitTest(client);
  PutDown();
  m_target = nullptr;
  CCommandTreeWnd::Drop(block, screen);
}

bool CRollupTreeWnd::BeginLabelEdit(HTREEITEM item) {
  if (GroupOf(item) == nullptr) return false;
  CTreeLabelEdit::AttachTo(GetEditControl());
  return true;
}

bool CRollupTreeWnd::EndLabelEdit(HTREEITEM item, const char* text) {
  if (text == nullptr || m_page == nullptr) return false;
  CString title = text;
  title.Trim();
  if (title.IsEmpty() || m_page->GroupTitleTaken(title, item)) {
    AfxMessageBox(CCustomizeRollupsPage::STR_TITLE_TAKEN, MB_OK | MB_ICONEXCLAMATION);
    // The edit begins again on what was typed, all of it selected.
    EnsureVisible(item);
    if (CWnd* edit = EditLabel(item)) {
      edit->SetWindowText(text);
      edit->SendMessage(EM_SETSEL, 0, -1);
    }
    return false;
  }
  SetItemText(item, title);
  m_changed = 1;
  return false;
}

bool CRollupTreeWnd::OnKey(UINT key) {
  if (GetCount() == 0 || m_page == nullptr) return false;
  const bool control = Down(VK_CONTROL), shift = Down(VK_SHIFT);
  switch (key) {
    case VK_UP:
    case VK_DOWN:
      if (!control || !shift) return false;
      key == VK_UP ? MoveUp() : MoveDown();
      return true;
    case VK_INSERT: PutDown(); return true;
    case VK_DELETE: shift ? PickUp() : Delete(); return true;
    case VK_F2: StartEdit(); return true;
    default: return false;
  }
}

bool CRollupTreeWnd::OnChar(UINT code) {
  if (GetCount() == 0 || m_page == nullptr) return false;
  switch (code) {
    case 0x16:
      if (m_page->m_pendingItem) PutDown();
      return true;
    case 0x18: PickUp(); return true;
    case 0x1A: m_page->Reset(); return true;
    default: return false;
  }
}

// Menu 21762 with the entries that apply to the clicked item; the chosen one acts on it.
void CRollupTreeWnd::OnContextMenu(POINT screen) {
  const HMENU bar = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(COMMAND_TREE_MENU));
  if (bar == 0) return;
  const HMENU menu = GetSubMenu(bar, 0);
  HTREEITEM at = nullptr;
  if (screen.x == -1 && screen.y == -1) {
    at = GetSelectedItem();
  } else {
    POINT client = screen;
    ScreenToClient(&client);
    at = HitTest(client);
  }
  if (at) EnsureVisible(at);
  const bool group = GroupOf(at) != nullptr;
  if (!group) {
    RemoveMenu(menu, CMD_RENAME, MF_BYCOMMAND);
    RemoveMenu(menu, CMD_DELETE, MF_BYCOMMAND);
  }
  if (at == nullptr || GetItemData(at) == 0) {
    RemoveMenu(menu, CMD_MOVE_UP, MF_BYCOMMAND);
    RemoveMenu(menu, CMD_MOVE_DOWN, MF_BYCOMMAND);
  }
  const UINT chosen = ::TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y,
                                       0, m_hWnd, nullptr);
  DestroyMenu(bar);
  if (chosen == 0) return;
  if (at && GetItemData(at)) SelectItem(at);
  switch (chosen) {
    case CMD_NEW_GROUP: NewGroup(); break;
    case CMD_RENAME: StartEdit(); break;
    case CMD_DELETE: Delete(); break;
    case CMD_MOVE_UP: MoveUp(); break;
    case CMD_MOVE_DOWN: MoveDown(); break;
    case CMD_RESET: m_page->Reset(); break;
    default: SendMessage(WM_COMMAND, chosen, 0); break;
  }
}

LRESULT CRollupTreeWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      if (m_page) m_page->m_activeTree = this;
      break;
    case WM_KEYDOWN:
      if (OnKey(UINT(wParam))) return 0;
      break;
    case WM_CHAR:
      if (OnChar(UINT(wParam))) return 0;
      break;
    case WM_CONTEXTMENU:
      if (m_page) {
        OnContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      }
      break;
    default: break;
  }
  return CCommandTreeWnd::WindowProc(message, wParam, lParam);
}
