// The tree window the program's customisable trees stand on: items inserted from a record or
// from their parts (a folder's placeholder child giving way to the first real one), found by
// text or data, subtrees copied and moved, a context menu at the clicked item, help requests
// handed to the dialog, and hooks for what derived trees decide: whether an item's label may
// be edited and what the new text does, and what a drag of an item carries and what follows
// it. Alt with a click edits an item's label. The base edits and drags nothing.
// CTreeLabelEdit is the label editor's window object while an edit lasts.
#pragma once
#include "framework/wnd/controls.h"
#include "framework/wnd/tree_ctrl.h"
#include "ui/controls/drag_drop.h"

// Text read back from an item record at most.
inline constexpr int COMMAND_TREE_TEXT_MAX = 100;
// The text of a folder's placeholder child, and the tree's context menu (its first pop-up).
inline constexpr UINT COMMAND_TREE_STR_PLACEHOLDER = 21792;
inline constexpr UINT COMMAND_TREE_MENU = 21762;
// The derived trees' entries of that menu, which the base tree takes out.
inline constexpr UINT COMMAND_TREE_CMD_FIRST = 21763;
inline constexpr UINT COMMAND_TREE_CMD_LAST = 21767;
// AddItem: insert at a drop position (`after` is the item under the drop point); with it, no
// insertion as a first child when no parent is given.
inline constexpr UINT COMMAND_TREE_AT_DROP = 1;
inline constexpr UINT COMMAND_TREE_NOT_FIRST_CHILD = 2;

// The drop side of a customisation tree: the item under the pointer carries the drop
// highlight, a closed folder opens once the pointer rests on its button, and the tree scrolls
// near its edges. The base accepts nothing; the trees that take drops override AcceptsData
// and Drop (and register themselves).
class CTreeDropTarget : public CDragDropTarget {
 public:
  bool AcceptsData(const DragBlock& block) override;
  void Drop(const DragBlock& block, POINT screen) override;

 protected:
  DWORD m_hoverStart = 0;  // when the pointer came to rest on a button; 0: not timing
  // The drag in which a folder opened by resting (one per drag, in all trees).
  static uint32_t s_hoverExpandedDrag;
};

// Resting on a folder's button this long opens it.
inline constexpr DWORD COMMAND_TREE_HOVER_OPEN = 8 * DRAG_SCROLL_INTERVAL;

class CCommandTreeWnd : public CTreeCtrl, public CTreeDropTarget {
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
  // The effect a drop on `item` (null: the empty tree) would have; none by default.
  virtual DWORD GetDropEffect(HTREEITEM item);

  // The item under the pointer gets the drop highlight; resting on a closed folder's button
  // opens it (once a drag). Over no item of a tree that has items no drop; else GetDropEffect.
  DWORD DragOver(POINT screen) override;
  void DragLeave() override;
  // A line up or down (up first), a column left or right; whether the view moved. An empty
  // tree does not scroll.
  int DragScroll(UINT directions) override;

  HTREEITEM InsertTreeItem(const char* text, HTREEITEM parent, HTREEITEM after, int children,
                           int image, int selectedImage, LPARAM data);
  // Flags 0: InsertTreeItem. COMMAND_TREE_AT_DROP: into the drop item `after` as its first
  // child when it is open (or has no parent and may take one), else after it under `parent`;
  // a placeholder next to the new item goes. Null for other flags.
  HTREEITEM AddItem(UINT flags, const char* text, HTREEITEM parent, HTREEITEM after, int image,
                    int selectedImage, int children, LPARAM data);
  // The first item in depth-first pre-order whose text is `text` exactly, among the children
  // of `start` (the whole tree when null); null when none.
  HTREEITEM FindItemByText(const char* text, HTREEITEM start);
  HTREEITEM FindItemByData(DWORD_PTR data, HTREEITEM start);
  // Whether `candidate` is a parent, grandparent, ... of `item` (not the item itself).
  bool IsAncestorOf(HTREEITEM candidate, HTREEITEM item) const;
  // A copy of the record's item under `parent` after `after`, its children following in order.
  HTREEITEM CopySubtree(const TVITEMA& record, HTREEITEM parent, HTREEITEM after);
  // The item with its subtree copied after `after` (TVI_FIRST, TVI_LAST too) under `parent`
  // (its own parent when null) and deleted where it was; nothing and null when `after` is null.
  // A move into the item's own subtree is the caller's to refuse (IsAncestorOf).
  HTREEITEM MoveItem(HTREEITEM item, HTREEITEM after, HTREEITEM parent);
  // Tracks `menu` at `screen` ((-1, -1): from the keyboard, at the caret item) and answers the
  // item clicked on. Over no item of a tree that has items only the menu's last entry stays;
  // the clicked item is drop-highlighted while the menu is open.
  HTREEITEM TrackContextMenu(HMENU menu, POINT screen);
  CString GetItemTextOf(HTREEITEM item) const { return GetItemText(item); }
  // Of the caret item when `item` is null.
  DWORD_PTR GetItemDataOf(HTREEITEM item) const;
  int CountChildren(HTREEITEM item) const;
  // Runs a drag of `item` from `point` (client coordinates) when PrepareDrag allows one.
  void DragItem(HTREEITEM item, POINT point);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // Help requests go to the parent as the tree's; ID_HELP asks it for the tree's help.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Menu 21762 without the derived trees' entries and the two after them.
  void OnContextMenu(POINT screen);
  void ReadRecord(HTREEITEM item, TVITEMA* record, char* text) const;
};

// Keeps Enter, Esc and Alt combinations in the edit, and leaves the Ctrl keys the edit does not
// take to the accelerators of the window's owner; deletes itself with its window.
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
