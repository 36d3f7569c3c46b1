// The trees of the Customize dialog's roll-ups page: one set of roll-up groups of the manager,
// groups at the top level with their panels below them (an empty group holds a placeholder), a
// group of one panel shown as that panel alone. Items are picked up and put down within and
// between the page's two trees by keys, menu commands and drags of this process; group titles
// are edited in place. The trees change nothing of the manager until the page applies them.
// GUI thread only.
#pragma once
#include "ui/controls/command_tree.h"
#include "ui/frame/rollups/rollup_manager.h"

class CCustomizeRollupsPage;

// The images of the page's image list.
inline constexpr int ROLLUPS_IMAGE_PLACEHOLDER = 2, ROLLUPS_IMAGE_GROUP_PICKED = 31,
                     ROLLUPS_IMAGE_GROUP = 32, ROLLUPS_IMAGE_PANEL_PICKED = 33,
                     ROLLUPS_IMAGE_PANEL = 34, ROLLUPS_IMAGE_EMPTY_GROUP = 35,
                     ROLLUPS_IMAGE_EMPTY_GROUP_SELECTED = 36;

class CRollupTreeWnd : public CCommandTreeWnd {
  DECLARE_DYNAMIC(CRollupTreeWnd)
 public:
  // Groups of one panel become that panel; a group without a title gets a new name.
  void Fill(CRollupPanelArray& set);
  void Clear();
  HTREEITEM InsertGroupItem(CRollupGroupPanel* group, HTREEITEM after);
  HTREEITEM InsertPanelItem(CTreeRollupPanel* panel, HTREEITEM parent, HTREEITEM after);
  // The group item's images and placeholder for the panels it holds now.
  void RefreshGroup(HTREEITEM group);
  CRollupGroupPanel* GroupOf(HTREEITEM item) const;
  CTreeRollupPanel* PanelOf(HTREEITEM item) const;
  bool IsPlaceholder(HTREEITEM item) const;
  // The tree's target item, else its caret item.
  HTREEITEM TargetOrCaret() const;
  void PickUp();
  void PutDown();
  // The caret group goes, its panels left at the top level where it stood.
  void Delete();
  void MoveUp();
  void MoveDown();
  void NewGroup();
  void StartEdit();
  HTREEITEM FindGroup(const char* title) const;
  bool HasEmptyGroup() const;
  // The set rebuilt from the top-level items (side 1 for the first tree, 2 for the second),
  // its former groups already emptied; the groups taken go to `used`. The tree is emptied.
  void ApplyTo(CRollupManager* manager, CRollupPanelArray& set, int side,
               std::vector<CRollupGroupPanel*>* used);

  CCustomizeRollupsPage* m_page = nullptr;
  HTREEITEM m_target = nullptr;
  int m_changed = 0;
  CString m_placeholder;

 protected:
  void PrepareDrag(HTREEITEM item, DragBlock* block, DWORD* effects, HCURSOR* cursor) override;
  void EndDrag(HTREEITEM item, const DragOutcome& outcome) override;
  bool BeginLabelEdit(HTREEITEM item) override;
  bool EndLabelEdit(HTREEITEM item, const char* text) override;
  DWORD GetDropEffect(HTREEITEM item) override;
  bool AcceptsData(const DragBlock& block) override;
  void Drop(const DragBlock& block, POINT screen) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool OnKey(UINT key);
  bool OnChar(UINT code);
  void OnContextMenu(POINT screen);
};
