// The page tree of a roll-up window that holds several pages: a root item with the window's
// title, which may be renamed in place, and one item per page sorted by title. Dragging a page
// item or the root moves the page or the whole group to another roll-up window of the same
// manager; a page let go of over no roll-up window becomes a window of its own there.
#pragma once
#include <cstdint>

#include "ui/controls/command_tree.h"
#include "ui/controls/drag_drop.h"

class CRollupGroupPanel;
class CTreeRollupPanel;

inline constexpr UINT ROLLUP_TREE_BITMAP = 21767;
inline constexpr UINT ROLLUP_DRAG_CURSOR = 21768;
inline constexpr UINT ROLLUP_STR_TITLE_TAKEN = 21905;
inline constexpr int ROLLUP_TREE_IMAGE = 16;

// Set by a roll-up window's drop to whether it took the dragged object; read by the source.
extern bool g_rollupDropAccepted;

class CRollupPageTree : public CCommandTreeWnd {
  DECLARE_DYNAMIC(CRollupPageTree)
 public:
  ~CRollupPageTree() override;

  void InsertRoot(const char* title);
  void InsertPage(CTreeRollupPanel* page);
  // The first item under the root with the page's title goes.
  void RemovePageItem(CTreeRollupPanel* page);
  CTreeRollupPanel* SelectedPage();
  // Selects the first item under the root with the page's title; false when there is none.
  bool SelectPage(CTreeRollupPanel* page);
  HTREEITEM Root() const { return m_root; }
  void Clear();

  CRollupGroupPanel* m_window = nullptr;

 protected:
  void PrepareDrag(HTREEITEM item, DragBlock* block, DWORD* effects, HCURSOR* cursor) override;
  void EndDrag(HTREEITEM item, const DragOutcome& outcome) override;
  bool BeginLabelEdit(HTREEITEM item) override;
  bool EndLabelEdit(HTREEITEM item, const char* text) override;
  HTREEITEM PageItem(CTreeRollupPanel* page);

  HIMAGELIST m_images = 0;
  HTREEITEM m_root = nullptr;
};

// The roll-up window's side of a drop: blocks of its manager in this process only.
class CRollupDropTarget : public CDragDropTarget {
 public:
  bool AcceptsData(const DragBlock& block) override;
  void Drop(const DragBlock& block, POINT screen) override;

  CRollupGroupPanel* m_window = nullptr;
};
