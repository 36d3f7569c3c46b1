// The tree window the program's customisable trees stand on: items inserted from a record or
// from their parts, found by text, and hooks for what derived trees decide: whether an item's
// label may be edited and what the new text does, and what a drag of an item carries and what
// follows it. Alt with a click edits an item's label. The base edits and drags nothing.
// CTreeLabelEdit is the label editor's window object while an edit lasts.
#pragma once
#include "framework/wnd/controls.h"
#include "framework/wnd/tree_ctrl.h"
#include "ui/controls/drag_drop.h"

// Text read back from an item record at most.
inline constexpr int COMMAND_TREE_TEXT_MAX = 100;

class CCommandTreeWnd : public CTreeCtrl {
  DECLARE_DYNAMIC(CCommandTreeWnd)
 public:
  // A copy of the record's text, images, children flag and data (`data` instead when not 0)
  // under `parent` after `after`; null when the control refuses it.
  virtual HTREEITEM InsertItemFrom(const TVITEMA& record, HTREEITEM parent, HTREEITEM after,
                                   LPARAM data);
  // Fills the block and the allowed effects of a drag of `item`; none keeps it from starting.
  // `cursor` may be set to the cursor the drag shows.
  virtual void PrepareDrag(HTREEITEM item, DragBlock* block, DWORD* effects, HCURSOR* cursor);
  // After every drag that started.
  virtual void EndDrag(HTREEITEM item, const DragOutcome& outcome);
  // Whether `item`'s label may be edited; the editor exists when asked.
  virtual bool BeginLabelEdit(HTREEITEM item);
  // The edit of `item` ended with `text` (null: cancelled); true gives the item the text.
  virtual bool EndLabelEdit(HTREEITEM item, const char* text);

  HTREEITEM InsertTreeItem(const char* text, HTREEITEM parent, HTREEITEM after, int children,
                           int image, int selectedImage, LPARAM data);
  // The first item in depth-first pre-order whose text is `text` exactly, among the children
  // of `start` (the whole tree when null); null when none.
  HTREEITEM FindItemByText(const char* text, HTREEITEM start);
  CString GetItemTextOf(HTREEITEM item) const { return GetItemText(item); }
  // Of the caret item when `item` is null.
  DWORD_PTR GetItemDataOf(HTREEITEM item) const;
  int CountChildren(HTREEITEM item) const;
  // Runs a drag of `item` from `point` (client coordinates) when PrepareDrag allows one.
  void DragItem(HTREEITEM item, POINT point);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Keeps Enter, Esc and Alt combinations in the edit; deletes itself with its window.
class CTreeLabelEdit : public CEdit {
  DECLARE_DYNAMIC(CTreeLabelEdit)
 public:
  // Attaches a new editor object to the tree's edit control unless it has one.
  static void AttachTo(HWND edit);
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override { delete this; }
};
