/*
 * Extends a tree control with drag and drop, a context menu, label editing and help. OnChildNotify
 * turns the tree's own notifications into calls: a drag goes through DragItem, which asks
 * PrepareDrag for the data, runs the drag and reports to EndDrag, and label edits ask
 * BeginLabelEdit and EndLabelEdit. As a drop target the tree goes through DragOver, DragScroll and
 * DragLeave, which work with the drop highlight and, for the hover, m_hoverStart. The handlers
 * given here for accepting, preparing and editing refuse or do nothing. Items are moved by copying
 * a subtree and deleting the original.
 */
#include "ui/controls/command_tree.h"

#include <cstring>

#include "framework/core/fw_string.h"
#include "framework/core/module_state.h"
#include "framework/wnd/fw_ids.h"
#include "platform/backend/keys.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/base/tick.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"

IMPLEMENT_DYNAMIC(CCommandTreeWnd, CTreeCtrl)
IMPLEMENT_DYNAMIC(CTreeLabelEdit, CEdit)

uint32_t CTreeDropTarget::s_hoverExpandedDrag = 0;

bool CTreeDropTarget::AcceptsData(const DragBlock&) { return false; }

void CTreeDropTarget::Drop(const DragBlock&, POINT) {}

// DragOver returns this answer, so with it no item shows itself as a place to drop.
DWORD CCommandTreeWnd::GetDropEffect(HTREEITEM) { return DRAG_EFFECT_NONE; }

DWORD CCommandTreeWnd::DragOver(POINT screen) {
  POINT client = screen;
  ScreenToClient(&client);
  UINT flags = 0;
  const HTREEITEM hit = HitTest(client, &flags);
  // The drop highlight doubles as the memory of the last item under the pointer; a different one
  // restarts the hover clock.
  if (hit != GetDropHilightItem()) {
    m_hoverStart = 0;
    SelectDropTarget(hit);
  } else if (hit && ItemHasChildren(hit) && (flags & TVHT_ONITEMBUTTON)) {
    const DWORD now = GetTickCount();
    if (m_hoverStart == 0) {
      // Zero means that no hover is running, so a tick count of exactly 0 is stored as 1.
      m_hoverStart = now ? now : 1;
    } else if (now - m_hoverStart > COMMAND_TREE_HOVER_OPEN &&
               s_hoverExpandedDrag != DragSerial()) {
      // The toggle can close an open item as well as open a closed one. Recording DragSerial()
      // below prevents another toggle while that number stays the same, and the record is static,
      // so it holds across all the trees.
      Expand(hit, TVE_TOGGLE);
      UpdateWindow();
      s_hoverExpandedDrag = DragSerial();
    }
  } else {
    m_hoverStart = 0;
  }
  // Empty space refuses a drop while the tree has items; an empty tree still asks GetDropEffect,
  // with a null item.
  if (hit == nullptr && GetCount() > 0) return DRAG_EFFECT_NONE;
  return GetDropEffect(hit);
}

void CCommandTreeWnd::DragLeave() {
  m_hoverStart = 0;
  SelectDropTarget(nullptr);
}

int CCommandTreeWnd::DragScroll(UINT directions) {
  if (GetCount() == 0) return 0;
  const HTREEITEM before = GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
  const int horizontal = ::GetScrollPos(m_hWnd, SB_HORZ);
  if (directions & DRAG_SCROLL_UP) SendMessage(WM_VSCROLL, SB_LINEUP);
  else if (directions & DRAG_SCROLL_DOWN) SendMessage(WM_VSCROLL, SB_LINEDOWN);
  if (directions & DRAG_SCROLL_LEFT) SendMessage(WM_HSCROLL, SB_LINEUP);
  else if (directions & DRAG_SCROLL_RIGHT) SendMessage(WM_HSCROLL, SB_LINEDOWN);
  // Reports whether anything moved by comparing the first visible item and the horizontal position
  // with those from before, so a tree already at its end answers 0.
  return GetNextItem(nullptr, TVGN_FIRSTVISIBLE) != before || ::GetScrollPos(m_hWnd, SB_HORZ) != horizontal;
}

