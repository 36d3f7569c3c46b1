#include "ui/controls/command_tree.h"

#include <cstring>

#include "platform/backend/keys.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"

IMPLEMENT_DYNAMIC(CCommandTreeWnd, CTreeCtrl)
IMPLEMENT_DYNAMIC(CTreeLabelEdit, CEdit)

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
  insert.item.cChildren = children;
  insert.item.lParam = data;
  return InsertItem(&insert);
}

HTREEITEM CCommandTreeWnd::FindItemByText(const char* text, HTREEITEM start) {
  for (HTREEITEM item = start ? GetChildItem(start) : GetRootItem(); item;
       item = GetNextSiblingItem(item)) {
    if (GetItemText(item) == text) return item;
    if (HTREEITEM inner = FindItemByText(text, item)) return inner;
  }
  return nullptr;
}

DWORD_PTR CCommandTreeWnd::GetItemDataOf(HTREEITEM item) const {
  return GetItemData(item ? item : GetSelectedItem());
}

int CCommandTreeWnd::CountChildren(HTREEITEM item) const {
  int count = 0;
  for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) ++count;
  return count;
}

void CCommandTreeWnd::DragItem(HTREEITEM item, POINT) {
  DragBlock block;
  DWORD effects = DRAG_EFFECT_NONE;
  HCURSOR cursor = 0;
  // The tree shows its present state while the drag runs.
  UpdateWindow();
  PrepareDrag(item, &block, &effects, &cursor);
  if (effects == DRAG_EFFECT_NONE) return;
  const DragOutcome outcome = DragRun(m_hWnd, block, cursor);
  EndDrag(item, outcome);
}

BOOL CCommandTreeWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                    LRESULT* pResult) {
  if (message != WM_NOTIFY) return CTreeCtrl::OnChildNotify(message, wParam, lParam, pResult);
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  LRESULT result = 0;
  switch (hdr->code) {
    case TVN_BEGINDRAGA:
    case TVN_BEGINRDRAGA: {
      const auto* nm = reinterpret_cast<const NMTREEVIEWA*>(lParam);
      DragItem(nm->itemNew.hItem, nm->ptDrag);
      break;
    }
    case TVN_BEGINLABELEDITA: {
      const auto* nm = reinterpret_cast<const NMTVDISPINFOA*>(lParam);
      result = BeginLabelEdit(nm->item.hItem) ? 0 : 1;
      break;
    }
    case TVN_ENDLABELEDITA: {
      const auto* nm = reinterpret_cast<const NMTVDISPINFOA*>(lParam);
      result = EndLabelEdit(nm->item.hItem, nm->item.pszText) ? 1 : 0;
      break;
    }
    default: return CTreeCtrl::OnChildNotify(message, wParam, lParam, pResult);
  }
  if (pResult) *pResult = result;
  return TRUE;
}

LRESULT CCommandTreeWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CTreeCtrl::WindowProc(message, wParam, lParam);
  if (message == WM_LBUTTONDOWN && !(GetKeyState(VK_LBUTTON) & 0x8000) &&
      (GetKeyState(VK_MENU) & 0x8000)) {
    if (HTREEITEM item = HitTest({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
      EditLabel(item);
  }
  return result;
}

void CTreeLabelEdit::AttachTo(HWND edit) {
  if (edit == 0 || CWnd::FromHandlePermanent(edit)) return;
  auto* editor = new CTreeLabelEdit;
  if (!editor->SubclassWindow(edit)) delete editor;
}

BOOL CTreeLabelEdit::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_SYSKEYDOWN) return TRUE;
  return CEdit::PreTranslateMessage(msg);
}

LRESULT CTreeLabelEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
  return message == WM_GETDLGCODE ? result | DLGC_WANTALLKEYS : result;
}
