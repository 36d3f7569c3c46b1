// The tree-view control's window object: creation with the control's class and its calls as
// member functions that send the control's messages.
#pragma once
#include "framework/wnd/wnd.h"
#include "platform/comctl/treeview.h"

class CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)
 public:
  // Registers the class when it is not yet.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  HTREEITEM InsertItem(const TVINSERTSTRUCTA* insert) {
    return HTREEITEM(SendMessage(TVM_INSERTITEMA, 0, (LPARAM)insert));
  }
  HTREEITEM InsertItem(UINT mask, LPCSTR text, int image, int selectedImage, UINT state,
                       UINT stateMask, LPARAM data, HTREEITEM parent, HTREEITEM after);
  BOOL DeleteItem(HTREEITEM item) { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)item); }
  BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  BOOL Expand(HTREEITEM item, UINT code) {
    return (BOOL)SendMessage(TVM_EXPAND, code, (LPARAM)item);
  }
  UINT GetCount() const { return (UINT)SendMessage(TVM_GETCOUNT); }
  UINT GetIndent() const { return (UINT)SendMessage(TVM_GETINDENT); }
  HIMAGELIST SetImageList(HIMAGELIST list, int which = TVSIL_NORMAL) {
    return HIMAGELIST(SendMessage(TVM_SETIMAGELIST, (WPARAM)which, (LPARAM)list));
  }
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
    return HTREEITEM(SendMessage(TVM_GETNEXTITEM, code, (LPARAM)item));
  }
  HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
  HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
  BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
  BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
  BOOL SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
  BOOL Select(HTREEITEM item, UINT code) {
    return (BOOL)SendMessage(TVM_SELECTITEM, code, (LPARAM)item);
  }
  BOOL GetItem(TVITEMA* item) const { return (BOOL)SendMessage(TVM_GETITEMA, 0, (LPARAM)item); }
  BOOL SetItem(const TVITEMA* item) { return (BOOL)SendMessage(TVM_SETITEMA, 0, (LPARAM)item); }
  CString GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, LPCSTR text);
  DWORD_PTR GetItemData(HTREEITEM item) const;
  BOOL GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const;
  HTREEITEM HitTest(POINT point, UINT* flags = nullptr) const;
  CWnd* EditLabel(HTREEITEM item) {
    return CWnd::FromHandle(HWND(SendMessage(TVM_EDITLABELA, 0, (LPARAM)item)));
  }
  HWND GetEditControl() const { return HWND(SendMessage(TVM_GETEDITCONTROL)); }
  // The item's drag picture; the caller destroys the list.
  HIMAGELIST CreateDragImage(HTREEITEM item) {
    return HIMAGELIST(SendMessage(TVM_CREATEDRAGIMAGE, 0, (LPARAM)item));
  }
  BOOL EnsureVisible(HTREEITEM item) {
    return (BOOL)SendMessage(TVM_ENSUREVISIBLE, 0, (LPARAM)item);
  }
};