// A `data` of 0 means that the record's own lParam is kept, so 0 cannot be used to clear it. A
// null text becomes an empty one.
HTREEITEM CCommandTreeWnd::InsertItemFrom(const TVITEMA& record, HTREEITEM parent,
                                          HTREEITEM after, LPARAM data) {
  return InsertTreeItem(record.pszText ? record.pszText : "", parent, after, record.cChildren,
                        record.iImage, record.iSelectedImage, data ? data : record.lParam);
}

void CCommandTreeWnd::PrepareDrag(HTREEITEM, DragBlock*, DWORD*, HCURSOR*) {}

void CCommandTreeWnd::EndDrag(HTREEITEM, const DragOutcome&) {}

bool CCommandTreeWnd::BeginLabelEdit(HTREEITEM) { return false; }

bool CCommandTreeWnd::EndLabelEdit(HTREEITEM, const char*) { return false; }

HTREEITEM CCommandTreeWnd::InsertTreeItem(const char* text, HTREEITEM parent, HTREEITEM after,
                                          int children, int image, int selectedImage,
                                          LPARAM data) {
  TVINSERTSTRUCTA insert = {};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
  insert.item.pszText = const_cast<LPSTR>(text);
  insert.item.cchTextMax = int(std::strlen(text)) + 1;
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  // The count is passed on as given, so an item can show an expand button before it has any
  // children.
  insert.item.cChildren = children;
  insert.item.lParam = data;
  return InsertItem(&insert);
}

HTREEITEM CCommandTreeWnd::AddItem(UINT flags, const char* text, HTREEITEM parent,
                                   HTREEITEM after, int image, int selectedImage, int children,
                                   LPARAM data) {
  if (flags == 0)
    return InsertTreeItem(text, parent, after, children, image, selectedImage, data);
  // Accepts the drop flag alone or with COMMAND_TREE_NOT_FIRST_CHILD; an unknown bit, or the
  // second flag without the first, inserts nothing.
  if ((flags & ~(COMMAND_TREE_AT_DROP | COMMAND_TREE_NOT_FIRST_CHILD)) != 0 ||
      !(flags & COMMAND_TREE_AT_DROP))
    return nullptr;
  const HTREEITEM first = GetChildItem(after);
  // The first child is the next visible item just when `after` is expanded.
  const bool open = first && first == GetNextItem(after, TVGN_NEXTVISIBLE);
  // A drop on an open item goes in as its first child. A closed item with children takes it inside
  // too, unless the flag forbids that or the caller named a parent; otherwise the new item follows
  // `after` as a sibling.
  const bool inside = open || (first && !(flags & COMMAND_TREE_NOT_FIRST_CHILD) && !parent);
  const HTREEITEM item = inside ? InsertTreeItem(text, after, TVI_FIRST, children, image,
                                                 selectedImage, data)
                                : InsertTreeItem(text, parent, after, children, image,
                                                 selectedImage, data);
  if (item == nullptr) return nullptr;
  // The item dropped on or pushed down may be a mere placeholder: inside, it is the next sibling,
  // otherwise the previous one. It is removed after the insertion, so the parent is not left
  // without children in between.
  const HTREEITEM neighbour = GetNextItem(item, inside ? TVGN_NEXT : TVGN_PREVIOUS);
  CString placeholder;
  placeholder.LoadString(COMMAND_TREE_STR_PLACEHOLDER);
  // The test for an empty string matters: if the resource did not load, an item without text would
  // match and be deleted.
  if (neighbour && !placeholder.IsEmpty() && GetItemText(neighbour) == placeholder)
    DeleteItem(neighbour);
  return item;
}

