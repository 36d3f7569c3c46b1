// The trees of the Customize dialog's menus page: the menu being edited as a tree of pop-ups,
// commands and separators (each command item owning a record of what it runs), filled from a
// live menu and written back into one, and the page's command tree of the commands that menus
// may hold. GUI thread only.
#pragma once
#include "framework/core/fw_string.h"
#include "platform/user/menu.h"
#include "ui/menus/menu_command_tree.h"

class CCustomizeMenusPage;

// What a command item of the layout tree runs; separators, pop-ups and placeholders have none.
struct MenuTreeItem {
  int id = 0;             // the command id; -1 for a user command
  CString text;           // a user command's parameter, else the item's text as it was added
  CString providerName;   // a user command's provider, else empty
};
inline constexpr int MENU_TREE_USER_ID = -1;
// Whether the record id is the first id of a framework range (the recent files, the verbs).
bool MenuTreeIsRangeStart(int id);

// The layout tree's images in the bitmap of the command trees.
inline constexpr int MENU_TREE_IMAGE_SEPARATOR = 2;
inline constexpr int MENU_TREE_IMAGE_POPUP = 7;
inline constexpr int MENU_TREE_IMAGE_POPUP_OPEN = 8;
inline constexpr int MENU_TREE_IMAGE_RANGE = 13;

class CMenuLayoutTree : public CCommandTreeWnd {
  DECLARE_DYNAMIC(CMenuLayoutTree)
 public:
  CMenuLayoutTree();
  ~CMenuLayoutTree() override;

  // Adds the items of `menu` under `parent`; with `skipMaximized` the system menu and size
  // buttons that a maximised document window puts into the menu stay out.
  void FillFromMenu(HMENU menu, HTREEITEM parent, bool skipMaximized);
  // A user command's description from its provider, a command's prompt; false (and empty) for
  // an item without a record. Null: the selection.
  bool GetItemDescription(CString* text, HTREEITEM item);
  // Frees the records of `item` and of every item below it.
  void FreeItemData(HTREEITEM item);
  // The text the first entry of a framework range shows.
  static void FormatRangeStartText(int id, CString* text);
  // False when the tree holds a single item or the item (null: the selection) stands alone at
  // the top level.
  bool CanRemove(HTREEITEM item);
  MenuTreeItem* RecordOf(HTREEITEM item) const;
  // Whether the item is the placeholder of an empty pop-up.
  bool IsPlaceholder(HTREEITEM item) const;
  // Gives `item` the placeholder as its child at `after`.
  void AddPlaceholder(HTREEITEM item, HTREEITEM after);
  // Frees every record and deletes all items.
  void Clear();

  // A copy of `source` with its subtree (records copied) placed at the drop item `target`:
  // after it, or as its first child when it is an open pop-up; a placeholder beside the copy
  // goes. Null when `target` lies in the subtree of `source`.
  HTREEITEM CopyItemTo(HTREEITEM source, HTREEITEM target);

  HTREEITEM InsertItemFrom(const TVITEMA& record, HTREEITEM parent, HTREEITEM after,
                           LPARAM data) override;
  bool BeginLabelEdit(HTREEITEM item) override;
  bool EndLabelEdit(HTREEITEM item, const char* text) override;
  // A drag carries an item of this tree (the page's mark); moved onto another item it goes
  // there, let go of off the tree it is removed from the menu.
  void PrepareDrag(HTREEITEM item, DragBlock* block, DWORD* effects, HCURSOR* cursor) override;
  void EndDrag(HTREEITEM item, const DragOutcome& outcome) override;
  DWORD GetDropEffect(HTREEITEM item) override;
  bool AcceptsData(const DragBlock& block) override;
  void Drop(const DragBlock& block, POINT screen) override;

  CCustomizeMenusPage* m_page = nullptr;
  CString separatorText;
  CString emptyText;
  // Set while the page moves an item, so that the records go with the items.
  int moving = 0;

 protected:
  // Delete removes the selection when it may go, F2 edits its title; the records go with the
  // window.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HIMAGELIST m_images = 0;
};

// The commands that menus may hold (those with the M letter); a double click adds the chosen
// one to the menu, a drag puts it where it is let go of.
class CMenuPageCommandTree : public CMenuCommandTree {
  DECLARE_DYNAMIC(CMenuPageCommandTree)
 public:
  bool AcceptItem(CString& groupText, CString& itemText, UINT commandId) override;
  // A command (not a group) is dragged as a copy into the layout tree.
  void PrepareDrag(HTREEITEM item, DragBlock* block, DWORD* effects, HCURSOR* cursor) override;
  void EndDrag(HTREEITEM item, const DragOutcome& outcome) override;

  CCustomizeMenusPage* m_page = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Appends the layout item `item` with its subtree to `menu`, pop-ups made anew; user commands
// take a new reference of the table. `addShortcut` puts the command's shortcut text after the
// tab (the items inside pop-ups always get it). Nothing when any is null.
void MenuFromTree(CMenuLayoutTree* tree, HTREEITEM item, HMENU menu, bool addShortcut);
