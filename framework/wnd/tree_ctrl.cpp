#include "framework/wnd/tree_ctrl.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!TreeViewRegisterClass()) return FALSE;
  return CWnd::Create(WC_TREEVIEWA, "", style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCSTR text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM data, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCTA insert = {};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item = {mask, nullptr, state, stateMask, const_cast<LPSTR>(text), 0, image,
                 selectedImage, 0, data};
  return InsertItem(&insert);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  // Grown until the text fits.
  for (int room = 128;; room *= 2) {
    CString text;
    TVITEMA get = {};
    get.mask = TVIF_TEXT | TVIF_HANDLE;
    get.hItem = item;
    get.pszText = text.GetBufferSetLength(room);
    get.cchTextMax = room;
    if (!GetItem(&get)) return CString();
    text.ReleaseBuffer();
    if (text.GetLength() < room - 1) return text;
  }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCSTR text) {
  TVITEMA set = {};
  set.mask = TVIF_TEXT | TVIF_HANDLE;
  set.hItem = item;
  set.pszText = const_cast<LPSTR>(text);
  return SetItem(&set);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEMA get = {};
  get.mask = TVIF_PARAM | TVIF_HANDLE;
  get.hItem = item;
  return GetItem(&get) ? DWORD_PTR(get.lParam) : 0;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const {
  std::memcpy(rect, &item, sizeof item);  // the control reads the item from the first bytes
  return (BOOL)SendMessage(TVM_GETITEMRECT, (WPARAM)textOnly, (LPARAM)rect);
}

HTREEITEM CTreeCtrl::HitTest(POINT point, UINT* flags) const {
  TVHITTESTINFO info = {point, 0, nullptr};
  const HTREEITEM item = HTREEITEM(SendMessage(TVM_HITTEST, 0, (LPARAM)&info));
  if (flags) *flags = info.flags;
  return item;
}