// Searches depth first, each item before its children and siblings after them. `start` itself is
// not compared; null searches the whole tree.
HTREEITEM CCommandTreeWnd::FindItemByText(const char* text, HTREEITEM start) {
  for (HTREEITEM item = start ? GetChildItem(start) : GetRootItem(); item;
       item = GetNextSiblingItem(item)) {
    if (GetItemText(item) == text) return item;
    if (HTREEITEM inner = FindItemByText(text, item)) return inner;
  }
  return nullptr;
}

HTREEITEM CCommandTreeWnd::FindItemByData(DWORD_PTR data, HTREEITEM start) {
  for (HTREEITEM item = start ? GetChildItem(start) : GetRootItem(); item;
       item = GetNextSiblingItem(item)) {
    if (GetItemData(item) == data) return item;
    if (HTREEITEM inner = FindItemByData(data, item)) return inner;
  }
  return nullptr;
}

// An item does not count as its own ancestor, since the climb starts at its parent.
bool CCommandTreeWnd::IsAncestorOf(HTREEITEM candidate, HTREEITEM item) const {
  if (candidate == nullptr || item == nullptr) return false;
  for (HTREEITEM up = GetParentItem(item); up; up = GetParentItem(up))
    if (up == candidate) return true;
  return false;
}

// `text` must hold COMMAND_TREE_TEXT_MAX characters and outlive the record, which points into it.
// It is emptied first, so that a failed read leaves a valid string.
void CCommandTreeWnd::ReadRecord(HTREEITEM item, TVITEMA* record, char* text) const {
  *record = {};
  record->mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
  record->hItem = item;
  record->pszText = text;
  record->cchTextMax = COMMAND_TREE_TEXT_MAX;
  text[0] = 0;
  GetItem(record);
}

HTREEITEM CCommandTreeWnd::CopySubtree(const TVITEMA& record, HTREEITEM parent,
                                       HTREEITEM after) {
  const HTREEITEM copy = InsertItemFrom(record, parent, after, 0);
  if (copy == nullptr) return nullptr;
  // Each copied child becomes the insertion point of the next, which keeps their order; TVI_FIRST
  // serves for the first one. A child that cannot be copied is skipped with its subtree, and its
  // siblings go on.
  HTREEITEM last = TVI_FIRST;
  for (HTREEITEM child = GetChildItem(record.hItem); child; child = GetNextSiblingItem(child)) {
    TVITEMA inner;
    char text[COMMAND_TREE_TEXT_MAX];
    ReadRecord(child, &inner, text);
    if (HTREEITEM made = CopySubtree(inner, copy, last)) last = made;
  }
  return copy;
}

// Returns a new handle, and the old ones for the item and its descendants are no longer valid. The
// new parent must lie outside the moved subtree, because deleting the item takes its descendants
// with it. A null parent keeps the present one.
HTREEITEM CCommandTreeWnd::MoveItem(HTREEITEM item, HTREEITEM after, HTREEITEM parent) {
  if (after == nullptr) return nullptr;
  TVITEMA record;
  char text[COMMAND_TREE_TEXT_MAX];
  ReadRecord(item, &record, text);
  const HTREEITEM copy = CopySubtree(record, parent ? parent : GetParentItem(item), after);
  DeleteItem(item);
  return copy;
}

