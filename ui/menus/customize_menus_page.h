// The menus page of the Customize dialog: the commands that menus may hold beside the menu being
// edited (the document menu or one of the context menus, chosen in a grouped list), with ways to
// add commands, separators and pop-ups, rename, move and remove items and bring back the
// built-in menu. The real menus change only on OK, or when the user agrees to apply the edits
// before another menu is chosen. GUI thread only.
#pragma once
#include "framework/core/fw_string.h"
#include "ui/controls/drag_drop.h"
#include "ui/controls/grouped_combo.h"
#include "ui/controls/help_sheet.h"
#include "ui/menus/menu_layout_tree.h"

class CCustomizeMenusPage;

// The page's drop target: it takes the page's drags over the page outside the layout tree, so
// that a layout item let go of there leaves the menu.
class CMenuDropTarget : public CDragDropTarget {
 public:
  bool AcceptsData(const DragBlock& block) override;
  void Drop(const DragBlock& block, POINT screen) override;
  CCustomizeMenusPage* m_page = nullptr;
};

class CCustomizeMenusPage : public CHelpPage {
  DECLARE_DYNAMIC(CCustomizeMenusPage)
 public:
  static constexpr UINT TEMPLATE = 21787;
  static constexpr int ID_DESCRIPTION = 1000, ID_COMMANDS = 1004, ID_ADD = 1005,
                       ID_REMOVE = 1006, ID_ADD_SEPARATOR = 1007, ID_NEW_MENU = 1008,
                       ID_MOVE_UP = 1009, ID_MOVE_DOWN = 1010, ID_LAYOUT = 1011, ID_RESET = 1012,
                       ID_CHOOSER = 1034;
  // The texts: an empty title refused, the question before a pop-up with items goes (with its
  // title between the two parts), a new pop-up's title, the document menu's name, and the
  // questions before applying on a change of menu and before Reset (a context menu's, the
  // document menu's without context menus).
  static constexpr UINT STR_EMPTY_TITLE = 21788, STR_REMOVE_POPUP = 21793,
                        STR_REMOVE_POPUP_END = 21794, STR_NEW_MENU = 21797,
                        STR_DOCUMENT_MENU = 21963, STR_APPLY_CHANGES = 21964,
                        STR_RESET_MENU = 21965, STR_RESET_DOCUMENT = 21966;

  // `groupBreaks`: the indices of the context menus after which the chooser starts a new group.
  CCustomizeMenusPage(const int* groupBreaks = nullptr, int count = 0);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnAddCommand();
  void OnRemove();
  void OnAddSeparator();
  void OnNewMenu();
  void OnMoveUp();
  void OnMoveDown();
  void OnResetLayout();
  void OnMenuChosen();
  // Whether the layout item may be renamed; the end of an edit with its text (null: cancelled).
  bool OnBeginLabelEdit(HTREEITEM item);
  void OnEndLabelEdit(HTREEITEM item, const char* text);

  void SetModified(int modified, int resetEnabled);
  // The item being dragged or copied, in the tree it comes from; a drag block naming this
  // page's drag.
  void SetMark(HTREEITEM item, CCommandTreeWnd* tree);
  DragBlock MarkBlock();
  bool IsOwnDrag(const DragBlock& block) const;
  // Puts the marked item (a copy of a command-tree command or of a layout item) at `target`;
  // the new item, or null when nothing went there.
  HTREEITEM PasteMark(HTREEITEM target);
  // Removes `item` (with the question for a pop-up with items unless `quiet`).
  void RemoveItem(HTREEITEM item, bool quiet);
  bool CanRename(const char* text, int id);
  // 0: the document menu's name; n: the title of context menu n.
  CString GetMenuName(int value);
  // Rebuilds the document menu (0) or context menu n from the layout tree.
  void ApplyLayout(int value);

  CMenuPageCommandTree m_commandTree;
  CMenuLayoutTree m_layoutTree;
  CGroupedComboBox m_chooser;
  const int* m_groupBreaks = nullptr;
  int m_groupBreakCount = 0;
  int m_resetSource = 0;
  int m_modified = 0;
  int m_shownMenu = 0;
  CString m_newMenuTitle;
  HTREEITEM m_markedItem = nullptr;
  CCommandTreeWnd* m_markedTree = nullptr;
  // Who took the last drop: none, the layout tree or the page around the trees.
  enum DropTaker { DROP_NONE, DROP_LAYOUT, DROP_PAGE } m_dropTaker = DROP_NONE;
  CMenuDropTarget m_dropTarget;

 protected:
  void OnCommandSelChanged(NMHDR* header, LRESULT* result);
  void OnLayoutSelChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void FillChooser();
  // The document menu (null) or a context pop-up into the tree, its first item selected.
  void FillLayoutTree(HMENU contextMenu);
  // Label editing of `item` with the new pop-up title in the field, all of it selected.
  void EditWithNewTitle(HTREEITEM item);
  void Enable(int id, bool enable);
  // Forgets a mark on `item` or inside it (null: anywhere in the layout tree) before it goes.
  void ForgetMarkIn(HTREEITEM item);
  // A command-tree command added at the drop item `after`.
  HTREEITEM AddCommandAt(HTREEITEM source, HTREEITEM after);
  void MoveSelected(bool down);

  // Tells this page's drags from others.
  uint32_t m_serial;
};