// Shows the menu and returns the item under the pointer, which is null for the keyboard position
// of -1, -1 even when the menu opens at the selected item.
HTREEITEM CCommandTreeWnd::TrackContextMenu(HMENU menu, POINT screen) {
  const bool keyboard = screen.x == -1 && screen.y == -1;
  HTREEITEM hit = nullptr;
  bool reduce = false;
  if (!keyboard) {
    POINT client = screen;
    ScreenToClient(&client);
    hit = HitTest(client);
    reduce = hit == nullptr && GetCount() > 0;
    // The drop highlight marks the clicked item while the menu is open, without changing the
    // selection; it is cleared after the menu closes.
    if (hit && hit != GetSelectedItem()) SelectDropTarget(hit);
  } else if (HTREEITEM caret = GetSelectedItem()) {
    EnsureVisible(caret);
    RECT r = {};
    GetItemRect(caret, &r, TRUE);
    screen = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(&screen);
  } else {
    RECT r = {};
    GetWindowRect(&r);
    screen = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    reduce = GetCount() > 0;
  }
  // Where no item is meant in a tree that has some, all entries but the last go. Each removal
  // shifts the rest down, so position 0 is removed every time: five entries take four rounds.
  if (reduce)
    for (int n = GetMenuItemCount(menu) - 1; n > 0; --n) RemoveMenu(menu, 0, MF_BYPOSITION);
  ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr);
  SelectDropTarget(nullptr);
  return hit;
}

void CCommandTreeWnd::OnContextMenu(POINT screen) {
  if (screen.x == -1 && screen.y == -1) {
    RECT r = {};
    GetWindowRect(&r);
    // The keyboard position becomes the window's top left corner, which TrackContextMenu then
    // tests for an item like a mouse position.
    screen = {r.left, r.top};
  }
  const HMENU bar = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(COMMAND_TREE_MENU));
  if (bar == 0) return;
  if (HMENU menu = GetSubMenu(bar, 0)) {
    // The command range goes first, by id; the two removals by position after it count what is
    // left, so the order matters.
    for (UINT id = COMMAND_TREE_CMD_FIRST; id <= COMMAND_TREE_CMD_LAST; ++id)
      RemoveMenu(menu, id, MF_BYCOMMAND);
    RemoveMenu(menu, 0, MF_BYPOSITION);
    RemoveMenu(menu, 0, MF_BYPOSITION);
    TrackContextMenu(menu, screen);
  }
  // Destroys the popup along with its bar, so this has to wait until TrackContextMenu returns.
  DestroyMenu(bar);
}

DWORD_PTR CCommandTreeWnd::GetItemDataOf(HTREEITEM item) const {
  return GetItemData(item ? item : GetSelectedItem());
}

// Counts direct children, not their descendants.
int CCommandTreeWnd::CountChildren(HTREEITEM item) const {
  int count = 0;
  for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) ++count;
  return count;
}

void CCommandTreeWnd::DragItem(HTREEITEM item, POINT point) {
  DragBlock block;
  DWORD effects = DRAG_EFFECT_NONE;
  HCURSOR cursor = 0;
  RECT r = {};
  GetItemRect(item, &r, TRUE);
  // The label's rectangle is widened by one indent to take in the item's image. With the label at
  // 60, an indent of 19 and the pointer at 70, the hot spot is 70 - 41 = 29 from the left.
  r.left -= LONG(GetIndent());
  // The tree shows its present state while the drag runs.
  UpdateWindow();
  PrepareDrag(item, &block, &effects, &cursor);
  // Effects left at none mean that nothing may be dragged, and EndDrag is not called.
  if (effects == DRAG_EFFECT_NONE) return;
  DragPicture picture;
  picture.images = CreateDragImage(item);
  picture.hotSpot = {point.x - r.left, point.y - r.top};
  const DragOutcome outcome = DragRun(m_hWnd, block, cursor, picture.images ? &picture : nullptr);
  // The image list from CreateDragImage is the caller's to free, and the drag is over by now.
  // Without one, the drag ran with no picture.
  if (picture.images) ImageList_Destroy(picture.images);
  EndDrag(item, outcome);
}

BOOL CCommandTreeWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                    LRESULT* pResult) {
  if (message != WM_NOTIFY) return CTreeCtrl::OnChildNotify(message, wParam, lParam, pResult);
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  LRESULT result = 0;
  switch (hdr->code) {
    // Drags with the left and the right button are treated alike.
    case TVN_BEGINDRAGA:
    case TVN_BEGINRDRAGA: {
      const auto* nm = reinterpret_cast<const NMTREEVIEWA*>(lParam);
      DragItem(nm->itemNew.hItem, nm->ptDrag);
      break;
    }
    case TVN_BEGINLABELEDITA: {
      const auto* nm = reinterpret_cast<const NMTVDISPINFOA*>(lParam);
      // The tree reads a nonzero result as a refusal, so the answer is inverted here, whereas for
      // the end of an edit nonzero means that the new text is kept.
      result = BeginLabelEdit(nm->item.hItem) ? 0 : 1;
      break;
    }
    case TVN_ENDLABELEDITA: {
      const auto* nm = reinterpret_cast<const NMTVDISPINFOA*>(lParam);
      // The text is null when the user cancelled the edit, and EndLabelEdit is called all the
      // same.
      result = EndLabelEdit(nm->item.hItem, nm->item.pszText) ? 1 : 0;
      break;
    }
    default: return CTreeCtrl::OnChildNotify(message, wParam, lParam, pResult);
  }
  if (pResult) *pResult = result;
  return TRUE;
}

BOOL CCommandTreeWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != ID_HELP || HIWORD(wParam) != 0)
    return CTreeCtrl::OnCommand(wParam, lParam);
  HELPINFO help = {};
  help.cbSize = sizeof help;
  help.iContextType = HELPINFO_WINDOW;
  // Sends the help command back to this window as WM_HELP, where WindowProc adds the control's id
  // and handle and passes it to the parent.
  SendMessage(WM_HELP, 0, LPARAM(&help));
  return TRUE;
}

LRESULT CCommandTreeWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CONTEXTMENU) {
    OnContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return 0;
  }
  if (message == WM_HELP && lParam) {
    auto* help = reinterpret_cast<HELPINFO*>(lParam);
    help->iCtrlId = GetDlgCtrlID();
    help->hItemHandle = m_hWnd;
    if (HWND parent = ::GetParent(m_hWnd)) return ::SendMessageA(parent, WM_HELP, wParam, lParam);
    return 0;
  }
  const LRESULT result = CTreeCtrl::WindowProc(message, wParam, lParam);
  // The tree's own handler has run by now and may have waited for the button to come up. A button
  // already released with Alt still down is thus an Alt click, which edits the label under the
  // pointer.
  if (message == WM_LBUTTONDOWN && !(GetKeyState(VK_LBUTTON) & 0x8000) &&
      (GetKeyState(VK_MENU) & 0x8000)) {
    if (HTREEITEM item = HitTest({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
      EditLabel(item);
  }
  return result;
}

void CTreeLabelEdit::AttachTo(HWND edit) {
  // A handle that already has a permanent window object is left alone, so an edit is not
  // subclassed twice.
  if (edit == 0 || CWnd::FromHandlePermanent(edit)) return;
  auto* editor = new CTreeLabelEdit;
  // The object is deleted here only if it failed to attach; otherwise it stays with the edit.
  if (!editor->SubclassWindow(edit)) delete editor;
}

BOOL CTreeLabelEdit::PreTranslateMessage(MSG* msg) {
  // TRUE marks the message as handled, so an Alt key press is not dispatched any further.
  if (msg->message == WM_SYSKEYDOWN) return TRUE;
  return CEdit::PreTranslateMessage(msg);
}

// Alt keys are the editor's as well (PreTranslateMessage holds them in the edit); Ctrl keys
// that neither it nor the edit takes are left to the accelerators of the window's owner.
LRESULT CTreeLabelEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The edit answers first, and its dialog code is then passed on to be extended. Enter and Escape
  // are claimed at any time and other keys while Alt is down, which a negative key state shows.
  const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
  if (message != WM_GETDLGCODE) return result;
  return EditCodeTakingKeys(result, reinterpret_cast<const MSG*>(lParam), [](WPARAM key) {
    return IsEnterOrEscape(key) || GetKeyState(VK_MENU) < 0;
  });
}
